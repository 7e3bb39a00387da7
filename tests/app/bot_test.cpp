// The bot that plays, on a short career from a fresh save.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/bot.h"
#include "app/game.h"
#include "core/save_helper.h"
#include "core/save_manager.h"
#include "core/save_state.h"
#include "platform/settings.h"
#include "test_support.h"

namespace rw {
namespace {

// A career from `record` (none: a fresh save) for `minutes` of game time.
nlohmann::json Career(bool touch, double minutes, const SaveState* record = nullptr) {
    const std::string dir =
        test::TempDir(std::string("bot_career_") + (touch ? "touch" : "desktop") + (record ? "_stored" : ""));
    if (record) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string error;
        auto store = SqliteSettings::Open(dir + "/settings.db", error, false);
        EXPECT_TRUE(store) << error;
        const auto value = Helper::WriteStored(*record);
        EXPECT_TRUE(value);
        if (!store || !value) return {};
        EXPECT_TRUE(store->SetAll(
            {{SaveManager::kSaveKey, *value}, {SaveManager::kCheckKey, Helper::Check(*value)}}));
    }
    Game game;
    Options o;
    o.headless = true;
    o.touch = touch;
    o.freshData = !record;
    o.dataDir = dir;
    o.seed = 3;
    o.seedGiven = true;
    EXPECT_EQ(game.Init(o), 0);
    BotConfig config;
    config.minutes = minutes;
    config.progress = false;
    nlohmann::json report = PlayCareer(game, config);
    game.Shutdown();
    return report;
}

nlohmann::json ShortCareer(bool touch) {
    return Career(touch, 2.5);
}

// From the title through the story and the naming into battle, foes killed, back to the village
// and out again, with nothing stuck on the way: in both builds.
TEST(BotTest, ShortCareerFightsAndComesBackWithoutADeadEnd) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch build" : "desktop build");
        const nlohmann::json r = ShortCareer(touch);
        EXPECT_GE(r["runs"].get<int>(), 2) << r.dump(1);
        EXPECT_GE(r["villageVisits"].get<int>(), 2) << r.dump(1);
        EXPECT_GT(r["kills"].get<int>(), 2) << r.dump(1);
        EXPECT_GE(r["highestWave"].get<int>(), 1) << r.dump(1);
        EXPECT_TRUE(r["softLocks"].empty()) << r["softLocks"].dump(1);
        EXPECT_NEAR(r["minutes"].get<double>(), 2.5, 0.05);
    }
}

// A hero who has beaten the first boss and trained for a while comes home with 2600 gold: the
// second slot (1000) is the best buy, and realm 1's fee (1000) is kept for the portal. He leaves
// the village with the slot bought and filled, mana potions in the bag, and goes into realm 1.
TEST(BotTest, VillageKeepsTheFeeOfTheRealmItEntersAndBuysASlotAndManaPotions) {
    SaveState r;
    r.name = "Bot";
    r.totalGold = 2600;
    r.potions = 5;
    r.atk = r.end = r.mag = r.dex = r.spe = 20;
    r.swordLevel = r.healthLevel = r.bowLevel = 20;
    r.highestWave = 10;
    r.portalLevel = 10;
    r.circles = 1;
    r.nBossesDefeated = 1;
    r.firstTime = false;
    r.enteredPortal = r.diedOnce = r.defeated1Boss = true;
    r.talkWithShop = r.talkWithSmith = r.talkWithSage = true;
    const nlohmann::json c = Career(false, 0.6, &r);
    ASSERT_FALSE(c.is_null());
    ASSERT_FALSE(c["realmsEntered"].empty()) << c.dump(1);
    EXPECT_EQ(c["realmsEntered"][0].get<int>(), 1) << c.dump(1);
    EXPECT_EQ(c["bought"]["slots"].get<int>(), 1) << c.dump(1);
    EXPECT_GT(c["bought"]["manaPotions"].get<int>(), 0) << c.dump(1);
    EXPECT_EQ(c["bought"]["healthPotions"].get<int>(), 0) << c.dump(1);  // the bag held five already
    const auto skills = c["levels"]["skills"];
    EXPECT_NE(skills[0].get<int>(), 10) << c.dump(1);
    EXPECT_NE(skills[1].get<int>(), 10) << c.dump(1);
    EXPECT_TRUE(c["softLocks"].empty()) << c["softLocks"].dump(1);
}

}  // namespace
}  // namespace rw
