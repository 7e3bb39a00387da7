/*
 * Lists, keeps and trims recorded runs stored as .rwr files in one folder and its kept subfolder.
 * The folders themselves are the only record: a run counts as kept because of where it lies, so
 * KeepReplay moves it out of PruneReplays' reach. Listing opens each file to read its description,
 * while pruning goes by extension and name alone.
 */
#include "core/replay_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace rw {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ReplayFolder(const std::string& dataDir) {
    return dataDir + "/replays";
}

static bool ReadAbout(const std::string& path, ReplayInfo& info) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // Only the first eight lines are searched, so a long recording is not read through.
    for (int i = 0; i < 8 && std::getline(in, line); ++i) {
        if (line.compare(0, 6, "about ") != 0) continue;
        // With exceptions turned off, broken JSON comes back as a discarded value, which the
        // is_object test then refuses.
        const Json j = Json::parse(line.substr(6), nullptr, false);
        if (!j.is_object()) return false;
        info.started = j.value("started", std::string());
        info.realm = j.value("realm", 0);
        info.firstWave = j.value("firstWave", 0);
        info.waves = j.value("waves", 0);
        info.gold = j.value("gold", 0);
        info.seconds = j.value("seconds", 0.0);
        info.frames = j.value("frames", 0L);
        return true;
    }
    return false;
}

std::vector<ReplayInfo> ListReplays(const std::string& folder) {
    std::vector<ReplayInfo> out;
    for (const bool kept : {false, true}) {
        std::error_code ec;
        const fs::path dir = kept ? fs::path(folder) / "kept" : fs::path(folder);
        // A folder that cannot be opened sets ec and adds nothing, as with kept before the first
        // run is moved there.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".rwr") continue;
            ReplayInfo info;
            info.path = it->path().string();
            info.kept = kept;
            if (ReadAbout(info.path, info)) out.push_back(std::move(info));
        }
    }
    // Named by their start time, so the names sort as the runs came.
    std::sort(out.begin(), out.end(), [](const ReplayInfo& a, const ReplayInfo& b) {
        return fs::path(a.path).filename() > fs::path(b.path).filename();
    });
    return out;
}

bool KeepReplay(const std::string& path, std::string& keptPath, std::string& error) {
    const fs::path from(path);
    const fs::path dir = from.parent_path() / "kept";
    std::error_code ec;
    fs::create_directories(dir, ec);
    keptPath = (dir / from.filename()).string();
    // If the kept folder could not be made, this rename fails as well and ec carries the reason.
    fs::rename(from, keptPath, ec);
    if (ec) {
        error = "cannot keep " + path + ": " + ec.message();
        return false;
    }
    return true;
}

void PruneReplays(const std::string& folder, int keep) {
    std::vector<fs::path> runs;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".rwr") runs.push_back(it->path());
    std::sort(runs.begin(), runs.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() > b.filename(); });
    // With keep 20 and 23 runs, indexes 20 to 22 are removed; a negative keep counts as 0.
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 0)); i < runs.size(); ++i)
        fs::remove(runs[i], ec);
}

}  // namespace rw
