// What happens to an enemy when it is hit: the hero's sword, arrows and blasts reaching it, the
// damage itself with its number, flash and push, death with its fades, and body contact with the
// hero, where a parrying shield turns the enemy's own blow against it.
#include <algorithm>

#include "audio/audio_manager.h"
#include "battle/camera_shake.h"
#include "battle/ui_manager.h"
#include "core/comfort.h"
#include "enemies/blasts.h"
#include "enemies/damage_text.h"
#include "enemies/enemy.h"
#include "hero/arrow.h"
#include "hero/attack.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace rw {

namespace {
constexpr float kHitFlash = 0.02f;
constexpr float kPushForce = 200.0f;
constexpr float kLiftForce = 50.0f;
constexpr float kNumberLife = 0.75f;
constexpr float kBlessedFactor = 1.5f;
constexpr float kBlastAfterArrow = 0.05f;
constexpr float kAway = 0.5f;
constexpr float kBodyFade = 0.5f;
constexpr float kDeathFade = 2.5f;
constexpr float kArrowSparkScale = 3.0f;
constexpr float kArrowSparkLife = 0.3f;
constexpr int kSwordSpark = 0;
constexpr int kArrowSpark = 1;
constexpr float kLeastPush = 1e-10f;
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f};

// The spark shown on a struck enemy, with its picture for the kind of hit.
GameObject* Spark(Engine& e, const TemplateRef& t, glm::vec3 at, int id) {
    if (!t) return nullptr;
    GameObject* go = e.Instantiate(t, at);
    if (!go) return nullptr;
    if (auto* spark = go->GetComponent<HitEffect>()) {
        spark->effectID = id;
        auto* pic = go->GetComponent<SpriteRenderer>();
        if (pic && static_cast<std::size_t>(id) < spark->sprites.size()) pic->sprite = spark->sprites[id];
    }
    return go;
}
}  // namespace

// ---- hits from the hero ------------------------------------------------------------------------

void Enemy::OnTriggerEnter(const Contact& contact) {
    GameObject* other = contact.other;
    if (!other) return;
    // The sword first; a counted sword hit clears canTakeDamage, so no second part of the same
    // object counts as well.
    if (auto* attack = other->GetComponent<Attack>(); attack && attack->atkType == Attack::kHeroSword) {
        if (canTakeDamage && player) HitFromSword(*attack);
    }
    // An arrow is removed by the first target it reaches; others it touches in the same step
    // are not hit by it.
    if (auto* arrow = other->GetComponent<Arrow>(); arrow && !arrow->spent() && canTakeDamage)
        HitFromArrow(*arrow, *other);
    if (auto* blast = other->GetComponent<Explosion>();
        blast && blast->dmg > 0 && canTakeDamage && hitByArrowXSecondsAgo >= kBlastAfterArrow) {
        TakeDamage(blast->dmg, glm::vec2(0.0f));
        if (type != kBoss) canMove = false;
    }
}

void Enemy::HitFromSword(Attack& attack) {
    Player& hero = *player;
    extraForce = 1.0f;
    const float a = static_cast<float>(hero.attack);
    const float r = engine().random.Range(0.1f * a, 0.4f * a);
    const int ri = r >= 1.0f ? static_cast<int>(r) : 0;
    const float base = static_cast<float>(ri + hero.attack + attack.GetDamage());
    const float blessed = hero.blessingActive ? kBlessedFactor : 1.0f;
    const int damage = static_cast<int>(hero.dmgMultiplier * base * blessed);
    const float away = playerAtRight ? -kAway : kAway;
    TakeDamage(damage, glm::vec2(1.0f, 0.0f) * hero.vecMultiplier * away);
    hero.GainMana();  // which gives nothing while the hero is blessed
    Spark(engine(), hitEffect, transform().position(), kSwordSpark);
    if (type != kBoss) canMove = false;
}

void Enemy::HitFromArrow(Arrow& arrow, const GameObject& from) {
    extraForce = 1.0f;
    const float s = from.transform.position().x > transform().position().x ? -kAway : kAway;
    TakeDamage(arrow.dmg, glm::vec2(s, 0.0f));
    hitByArrowXSecondsAgo = 0.0f;
    arrow.TargetHit();
    Play("bowHit");
    if (GameObject* spark = Spark(engine(), hitEffect, transform().position(), kArrowSpark)) {
        spark->transform.SetLocalScale(glm::vec3(kArrowSparkScale));
        if (auto* fx = spark->GetComponent<HitEffect>()) fx->lifeTime = kArrowSparkLife;
    }
    if (type != kBoss) canMove = false;
}

// ---- body contact ------------------------------------------------------------------------------

void Enemy::OnCollisionEnter(const Contact& contact) {
    GameObject* other = contact.other;
    if (!other) return;
    if (auto* hero = other->GetComponent<Player>()) {
        const glm::vec2 towardHero = playerAtRight ? glm::vec2(1.0f, 0.0f) : glm::vec2(-1.0f, 0.0f);
        if (hero->canTakeDamage) {
            // Thrown by a blow, the hero is not struck again until he has found his feet.
            if (!hero->InGrace()) {
                hero->TakeDamage(dmg, towardHero);
                if (type == kBoss) ShakeForHit(engine(), HeavyHit::BossBlow);
            }
        } else if (hero->defending) {
            if (parryable && hero->parry) {
                TakeDamage(dmg, -towardHero);
                Play("parry");
            } else {
                hero->SendBack(towardHero);
            }
        }
    }
    // Fast foes never queue: nothing would ever release the mark, so they are not marked.
    if (auto* foe = other->GetComponent<Enemy>(); foe && foe->type == type && type != kFast) {
        touchingEnemy = true;
        bool listed = false;
        for (const Ref<GameObject>& r : collidingEnemies) listed = listed || r.get() == other;
        if (!listed) collidingEnemies.emplace_back(other);
    }
    if (other->CompareTag("Ground")) {
        touchingGround = true;
        SetBool("TouchingGround", true);
    }
}

void Enemy::OnCollisionExit(const Contact& contact) {
    GameObject* other = contact.other;
    if (!other) return;
    // A foe no longer touching holds nobody back: the queue forgets it (and a new touch lists it
    // again).
    if (other->GetComponent<Enemy>()) {
        for (std::size_t i = 0; i < collidingEnemies.size(); ++i)
            if (collidingEnemies[i].get() == other) {
                collidingEnemies.erase(collidingEnemies.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    if (!other->CompareTag("Ground")) return;
    touchingGround = false;
    FindAnimator();
    SetBool("TouchingGround", false);
}

// ---- taking a hit ------------------------------------------------------------------------------

void Enemy::TakeDamage(int d, glm::vec2 dir) {
    if (dead) return;
    // A boss flinches only from a parry counter.
    if (type != kBoss || dmgFromParry) {
        PlayState("Damage");
        attacking = false;
        Play("edmg");
    }
    uiManager = engine().FindObjectOfType<UIManager>();
    if (uiManager) uiManager->AddToCombo();
    const int v = d == 0 ? 1 : d;
    // A killing blow leaves 0, not a negative health for the boss bar to show.
    health = std::max(health - v, 0);
    ShowNumber(v);
    if (health < 1) {
        DeathRoutine();
    } else {
        StartRoutine(HitFlash());
        const bool pushed = glm::dot(dir, dir) >= kLeastPush;
        if (pushed && (type != kBoss || dmgFromParry) && rb) {
            rb->AddForce(NotOutOfView(dir * kPushForce * extraForce));
            rb->AddForce(glm::vec2(0.0f, 1.0f) * kLiftForce * extraForce);
        }
        canTakeDamage = false;
    }
    dmgFromParry = false;
    extraForce = 1.0f;
}

void Enemy::ShowNumber(int v) {
    if (!damageTxt) return;
    const Ref<GameObject>& pop = playerAtRight ? rDamagePop : lDamagePop;
    const glm::vec3 at = pop ? pop->transform.position() : transform().position();
    GameObject* n = engine().Instantiate(damageTxt, at, transform().rotation());
    if (!n) return;
    if (auto* number = n->GetComponent<DamageText>()) {
        number->dir = playerAtRight ? glm::vec2(1.0f, 0.0f) : glm::vec2(-1.0f, 0.0f);
        number->value = v;
        number->lifeTime = kNumberLife;
        number->parry = dmgFromParry;
    }
    if (auto* text = n->GetComponentInChildren<TextMesh>()) text->color = kWhite;
}

Routine Enemy::HitFlash() {
    spriteColor = sr ? sr->color : c;
    const glm::vec4 remembered = spriteColor;
    flashing_ = true;
    if (sr) sr->color = FlashColour(engine(), remembered, kRed);
    co_await Seconds{kHitFlash};
    flashing_ = false;
    canTakeDamage = true;
    if (sr) sr->color = remembered;
}

// ---- death -------------------------------------------------------------------------------------

void Enemy::DeathRoutine() {
    flashing_ = false;
    if (ds) ds->gameObject().SetActive(true);
    StartRoutine(Fade(sr, 0.0f, kBodyFade));
    StartRoutine(Fade(ds, 0.0f, kDeathFade));
    gameObject().layer = kDeadLayer;
    dead = true;
    diedInWave = waveNum;
    deathPos = transform().position();
    dPosSet = true;
    canTakeDamage = false;
    // The holder leaves its wave, which then no longer counts it; it stays in the scene.
    if (GameObject* holder = gameObject().parent(); holder && holder->parent()) holder->SetParent(nullptr);
}

Routine Enemy::Fade(Ref<SpriteRenderer> target, float a1, float duration) {
    if (!target) co_return;
    const glm::vec4 k = target->color;
    spriteColor = k;
    const float a0 = k.a;
    float t = 0.0f;
    while (t < 1.0f) {
        if (!target) co_return;
        target->color = glm::vec4(k.r, k.g, k.b, a0 + t * (a1 - a0));
        co_await NextFrame{};
        t += engine().time.deltaTime / duration;
    }
    if (target) target->color.a = 0.0f;
}

}  // namespace rw
