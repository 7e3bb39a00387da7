// Where and when a foe of a wave comes in, written on its holder in the realm data: the enemy
// templates are whole holders, so a wave gives each of its foes its side and wait time here, and
// the entry hands them to the holder's enemy before the enemy sets itself up.
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class EnemyEntry : public Component {
  public:
    int side = 0;  // 0 enters at the right spawn point, any other value at the left
    float waitTime = 0.0f;

    void Awake() override;
};

}  // namespace rw
