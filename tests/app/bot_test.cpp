// The bot that plays, on a short career from a fresh save.
#include <gtest/gtest.h>

#include "app/bot.h"
#include "app/game.h"
#include "test_support.h"

namespace rw {
namespace {

nlohmann::json ShortCareer(bool touch) {
    Game game;
    Options o;
    o.headless = true;
    o.touch = touch;
    o.freshData = true;
    o.dataDir = test::TempDir(std::string("bot_career_") + (touch ? "touch" : "desktop"));
    o.seed = 3;
    o.seedGiven = true;
    EXPECT_EQ(game.Init(o), 0);
    BotConfig config;
    config.minutes = 2.5;
    config.progress = false;
    nlohmann::json report = PlayCareer(game, config);
    game.Shutdown();
    return report;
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

}  // namespace
}  // namespace rw
