#include "enemies/enemy_references.h"

namespace rw {

RW_COMPONENT(EnemyReferences) {
    t.Field("attackObj", &EnemyReferences::attackObj);
    t.Field("projectile", &EnemyReferences::projectile);
    t.Field("internalCollisor", &EnemyReferences::internalCollisor);
    t.Field("projEffect", &EnemyReferences::projEffect);
    t.Field("rDamagePop", &EnemyReferences::rDamagePop);
    t.Field("lDamagePop", &EnemyReferences::lDamagePop);
    t.Field("damageTxt", &EnemyReferences::damageTxt);
    t.Field("goldDrop", &EnemyReferences::goldDrop);
    t.Field("potionDrop", &EnemyReferences::potionDrop);
    t.Field("hitEffect", &EnemyReferences::hitEffect);
}

}  // namespace rw
