/*
 * Lists the component's ten references for reflection under their own field names; it holds no
 * behaviour of its own.
 */
#include "enemies/enemy_references.h"

namespace rw {

RW_COMPONENT(EnemyReferences) {
    RW_FIELD(attackObj);
    RW_FIELD(projectile);
    RW_FIELD(internalCollisor);
    RW_FIELD(projEffect);
    RW_FIELD(rDamagePop);
    RW_FIELD(lDamagePop);
    RW_FIELD(damageTxt);
    RW_FIELD(goldDrop);
    RW_FIELD(potionDrop);
    RW_FIELD(hitEffect);
}

}  // namespace rw
