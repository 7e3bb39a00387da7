// The base behaviours every enemy uses unless its kind overrides them: walk up and strike (melee),
// walk into range and fire missiles (ranged), rush and strike (fast), and the shared steps they
// are built from. The boss pattern is in enemy_boss.cpp.
#include <cmath>

#include "enemies/enemy.h"
#include "enemies/missiles.h"
#include "hero/attack.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"

namespace rw {

namespace {
constexpr float kMeleeOffset = 0.5f;
constexpr float kLungeOffset = 2.0f;
constexpr float kTooClose = 0.3f;  // a melee enemy touching the hero starts no new attack
constexpr float kMissileOffset = 0.5f;
constexpr float kMissileSpeed = 3.0f;
constexpr float kMissileScale = 5.0f;
constexpr float kMissileLife = 10.0f;
constexpr float kFlashLife = 1.0f;
constexpr float kUnderHeroDepth = 0.4f;  // his feet this far under a foe's top: beside it, not above
constexpr float kUnderHeroGap = 0.1f;
}  // namespace

// ---- shared steps ------------------------------------------------------------------------------

void Enemy::FaceRight(bool right) {
    const glm::vec3 s = inicialScale;
    transform().SetLocalScale(right ? s : glm::vec3(-s.x, s.y, s.z));
}

// A step toward side s would take this foe in under the hero while he is up above it: lifted by a
// blow, or on its back as he slides off. A low foe that followed him there (a bat keeps to his
// height and rushes after him) carried him along the field for as long as it lived, in the air,
// where none of his keys answer; it waits instead, and he comes down beside it.
bool Enemy::WouldWalkUnderHero(float s) const {
    if (!player) return false;
    const auto* mine = gameObject().GetComponent<BoxShape>();
    const auto* his = player->gameObject().GetComponent<BoxShape>();
    if (!mine || !his) return false;
    const glm::vec3 at = transform().position();
    const glm::vec3 hero = player->transform().position();
    const glm::vec3 ms = transform().lossyScale();
    const glm::vec3 hs = player->transform().lossyScale();
    const float top = at.y + (mine->offset.y + mine->size.y / 2.0f) * std::fabs(ms.y);
    const float feet = hero.y + (his->offset.y - his->size.y / 2.0f) * std::fabs(hs.y);
    if (feet < top - kUnderHeroDepth) return false;
    const float dx = hero.x - at.x;
    if (dx * s <= 0.0f) return false;  // a step away from him
    const float reach =
        (std::fabs(mine->size.x * ms.x) + std::fabs(his->size.x * hs.x)) / 2.0f + kUnderHeroGap;
    return std::fabs(dx) < reach;
}

// One step toward side s (+1 right, -1 left), unless a same-type enemy on the hero's side holds
// this one back, or the step would take it in under the hero.
void Enemy::WalkStep(float s) {
    if ((!touchingEnemy || otherEnemyInverseToPlayer) && !WouldWalkUnderHero(s)) {
        transform().Translate(glm::vec3(s * moveSpeed * engine().time.deltaTime, 0.0f, 0.0f), true);
        moving = true;
    } else {
        moving = false;
    }
}

void Enemy::ArmHitObject(float offset) {
    if (!attacking || createdAttack) return;
    atkObj = attackObj;
    attackPosition = transform().position() + glm::vec3(playerAtRight ? offset : -offset, 0.0f, 0.0f);
    if (atkObj) {
        if (auto* hit = atkObj->GetComponent<Attack>()) {
            hit->atkType = Attack::kEnemyMelee;
            hit->dmg = dmg;
            hit->lifeTime = atkDuration;
            hit->creator = &gameObject();
        }
    }
    createdAttack = true;
}

bool Enemy::RunAttackClock() {
    attackTime -= engine().time.deltaTime;
    if (attackTime > 0.0f) return false;
    createdAttack = false;
    attackTime = inicialAtkTime;
    return true;
}

// ---- melee -------------------------------------------------------------------------------------

void Enemy::BehaviourMelee() {
    const glm::vec3 at = transform().position();
    if (at.x >= -kBattleFieldHalfWidth && at.x <= kBattleFieldHalfWidth && at.y < kBattleFieldTop && rb)
        rb->SetKinematic(false);
    const bool struck = InState("Damage") || InState("Attack") || InState("Attack2");
    if (dis > atkDist && !attacking && !struck) {
        FaceHero();
        WalkStep(playerAtRight ? 1.0f : -1.0f);
    } else if (dis > kTooClose && dis < atkDist && !attacking && !InState("Attack")) {
        if (atkCD <= 0.0f) {
            attacking = true;
            atkCD = attackCooldown;
        }
        moving = false;
    }
    if (canMove && !attacking && !InState("Attack")) FaceHero();
    if (attacking) {
        SetBool("Attacking", true);
        ArmHitObject(kMeleeOffset);
        // A skeleton's blow ends with the clock; the others' with their animation or a hit.
        if (RunAttackClock() && enemyName == Enemies::Skeleton) attacking = false;
        SetBool("Attacking", attacking);
    }
}

// ---- ranged ------------------------------------------------------------------------------------

void Enemy::BehaviourRanged() {
    RangedStep(kRangedInnerEdge, true);
}

void Enemy::RangedStep(float innerEdge, bool noteSide) {
    const bool busy =
        InState("Attack2") || InState("Attack") || InState("SpecialAttack") || InState("Damage");
    if (!attacking && !busy) FaceHero();
    const float x = transform().position().x;
    const bool outOfRange = dis > atkDist || x < -innerEdge || x > innerEdge;
    if (outOfRange && !InState("Attack")) {
        const float heroX = player->transform().position().x;
        if (heroX > x) {
            WalkStep(1.0f);
            playerAtRight = true;
        } else if (heroX < x) {
            WalkStep(-1.0f);
            playerAtRight = false;
        }
    } else {
        moving = false;
    }
    // Held back by the queue it is not moving either, and so fires from where it stands.
    if (moving) return;
    projectileCD -= engine().time.deltaTime;
    if (projectileCD > 0.0f) return;
    if (noteSide) shootRight = playerAtRight;
    projectileDir = TowardHero();
    PlayState("Attack");
    projectileCD = baseProjectileCD;
}

GameObject* Enemy::FireMissile(const TemplateRef& missile, const Ref<GameObject>& spawn, glm::vec2 dir,
                               float speed, float life, const glm::quat& rotation) {
    Engine& e = engine();
    const glm::vec3 from = spawn ? spawn->transform.position() : transform().position();
    GameObject* go = e.Instantiate(missile, from, rotation);
    if (!go) return nullptr;
    if (auto* m = go->GetComponent<Projectile>()) {
        m->speed = speed;
        m->dmg = dmg;
        m->creator = &gameObject();
        m->dir = dir;
    }
    e.Destroy(go, life);
    return go;
}

void Enemy::CreateProjectile() {
    Engine& e = engine();
    Transform& tr = transform();
    attackPosition = tr.position() + glm::vec3(playerAtRight ? kMissileOffset : -kMissileOffset, 0.0f, 0.0f);
    const glm::quat rot = tr.rotation();
    if (projectile) {
        // A left-facing enemy's missile is mirrored with it.
        if (GameObject* go =
                FireMissile(projectile, projectSpawn, projectileDir, kMissileSpeed, kMissileLife, rot))
            go->transform.SetLocalScale(tr.localScale * kMissileScale);
    }
    if (projEffect) {
        const glm::vec3 at = projectileEffSpawn ? projectileEffSpawn->transform.position() : tr.position();
        if (GameObject* flash = e.Instantiate(projEffect, at, rot)) {
            flash->SetParent(&gameObject());
            e.Destroy(flash, kFlashLife);
        }
    }
    projectileCD = baseProjectileCD;
}

// ---- fast --------------------------------------------------------------------------------------

void Enemy::BehaviourFast() {
    const bool busy =
        InState("Attack2") || InState("Attack") || InState("SpecialAttack") || InState("Damage");
    if (!attacking && !busy) FaceHero();
    SetBool("Attacking", attacking);
    if (dis > 0.0f && dis <= atkDist) {
        if (atkCD <= 0.0f) {
            attacking = true;
            atkCD = attackCooldown;
        }
        moving = false;
    }
    if (dis > atkDist && !attacking && !InState("Damage") && !InState("Attack"))
        WalkStep(playerAtRight ? 1.0f : -1.0f);
    if (attacking) {
        ArmHitObject(kLungeOffset);
        if (RunAttackClock()) attacking = false;
    }
}

}  // namespace rw
