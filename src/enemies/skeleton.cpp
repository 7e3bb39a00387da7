/*
 * Runs the skeleton's choice between sword and bow and the attacks that follow from it. Creation
 * sets the base values; BehaviourMelee then compares the hero's distance with the two reaches,
 * walks or asks AttackDecision for an attack, and runs a started attack until its clock ends. The
 * animator is told through the "Attacking" and "UsingBow" parameters. The arrow leaves separately,
 * through CheckArrowSide and then ShootArrow, which must come in that order.
 */
#include "enemies/skeleton.h"

#include "enemies/missiles.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"

namespace rw {

namespace {
// The skeleton's own values, set by its creation step before the wave scales them.
constexpr float kSkeletonReach = 2.0f;
constexpr int kSkeletonHealth = 10;
constexpr float kSkeletonSpeed = 1.0f;
constexpr int kSkeletonDamage = 2;
constexpr float kSkeletonBowRange = 10.0f;
constexpr const char* kSwingClip = "Attackv2";  // its sword blow; the hit object lives as long

constexpr float kTooClose = 0.3f;      // touching the hero it starts no new attack
constexpr float kBowFieldEdge = 8.5f;  // no shot from further out than this
constexpr float kSwingOffset = 0.5f;
constexpr float kEntryLift = 1.0f;  // skeletons enter one unit above the entry point
constexpr float kArrowSpeed = 10.0f;
}  // namespace

RW_ENUM_NAMES(Skeleton::Weapons, "weapon", "sword", "bow");

RW_COMPONENT_BASE(Skeleton, Enemy) {
    RW_FIELD(e);
    RW_FIELD(weapon);
    RW_FIELD(canChangeWeapon);
    RW_FIELD(bowRange);
    RW_FIELD(usingBow);
    RW_FIELD(arrowSpawn);
    RW_FIELD(arrowSide);
    RW_OP(CheckArrowSide);
    RW_OP(ShootArrow);
}

void Skeleton::Creation() {
    e = this;
    player = engine().FindObjectOfType<Player>();
    anim = gameObject().GetComponent<Animator>();
    type = kMelee;
    enemyName = Enemies::Skeleton;
    atkDist = kSkeletonReach;
    health = kSkeletonHealth;
    moveSpeed = kSkeletonSpeed;
    dmg = kSkeletonDamage;
    bowRange = kSkeletonBowRange;
    // Without the clip (a skeleton with no animations) the template's value stays.
    if (anim)
        if (const float length = anim->ClipLength(kSwingClip); length > 0.0f) atkDuration = length;
}

glm::vec3 Skeleton::AdaptSpawnPos(glm::vec3 pos) {
    return {pos.x, pos.y + kEntryLift, pos.z};
}

bool Skeleton::Busy() const {
    return InState("Damage") || InState("Attack") || InState("BowAttack");
}

// Starts an attack once the cooldown has run out, and charges the new cooldown at the start of the
// attack, not at its end. While the cooldown still runs, the skeleton just stands and waits.
void Skeleton::AttackDecision() {
    if (attacking || InState("Attack") || InState("BowAttack")) return;
    if (atkCD <= 0.0f) {
        attacking = true;
        atkCD = attackCooldown;
    }
    moving = false;
}

// Picks between walking and attacking for the weapon in hand, then advances an attack under way.
// For example, with reach 2 and bow range 10, a sword skeleton 5 from the hero takes up the bow
// and still walks this frame; on the next, inside the field edge, it may shoot.
void Skeleton::BehaviourMelee() {
    bool attack = false;
    if (weapon == Weapons::bow) {
        usingBow = true;
        // The switch shows from the next frame on.
        if (dis < atkDist && canChangeWeapon) weapon = Weapons::sword;
        const float x = transform().position().x;
        // Beyond the edge the skeleton walks on even with the hero in bow range: at x = 9 and
        // distance 5 it takes a step and does not shoot.
        const bool outside = x < -kBowFieldEdge || x > kBowFieldEdge;
        if ((dis > bowRange || outside) && !attacking && !Busy()) {
            FaceHero();
            WalkStep(playerAtRight ? 1.0f : -1.0f);
        } else {
            // This branch is also reached during an attack or a flinch, so distance and field edge
            // are tested again.
            attack = dis > kTooClose && dis < bowRange && !outside;
        }
    } else if (weapon == Weapons::sword) {
        usingBow = false;
        bool walked = false;
        if (dis > atkDist) {
            if (dis < bowRange && canChangeWeapon) weapon = Weapons::bow;
            if (!attacking && !Busy()) {
                FaceHero();
                WalkStep(playerAtRight ? 1.0f : -1.0f);
                walked = true;
            }
        }
        // A frame spent walking never starts a sword attack.
        if (!walked) attack = dis > kTooClose && dis < atkDist;
    } else {
        SetBool("UsingBow", usingBow);
        return;
    }
    // The decision comes before the turn and the attack block, so a new attack locks the facing
    // and starts its clock in this same frame.
    if (attack) AttackDecision();
    if (canMove && !attacking && !InState("Attack")) FaceHero();
    if (attacking) {
        SetBool("Attacking", true);
        ArmHitObject(kSwingOffset);
        if (RunAttackClock()) {
            attacking = false;
            SetBool("Attacking", false);
        }
    }
    SetBool("UsingBow", usingBow);
}

void Skeleton::CheckArrowSide() {
    // The side is stored because playerAtRight may change before the arrow is released.
    arrowSide = playerAtRight ? kHeroOnRight : kHeroOnLeft;
}

void Skeleton::ShootArrow() {
    // The hero who jumped over the skeleton since the string was drawn is not shot at.
    if (arrowSide == kHeroOnLeft && playerAtRight) return;
    if (arrowSide == kHeroOnRight && !playerAtRight) return;
    if (!projectile) return;
    Engine& en = engine();
    const glm::vec3 at = arrowSpawn ? arrowSpawn->transform.position() : transform().position();
    GameObject* go = en.Instantiate(projectile, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!go) return;
    if (auto* arrow = go->GetComponent<EnemyArrow>()) {
        // The arrow's Start leaves speed, dmg and dir alone, so the values given here last. With
        // no rotation on the arrow, dir counts in world axes.
        arrow->speed = kArrowSpeed;
        arrow->dmg = dmg;
        arrow->dir = TowardHero();
    }
}

// Five floats and seven bools stand side by side in the parameter list, so swapped arguments of
// one type would compile silently; keep callers in this exact order.
void Skeleton::GetVariablesFromEnemy(float _dis, float _attackCooldown, float _attackTime,
                                     float _inicialAtkTime, float _atkDuration, bool _attacking,
                                     bool _playerAtRight, bool _touchingEnemy,
                                     bool _otherEnemyInverseToPlayer, bool _moving, bool _canMove,
                                     bool _createdAttack, glm::vec3 _inicialScale, glm::vec3 _attackPosition,
                                     Ref<GameObject> _atkObj, Ref<GameObject> _attackObj) {
    dis = _dis;
    attackCooldown = _attackCooldown;
    attackTime = _attackTime;
    inicialAtkTime = _inicialAtkTime;
    atkDuration = _atkDuration;
    attacking = _attacking;
    playerAtRight = _playerAtRight;
    touchingEnemy = _touchingEnemy;
    otherEnemyInverseToPlayer = _otherEnemyInverseToPlayer;
    moving = _moving;
    canMove = _canMove;
    createdAttack = _createdAttack;
    inicialScale = _inicialScale;
    attackPosition = _attackPosition;
    atkObj = _atkObj;
    attackObj = _attackObj;
}

}  // namespace rw
