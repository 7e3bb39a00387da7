#include "hero/attack.h"

#include "hero/player.h"
#include "platform/engine.h"

namespace rw {

RW_COMPONENT(Attack) {
    RW_FIELD(atkType);
    RW_FIELD(dmg);
    RW_FIELD(lifeTime);
    RW_FIELD(creator);
    t.OpWith("GetDamage", ArgKind::None, [](Attack& a, const OpArg&) { a.GetDamage(); });
}

void Attack::Start() {
    StartRoutine(RemoveLater());
}

// The type is read when the time comes: the sword and enemy weapons stay, one-off hit objects
// (2 and up, or negative) go.
Routine Attack::RemoveLater() {
    co_await Seconds{lifeTime};
    if (atkType >= 2 || atkType < 0) engine().Destroy(&gameObject());
}

int Attack::GetDamage() {
    if (atkType != kHeroSword) return 0;
    Player* hero = gameObject().GetComponentInParent<Player>();
    if (!hero) hero = engine().FindObjectOfType<Player>();
    dmg = hero ? hero->GetAttackValue() : 0;
    return dmg;
}

}  // namespace rw
