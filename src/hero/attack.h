// A melee hit object: the hero's sword (atkType 0, a permanent child of the hero whose contact
// shape the swing animations switch on and off) and every enemy's weapon (atkType 1). Any other
// type is a one-off hit object that removes itself after lifeTime.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace rw {

class Attack : public Component {
  public:
    static constexpr int kHeroSword = 0;
    static constexpr int kEnemyMelee = 1;

    int atkType = 0;
    int dmg = 0;  // an enemy attack's damage; the sword's is filled on demand
    float lifeTime = 1.0f;
    Ref<GameObject> creator;  // the attacker's position object

    void Start() override;
    // The sword's damage, PlayerEquipment.swordDamage; 0 for any other hit object.
    int GetDamage();

  private:
    Routine RemoveLater();
};

}  // namespace rw
