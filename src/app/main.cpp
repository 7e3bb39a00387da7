// realmwave: command line, back end choice and the frame loop (see app/game.h).
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/bot.h"
#include "app/game.h"
#include "app/options.h"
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
    if (options.bot) {
        rw::BotConfig bot;
        bot.minutes = options.botMinutes;
        bot.reaction = options.botReaction;
        bot.report = options.botReport;
        bot.trace = options.botTrace;
        bot.seed = options.seed;
        status = rw::RunBot(game, bot);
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
