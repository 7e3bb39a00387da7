#include "battle/level_manager.h"

namespace rw {

RW_COMPONENT(LevelManager) {
    RW_FIELD(actualWaveNumber);
    RW_FIELD(circles);
    RW_FIELD(gameMode);
}

}  // namespace rw
