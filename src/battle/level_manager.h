// The realm and wave sequencer. This part carries the wave the battle is in, which the enemies
// scale by and their drops are worth: the realm index `circles` (from 0), the wave within the realm
// `actualWaveNumber` (1 to 10) and `gameMode` (1 = abyss). Building and running the waves joins it
// with the battle scene.
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class LevelManager : public Component {
  public:
    int actualWaveNumber = 1;
    int circles = 0;
    int gameMode = 0;

    // The wave number shown, recorded and scaled by.
    int AbsoluteWave() const { return actualWaveNumber + 10 * circles; }
};

}  // namespace rw
