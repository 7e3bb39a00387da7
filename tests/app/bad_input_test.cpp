// Script lines and command lines that no value can hold end with their line and status, never a
// crash, and the exit status never says a run passed when it did not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "app/game.h"
#include "app/runner.h"
#include "platform/reflect.h"
#include "test_support.h"

namespace rw {

// One field each of bool, int and list type, so that scripts have something to give unfit values
// to.
class ScriptInputProbe : public Component {
  public:
    bool lit = false;
    int count = 0;
    std::vector<int> list;
};
// Registration is what lets the scene create the component by name and lets script lines address
// it as P:ScriptInputProbe.count.
RW_COMPONENT(ScriptInputProbe) {
    RW_FIELD(lit);
    RW_FIELD(count);
    RW_FIELD(list);
}

namespace {

// Writes the smallest data folder a game can start from here: a scene table with one scene, which
// holds the object P with the probe. The name keeps the folders of different tests apart.
std::string ProbeData(const std::string& name) {
    const std::string dir = test::TempDir("bad-input-data-" + name);
    // An ofstream does not create folders, so the scenes folder must exist before the files are
    // written. Each stream is a temporary that closes at the end of its statement, so the files
    // are complete on return.
    std::filesystem::create_directories(dir + "/scenes");
    std::ofstream(dir + "/scenes.json") << R"({"format": 1, "scenes": ["probe"]})";
    std::ofstream(dir + "/scenes/probe.json")
        << R"({"format": 1, "objects": [{"name": "P", "components": [{"type": "ScriptInputProbe"}]}]})";
    return dir;
}

struct BadScriptTest : ::testing::Test {
    Game game;
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        Options o;
        o.headless = true;
        o.gameData = ProbeData(name);
        o.dataDir = test::TempDir("bad-input-home-" + name);
        o.seed = 1;
        o.seedGiven = true;
        // A fatal failure in SetUp makes the test framework skip the test body, so no script runs
        // on a game that did not start. TearDown is still called.
        ASSERT_EQ(game.Init(o), 0);
    }
    void TearDown() override { game.Shutdown(); }
};

TEST_F(BadScriptTest, ValuesNoFieldCanHoldFailTheirLine) {
    // 200,000 characters of brackets, far deeper than the 200 levels the message allows. The
    // reader has to stop at its limit and not follow the nesting to the end.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Status 2 goes with a line whose number or value cannot be read at all, such as 1e400, and 1
    // with a value that was read but does not fit the field, such as null for a bool. An empty
    // message marks the nested case, which is checked by parts.
    const struct {
        std::string line;
        int status;
        std::string message;
    } cases[] = {
        {"frames 1e30", 2, "t.rws:1: expected a number of frames from 0 to 1000000000, got \"1e30\""},
        {"seconds 1e300", 2,
         "t.rws:1: expected a number of seconds from 0 to 16666666.666666666, got \"1e300\""},
        {"frames -1", 2, "t.rws:1: expected a number of frames from 0 to 1000000000, got \"-1\""},
        {"set P:ScriptInputProbe.count 1e400", 2,
         "t.rws:1: the value \"1e400\": expected a number within the range of a double, found 1e400"},
        {"set P:ScriptInputProbe.count 18446744073709551615", 1,
         "t.rws:1: t.rws: /count: expected an integer within 32 bits, found number 18446744073709551615"},
        {"set P:ScriptInputProbe.lit tru\xff", 1,
         "t.rws:1: t.rws: /lit: expected a boolean, found string \"tru\xef\xbf\xbd\""},
        {"set P:ScriptInputProbe.lit null", 1, "t.rws:1: t.rws: /lit: expected a boolean, found null"},
        {"expect P:ScriptInputProbe.list == " + deep, 2, ""},
    };
    for (const auto& c : cases) {
        // All cases run on the same game, so a refused line must also leave it able to take the
        // next one.
        const ScriptResult r = RunScript(game, "t.rws", c.line + "\n");
        // Cut to 60 characters so that the nested case does not flood the output.
        EXPECT_EQ(r.status, c.status) << c.line.substr(0, 60);
        if (!c.message.empty()) {
            EXPECT_EQ(r.message, c.message);
        } else {
            EXPECT_NE(r.message.find("expected at most 200 nested lists and objects"), std::string::npos)
                << r.message.substr(0, 300);
            EXPECT_LT(r.message.size(), 400u) << "a message shows a line's worth of the value";
        }
    }
}

// Puts the program name in front, where a real command line has it. The vector is taken by value,
// so the caller's list stays as it was.
int RunGame(std::vector<const char*> argv) {
    argv.insert(argv.begin(), "realmwave");
    return RunCommandLine(static_cast<int>(argv.size()), argv.data());
}

// 0 means the script passed, 1 that an expectation failed, and 2 that the run could not be done as
// asked. A written dump must not turn a 1 into 0, and a dump that cannot be written turns a pass
// into 2.
TEST(CommandLineTest, TheExitStatusNeverSaysARunPassedWhenItDidNot) {
    const std::string data = ProbeData("command-line");
    const std::string home = test::TempDir("command-line-home");
    const std::string script = home + "/pass.rws";
    std::ofstream(script) << "frames 2\n";
    const std::string failing = home + "/fail.rws";
    // A new probe's count is 0, so this expectation always fails.
    std::ofstream(failing) << "expect P:ScriptInputProbe.count == 3\n";
    const std::string dump = home + "/dump.json";
    const std::string missing = home + "/missing.rws";
    const std::string unwritable = home + "/no/such/folder/dump.json";
    // The cases hold bare pointers into the strings above, which therefore have to outlive the
    // loop.
    const struct {
        std::vector<const char*> argv;
        int status;
    } cases[] = {
        {{"--script", script.c_str()}, 0},
        {{"--script", script.c_str(), "--dump", dump.c_str()}, 0},
        {{"--script", failing.c_str(), "--dump", dump.c_str()}, 1},
        {{"--script", home.c_str()}, 2},  // a folder runs no line: it is no script
        {{"--script", missing.c_str()}, 2},
        {{"--script", script.c_str(), "--dump", unwritable.c_str()}, 2},
        {{"--script", ""}, 2},  // would run the game headless for ever
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"--headless", "--game-data", data.c_str(), "--data-dir",
                                         home.c_str()};
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        ::testing::internal::CaptureStderr();
        const int status = RunGame(argv);
        // Ends the capture begun before the run. It must happen in every round, since the next one
        // starts a new capture.
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.argv[1] << "\n" << err;
        if (c.status != 0) {
            EXPECT_FALSE(err.empty()) << c.argv[1] << ": a failure says why";
        }
    }
}

TEST(CommandLineTest, AFolderWithoutASceneTableSaysWhatIsMissing) {
    const std::string empty = test::TempDir("no-game-data");
    ::testing::internal::CaptureStderr();
    // The folder exists but is empty. The frame limit keeps the run finite should the game start
    // after all.
    EXPECT_EQ(
        RunGame({"--headless", "--game-data", empty.c_str(), "--data-dir", empty.c_str(), "--frames", "1"}),
        2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("has no scenes.json (the scene table)"), std::string::npos) << err;
}

}  // namespace
}  // namespace rw
