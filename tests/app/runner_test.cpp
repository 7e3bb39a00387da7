// The scenario runner against the real game data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game.h"
#include "app/runner.h"
#include "test_support.h"

namespace rw {
namespace {

struct RunnerTest : ::testing::Test {
    Game game;
    void SetUp() override {
        Options o;
        o.headless = true;
        o.dataDir = test::TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        o.scene = "sample";
        o.seed = 1;
        o.seedGiven = true;
        ASSERT_EQ(game.Init(o), 0);
    }
    void TearDown() override { game.Shutdown(); }
};

TEST_F(RunnerTest, ExpectFailsWithTheLineAndBothValues) {
    auto r = RunScript(game, "t.rws", "frames 10\n\nexpect Ticker:SampleTicker.frames == 5\nframes 1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.message, "t.rws:3: expect Ticker:SampleTicker.frames == 5: found 10");
}

TEST_F(RunnerTest, SetCallDumpAndStoredSettings) {
    game.engine().settings().Set("volume", "-80");
    auto r = RunScript(game, "t.rws",
                       "set Ticker:SampleTicker.period 0.1\n"
                       "frames 12\n"
                       "expect Ticker:SampleTicker.ticks == 1\n"
                       "call Ticker:SampleTicker.Reset\n"
                       "expect Ticker:SampleTicker.frames == 0\n"
                       "expect setting volume == -80\n"
                       "expect setting save missing\n"
                       "dump one\n");
    EXPECT_EQ(r.status, 0) << r.message;
    ASSERT_EQ(r.snapshots.size(), 1u);
    const auto& s = r.snapshots[0];
    EXPECT_EQ(s["label"], "one");
    EXPECT_EQ(s["sceneName"], "sample");
    EXPECT_EQ(s["settings"]["volume"], "-80");
    EXPECT_EQ(s["objects"][0]["components"]["SampleTicker"]["period"], 0.1f);
}

TEST_F(RunnerTest, MalformedLinesAreReportedAsSuch) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"jump 3\n", 2, "t.rws:1: unknown command \"jump\""},
        {"key down Hyperspace\n", 2, "t.rws:1: unknown key \"Hyperspace\""},
        {"frames many\n", 2, "t.rws:1: expected a number, got \"many\""},
        {"set Nobody:SampleTicker.period 1\n", 1, "t.rws:1: no object \"Nobody\""},
        {"call Ticker:SampleTicker.Explode\n", 1, "t.rws:1: no operation \"Explode\" in SampleTicker"},
        {"expect Ticker:SampleTicker.period <> 1\n", 2, "t.rws:1: unknown comparison \"<>\""},
    };
    for (const auto& c : cases) {
        auto r = RunScript(game, "t.rws", c.script);
        EXPECT_EQ(r.status, c.status) << c.script;
        EXPECT_EQ(r.message, c.message) << c.script;
    }
}

TEST(GameStartTest, BadGameDataStopsTheStartWithStatusTwo) {
    const std::string dir = test::TempDir("bad-game-data");
    std::filesystem::create_directories(dir + "/scenes");
    std::ofstream(dir + "/scenes.json") << R"({"format": 1, "scenes": ["only"]})";
    std::ofstream(dir + "/scenes/only.json")
        << R"({"format": 1, "objects": [{"name": "T", "components": [{"type": "SampleTicker", "perod": 1}]}]})";
    Options o;
    o.headless = true;
    o.gameData = dir;
    o.dataDir = test::TempDir("bad-game-data-store");
    Game game;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(game.Init(o), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(
        err.find(
            "data/scenes/only.json: /objects/0/components/0/perod: unknown field \"perod\" of SampleTicker "
            "(did you mean \"period\"?)"),
        std::string::npos)
        << err;
    EXPECT_FALSE(std::filesystem::exists(o.dataDir + "/settings.db")) << "nothing starts on bad data";
}

TEST(OptionsTest, BadValuesGetOneLine) {
    struct Case {
        std::vector<const char*> argv;
        const char* error;
    };
    const Case cases[] = {
        {{"rw", "--frames", "0"}, "--frames needs a whole number from 1 to 100000000, got \"0\""},
        {{"rw", "--dt", "-1"}, "--dt needs seconds above 0 and at most 1, got \"-1\""},
        {{"rw", "--seed", "-3"}, "--seed needs a whole number of 0 or more, got \"-3\""},
        {{"rw", "--data-dir"}, "option --data-dir needs a value"},
        {{"rw", "--bogus"}, "unknown option \"--bogus\" (see --help)"},
        {{"rw", "--renderer", "fast"}, "--renderer needs auto, gpu or software, got \"fast\""},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(ParseOptions(static_cast<int>(c.argv.size()), c.argv.data(), o, error));
        EXPECT_EQ(error, c.error);
    }
    Options o;
    std::string error;
    const char* ok[] = {"rw", "--touch", "--dev", "--seed", "9", "--scene", "practice", "--dt", "0.02"};
    ASSERT_TRUE(ParseOptions(9, ok, o, error)) << error;
    EXPECT_TRUE(o.touch && o.dev && o.seedGiven);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.scene, "practice");
    EXPECT_FLOAT_EQ(*o.dt, 0.02f);
}

}  // namespace
}  // namespace rw
