// The achievements and the abyss leaderboard, on the local game-services provider: the screens
// that list them, the grants and the score posts, and the rules in scene data that say which
// progress grants which achievement.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/ui/graphics.h"

namespace rw {

class Achievements : public Component {
  public:
    Ref<ui::Text> log;                  // kept for the scene's use; nothing writes it
    Ref<GameObject> panel;              // the achievements screen
    std::vector<Ref<GameObject>> rows;  // one per achievement, in the order of GPGSIds; child 3 = locked look

    void ShowAchievementsUI();
    void HideAchievementsUI();
    // Reports the achievement fully unlocked; the result is not looked at.
    void GrantAchievement(const std::string& achievement);
    // Refreshes the rows' locked and unlocked looks.
    void ShowRows();
};

class Leaderboards : public Component {
  public:
    Ref<GameObject> panel;  // the leaderboard screen
    Ref<ui::Text> bestText;
    Ref<ui::Text> whoText;

    void ShowLeaderboardUI();
    void HideLeaderboardUI();
    // Posts `score` to the best-abyss-wave board; the result is not looked at.
    void LeaderboardPost(int score);
};

// One rule: once the game state's field `field` reaches `atLeast` (true counts as 1), grant
// `achievement`; or, with `leaderboard` set, post the field's value to the board.
struct ProgressRule {
    std::string field;
    int atLeast = 1;
    std::string achievement;
    bool leaderboard = false;
};

// Checks its rules against the game state every frame and grants or posts through the scene's
// Achievements and Leaderboards.
class ProgressRewards : public Component {
  public:
    std::vector<ProgressRule> rules;
    Ref<Achievements> achievements;
    Ref<Leaderboards> leaderboards;

    void Update() override;
    // The value of a game-state field by name (booleans as 0 and 1); 0 when there is no such field.
    static int FieldValue(const Component& state, const std::string& field);

  private:
    std::vector<int> posted_;  // the last value posted per rule
};

}  // namespace rw
