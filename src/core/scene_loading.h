// The loading screen: loads the battle field in the background when a game state exists (the
// portal sent the player here), otherwise the village (the game has just started), and shows the
// progress with a bar, a percentage and one random tip in the player's language.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/graphics.h"

namespace rw {

class GeneralGameManager;
struct AsyncLoad;

class SceneLoading : public Component {
  public:
    Ref<ui::Image> progressBar;
    Ref<ui::Text> percentageText;
    Ref<ui::Text> tipText;
    std::vector<std::string> tipEng;
    std::vector<std::string> tipPor;
    Ref<GeneralGameManager> gm;

    void Start() override;

    // The scene the loading screen goes to: the battle with a game state, else the village.
    static int TargetScene(bool haveGameState);
    // "45%" for 0.456.
    static std::string PercentText(float progress);
    // The tip for index `i` in `language` (0 English, 1 Portuguese); empty for any other.
    std::string Tip(int i, int language) const;

  private:
    Routine LoadAsync(int scene);
    void ShowProgress(float progress);
    std::shared_ptr<AsyncLoad> load_;
};

}  // namespace rw
