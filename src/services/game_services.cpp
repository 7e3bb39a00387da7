/*
 * Keeps achievement progress and best scores as text in the settings store, one key per id.
 * Reports read the stored value first and write only an improvement, so repeating one is harmless
 * to the record.
 */
#include "services/game_services.h"

#include <algorithm>
#include <cstdlib>

#include "platform/settings.h"

namespace rw {

namespace {

// A stored number, or nothing when the value is missing or not a number (a hand-edited store).
std::optional<double> StoredNumber(const SettingsStore& store, const std::string& key) {
    const auto v = store.Get(key);
    if (!v || v->empty()) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(v->c_str(), &end);
    // The whole text must be a number: "12" is accepted, while "12abc" and "abc" count as missing.
    if (end == v->c_str() || *end != '\0') return std::nullopt;
    return d;
}

}  // namespace

void LocalGameServices::ReportProgress(const std::string& id, double percent,
                                       const std::function<void(bool)>& done) {
    const double now = Progress(id);
    const double next = std::clamp(percent, 0.0, 100.0);
    // Stays true when nothing needs writing, so `done` hears false only if the store refused a
    // write.
    bool ok = true;
    // Fractions are cut off before storing: 99.9 is kept as "99" and remains locked.
    if (next > now) ok = store_.Set(AchievementKey(id), std::to_string(static_cast<int>(next)));
    if (done) done(ok);
}

double LocalGameServices::Progress(const std::string& id) const {
    return StoredNumber(store_, AchievementKey(id)).value_or(0.0);
}

bool LocalGameServices::IsUnlocked(const std::string& id) const {
    return Progress(id) >= 100.0;
}

void LocalGameServices::ReportScore(const std::string& board, long long score,
                                    const std::function<void(bool)>& done) {
    const auto best = BestScore(board);
    bool ok = true;
    // The first score is stored whatever its value, even 0 or below.
    if (!best || score > *best) ok = store_.Set(LeaderboardKey(board), std::to_string(score));
    if (done) done(ok);
}

std::optional<long long> LocalGameServices::BestScore(const std::string& board) const {
    const auto d = StoredNumber(store_, LeaderboardKey(board));
    if (!d) return std::nullopt;
    return static_cast<long long>(*d);
}

}  // namespace rw
