// realmwave: command line, back end choice and the frame loop (see app/game.h).
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/game.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/runner.h"
#include "build_config.h"

int main(int argc, char** argv) {
    rw::Options options;
    std::string error;
    if (!rw::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "realmwave: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(rw::UsageText().c_str(), stdout);
        std::printf("\nScript commands (--script FILE, see docs/scripts.md):\n%s",
                    rw::ScriptCommandList().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("realmwave %s\n", rw::build::kVersion);
        return 0;
    }

    // A replay: its seal is checked before anything starts, and it plays on stored settings of its
    // own, so the player's progress is never touched.
    std::string replayBody;
    for (const std::string* file : {&options.replay, &options.replayToScript}) {
        if (file->empty()) continue;
        std::ifstream in(*file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "realmwave: cannot read the replay %s\n", file->c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string why;
        if (!rw::OpenReplay(ss.str(), replayBody, why)) {
            std::fprintf(stderr, "realmwave: the replay %s does not play: %s\n", file->c_str(), why.c_str());
            return 2;
        }
    }
    if (!options.replayToScript.empty()) {
        std::fputs(rw::ReplayToScript(replayBody).c_str(), stdout);
        return 0;
    }
    if (!options.replay.empty()) {
        options.memoryStore = true;
        if (!options.seedGiven) {
            options.seed = 1;
            options.seedGiven = true;
        }
    }

    std::string scriptText;
    if (!options.script.empty()) {
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "realmwave: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        scriptText = ss.str();
        if (!options.seedGiven) {
            options.seed = 1;  // scripts are deterministic unless they ask otherwise
            options.seedGiven = true;
        }
    }

    rw::Game game;
    if (const int status = game.Init(options); status != 0) return status;

    int status = 0;
    if (!options.replay.empty()) {
        rw::ScriptResult r = rw::RunScript(game, options.replay, replayBody);
        if (r.status == 0 && r.ended) {
            std::printf("realmwave: %s played back as it was recorded, to its end\n", options.replay.c_str());
        } else if (r.status == 0) {
            std::fprintf(stderr, "realmwave: %s: the replay has no end\n", options.replay.c_str());
            r.status = 2;
        } else {
            std::fprintf(stderr, "realmwave: %s\n", r.message.c_str());
        }
        status = r.status;
    } else if (!options.script.empty()) {
        rw::ScriptResult r = rw::RunScript(game, options.script, scriptText);
        if (!options.dump.empty()) {
            nlohmann::json all = nlohmann::json::array();
            for (auto& s : r.snapshots) all.push_back(std::move(s));
            std::ofstream out(options.dump, std::ios::binary | std::ios::trunc);
            out << rw::DumpText(all, 1) << "\n";
            if (!out) std::fprintf(stderr, "realmwave: cannot write %s\n", options.dump.c_str());
        }
        if (r.status != 0) std::fprintf(stderr, "realmwave: %s\n", r.message.c_str());
        status = r.status;
        if (status == 0 && !options.screenshot.empty()) status = game.Run();
    } else {
        status = game.Run();
    }
    game.Shutdown();
    return status;
}
