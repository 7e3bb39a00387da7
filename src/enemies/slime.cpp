#include "enemies/slime.h"

#include "hero/player.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"

namespace rw {

namespace {
// Each variant's defaults, by `type`; the first-frame set-up then scales them by wave.
struct SlimeDefault {
    int type;
    int health;
    float moveSpeed;
    int dmg;
    float atkDist;
    float baseProjectileCD;  // < 0 keeps the template's
    float attackCooldown;    // < 0 keeps the template's
};
constexpr float kKeep = -1.0f;
constexpr SlimeDefault kSlimeDefaults[] = {
    {Slime::kMeleeSlime, 12, 2.0f, 2, 1.0f, kKeep, kKeep},
    {Slime::kBallSlime, 15, 1.0f, 2, 10.0f, 2.0f, kKeep},
    {Slime::kJumpingSlime, 10, 4.0f, 1, 2.0f, kKeep, 2.0f},
};
constexpr float kBallSpeed = 10.0f;
constexpr float kBallLife = 10.0f;  // a ball that meets nothing is gone after this long
constexpr float kLungeOffset = 2.0f;
const glm::vec2 kTakeOff{0.0f, 10.0f};
}  // namespace

RW_COMPONENT_BASE(Slime, Enemy) {
    RW_FIELD(jumpStartPoint);
    RW_FIELD(jumpPoint);
    RW_FIELD(jumping);
    RW_FIELD(jumped);
    RW_FIELD(jRight);
    RW_FIELD(dealtDamage);
    RW_FIELD(rigb);
    RW_FIELD(projectileSpawn);
    RW_OP(ShootBall);
    RW_OP(Jumping);
    RW_OP(LockJumpDirection);
}

void Slime::Creation() {
    jumping = jumped = false;
    for (const SlimeDefault& d : kSlimeDefaults) {
        if (d.type != type) continue;
        health = d.health;
        moveSpeed = d.moveSpeed;
        dmg = d.dmg;
        atkDist = d.atkDist;
        if (d.baseProjectileCD >= 0.0f) baseProjectileCD = d.baseProjectileCD;
        if (d.attackCooldown >= 0.0f) attackCooldown = d.attackCooldown;
        return;
    }
}

// The ball slime's spit: only when the hero is still on the side it was when the attack began.
void Slime::ShootBall() {
    if (shootRight != playerAtRight || !projectile) return;
    FireMissile(projectile, projectileSpawn, TowardHero(), kBallSpeed, kBallLife);
}

// The melee slime bites with the base melee behaviour; a bump that marked the last bite as dealt
// is forgotten when the next bite begins, or it would never hurt again.
void Slime::BehaviourMelee() {
    const bool wasAttacking = attacking;
    Enemy::BehaviourMelee();
    if (attacking && !wasAttacking) dealtDamage = false;
}

void Slime::Jumping() {
    rigb = gameObject().GetComponent<Body>();
    jumping = true;
    jumped = false;
    if (rigb) rigb->AddForce(kTakeOff);
}

// The jumping slime: walks up to the hero, then leaps at it as its "Jumping" animation drives
// it (LockJumpDirection, then Jumping at the take-off), flying sideways until it lands.
void Slime::BehaviourFast() {
    const float dt = engine().time.deltaTime;
    jumpPoint = jumpStartPoint ? jumpStartPoint->transform.position() : transform().position();
    if (!jumping) dealtDamage = false;
    const bool busy = InState("Attack2") || InState("Attack") || InState("SpecialAttack") ||
                      InState("Damage") || InState("Jumping");
    if (!attacking && !busy) FaceHero();
    SetBool("Attacking", attacking);
    if (dis > atkDist) {
        if (!attacking && !InState("Damage") && !InState("Attack") && !InState("Jumping") && !jumping)
            WalkStep(playerAtRight ? 1.0f : -1.0f);
    } else if (dis > 0.0f) {
        if (atkCD <= 0.0f) {
            attacking = true;
            atkCD = attackCooldown;
        }
        moving = false;
    }
    if (attacking) {
        SetBool("Attacking", true);
        ArmHitObject(kLungeOffset);
        if (RunAttackClock()) attacking = false;
    }
    if (jumping) {
        if (!jumped) {
            transform().SetPosition(jumpPoint);
            jumped = true;
        }
        transform().Translate(glm::vec3((jRight ? moveSpeed : -moveSpeed) * dt, 0.0f, 0.0f), true);
    }
    // A hit ends the flight at once.
    if (InState("Damage")) jumping = false;
}

// A slime's body neither hurts nor queues: touching the hero marks the jump's damage as dealt,
// touching the ground ends the jump.
void Slime::OnCollisionEnter(const Contact& contact) {
    GameObject* other = contact.other;
    if (!other) return;
    if (other->GetComponent<Player>()) dealtDamage = true;
    if (other->CompareTag("Ground")) jumping = false;
}

}  // namespace rw
