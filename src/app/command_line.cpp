#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/bot.h"
#include "app/game.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/replay_viewer.h"
#include "app/runner.h"
#include "build_config.h"

namespace rw {

namespace {

// The whole of a script; false with the reason. A folder opens as a file on Linux and reads as
// nothing, which would run no line and pass.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "the script " + path + " is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = "cannot read the script " + path;
        return false;
    }
    text = ss.str();
    return true;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "realmwave: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        std::printf("\nScript commands (--script FILE, see docs/scripts.md):\n%s",
                    ScriptCommandList().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("realmwave %s\n", build::kVersion);
        return 0;
    }

    // A replay: its seal is checked before anything starts, and it plays on stored settings of its
    // own, so the player's progress is never touched.
    std::string replayBody;
    for (const std::string* file : {&options.replay, &options.replayToScript}) {
        if (file->empty()) continue;
        std::string text, why;
        if (!ReadScript(*file, text, error)) {
            std::fprintf(stderr, "realmwave: %s\n", error.c_str());
            return 2;
        }
        if (!OpenReplay(text, replayBody, why)) {
            std::fprintf(stderr, "realmwave: the replay %s does not play: %s\n", file->c_str(), why.c_str());
            return 2;
        }
    }
    if (!options.replayToScript.empty()) {
        std::fputs(ReplayToScript(replayBody).c_str(), stdout);
        return 0;
    }
    if (!options.replay.empty()) {
        options.memoryStore = true;
        if (!options.seedGiven) {
            options.seed = 1;  // the replay seeds its run itself; the village before it wants one
            options.seedGiven = true;
        }
    }

    std::string scriptText;
    if (!options.script.empty()) {
        if (!ReadScript(options.script, scriptText, error)) {
            std::fprintf(stderr, "realmwave: %s\n", error.c_str());
            return 2;
        }
        if (!options.seedGiven) {
            options.seed = 1;  // scripts are deterministic unless they ask otherwise
            options.seedGiven = true;
        }
    }
    Game game;
    if (const int status = game.Init(options); status != 0) return status;
    // The dump's file is opened before the script runs, so a path that cannot be written is known
    // at once rather than after a long run; after the start, which makes the data folder a dump
    // may be written into.
    std::ofstream dump;
    if (!options.dump.empty()) {
        dump.open(options.dump, std::ios::binary | std::ios::trunc);
        if (!dump) {
            std::fprintf(stderr, "realmwave: cannot write the dump %s: %s\n", options.dump.c_str(),
                         std::strerror(errno));
            game.Shutdown();
            return 2;
        }
    }

    int status = 0;
    if (options.bot) {
        BotConfig bot;
        bot.minutes = options.botMinutes;
        bot.reaction = options.botReaction;
        bot.report = options.botReport;
        bot.trace = options.botTrace;
        bot.seed = options.seed;
        status = RunBot(game, bot);
        // --screenshot: the frame the career ended on.
        if (std::string shotError; !options.screenshot.empty() &&
                                   !game.backend().Screenshot(game.engine(), options.screenshot, shotError)) {
            std::fprintf(stderr, "realmwave: --screenshot: %s\n", shotError.c_str());
            status = 1;
        }
    } else if (!options.replay.empty()) {
        // In a window the run is watched (speed, pause, a frame step); headless it is checked.
        std::unique_ptr<ReplayViewer> viewer;
        if (!options.headless) {
            const auto end = replayBody.rfind("\nend ");
            viewer = std::make_unique<ReplayViewer>(game, std::atol(replayBody.c_str() + end + 5));
        }
        ScriptResult r = RunScript(game, options.replay, replayBody, viewer.get());
        if (viewer && r.divergedAt >= 0) {
            r.status = 1;
            r.message = options.replay + ": diverged at frame " + std::to_string(r.divergedAt);
        }
        const bool left = viewer && r.status == 0 && !r.ended;  // the player left before its end
        if (left) r.ended = true;
        if (std::string shotError; !options.screenshot.empty() &&
                                   !game.backend().Screenshot(game.engine(), options.screenshot, shotError))
            std::fprintf(stderr, "realmwave: --screenshot: %s\n", shotError.c_str());
        if (left) {
            std::printf("realmwave: %s: left at frame %ld\n", options.replay.c_str(), viewer->state().frame);
        } else if (r.status == 0 && r.ended) {
            std::printf("realmwave: %s played back as it was recorded, to its end\n", options.replay.c_str());
        } else if (r.status == 0) {
            std::fprintf(stderr, "realmwave: %s: the replay has no end\n", options.replay.c_str());
            r.status = 2;
        } else {
            std::fprintf(stderr, "realmwave: %s\n", r.message.c_str());
        }
        status = r.status;
    } else if (!options.script.empty()) {
        ScriptResult r = RunScript(game, options.script, scriptText);
        if (dump.is_open()) {
            nlohmann::json all = nlohmann::json::array();
            for (auto& s : r.snapshots) all.push_back(std::move(s));
            dump << DumpText(all, 1) << "\n";
            dump.close();
            if (!dump) {
                std::fprintf(stderr, "realmwave: cannot write the dump %s\n", options.dump.c_str());
                if (r.status == 0) r.status = 2;
            }
        }
        if (r.status != 0 && !r.message.empty()) std::fprintf(stderr, "realmwave: %s\n", r.message.c_str());
        status = r.status;
        if (status == 0 && !options.screenshot.empty()) status = game.Run();
    } else {
        status = game.Run();
    }
    game.Shutdown();
    return status;
}

}  // namespace rw
