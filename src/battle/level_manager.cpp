#include "battle/level_manager.h"

namespace rw {

RW_COMPONENT(LevelManager) {
    t.Field("actualWaveNumber", &LevelManager::actualWaveNumber);
    t.Field("circles", &LevelManager::circles);
    t.Field("gameMode", &LevelManager::gameMode);
}

}  // namespace rw
