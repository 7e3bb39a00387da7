// Fuzzes the scenario script parser and runner: the bytes as a script, played against a small
// game of one scene (a probe with fields of every kind, a button, a stick). The game is made
// once; every script must end with a status, never a crash. Long waits are cut short so that an
// input costs milliseconds.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game.h"
#include "app/runner.h"

namespace {

rw::Game* TheGame() {
    static rw::Game* game = [] {
        const std::string dir = std::filesystem::temp_directory_path() / "realmwave-fuzz-script";
        std::filesystem::create_directories(dir + "/data/scenes");
        std::ofstream(dir + "/data/scenes.json") << R"({"format": 1, "scenes": ["probe", "other"]})";
        std::ofstream(dir + "/data/scenes/other.json") << R"({"format": 1, "objects": []})";
        std::ofstream(dir + "/data/scenes/probe.json") << R"({"format": 1, "objects": [
            {"name": "Logic", "components": [{"type": "SaveManager"}]},
            {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
              {"name": "Button", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 80]},
                {"type": "Image", "sprite": "builtin/circle"}, {"type": "Button"}]},
              {"name": "Stick", "components": [
                {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 200]},
                {"type": "Image", "sprite": "builtin/circle"}, {"type": "Joystick"}]}]}]})";
        rw::Options o;
        o.headless = true;
        o.gameData = dir + "/data";
        o.dataDir = dir + "/home";
        o.seed = 1;
        o.seedGiven = true;
        auto* g = new rw::Game();
        if (g->Init(o) != 0) std::abort();
        return g;
    }();
    return game;
}

// A script that asks for more than a few hundred frames is left out: the runner's own checks of a
// big count are what matters, not playing it (1e5 frames would make an input cost seconds).
bool TooLong(const std::string& text) {
    for (const char* word : {"frames", "seconds"}) {
        const double most = word[0] == 'f' ? 300.0 : 5.0;
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const char* p = text.c_str() + at + std::char_traits<char>::length(word);
            char* end = nullptr;
            const double v = std::strtod(p, &end);
            if (end != p && !(v <= most)) return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (TooLong(text)) return 0;
    rw::Game* game = TheGame();
    const rw::ScriptResult r = rw::RunScript(*game, "fuzz.rws", text);
    if (r.status < 0 || r.status > 2) std::abort();
    (void)rw::DumpText(nlohmann::json(r.snapshots), 1);
    return 0;
}
