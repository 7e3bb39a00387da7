#include "skills/energy_shield.h"

#include "platform/reflect.h"

namespace rw {

RW_COMPONENT(EnergyShield) {
    RW_FIELD(lifeTime);
    RW_FIELD(health);
    RW_FIELD(maxHealth);
}

}  // namespace rw
