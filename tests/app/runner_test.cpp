// The scenario runner against the real game data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/game.h"
#include "app/runner.h"
#include "platform/reflect.h"
#include "platform/ui/controls.h"
#include "test_support.h"

namespace rw {
namespace {

// Headless games are driven by short inline scripts through RunScript, and the returned status,
// exact message and snapshots are checked along with the state the game is left in. Status 0 means
// that the script held, 1 that an expectation, a lookup or a call failed in the running game, and
// 2 that a line could not be understood. One fixture plays the sample scene, the other a tiny game
// it writes to disk first; both start the game before the test body and shut it down after. The
// remaining tests cover start-up itself: bad data, the frame statistics file and the command line.
struct RunnerTest : ::testing::Test {
    Game game;
    void SetUp() override {
        Options o;
        o.headless = true;
        // The folder carries the running test's name, so no two tests of this fixture share a
        // settings store.
        o.dataDir = test::TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        o.extraData = {test::FixtureDir("sample")};
        o.scene = "sample";
        o.seed = 1;
        o.seedGiven = true;
        // A failed assertion here skips the test body, but GoogleTest still calls TearDown, so
        // Shutdown also follows a failed Init.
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
    // Written straight to the engine's settings before the script runs, so the later "expect
    // setting" reads a value the script did not put there. "save" is expected missing, which holds
    // only while the store starts without it.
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
    // A fatal check, because the next line indexes the first snapshot.
    ASSERT_EQ(r.snapshots.size(), 1u);
    const auto& s = r.snapshots[0];
    EXPECT_EQ(s["label"], "one");
    EXPECT_EQ(s["sceneName"], "sample");
    EXPECT_EQ(s["settings"]["volume"], "-80");
    // Compared with 0.1f and not 0.1: a float period widens to about 0.10000000149 as a double,
    // which is not equal to the double 0.1.
    EXPECT_EQ(s["objects"][0]["components"]["SampleTicker"]["period"], 0.1f);
    // The demo's music is among the voices heard.
    ASSERT_FALSE(s["sounds"].empty());
    EXPECT_FALSE(s["sounds"][0]["clip"].get<std::string>().empty());
}

// A field with named values is set and compared by name or by number alike.
TEST_F(RunnerTest, NamedValuesCompareByNameOrNumber) {
    // The script walks the same field through 4 (MiddleCenter), 8 (LowerRight) and 0 (UpperLeft),
    // setting by number and reading by name, then the other way round.
    const std::string anchor = "Title:TextMesh.anchor";
    auto r = RunScript(game, "t.rws",
                       "expect " + anchor + " == MiddleCenter\nexpect " + anchor + " == 4\nset " + anchor +
                           " 8\nexpect " + anchor + " == LowerRight\nset " + anchor + " UpperLeft\nexpect " +
                           anchor + " != LowerRight\nexpect " + anchor + " == 0\n");
    EXPECT_EQ(r.status, 0) << r.message;
    // A second script on the same game: the anchor is still UpperLeft from the first, while line
    // numbers start again at 1. The message gives both values by name, though the field also
    // compares as a number.
    r = RunScript(game, "t.rws", "expect " + anchor + " == UpperCenter\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.message, "t.rws:1: expect " + anchor + " == \"UpperCenter\": found \"UpperLeft\"");
}

TEST_F(RunnerTest, MalformedLinesAreReportedAsSuch) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    // Bad syntax, an unknown command or key, and an unreadable number give 2; a well-formed line
    // naming an object or operation the game lacks gives 1. The first message lists every command
    // in alphabetical order, so adding a command to the runner means adding it here.
    const Case cases[] = {
        {"jump 3\n", 2,
         "t.rws:1: unknown command \"jump\" (commands: about, build, call, check, checkpoint, click, data, "
         "drag, "
         "dump, end, expect, frames, frametime, hash, key, pointer, release, replay, restore, scene, "
         "seconds, seed, "
         "set, settings, step, tap, text, type)"},
        {"key down\n", 2, "t.rws:1: usage: key down|up NAME"},
        {"expect count Enemy ==\n", 2, "t.rws:1: usage: expect count Component OP N"},
        {"key down Hyperspace\n", 2, "t.rws:1: unknown key \"Hyperspace\""},
        {"frames many\n", 2, "t.rws:1: expected a number of frames from 0 to 1000000000, got \"many\""},
        {"set Nobody:SampleTicker.period 1\n", 1, "t.rws:1: no object \"Nobody\""},
        {"call Ticker:SampleTicker.Explode\n", 1, "t.rws:1: no operation \"Explode\" in SampleTicker"},
        {"expect Ticker:SampleTicker.period <> 1\n", 2, "t.rws:1: unknown comparison \"<>\""},
    };
    // All cases share one game, so a refused script must leave the runner able to take the next
    // one.
    for (const auto& c : cases) {
        auto r = RunScript(game, "t.rws", c.script);
        EXPECT_EQ(r.status, c.status) << c.script;
        EXPECT_EQ(r.message, c.message) << c.script;
    }
}

// A probe that records what the runner hands it: several arguments, vectors, strings.
struct RunnerProbe : Component {
    int hits = 0;
    glm::vec2 lastDir{0.0f};
    std::string label;
    void Hit(int damage, glm::vec2 dir) {
        // Adds the damage instead of counting calls, so the total proves which argument arrived: B
        // starts at 2 and "Hit 7" makes it 9.
        hits += damage;
        lastDir = dir;
    }
    // Its one argument is a whole vector, so "[0, 2]" must reach it as a single value and not as
    // two.
    void Push(glm::vec2 dir) { lastDir = dir; }
};
// Registration is what lets scene files fill these fields and scripts reach the fields and
// operations by name.
RW_COMPONENT(RunnerProbe) {
    RW_FIELD(hits);
    RW_FIELD(lastDir);
    RW_FIELD(label);
    RW_OP(Hit);
    RW_OP(Push);
    // The trailing 1 is the fewest arguments accepted, hence "expected 1 to 2 arguments" in the
    // faults below. A direction left out arrives as [0, 0] and overwrites lastDir; it does not
    // keep the earlier one.
    t.Op("Strike", &RunnerProbe::Hit, 1);  // Hit whose direction may be left out
}

// A game of two probes (the first switched off) and an on-screen stick, on data of its own.
struct ProbeRunnerTest : ::testing::Test {
    Game game;
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string dir = test::TempDir("probe-data-" + name);
        std::filesystem::create_directories(dir + "/scenes");
        // No scene option is set below, so the tests count on the game starting in "probes", the
        // first one listed.
        std::ofstream(dir + "/scenes.json") << R"({"format": 1, "scenes": ["probes", "other"]})";
        std::ofstream(dir + "/scenes/other.json") << R"({"format": 1, "objects": []})";
        // The inactive probe stands first and holds 100, so a lookup that failed to skip it would
        // show at once: the first active probe holds 1. The stick is 200 wide, which the drag test
        // relies on.
        std::ofstream(dir + "/scenes/probes.json") << R"({"format": 1, "objects": [
            {"name": "Off", "active": false, "components": [{"type": "RunnerProbe", "hits": 100}]},
            {"name": "A", "components": [{"type": "RunnerProbe", "hits": 1}]},
            {"name": "B", "components": [{"type": "RunnerProbe", "hits": 2}]},
            {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
              {"name": "Stick", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 200]},
                {"type": "Image", "sprite": "builtin/circle"},
                {"type": "Joystick"}]}]}]})";
        Options o;
        o.headless = true;
        // The game runs on this folder alone, which is why the unknown-scene message can list
        // exactly "probes" and "other".
        o.gameData = dir;
        o.dataDir = test::TempDir("probe-home-" + name);
        o.seed = 1;
        o.seedGiven = true;
        ASSERT_EQ(game.Init(o), 0);
    }
    void TearDown() override { game.Shutdown(); }
    ScriptResult Run(const std::string& script) { return RunScript(game, "t.rws", script); }
};

// Three probes exist but only two are active, so the count is 2. Reading and setting by component
// name must both pick A. The last line fails on purpose to check the wording for a count.
TEST_F(ProbeRunnerTest, AComponentNameAloneMeansItsFirstActiveCarrier) {
    auto r =
        Run("frames 1\n"
            "expect RunnerProbe.hits == 1\n"
            "expect count RunnerProbe == 2\n"
            "expect count Joystick == 1\n"
            "set RunnerProbe.hits 5\n"
            "expect A:RunnerProbe.hits == 5\n"
            "expect count RunnerProbe > 2\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.message, "t.rws:7: expect count RunnerProbe > 2: found 2");
}

TEST_F(ProbeRunnerTest, CallTakesSeveralJsonArguments) {
    // Traced for A, which starts at 1: "Push [0, 2]" sets only the direction, then "Strike 3"
    // brings hits to 4 and resets the direction to [0, 0], and the last Strike passes one
    // explicitly.
    auto r =
        Run("call B:RunnerProbe.Hit 7 [1.5, -1]\n"
            "expect B:RunnerProbe.hits == 9\n"
            "expect B:RunnerProbe.lastDir == [1.5, -1]\n"
            "call A:RunnerProbe.Push [0, 2]\n"
            "expect A:RunnerProbe.lastDir == [0, 2]\n"
            "call A:RunnerProbe.Strike 3\n"
            "expect A:RunnerProbe.hits == 4\n"
            "expect A:RunnerProbe.lastDir == [0, 0]\n"
            "call A:RunnerProbe.Strike 3 [1, 0]\n"
            "expect A:RunnerProbe.lastDir == [1, 0]\n");
    EXPECT_EQ(r.status, 0) << r.message;
    // Argument positions in these messages count from 0, so "/Hit/1" is the direction. A bare word
    // such as east is read as a string, and the call fails on its type.
    const struct {
        const char* script;
        const char* message;
    } faults[] = {
        {"call B:RunnerProbe.Hit 7\n", "t.rws:1: t.rws: /Hit: expected 2 arguments, found 1"},
        {"call B:RunnerProbe.Hit 7 east\n", "t.rws:1: t.rws: /Hit/1: expected [x, y], found string \"east\""},
        {"call B:RunnerProbe.Strike\n", "t.rws:1: t.rws: /Strike: expected 1 to 2 arguments, found 0"},
        {"call B:RunnerProbe.Strike 1 [0, 0] 2\n",
         "t.rws:1: t.rws: /Strike: expected 1 to 2 arguments, found 3"},
    };
    for (const auto& f : faults) {
        auto bad = Run(f.script);
        EXPECT_EQ(bad.status, 1) << f.script;
        EXPECT_EQ(bad.message, f.message) << f.script;
    }
}

TEST_F(ProbeRunnerTest, StringsKeepTheirEscapesAndBytesThatAreNotUtf8DoNotStopTheRunner) {
    // The doubled backslashes leave JSON escapes for the runner to decode, while \xff\xfe puts two
    // raw bytes in the script that are not valid UTF-8. The dump comes before the failing line so
    // that a snapshot holding those bytes exists.
    auto r =
        Run("set A:RunnerProbe.label \"Jo\\u00e3o \\\"o bravo\\\"\"\n"
            "expect A:RunnerProbe.label == \"Jo\\u00e3o \\\"o bravo\\\"\"\n"
            "set B:RunnerProbe.label \"\xff\xfe\"\n"
            "dump\n"
            "expect B:RunnerProbe.label == Ana\n");
    EXPECT_EQ(r.status, 1);
    // Each bad byte is shown as U+FFFD, whose UTF-8 form is ef bf bd, so two bytes give two
    // replacement characters.
    EXPECT_EQ(r.message,
              "t.rws:5: expect B:RunnerProbe.label == \"Ana\": found \"\xef\xbf\xbd\xef\xbf\xbd\"");
    ASSERT_EQ(r.snapshots.size(), 1u);
    const auto& first = r.snapshots[0]["objects"][0];
    ASSERT_EQ(first["name"], "A");
    EXPECT_EQ(first["components"]["RunnerProbe"]["label"].get<std::string>(), "Jo\u00e3o \"o bravo\"");
    // Turning the snapshot into text is a separate step from taking it, and must also get past B's
    // invalid bytes.
    EXPECT_NO_THROW((void)DumpText(r.snapshots[0], 1));
}

TEST_F(ProbeRunnerTest, AnUnknownSceneFailsWithTheKnownNames) {
    // The scene change takes effect without a frame in between: the next line already sees
    // "other".
    auto r = Run("scene other\nexpect scene == other\nscene elsewhere\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.message, "t.rws:3: no scene \"elsewhere\" (scenes: probes, other)");
    // A number is taken as a scene name, not as a position in the list.
    EXPECT_EQ(Run("scene 7\n").message, "t.rws:1: no scene \"7\" (scenes: probes, other)");
}

TEST_F(ProbeRunnerTest, DragHoldsTheStickUntilReleased) {
    // 100 is half the stick's width of 200 and must read as full deflection to the right. The
    // script ends without a release, so the hold has to outlast it for the checks that follow.
    auto r =
        Run("frames 1\n"
            "drag Stick 100 0\n"
            "frames 2\n"
            "expect Stick:Joystick.enabled == true\n");
    ASSERT_EQ(r.status, 0) << r.message;
    auto* stick = game.engine().Find("Stick")->GetComponent<ui::Joystick>();
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-3f);
    // No scene is loaded between the scripts, so the stick pointer is still good here. One frame
    // is played after the release before the axis is read as exactly 0.
    r = Run("release\nframes 1\n");
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    // The earlier script already let go, so a second release has nothing to end and is an error.
    EXPECT_EQ(Run("release\n").message, "t.rws:1: release: no drag holds the pointer");
    EXPECT_EQ(Run("drag Nobody 1 1\n").message, "t.rws:1: drag: no shown object named \"Nobody\"");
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
    // The misspelt field is reported on stderr during Init, so the capture has to begin before
    // this call.
    EXPECT_EQ(game.Init(o), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(
        err.find(
            "data/scenes/only.json: /objects/0/components/0/perod: unknown field \"perod\" of SampleTicker "
            "(did you mean \"period\"?)"),
        std::string::npos)
        << err;
    // The missing settings file shows that the data is checked before the store is created.
    EXPECT_FALSE(std::filesystem::exists(o.dataDir + "/settings.db")) << "nothing starts on bad data";
}

// Each frame's phase times go to the stats file as they are played: a header naming every phase,
// then one line a frame with its number, its scene and a time for each column.
TEST(FrameStatsTest, OneLineAFrameUnderTheHeader) {
    const std::string dir = test::TempDir("frame-stats");
    Options o;
    o.headless = true;
    o.dataDir = dir + "/store";
    o.extraData = {test::FixtureDir("sample")};
    o.scene = "sample";
    o.frameStats = dir + "/frames.csv";
    {
        Game game;
        ASSERT_EQ(game.Init(o), 0);
        EXPECT_EQ(RunScript(game, "t.rws", "frames 5\n").status, 0);
        // Shutdown and the end of this scope come before the file is read, so the game no longer
        // holds it open.
        game.Shutdown();
    }
    std::ifstream in(o.frameStats);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line.rfind("frame,scene,pointer,fixed,", 0), 0u) << line;
    // 14 is the length of ",Present,Total"; a change to the last column names must change it too.
    EXPECT_EQ(line.substr(line.size() - 14), ",Present,Total") << line;
    const auto columns = std::count(line.begin(), line.end(), ',');
    int frames = 0;
    while (std::getline(in, line)) {
        ++frames;
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), columns) << line;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: frames are numbered from 1, as in "1,sample,".
        EXPECT_EQ(line.rfind(std::to_string(frames) + ",sample,", 0), 0u) << line;
    }
    EXPECT_EQ(frames, 5);

    // The folder does not exist, and the start is expected to fail instead of creating it.
    o.frameStats = dir + "/no-such-folder/frames.csv";
    Game game;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(game.Init(o), 2) << "a stats file that cannot be written stops the start";
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("--frame-stats: cannot write"),
              std::string::npos);
}

TEST(OptionsTest, BadValuesGetOneLine) {
    struct Case {
        std::vector<const char*> argv;
        const char* error;
    };
    // An empty value and an absent one get different lines, as "--script" and "--data-dir" show.
    // 1e-45 is above zero but under the 0.0001 floor, so it is refused like -1.
    const Case cases[] = {
        {{"rw", "--frames", "0"}, "--frames needs a whole number from 1 to 100000000, got \"0\""},
        {{"rw", "--dt", "-1"}, "--dt needs seconds from 0.0001 to 1, got \"-1\""},
        {{"rw", "--dt", "1e-45"}, "--dt needs seconds from 0.0001 to 1, got \"1e-45\""},
        {{"rw", "--script", ""}, "--script needs a file"},
        {{"rw", "--dump", ""}, "--dump needs a file"},
        {{"rw", "--frame-stats", ""}, "--frame-stats needs a file"},
        {{"rw", "--seed", "-3"}, "--seed needs a whole number of 0 or more, got \"-3\""},
        {{"rw", "--data-dir"}, "option --data-dir needs a value"},
        {{"rw", "--bogus"}, "unknown option \"--bogus\" (see --help)"},
        {{"rw", "--renderer", "fast"}, "--renderer needs auto, gpu or software, got \"fast\""},
    };
    for (const auto& c : cases) {
        // Fresh options for each case, so nothing parsed from one command line carries over to the
        // next.
        Options o;
        std::string error;
        EXPECT_FALSE(ParseOptions(static_cast<int>(c.argv.size()), c.argv.data(), o, error));
        EXPECT_EQ(error, c.error);
    }
    Options o;
    std::string error;
    const char* ok[] = {"rw", "--touch", "--dev", "--seed", "9", "--scene", "practice", "--dt", "0.02"};
    // The 9 counts the program name as well and must match the array above.
    ASSERT_TRUE(ParseOptions(9, ok, o, error)) << error;
    EXPECT_TRUE(o.touch && o.dev && o.seedGiven);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.scene, "practice");
    EXPECT_FLOAT_EQ(*o.dt, 0.02f);
}

}  // namespace
}  // namespace rw
