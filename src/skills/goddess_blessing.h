// The Goddess' Blessing: fills the hero's mana, then keeps the blessing in force while the mana
// drains one a second; at none left the blessing ends and it is gone.
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Player;

class GoddessBlessing : public Component {
  public:
    Ref<Player> player;

    static constexpr float kDrain = 1.0f;  // mana per second

    void Start() override;
    void Update() override;
};

}  // namespace rw
