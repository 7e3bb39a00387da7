#include "enemies/boss_slime.h"

#include "platform/engine.h"
#include "platform/physics/physics.h"

namespace rw {

namespace {
constexpr int kBaseHealth = 100;
constexpr int kBaseDamage = 4;
constexpr float kReach = 3.0f;
constexpr float kChargeReach = 5.0f;
constexpr float kWalkSpeed = 2.0f;
constexpr float kCooldown = 1.0f;
constexpr float kTouching = 0.1f;       // nearer than this it does nothing
constexpr float kInsideTheView = 1.5f;  // its middle this far inside the view's edge before it strikes
constexpr int kDraws = 5;               // the charge and the blows are drawn from 0 .. 4
constexpr int kLowDraws = 1;            // draws 0 and 1: the charge, or one blow of the two
constexpr float kHalf = 0.5f;
constexpr float kSpecialShare = 0.3f;
constexpr int kSpecialDraws = 3;  // the special starts on a draw of 2 from 0 .. 2
constexpr int kSpecialHit = 2;
constexpr float kSpecialWait = 10.0f;
constexpr float kSpecialRetry = 5.0f;
constexpr float kBlowOffset = 2.0f;
constexpr float kBallSpeed = 6.0f;
constexpr float kBallLife = 10.0f;  // a ball that meets nothing is gone after this long
}  // namespace

RW_COMPONENT_BASE(BossSlime, Enemy) {
    RW_FIELD(distanceToPlayer);
    RW_FIELD(atkDist2);
    RW_FIELD(mustAttack);
    RW_FIELD(slimeBall);
    RW_FIELD(ballSpawn);
    RW_FIELD(shootingRight);
    RW_FIELD(ownValues);
    RW_OP(ShootSlimeBall);
    RW_OP(GoToAttack2);
    RW_OP(SetCanMoveTrueBoss);
}

void BossSlime::Creation() {
    mustAttack = false;
    if (ownValues) return;
    health = kBaseHealth;
    dmg = kBaseDamage;
    atkDist = kReach;
    atkDist2 = kChargeReach;
    moveSpeed = kWalkSpeed;
    attackCooldown = kCooldown;
}

bool BossSlime::Busy() const {
    return InState("Attack2") || InState("Attack") || InState("Special");
}

// The second blow arms the hit object as the first does, whether or not the first is under way.
void BossSlime::ArmForSecondAttack() {
    if (createdAttack) return;
    const bool first = attacking;
    attacking = true;
    ArmHitObject(kBlowOffset);
    attacking = first;
}

void BossSlime::BehaviourBoss() {
    Engine& e = engine();
    distanceToPlayer = dis;
    if (rb) rb->SetKinematic(false);
    if (InState("Idle")) {
        mustAttack = false;
        canMove = true;
    }
    if (!attacking && !Busy()) FaceHero();
    SetBool("Attacking", attacking);
    SetBool("Attack2", attack2);
    SetBool("SpecialAttack", specialAttack);

    // The charge: within its reach, two chances in five each frame the cooldown allows.
    if (dis < atkDist2 && atkCD <= 0.0f && e.random.Range(0, kDraws) <= kLowDraws) {
        mustAttack = true;
        canMove = false;
        moving = false;
        attack2 = true;
        SetBool("Attack2", true);
        atkCD = attackCooldown;
    }

    const float share = totalHealth > 0 ? static_cast<float>(health) / static_cast<float>(totalHealth) : 0.0f;
    // Its reach is long: a hero at the edge of the view would be fought from outside it, where none
    // of his blows reach. It comes in first.
    const bool outside = OutsideTheView(kInsideTheView);
    if (outside && dis <= atkDist && !attacking && !attack2 && !mustAttack && !Busy()) {
        WalkStep(playerAtRight ? 1.0f : -1.0f);
    } else if (dis > atkDist) {
        if (share <= kSpecialShare && specialCooldown <= 0.0f) {
            if (e.random.Range(0, kSpecialDraws) == kSpecialHit) {
                specialAttack = true;
                shootingRight = playerAtRight;
                SetBool("SpecialAttack", true);
                specialCooldown = kSpecialWait;
            } else {
                specialCooldown = kSpecialRetry;
            }
        }
        if (!attacking && !attack2 && !mustAttack && !Busy()) WalkStep(playerAtRight ? 1.0f : -1.0f);
    } else if (dis > kTouching) {
        if (atkCD <= 0.0f) {
            const int r = e.random.Range(0, kDraws);
            atkCD = attackCooldown;
            // From half health down the second blow comes three times in five instead of two.
            const bool second = share >= kHalf ? r <= kLowDraws : r > kLowDraws;
            if (second) {
                attack2 = true;
                SetBool("Attack2", true);
            } else {
                attacking = true;
                SetBool("Attacking", true);
            }
        }
        moving = false;
    }

    if (attacking) {
        ArmHitObject(kBlowOffset);
        if (RunAttackClock()) attacking = false;
    }
    if (attack2) {
        ArmForSecondAttack();
        if (RunAttackClock()) attack2 = false;
    }
}

// One ball of the special, only while the hero is on the side it was when the special began.
void BossSlime::ShootSlimeBall() {
    if (shootingRight != playerAtRight) return;
    projectileDir = TowardHero();
    if (slimeBall) FireMissile(slimeBall, ballSpawn, projectileDir, kBallSpeed, kBallLife);
}

void BossSlime::GoToAttack2() {
    attack2 = true;
    SetBool("Attack2", true);
}

}  // namespace rw
