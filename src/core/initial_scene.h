// The start screen: any key, click or touch goes on to the loading screen. The village theme plays
// over it (unless the player has turned the music off), and goes on into the village.
#pragma once

#include "platform/component.h"

namespace rw {

class InitialScene : public Component {
  public:
    void Start() override;
    void Update() override;
    // Loads the loading screen (scene 3).
    void ChangeScene();

  private:
    bool leaving_ = false;  // one load request is enough
};

}  // namespace rw
