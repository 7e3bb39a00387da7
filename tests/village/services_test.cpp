// The local game services: achievements and the abyss leaderboard kept in the stored settings,
// across restarts; the screen's locked and unlocked looks; the rules that grant them.
#include <gtest/gtest.h>

#include "platform/settings.h"
#include "services/achievements.h"
#include "services/game_services.h"
#include "services/gpgs_ids.h"
#include "village_world.h"

namespace rw {
namespace {

// The inner block closes the first store before the file is opened again, so what the second half
// reads can only come from the database on disk.
TEST(GameServices, AchievementsAndTheBestScoreSurviveARestart) {
    const std::string dir = test::TempDir("game_services");
    std::string error;
    {
        auto store = SqliteSettings::Open(dir + "/settings.db", error);
        ASSERT_TRUE(store) << error;
        LocalGameServices services(*store);
        bool reported = false;
        // The callback has already run when ReportProgress returns, so the flag can be checked on
        // the next line and capturing a local by reference is fine.
        services.ReportProgress(GPGSIds::achievement_one_down, 100.0, [&](bool ok) { reported = ok; });
        EXPECT_TRUE(reported);
        services.ReportProgress(GPGSIds::achievement_skillful, 40.0);
        services.ReportScore(GPGSIds::leaderboard_highest_abyss_wave, 150);
        services.ReportScore(GPGSIds::leaderboard_highest_abyss_wave, 120);  // not a better score
    }
    auto store = SqliteSettings::Open(dir + "/settings.db", error);
    ASSERT_TRUE(store) << error;
    // A second service over the reopened store has to know everything again: 100 percent counts as
    // unlocked, 40 is kept as progress, and an achievement never reported is locked.
    const LocalGameServices services(*store);
    EXPECT_TRUE(services.IsUnlocked(GPGSIds::achievement_one_down));
    EXPECT_FALSE(services.IsUnlocked(GPGSIds::achievement_skillful));
    EXPECT_EQ(services.Progress(GPGSIds::achievement_skillful), 40.0);
    EXPECT_FALSE(services.IsUnlocked(GPGSIds::achievement_tenth_realm));
    EXPECT_EQ(services.BestScore(GPGSIds::leaderboard_highest_abyss_wave), 150);
}

TEST(GameServices, ProgressNeverGoesBackAndJunkReadsAsNothing) {
    MemorySettings store;
    LocalGameServices services(store);
    services.ReportProgress("a", 100.0);
    services.ReportProgress("a", 10.0);
    EXPECT_TRUE(services.IsUnlocked("a"));
    // The value is written past the service, under its own key, to show that text which is not a
    // number counts as no progress and does not raise an error.
    store.Set(LocalGameServices::AchievementKey("b"), "lots");
    EXPECT_FALSE(services.IsUnlocked("b"));
    store.Set(LocalGameServices::LeaderboardKey("c"), "");
    EXPECT_FALSE(services.BestScore("c"));
}

TEST(GameServices, TheRulesGrantAndTheScreenShowsIt) {
    SaveState record = test::VillageRecord();
    record.nBossesDefeated = 1;
    record.highestAbyssWave = 130;
    test::Village v(record);
    v.Frames(1);
    // This service shares the village's settings and reads them on each question, so it also sees
    // what is granted later in the test.
    const LocalGameServices services(v.engine().settings());
    EXPECT_TRUE(services.IsUnlocked(GPGSIds::achievement_one_down));
    EXPECT_TRUE(services.IsUnlocked(GPGSIds::achievement_hero_of_the_abyss));
    EXPECT_FALSE(services.IsUnlocked(GPGSIds::achievement_well_equipped));
    EXPECT_EQ(services.BestScore(GPGSIds::leaderboard_highest_abyss_wave), 130);

    v.ui().OpenOptions();
    v.Frames(1);
    ASSERT_TRUE(v.Click("Achievements Button"));
    EXPECT_TRUE(v.Shown("Canvas/Achievements Panel"));
    // Achievement 0 is granted by the one defeated boss in the record. Achievement 1 is not, so
    // both looks are on the screen at once.
    EXPECT_FALSE(v.Shown("Canvas/Achievements Panel/Achievement 0/Locked"));
    EXPECT_TRUE(v.Shown("Canvas/Achievements Panel/Achievement 1/Locked"));
    ASSERT_TRUE(v.Click("Close Achievements"));
    ASSERT_TRUE(v.Click("Leaderboard Button"));
    EXPECT_EQ(v.Object("Canvas/Leaderboard Panel/Best")->GetComponent<ui::Text>()->text, "130");

    // The rules also apply while the village is running: reaching sword level 10 is enough, and
    // the achievement is there one frame later.
    v.gm().swordLevel = 10;
    v.Frames(1);
    EXPECT_TRUE(services.IsUnlocked(GPGSIds::achievement_well_equipped));
}

}  // namespace
}  // namespace rw
