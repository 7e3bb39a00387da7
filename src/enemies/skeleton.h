// The skeleton: a sword fighter that takes up its bow at range. With `canChangeWeapon` it fights
// with the sword closer than `atkDist` and with the bow from there up to `bowRange`; without it,
// it keeps the weapon it started with (the archer keeps its bow). Its bow shot notes the hero's
// side when the string is drawn and looses the arrow only if the hero is still there. Skeletons
// climb out of the ground one unit above the entry point.
#pragma once

#include <glm/glm.hpp>

#include "enemies/enemy.h"

namespace rw {

class Skeleton : public Enemy {
  public:
    enum class Weapons { sword = 0, bow = 1 };
    static constexpr int kHeroOnRight = 0;  // `arrowSide` values
    static constexpr int kHeroOnLeft = 1;

    Ref<Enemy> e;  // the enemy part: the skeleton itself
    Weapons weapon = Weapons::sword;
    bool canChangeWeapon = true;
    float bowRange = 10.0f;
    bool usingBow = false;  // mirrored in the animation parameter "UsingBow"
    Ref<GameObject> arrowSpawn;
    int arrowSide = kHeroOnRight;  // noted when the bow is drawn

    void BehaviourMelee() override;
    glm::vec3 AdaptSpawnPos(glm::vec3 pos) override;

    // Animation events of the bow.
    void CheckArrowSide();
    void ShootArrow();

    // The movement and attack state handed over by the enemy part, each into the field of the
    // same name.
    void GetVariablesFromEnemy(float _dis, float _attackCooldown, float _attackTime, float _inicialAtkTime,
                               float _atkDuration, bool _attacking, bool _playerAtRight, bool _touchingEnemy,
                               bool _otherEnemyInverseToPlayer, bool _moving, bool _canMove,
                               bool _createdAttack, glm::vec3 _inicialScale, glm::vec3 _attackPosition,
                               Ref<GameObject> _atkObj, Ref<GameObject> _attackObj);

  protected:
    void Creation() override;

  private:
    bool Busy() const;  // flinching or in one of its attacks
    void AttackDecision();
};

}  // namespace rw
