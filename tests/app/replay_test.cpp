// Replays: a battle run recorded with the frame times a live game has, played back to the same
// state at every checkpoint; a moved input found at its frame; damaged or foreign files refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include <unistd.h>

#include "app/game.h"
#include "app/replay.h"
#include "app/replay_viewer.h"
#include "app/runner.h"
#include "core/general_game_manager.h"
#include "platform/state_hash.h"
#include "test_support.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// A short fight from the village's portal: walking both ways, sword and bow, at frame times that
// wander like a real clock's (12 to 24 ms), and a typed key the game ignores.
std::string FightScript() {
    std::mt19937 clock(5);
    std::uniform_real_distribution<float> ms(12.0f, 24.0f);
    auto steps = [&](int n) {
        std::string s = "step";
        for (int i = 0; i < n; ++i) s += " " + std::to_string(ms(clock) / 1000.0f);
        return s + "\n";
    };
    std::string s =
        "scene village\nframes 3\n"
        "set GameManager:GeneralGameManager.enterWave 1\nset GameManager:GeneralGameManager.gameMode 0\n"
        "scene battle\n";
    s += steps(30);
    for (int k = 0; k < 6; ++k) {
        const char* walk = k % 2 ? "LeftArrow" : "RightArrow";
        s += std::string("key down ") + walk + "\n" + steps(25) + "key up " + walk + "\n";
        s += "tap Z\n" + steps(20) + "key down X\n" + steps(30) + "key up X\n" + steps(25);
    }
    return s;
}

// Tests run side by side, each in a folder of its own.
std::string Current() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The suite's own set-up has no test yet: the process tells the runs apart.
    return std::string("replay-") + (info ? info->name() : "suite-" + std::to_string(::getpid()));
}

struct Played {
    ScriptResult result;
    std::uint64_t hash = 0;
};

// One game from a fresh store; `record` (when given) receives the battle run as a replay.
Played Play(const std::string& name, const std::string& script, const std::string& record = {},
            std::uint64_t seed = 1) {
    Options o;
    o.headless = true;
    o.dataDir = test::TempDir(Current() + "-" + name);
    o.freshData = true;
    o.seed = seed;
    o.seedGiven = true;
    o.script = name + ".rws";
    o.record = record;
    o.memoryStore = record.empty();
    Game game;
    EXPECT_EQ(game.Init(o), 0);
    Played p;
    p.result = RunScript(game, name, script);
    p.hash = StateHash(game.engine());
    game.Shutdown();
    return p;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct ReplayTest : ::testing::Test {
    static std::string recorded;  // the sealed replay of FightScript, recorded once
    static void SetUpTestSuite() {
        const std::string file = test::TempDir(Current() + "-recorded") + "/fight.rwr";
        const Played p = Play("record", FightScript(), file);
        recorded = ReadAll(file);
        fs::remove_all(fs::path(file).parent_path());
        ASSERT_EQ(p.result.status, 0) << p.result.message;
    }
    static std::string Body() {
        std::string body, why;
        EXPECT_TRUE(OpenReplay(recorded, body, why)) << why;
        return body;
    }
};
std::string ReplayTest::recorded;

TEST_F(ReplayTest, ARecordedRunPlaysBackEqualAtEveryCheckpoint) {
    const std::string body = Body();
    std::size_t checkpoints = 0;
    for (std::size_t at = body.find("\ncheckpoint "); at != std::string::npos;
         at = body.find("\ncheckpoint ", at + 1))
        ++checkpoints;
    EXPECT_GT(checkpoints, 30u) << "every input frame is a checkpoint";
    const Played p = Play("playback", body);
    EXPECT_EQ(p.result.status, 0) << p.result.message;
    EXPECT_TRUE(p.result.ended);
    // Played as a script (its build and data left as comments), it holds as well.
    EXPECT_EQ(Play("as-script", ReplayToScript(body)).result.status, 0);
}

TEST_F(ReplayTest, TheSameSeedAndScriptGiveTheSameHashAndAnotherSeedAnother) {
    const std::string script = FightScript();
    const std::uint64_t first = Play("same-a", script).hash;
    EXPECT_EQ(Play("same-b", script).hash, first);
    EXPECT_NE(Play("other-seed", script, {}, 2).hash, first);
}

TEST_F(ReplayTest, AnInputMovedByAFrameDivergesAtThatFrame) {
    std::string body = Body();
    // The first key the run got: the lines after it are its frame's time and its checkpoint.
    const std::size_t key = body.find("\nkey down RightArrow\n") + 1;
    const std::size_t step = body.find('\n', key) + 1;
    const std::size_t checkpoint = body.find('\n', step) + 1;
    const std::size_t next = body.find('\n', checkpoint) + 1;
    const std::string keyLine = body.substr(key, step - key);
    ASSERT_EQ(body.compare(checkpoint, 11, "checkpoint "), 0) << body.substr(key, 200);
    const long frame = std::stol(body.substr(checkpoint + 11));
    body = body.substr(0, key) + body.substr(step, next - step) + keyLine + body.substr(next);
    const Played p = Play("moved", body);
    EXPECT_EQ(p.result.status, 1);
    EXPECT_EQ(p.result.divergedAt, frame) << p.result.message;
    EXPECT_NE(p.result.message.find("diverged at frame " + std::to_string(frame) + ":"), std::string::npos)
        << p.result.message;
}

TEST_F(ReplayTest, ACutDamagedOrForeignReplayIsRefusedWithOneLine) {
    const std::string body = Body();
    auto replaced = [&](const std::string& prefix, const std::string& with) {
        const std::size_t at = body.find("\n" + prefix) + 1;
        return body.substr(0, at) + with + body.substr(body.find('\n', at));
    };
    std::string damaged = recorded;
    damaged[damaged.find("checkpoint 0 ") + 13] ^= 1;
    const struct {
        const char* what;
        std::string text;
        const char* why;
    } refused[] = {
        {"cut short", recorded.substr(0, recorded.size() / 2),
         "it is cut short (its last line is not its check)"},
        {"cut before its end", SealReplay(body.substr(0, body.find("\nend ") + 1)),
         "it is cut short (it has no end)"},
        {"a changed hash", damaged, "it is damaged (its check does not match what it holds)"},
        {"not a replay", "frames 3\n", "it is not a replay (no \"replay\" line)"},
    };
    for (const auto& r : refused) {
        std::string out, why;
        EXPECT_FALSE(OpenReplay(r.text, out, why)) << r.what;
        EXPECT_EQ(why, r.why) << r.what;
    }
    // Sealed but from elsewhere: refused at its header, before a frame is played.
    const struct {
        const char* what;
        std::string body;
        const char* says;
    } foreign[] = {
        {"other data", replaced("data ", "data 0123456789abcdef"),
         "recorded on other game data (0123456789abcdef"},
        {"another build", replaced("build ", "build 0.0.1+0000"), "recorded by another build (0.0.1+0000"},
        {"a later format", replaced("replay ", "replay 9"),
         "a replay of format 9: this build plays format 1"},
    };
    for (const auto& f : foreign) {
        const Played p = Play("foreign", f.body);
        EXPECT_EQ(p.result.status, 2) << f.what;
        EXPECT_NE(p.result.message.find(f.says), std::string::npos) << p.result.message;
        EXPECT_EQ(p.result.message.find('\n'), std::string::npos) << "one line";
    }
}

// Watched from inside the game, a run plays in the game's own window on an engine of its own: the
// viewer's keys set the speed, pause, step one frame and leave, and the player's game comes back
// exactly as it was (the same state as a game that never watched), where it plays on.
TEST_F(ReplayTest, WatchedFromTheGameTheViewersKeysWorkAndThePlayersGameComesBackAsItWas) {
    const std::string file = test::TempDir(Current()) + "/fight.rwr";
    std::ofstream(file, std::ios::binary) << recorded;
    auto start = [](Game& game, const std::string& name) {
        Options o;
        o.headless = true;
        o.dataDir = test::TempDir(Current() + "-" + name);
        o.freshData = o.memoryStore = o.seedGiven = true;
        o.seed = 1;
        o.script = name + ".rws";
        ASSERT_EQ(game.Init(o), 0);
        ASSERT_EQ(RunScript(game, name, "scene village\nframes 3\n").status, 0);
    };
    Game control;
    start(control, "control");
    control.Frame();
    const std::uint64_t untouched = StateHash(control.engine());
    control.Shutdown();

    Game game;
    start(game, "player");
    Engine* player = &game.engine();
    const GeneralGameManager* manager = GeneralGameManager::gmmInstance;
    // The watcher's hands: each step presses a key once the viewer shows what the last one did.
    enum Phase { Faster, Pause, Paused, Step, Stepped, Resume, Leave, Gone } phase = Faster;
    long pausedAt = -1, stillPolls = 0;
    bool stoodStill = true;
    std::vector<Key> release;
    game.SetWatcherHands([&](Input& in) {
        for (Key k : release) in.SetKey(k, false);
        release.clear();
        const ReplayViewer::State& s = game.watching()->state();
        auto press = [&](Key k, Phase next) {
            in.SetKey(k, true);
            release.push_back(k);
            phase = next;
        };
        switch (phase) {
            case Faster:
                press(Key::Alpha4, Pause);
                break;
            case Pause:
                if (s.speed == 4 && s.frame >= 30) press(Key::Space, Paused);
                break;
            case Paused:
                if (!s.paused) break;
                if (pausedAt < 0) pausedAt = s.frame;
                stoodStill = stoodStill && s.frame == pausedAt;
                if (++stillPolls == 5) press(Key::RightArrow, Step);
                break;
            case Step:
                phase = Stepped;
                break;
            case Stepped:
                if (s.paused && s.frame == pausedAt + 1) press(Key::Space, Resume);
                break;
            case Resume:
                if (!s.paused && s.frame >= pausedAt + 20) press(Key::Escape, Leave);
                break;
            case Leave:
            case Gone:
                break;
        }
    });
    std::optional<Device::WatchedReplay> how;
    std::uint64_t back = 0;
    std::string error;
    ASSERT_TRUE(game.Watch(
        file,
        [&](const Device::WatchedReplay& h) {
            how = h;
            back = StateHash(game.engine());
        },
        error))
        << error;
    EXPECT_FALSE(game.Watch(file, {}, error)) << "one at a time";
    error.clear();
    ASSERT_TRUE(game.Frame());
    ASSERT_TRUE(how);
    EXPECT_EQ(phase, Leave) << "every key answered";
    EXPECT_TRUE(stoodStill) << "paused, no frame is played";
    EXPECT_FALSE(how->toEnd) << "left before its end";
    EXPECT_EQ(how->divergedAt, -1);
    EXPECT_GT(how->seconds, 0.5);
    EXPECT_EQ(&game.engine(), player);
    EXPECT_EQ(GeneralGameManager::gmmInstance, manager);
    EXPECT_EQ(game.watching(), nullptr);
    EXPECT_EQ(back, untouched);

    // Watched again at 4x, to its end; the player's game then plays on.
    game.SetWatcherHands([&](Input& in) {
        for (Key k : release) in.SetKey(k, false);
        release.clear();
        if (game.watching()->state().speed != 4) {
            in.SetKey(Key::Alpha4, true);
            release.push_back(Key::Alpha4);
        }
    });
    how.reset();
    // Return chose Watch and was let go during the replay: back in the game it is up again.
    game.engine().input.SetKey(Key::Return, true);
    ASSERT_TRUE(game.Watch(
        file, [&](const Device::WatchedReplay& h) { how = h; }, error))
        << error;
    ASSERT_TRUE(game.Frame());
    ASSERT_TRUE(how);
    EXPECT_TRUE(how->toEnd);
    EXPECT_EQ(how->divergedAt, -1);
    EXPECT_TRUE(how->error.empty()) << how->error;
    EXPECT_FALSE(game.engine().input.GetKey(Key::Return)) << "its next press counts";
    const auto frame = game.engine().time.frameCount;
    ASSERT_TRUE(game.Frame());
    EXPECT_EQ(game.engine().time.frameCount, frame + 1);

    // A run this game cannot play is refused at once, in a short line for the panel.
    const std::string body = Body();
    auto replaced = [&](const std::string& prefix, const std::string& with) {
        const std::size_t at = body.find("\n" + prefix) + 1;
        return SealReplay(body.substr(0, at) + with + body.substr(body.find('\n', at)));
    };
    const struct {
        std::string text;
        const char* why;
    } refused[] = {
        {replaced("build ", "build 0.0.1+0000"), "it was recorded by another version of the game"},
        {replaced("data ", "data 0123456789abcdef"), "it was recorded on other game data"},
        {recorded.substr(0, recorded.size() / 2), "the file is damaged"},
    };
    for (const auto& r : refused) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << r.text;
        EXPECT_FALSE(game.Watch(file, {}, error));
        EXPECT_EQ(error, r.why);
    }
    EXPECT_FALSE(game.Watch(file + ".gone", {}, error));
    EXPECT_EQ(error, "the file cannot be read");
    ASSERT_TRUE(game.Frame());
    EXPECT_EQ(game.watching(), nullptr);
    game.Shutdown();
}

// A hash is a word of its own, even one that reads like a huge number ("646e0316...").
TEST(ReplayHashTest, AHashThatLooksLikeANumberIsStillAHash) {
    const Played p = Play("number-like", "scene village\nframes 2\ncheckpoint 3 646e031683ee0250\n");
    EXPECT_EQ(p.result.status, 1);
    EXPECT_EQ(p.result.message.find("number-like:3: diverged at frame 3:"), 0u) << p.result.message;
}

TEST(ReplayFolderTest, TheNewestRunsAreKeptBesideTheOnesThePlayerKeeps) {
    const std::string dir = test::TempDir("replay-folder");
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto write = [&](int n) {
        const std::string path =
            dir + "/2027010" + std::to_string(n / 10) + "-0000" + std::to_string(n % 10) + ".rwr";
        std::ofstream(path) << "replay 1\nabout {\"realm\": 2, \"waves\": " << n << ", \"gold\": 40}\n";
        return path;
    };
    for (int n = 0; n < 24; ++n) write(n);
    std::string kept, error;
    ASSERT_TRUE(KeepReplay(dir + "/20270100-00000.rwr", kept, error)) << error;
    PruneReplays(dir, 20);
    const auto list = ListReplays(dir);
    ASSERT_EQ(list.size(), 21u);
    EXPECT_EQ(list.front().waves, 23) << "newest first";
    EXPECT_TRUE(list.back().kept);
    EXPECT_EQ(list.back().waves, 0);
    EXPECT_EQ(list.front().realm, 2);
}

}  // namespace
}  // namespace rw
