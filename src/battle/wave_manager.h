// One wave's enemy release, on each wave object. Its children are enemy holders (the enemy is the
// first child of each); each enemy is let in at the left or right spawn point once its own wait
// time has passed since the wave became active, plus 5 seconds when the wave follows a countdown
// that was not skipped. `enemies` keeps the holders not yet seen dead: its count is the number of
// enemies the HUD shows as left.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class LevelManager;

class WaveManager : public Component {
  public:
    Ref<LevelManager> levelManager;
    std::vector<Ref<GameObject>> enemies;
    std::vector<float> enemyWaitTimes;  // only its length is used
    std::vector<int> sides;
    std::vector<bool> created;
    float waitTimer = 0.0f;  // seconds since the wave became active (game time)
    bool skipWait = false;   // once set, the extra delay no longer applies

    void Start() override;
    void Update() override;
};

}  // namespace rw
