// The Undead Countess: a boss with a blow up close, a blood bullet at range, a mist form that
// carries her across the field over the hero's head, and, once worn down to half her health, a
// second phase for good: every blow a double blow, extra bullets, and the blood-light special that
// drains the hero and heals her. Her death takes every other foe of the field with her.
#pragma once

#include <initializer_list>

#include <glm/glm.hpp>

#include "enemies/enemy.h"

namespace rw {

class UndeadBoss : public Enemy {
  public:
    float distanceToPlayer = 0.0f;
    float atkDist2 = 14.0f;   // reach of the blood bullet
    bool mustAttack = false;  // committed to a ranged attack until "Idle" returns
    TemplateRef bloodBullet;  // carries a Projectile
    Ref<GameObject> bulletSpawn;
    bool shootingRight = false;  // the hero's side when the ranged attack or special began
    // A realm's boss fighting as the countess does keeps the strength its template gives it
    // (health, damage, reaches, speed, cooldowns) instead of hers.
    bool ownValues = false;
    float specialTime = 5.0f;  // seconds of the blood-light special left
    TemplateRef bloodLight;    // carries a BloodLightHoming
    float bloodLightTime = 0.0f;
    Ref<GameObject> bloodLightTarget;  // where the blood lights fly to
    Ref<GameObject> healPop;           // where her heal numbers appear
    bool phase2 = false;               // set for good at half health
    bool rangedAttack = false;         // mirrored in "Ranged"
    bool mist = false;                 // mirrored in "Mist"
    float mistCooldown = 40.0f;
    float mistCD = 0.0f;
    float movePoint = 6.5f;  // the mist runs to x = movePoint or x = -movePoint
    float yPos = 0.0f;       // height held while lockY
    bool moveToRight = false;
    bool lockY = false;
    float timeAsMist = 0.0f;
    float distR = 0.0f, distL = 0.0f;
    float dmgMultiplier = 1.0f;  // 2 while the animation doubles the blow

    // The height the mist floats at, over the hero's head.
    static constexpr float kMistHeight = -0.3986293f;

    void BehaviourBoss() override;
    void BehaviourDead() override { KillTheWave(); }
    void Creation() override;

    // Animation events.
    void GoToAttack2();
    void SetCanMoveTrueBoss() { canMove = true; }
    void ShootBloodBullet();
    void ShootAdditionalBullets();
    void SetLockYTrue();
    void SetLockYFalse();
    void SetDamageDouble() { dmgMultiplier = 2.0f; }
    void SetDamageBase() { dmgMultiplier = 1.0f; }
    void SetMistFalse();
    void SetRangedFalse();
    void SetSpecialTrue() { special = true; }
    void SetSpecialFalse() { special = false; }

  private:
    bool Busy(std::initializer_list<const char*> states) const;
    void TrySpecial();
    void TryBloodBullet();
    void WalkOrStrike();
    void StartMist();
    void MistRun(float dt);
    void ArmBlow();
    void BloodLights(float dt);
};

}  // namespace rw
