/*
 * Turns game progress into achievement grants and leaderboard posts, and shows both on their
 * screens. Each frame ProgressRewards reads fields of the global GeneralGameManager by name, tests
 * them against its rules, and passes matches to the Achievements or Leaderboards component it
 * refers to. Those build a short-lived LocalGameServices over the engine's settings for each call,
 * so the settings hold the lasting record and the screens read back from there. The rules wait
 * until the manager reports hasLoaded.
 */
#include "services/achievements.h"

#include <nlohmann/json.hpp>

#include "core/general_game_manager.h"
#include "platform/engine.h"
#include "services/game_services.h"
#include "services/gpgs_ids.h"

namespace rw {

RW_COMPONENT(Achievements) {
    RW_FIELD(log);
    RW_FIELD(panel);
    RW_FIELD(rows);
    RW_OP(ShowAchievementsUI);
    RW_OP(HideAchievementsUI);
    RW_OP(GrantAchievement);
}

RW_COMPONENT(Leaderboards) {
    RW_FIELD(panel);
    RW_FIELD(bestText);
    RW_FIELD(whoText);
    RW_OP(ShowLeaderboardUI);
    RW_OP(HideLeaderboardUI);
    RW_OP(LeaderboardPost);
}

RW_STRUCT(ProgressRule) {
    RW_FIELD(field);
    RW_FIELD(atLeast);
    RW_FIELD(achievement);
    RW_FIELD(leaderboard);
}

RW_COMPONENT(ProgressRewards) {
    RW_FIELD(rules);
    RW_FIELD(achievements);
    RW_FIELD(leaderboards);
}

namespace {
constexpr double kUnlocked = 100.0;
constexpr std::size_t kLockedLook = 3;  // the row's child that covers a locked achievement
}  // namespace

// ---- achievements ------------------------------------------------------------------------------

void Achievements::ShowAchievementsUI() {
    ShowRows();
    if (panel) panel->SetActive(true);
}

void Achievements::HideAchievementsUI() {
    if (panel) panel->SetActive(false);
}

void Achievements::GrantAchievement(const std::string& achievement) {
    // The report is written before ReportProgress returns, so the refresh after it already sees
    // the new state and an open screen changes at once.
    LocalGameServices(engine().settings()).ReportProgress(achievement, kUnlocked, [](bool) {});
    ShowRows();
}

void Achievements::ShowRows() {
    const LocalGameServices services(engine().settings());
    const std::size_t n = std::size(GPGSIds::kAchievements);
    // Rows pair with ids by index alone, and the loop ends with the shorter list, so neither is
    // read past its end.
    for (std::size_t i = 0; i < rows.size() && i < n; ++i)
        if (GameObject* row = rows[i].get())
            if (GameObject* locked = row->Child(kLockedLook))
                locked->SetActive(!services.IsUnlocked(GPGSIds::kAchievements[i]));
}

// ---- the leaderboard ---------------------------------------------------------------------------

void Leaderboards::ShowLeaderboardUI() {
    const auto best =
        LocalGameServices(engine().settings()).BestScore(GPGSIds::leaderboard_highest_abyss_wave);
    // With no stored score the screen shows "-" and an empty name; a stored 0 still counts as a
    // score.
    if (bestText) bestText->SetText(best ? std::to_string(*best) : "-");
    if (whoText) {
        const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
        whoText->SetText(gm && best ? gm->name : "");
    }
    if (panel) panel->SetActive(true);
}

void Leaderboards::HideLeaderboardUI() {
    if (panel) panel->SetActive(false);
}

void Leaderboards::LeaderboardPost(int score) {
    LocalGameServices(engine().settings())
        .ReportScore(GPGSIds::leaderboard_highest_abyss_wave, score, [](bool) {});
}

// ---- the rules ---------------------------------------------------------------------------------

int ProgressRewards::FieldValue(const Component& state, const std::string& field) {
    const TypeInfo* type = state.type();
    const FieldInfo* f = type ? type->FindField(field) : nullptr;
    if (!f) return 0;
    // Reads the field through its reflected JSON form, so the rules can name it in scene data.
    // Values that are neither boolean nor integer, such as floats and strings, count as 0.
    const Json v = f->write(static_cast<const void*>(&state));
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number_integer()) return v.get<int>();
    return 0;
}

void ProgressRewards::Update() {
    const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    if (!gm || !gm->hasLoaded) return;
    // New entries start at 0 and existing ones are kept, so a value must exceed 0 to be posted at
    // all.
    posted_.resize(rules.size(), 0);
    const LocalGameServices services(engine().settings());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const ProgressRule& rule = rules[i];
        const int value = FieldValue(*gm, rule.field);
        if (value < rule.atLeast) continue;
        // With `leaderboard` set, the rule's achievement is ignored.
        if (rule.leaderboard) {
            if (value > posted_[i] && leaderboards) leaderboards->LeaderboardPost(value);
            // Remembers the last value seen, even when it fell. Values 7, 7, 5, 6 post 7 and later
            // 6; the store then ignores the 6 because its best is 7.
            posted_[i] = value;
        } else if (!rule.achievement.empty() && !services.IsUnlocked(rule.achievement) && achievements) {
            // IsUnlocked reads the store afresh, so a stored grant ends the rule, and a second
            // rule for the same id finds it already unlocked.
            achievements->GrantAchievement(rule.achievement);
        }
    }
}

}  // namespace rw
