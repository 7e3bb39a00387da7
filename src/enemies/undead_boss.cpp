#include "enemies/undead_boss.h"

#include <cmath>
#include <vector>

#include "enemies/blood_light.h"
#include "hero/attack.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"

namespace rw {

namespace {
// Her own values, set before the first-frame set-up scales them by wave.
constexpr int kHealth = 100;
constexpr int kDamage = 4;
constexpr float kReach = 2.0f;
constexpr float kRangedCooldown = 5.0f;
constexpr float kBulletReach = 14.0f;
constexpr float kWalkSpeed = 2.0f;
constexpr float kAttackCooldown = 1.0f;
constexpr float kMistCooldown = 40.0f;
constexpr float kMistPoint = 6.5f;

constexpr float kHalf = 0.5f;           // phase 2 from here down, for good
constexpr float kSpecialLength = 5.0f;  // seconds of active special
constexpr int kSpecialDraws = 3;        // the special starts on a 0 of 0 .. 2
constexpr float kSpecialWait = 30.0f;
constexpr float kSpecialRetry = 5.0f;
constexpr int kBulletDraws = 5;  // a bullet on a draw of 0 .. 4 below 2 (below 3 in phase 2)
constexpr int kBulletOdds = 2;
constexpr int kBulletOddsPhase2 = 3;
constexpr float kBulletRetry = 0.5f;  // of the ranged cooldown, after a failed draw
constexpr float kTouching = 0.1f;
constexpr float kMistNear = 4.0f;  // the hero this near sets the mist off
constexpr float kMistRun = 2.0f;   // times her walking speed
constexpr float kMistLongest = 10.0f;
constexpr float kLungeOffset = 2.0f;
constexpr float kBulletSpeed = 6.0f;
constexpr float kBulletLife = 10.0f;  // a bullet that meets nothing is gone after this
constexpr float kLightRise = 2.0f;    // the light's curve bends this far above the hero
constexpr float kLightEvery = 1.0f;
}  // namespace

RW_COMPONENT_BASE(UndeadBoss, Enemy) {
    RW_FIELD(distanceToPlayer);
    RW_FIELD(atkDist2);
    RW_FIELD(mustAttack);
    RW_FIELD(bloodBullet);
    RW_FIELD(bulletSpawn);
    RW_FIELD(ownValues);
    RW_FIELD(shootingRight);
    RW_FIELD(specialTime);
    RW_FIELD(bloodLight);
    RW_FIELD(bloodLightTime);
    RW_FIELD(bloodLightTarget);
    RW_FIELD(healPop);
    RW_FIELD(phase2);
    RW_FIELD(rangedAttack);
    RW_FIELD(mist);
    RW_FIELD(mistCooldown);
    RW_FIELD(mistCD);
    RW_FIELD(movePoint);
    RW_FIELD(yPos);
    RW_FIELD(moveToRight);
    RW_FIELD(lockY);
    RW_FIELD(timeAsMist);
    RW_FIELD(distR);
    RW_FIELD(distL);
    RW_FIELD(dmgMultiplier);
    RW_OP(GoToAttack2);
    RW_OP(SetCanMoveTrueBoss);
    RW_OP(ShootBloodBullet);
    RW_OP(ShootAdditionalBullets);
    RW_OP(SetLockYTrue);
    RW_OP(SetLockYFalse);
    RW_OP(SetDamageDouble);
    RW_OP(SetDamageBase);
    RW_OP(SetMistFalse);
    RW_OP(SetRangedFalse);
    RW_OP(SetSpecialTrue);
    RW_OP(SetSpecialFalse);
}

void UndeadBoss::Creation() {
    if (Body* body = GetRigidbody()) body->SetKinematic(false);
    if (!ownValues) {
        health = kHealth;
        dmg = kDamage;
        atkDist = kReach;
        rangedCooldown = kRangedCooldown;
        atkDist2 = kBulletReach;
        moveSpeed = kWalkSpeed;
        attackCooldown = kAttackCooldown;
    }
    mustAttack = false;
    phase2 = false;
    mistCooldown = kMistCooldown;
    mistCD = 0.0f;
    mist = false;
    lockY = false;
    dmgMultiplier = 1.0f;
    movePoint = kMistPoint;
}

bool UndeadBoss::Busy(std::initializer_list<const char*> states) const {
    for (const char* s : states)
        if (InState(s)) return true;
    return false;
}

void UndeadBoss::BehaviourBoss() {
    const float dt = engine().time.deltaTime;
    if (canMove) mistCD -= dt;
    if (static_cast<float>(health) <= kHalf * static_cast<float>(totalHealth)) phase2 = true;
    if (specialAttack && special) {
        specialTime -= dt;
        if (specialTime <= 0.0f) {
            specialAttack = false;
            specialTime = kSpecialLength;
        }
    }
    distanceToPlayer = dis;
    if (InState("Idle")) {
        mustAttack = false;
        canMove = true;
    }
    if (!attacking && !Busy({"Attack2", "Attack", "AttackEnd", "RangedAttack", "TurnIntoMist",
                             "UnturnIntoMist", "Special", "SpecialEnd"}))
        FaceHero();
    SetBool("Attacking", attacking);
    SetBool("Attack2", attack2);
    SetBool("SpecialAttack", specialAttack);
    SetBool("Mist", mist);
    if (!mist) timeAsMist = 0.0f;
    TrySpecial();
    TryBloodBullet();
    WalkOrStrike();
    if (dis < kMistNear && mistCD < 0.0f) StartMist();
    if (lockY) {
        const glm::vec3 at = transform().position();
        transform().SetPosition(glm::vec3(at.x, yPos, at.z));
    }
    if (InState("MistForm")) MistRun(dt);
    if (attacking) {
        ArmBlow();
        if (RunAttackClock()) attacking = false;
    }
    if (attack2) {
        ArmBlow();
        RunAttackClock();  // clears createdAttack, so the next swing is armed anew
    }
    if (special) BloodLights(dt);
}

// In phase 2, tried from a walk or a stand: one try in three, then half a minute's rest.
void UndeadBoss::TrySpecial() {
    if (!phase2 || specialCooldown > 0.0f || !(InState("Walk") || InState("Idle"))) return;
    if (engine().random.Range(0, kSpecialDraws) == 0) {
        specialAttack = true;
        shootingRight = playerAtRight;
        SetBool("SpecialAttack", true);
        specialCooldown = kSpecialWait;
    } else {
        specialCooldown = kSpecialRetry;
    }
}

void UndeadBoss::TryBloodBullet() {
    if (dis >= atkDist2 || rangedCD > 0.0f) return;
    if (Busy({"Attack", "Attack2", "AttackEnd", "Special", "SpecialEnd", "TurnIntoMist", "MistForm",
              "UnturnIntoMist"}))
        return;
    const int odds = phase2 ? kBulletOddsPhase2 : kBulletOdds;
    if (engine().random.Range(0, kBulletDraws) < odds) {
        canMove = false;
        moving = false;
        mustAttack = true;
        shootingRight = playerAtRight;
        rangedAttack = true;
        SetBool("Ranged", true);
        rangedCD = rangedCooldown;
    } else {
        rangedCD = rangedCooldown * kBulletRetry;
    }
}

void UndeadBoss::WalkOrStrike() {
    if (dis > atkDist) {
        if (attacking || mustAttack) return;
        if (Busy({"Attack2", "Attack", "AttackEnd", "RangedAttack", "Special", "SpecialEnd", "TurnIntoMist",
                  "MistForm", "UnturnIntoMist"}))
            return;
        WalkStep(playerAtRight ? 1.0f : -1.0f);
    } else if (dis > kTouching) {
        if (!rangedAttack && atkCD <= 0.0f && (InState("Idle") || InState("Walk"))) {
            attacking = true;
            SetBool("Attacking", true);
            // In phase 2 every blow is followed by a second.
            if (phase2) {
                attack2 = true;
                SetBool("Attack2", true);
            }
            atkCD = attackCooldown;
        }
        moving = false;
    }
}

void UndeadBoss::StartMist() {
    mist = true;
    mistCD = mistCooldown;
    yPos = kMistHeight;
    SetBool("Mist", true);
    const float x = transform().position().x;
    distR = std::fabs(x - movePoint);
    distL = std::fabs(x + movePoint);
}

// The mist runs toward the farther of the two mist points, across the field.
void UndeadBoss::MistRun(float dt) {
    timeAsMist += dt;
    moveToRight = distR > distL;
    const float step = kMistRun * moveSpeed * dt;
    transform().Translate(glm::vec3(moveToRight ? step : -step, 0.0f, 0.0f), true);
    const float x = transform().position().x;
    const bool there = moveToRight ? x >= movePoint : x <= -movePoint;
    if (there || timeAsMist >= kMistLongest) {
        mist = false;
        SetBool("Mist", false);
    }
}

// The blow's hit carries her damage times the animation's multiplier.
void UndeadBoss::ArmBlow() {
    if (createdAttack) return;
    atkObj = attackObj;
    attackPosition =
        transform().position() + glm::vec3(playerAtRight ? kLungeOffset : -kLungeOffset, 0.0f, 0.0f);
    if (atkObj) {
        if (auto* hit = atkObj->GetComponent<Attack>()) {
            hit->atkType = Attack::kEnemyMelee;
            hit->dmg = static_cast<int>(static_cast<float>(dmg) * dmgMultiplier);
            hit->lifeTime = atkDuration;
            hit->creator = &gameObject();
        }
    }
    createdAttack = true;
}

// One blood light a second at the hero while the special is on.
void UndeadBoss::BloodLights(float dt) {
    bloodLightTime -= dt;
    if (bloodLightTime > 0.0f) return;
    bloodLightTime = kLightEvery;
    if (!bloodLight || !player) return;
    const glm::vec3 hero = player->transform().position();
    GameObject* go = engine().Instantiate(bloodLight, hero);
    if (!go) return;
    if (auto* light = go->GetComponent<BloodLightHoming>()) {
        light->control = glm::vec3(hero.x, hero.y + kLightRise, hero.z);
        light->target = bloodLightTarget;
        light->hasTarget = true;
    }
}

// ---- animation events --------------------------------------------------------------------------

void UndeadBoss::GoToAttack2() {
    attack2 = true;
    SetBool("Attack2", true);
}

// A bullet leaves only while the hero is still on the side she aimed at; its picture is turned to
// face its flight.
void UndeadBoss::ShootBloodBullet() {
    if (shootingRight != playerAtRight || !bloodBullet) return;
    // One that flies past the hero and off the field would otherwise fly on for ever: gone after
    // its life.
    GameObject* go = FireMissile(bloodBullet, bulletSpawn, TowardHero(), kBulletSpeed, kBulletLife);
    if (!go) return;
    projectileDir = TowardHero();
    std::vector<SpriteRenderer*> pictures;
    go->GetComponentsInChildren<SpriteRenderer>(pictures);
    for (SpriteRenderer* picture : pictures) picture->flipX = !playerAtRight;
}

void UndeadBoss::ShootAdditionalBullets() {
    if (phase2) ShootBloodBullet();
}

void UndeadBoss::SetLockYTrue() {
    lockY = true;
    if (Body* body = GetRigidbody()) body->SetKinematic(true);
}

void UndeadBoss::SetLockYFalse() {
    lockY = false;
    if (Body* body = GetRigidbody()) body->SetKinematic(false);
}

void UndeadBoss::SetMistFalse() {
    mist = false;
    anim = gameObject().GetComponent<Animator>();
    SetBool("Mist", false);
}

void UndeadBoss::SetRangedFalse() {
    rangedAttack = false;
    SetBool("Ranged", false);
}

}  // namespace rw
