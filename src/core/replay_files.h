// The folder of recorded battle runs (<data folder>/replays): the newest runs, and in kept/ the
// ones the player keeps, which newer runs never push out. Each file's `about` line says what the
// run was, for the replays panel.
#pragma once

#include <string>
#include <vector>

namespace rw {

inline constexpr int kReplaysKept = 20;  // the newest runs kept besides the ones the player keeps

struct ReplayInfo {
    std::string path;
    std::string started;  // "2027-01-04 04:31" (UTC)
    int realm = 0;        // 1 for the first realm
    int firstWave = 0;
    int waves = 0;  // waves cleared in the run
    int gold = 0;   // gold of the run
    double seconds = 0.0;
    long frames = 0;
    bool kept = false;
};

std::string ReplayFolder(const std::string& dataDir);  // <data dir>/replays
// The folder's replays, newest first (a file that is not a replay is left out).
std::vector<ReplayInfo> ListReplays(const std::string& folder);
// Moves a replay among the kept ones, which are never removed for newer runs.
bool KeepReplay(const std::string& path, std::string& keptPath, std::string& error);
// Removes all but the newest `keep` runs that are not kept.
void PruneReplays(const std::string& folder, int keep = kReplaysKept);

}  // namespace rw
