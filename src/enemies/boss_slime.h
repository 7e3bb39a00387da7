// The Slime King: a heavy melee boss that charges when the hero comes within reach of it, picks
// its blows by its remaining health, and below three tenths of its health spits slime balls.
// When it dies it takes every other foe of the field with it.
#pragma once

#include "enemies/enemy.h"

namespace rw {

class BossSlime : public Enemy {
  public:
    float distanceToPlayer = 0.0f;
    float atkDist2 = 5.0f;    // reach of the charge
    bool mustAttack = false;  // committed to an attack until "Idle" returns
    TemplateRef slimeBall;
    Ref<GameObject> ballSpawn;
    bool shootingRight = false;  // the hero's side when the special began
    // A realm's boss fighting as the king does keeps the strength its template gives it (health,
    // damage, reaches, speed, cooldown) instead of the king's own.
    bool ownValues = false;

    void Creation() override;
    void BehaviourBoss() override;
    void BehaviourDead() override { KillTheWave(); }

    // Animation events.
    void ShootSlimeBall();
    void GoToAttack2();
    void SetCanMoveTrueBoss() { canMove = true; }

  private:
    bool Busy() const;
    void ArmForSecondAttack();
};

}  // namespace rw
