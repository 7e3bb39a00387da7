// The game-services platform, provided locally: achievements and a leaderboard kept in the stored
// settings, so they survive restarts and every path can be played here. Progress of an
// achievement is a percentage (100 unlocks it); a leaderboard keeps the best score posted.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace rw {

class SettingsStore;

class LocalGameServices {
  public:
    explicit LocalGameServices(SettingsStore& store) : store_(store) {}

    // Raises the stored progress of `id` to `percent` (0..100; progress never goes back). The
    // callback learns whether the report was kept.
    void ReportProgress(const std::string& id, double percent, const std::function<void(bool)>& done = {});
    bool IsUnlocked(const std::string& id) const;
    double Progress(const std::string& id) const;

    // Keeps `score` when it beats the best posted so far.
    void ReportScore(const std::string& board, long long score, const std::function<void(bool)>& done = {});
    std::optional<long long> BestScore(const std::string& board) const;

    static std::string AchievementKey(const std::string& id) { return "achievement." + id; }
    static std::string LeaderboardKey(const std::string& id) { return "leaderboard." + id; }

  private:
    SettingsStore& store_;
};

}  // namespace rw
