// The energy shield skill: while it is up the hero's barrier sends every hit into its health.
#pragma once

#include "platform/component.h"

namespace rw {

class EnergyShield : public Component {
  public:
    float lifeTime = 10.0f;
    float health = 0.0f;
    float maxHealth = 0.0f;
};

}  // namespace rw
