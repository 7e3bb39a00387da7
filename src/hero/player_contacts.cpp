// What reaches the hero through contacts: enemy melee hit objects (blocked, parried or taken) and
// enemy missiles (blocked by a shield facing them, or by any raised shield when they carry notDir).
#include "audio/audio_manager.h"
#include "battle/camera_shake.h"
#include "enemies/enemy.h"
#include "enemies/missiles.h"
#include "enemies/slime.h"
#include "hero/attack.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/required_names.h"
#include "skills/energy_shield.h"

namespace rw {

RW_REQUIRED_NAMES(contactSounds, "sound", "audio/sound_catalogue", "Player", {"parry"});

namespace {
constexpr float kCounterPush = 0.3f;
constexpr float kCounterLife = 1.0f;
constexpr float kVectorEpsilon = 1e-10f;

bool SameVector(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d) < kVectorEpsilon;
}

// The enemy an attack belongs to: up from the hit object, else up from its creator.
Enemy* OwnerOf(const Attack& attack) {
    if (Enemy* e = attack.gameObject().GetComponentInParent<Enemy>()) return e;
    return attack.creator ? attack.creator->GetComponentInParent<Enemy>() : nullptr;
}
}  // namespace

void Player::OnTriggerEnter(const Contact& contact) {
    GameObject* other = contact.other;
    if (!other) return;
    Attack* blow = other->GetComponent<Attack>();
    Projectile* missile = other->GetComponent<Projectile>();
    // A shape on a part of an enemy: its blow is the one under the same parent. A weapon
    // switched off between blows is not there, so touching the body alone does not hurt.
    if (!blow && !missile && other->parent() && other->name != "EnemyObj")
        blow = other->parent()->GetComponentInChildren<Attack>();
    // A slime that has bumped into the hero during its jump has dealt its blow: its hit object
    // is ignored until the jump is over.
    const Slime* slime = other->parent() ? other->parent()->GetComponent<Slime>() : nullptr;
    if (!blow && !missile) return;

    if (blow && (!slime || !slime->dealtDamage) && blow->atkType == Attack::kEnemyMelee && canTakeDamage) {
        const float attackerX =
            blow->creator ? blow->creator->transform.position().x : blow->transform().position().x;
        const bool attackerLeft = transform().position().x > attackerX;
        const glm::vec2 away = attackerLeft ? glm::vec2(1.0f, 0.0f) : glm::vec2(-1.0f, 0.0f);
        const bool facingAttacker = facingRight != attackerLeft;
        if (defending && facingAttacker) {
            Enemy* enemy = OwnerOf(*blow);
            if (parry && enemy && enemy->parryable) Counter(*blow, enemy, attackerLeft);
            if (canSendBack) SendBack(away);
        } else if (!InGrace()) {
            TakeDamage(blow->dmg, away);
            if (const Enemy* enemy = OwnerOf(*blow); enemy && enemy->type == Enemy::kBoss)
                ShakeForHit(engine(), HeavyHit::BossBlow);
        }
        canSendBack = true;
    }

    if (missile && canUseSkills) {
        // A missile aimed at the hero (notDir) flies along its own axis whatever side it comes
        // from, so any raised shield stops it; others are stopped by a shield facing them.
        const glm::vec2 p = missile->dir;
        const bool hit = missile->notDir
                             ? !defending
                             : (SameVector(p, glm::vec2(1.0f, 0.0f)) && (!defending || facingRight)) ||
                                   (SameVector(p, glm::vec2(-1.0f, 0.0f)) && (!defending || !facingRight));
        if (hit) TakeMissileHit(missile->dmg, p);
        missile->Hit();
    }
}

// A parried blow: the enemy takes its own attack's damage and is pushed away from the hero.
void Player::Counter(Attack& blow, Enemy* enemy, bool attackerLeft) {
    enemy->dmgFromParry = true;
    if (am) am->PlaySound("parry");
    enemy->TakeDamage(blow.dmg, glm::vec2(attackerLeft ? -kCounterPush : kCounterPush, 0.0f));
    if (counterEffect) {
        const glm::vec3 at = counterPoint ? counterPoint->transform.position() : transform().position();
        if (GameObject* fx = engine().Instantiate(counterEffect, at, transform().rotation()))
            engine().Destroy(fx, kCounterLife);
    }
    canSendBack = false;
}

// The energy shield takes every hit while it is up.
void Player::AbsorbWithBarrier(int damage) {
    if (!energyShield) return;
    if (auto* shield = energyShield->GetComponent<EnergyShield>())
        shield->health -= static_cast<float>(damage);
}

}  // namespace rw
