// The command line of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rw {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool touch = false;
    bool dev = false;
    bool windowed = false;
    bool fullscreen = false;
    bool freshData = false;  // delete the stored settings first (tests)
    std::uint64_t seed = 0;  // 0: from the clock
    bool seedGiven = false;
    std::string dataDir;                 // empty: the user's data folder
    std::string gameData;                // the game's data/ folder; empty: found next to the program
    std::vector<std::string> extraData;  // more data folders on top (test scenes); --extra-data
    std::string script;
    std::string dump;
    std::string screenshot;
    std::string replay;          // --replay FILE: play a recorded run back
    std::string record;          // --record FILE: the battle run a script plays, written as a replay
    std::string replayToScript;  // --replay-to-script FILE: print the replay as a plain script
    bool memoryStore = false;    // stored settings kept in memory only (replays leave the player's alone)
    std::optional<long> frames;
    std::optional<float> dt;
    std::string scene;        // name or index
    std::string renderer;     // "auto", "gpu", "software"; empty: the stored setting (else auto)
    bool logStartup = false;  // print how long each start-up step took
    bool verbose = false;     // the log's information lines on the terminal too
    std::string logDir;       // empty: the user's state folder (none for a headless run)
    bool bot = false;         // the bot plays a career (app/bot.h)
    double botMinutes = 30.0;
    float botReaction = 0.3f;
    std::string botReport;
    bool botTrace = false;
    std::string frameStats;  // --frame-stats FILE: each frame's phase times, one CSV line a frame
};

// Parses argv. On a bad option or value returns false with a one-line message in `error`.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
std::string UsageText();

}  // namespace rw
