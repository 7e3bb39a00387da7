#include "skills/energy_shield.h"

#include "platform/reflect.h"

namespace rw {

RW_COMPONENT(EnergyShield) {
    t.Field("lifeTime", &EnergyShield::lifeTime);
    t.Field("health", &EnergyShield::health);
    t.Field("maxHealth", &EnergyShield::maxHealth);
}

}  // namespace rw
