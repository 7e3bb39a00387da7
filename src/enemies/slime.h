// The slime, in three variants chosen by its `type`: the melee slime (the base melee behaviour),
// the ball slime (the base ranged behaviour, spitting balls through ShootBall) and the jumping
// slime, whose fast behaviour leaps at the hero as its animation drives it. A slime's body deals
// no damage and does not queue behind other foes: its own collision handling replaces the
// enemy's, and once it has bumped into the hero the hero ignores its hit object until the jump, or
// for the melee slime the attack, is over: each new bite can hurt again.
#pragma once

#include <glm/glm.hpp>

#include "enemies/enemy.h"

namespace rw {

class Slime : public Enemy {
  public:
    static constexpr int kMeleeSlime = 0;
    static constexpr int kBallSlime = 1;
    static constexpr int kJumpingSlime = 2;

    Ref<GameObject> jumpStartPoint;  // where a jump starts from
    glm::vec3 jumpPoint{0.0f};       // its position, refreshed every frame
    bool jumping = false;
    bool jumped = false;  // placed at the jump's start point
    bool jRight = false;  // the current jump goes right
    bool dealtDamage = false;
    Ref<Body> rigb;
    Ref<GameObject> projectileSpawn;  // where slime balls appear

    void Creation() override;
    void BehaviourMelee() override;
    void BehaviourFast() override;
    void OnCollisionEnter(const Contact& contact) override;

    // Animation events.
    void ShootBall();
    void Jumping();
    void LockJumpDirection() { jRight = playerAtRight; }
};

}  // namespace rw
