// An optional set of an enemy's template references, kept on the enemy's own object. When it is
// there, the enemy takes these ten over its own on its first frame.
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class EnemyReferences : public Component {
  public:
    Ref<GameObject> attackObj;
    TemplateRef projectile;
    Ref<GameObject> internalCollisor;
    TemplateRef projEffect;
    Ref<GameObject> rDamagePop, lDamagePop;
    TemplateRef damageTxt;
    TemplateRef goldDrop, potionDrop;
    TemplateRef hitEffect;
};

}  // namespace rw
