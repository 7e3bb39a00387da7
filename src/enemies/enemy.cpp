#include "enemies/enemy.h"

#include "audio/audio_manager.h"
#include "battle/ui_manager.h"
#include "enemies/damage_text.h"
#include "enemies/missiles.h"
#include "hero/arrow.h"
#include "hero/attack.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/required_names.h"

namespace rw {

RW_REQUIRED_NAMES(enemySounds, "sound", "audio/sound_catalogue", "Enemy", {"bowHit", "edmg"});

namespace {
constexpr float kHitFlash = 0.02f;
constexpr float kPushForce = 200.0f;
constexpr float kLiftForce = 50.0f;
constexpr float kNumberLife = 0.75f;
constexpr float kBlessedFactor = 1.5f;
constexpr float kBlastAfterArrow = 0.05f;
constexpr int kBoss = 3;
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

RW_COMPONENT(Enemy) {
    RW_FIELD(damageTxt);
    RW_FIELD(rDamagePop);
    RW_FIELD(lDamagePop);
    RW_FIELD(type);
    RW_FIELD(health);
    RW_FIELD(totalHealth);
    RW_FIELD(dmg);
    RW_FIELD(dead);
    RW_FIELD(canTakeDamage);
    RW_FIELD(canMove);
    RW_FIELD(attacking);
    RW_FIELD(parryable);
    RW_FIELD(dmgFromParry);
    RW_FIELD(playerAtRight);
    RW_FIELD(extraForce);
    RW_FIELD(hitByArrowXSecondsAgo);
    RW_FIELD(c);
    RW_OP(DeathRoutine);
    RW_OP(ParryWindowStart);
    RW_OP(ParryWindowEnd);
}

void Enemy::Start() {
    player = engine().FindObjectOfType<Player>();
    anim = gameObject().GetComponent<Animator>();
    rb = gameObject().GetComponent<Body>();
    sr = gameObject().GetComponent<SpriteRenderer>();
    am = AudioManager::instance;
    ui_ = engine().FindObjectOfType<UIManager>();
    if (sr) c = sr->color;
}

void Enemy::Update() {
    const float dt = engine().time.deltaTime;
    hitByArrowXSecondsAgo += dt;
    if (player) playerAtRight = player->transform().position().x > transform().position().x;
    if (dead && dPosSet) transform().SetPosition(deathPos);
}

// ---- hits from the hero ------------------------------------------------------------------------

void Enemy::OnTriggerEnter(const Contact& contact) {
    GameObject* other = contact.other;
    if (!other || !player) return;
    Player& hero = *player;
    const float away = playerAtRight ? -0.5f : 0.5f;

    // The sword first; a counted sword hit clears canTakeDamage, so no second part of the same
    // object counts as well.
    if (auto* attack = other->GetComponent<Attack>(); attack && attack->atkType == 0 && canTakeDamage) {
        extraForce = 1.0f;
        const float a = static_cast<float>(hero.attack);
        const float r = engine().random.Range(0.1f * a, 0.4f * a);
        const int ri = r >= 1.0f ? static_cast<int>(r) : 0;
        const float base = static_cast<float>(ri + hero.attack + attack->GetDamage());
        const float blessed = hero.blessingActive ? kBlessedFactor : 1.0f;
        const int damage = static_cast<int>(hero.dmgMultiplier * base * blessed);
        TakeDamage(damage, glm::vec2(1.0f, 0.0f) * hero.vecMultiplier * away);
        if (!hero.blessingActive) hero.GainMana();
        if (type != kBoss) canMove = false;
    }
    // An arrow is removed by the first target it reaches; others it touches in the same step
    // are not hit by it.
    if (auto* arrow = other->GetComponent<Arrow>(); arrow && !arrow->spent() && canTakeDamage) {
        extraForce = 1.0f;
        const float s = other->transform.position().x > transform().position().x ? -0.5f : 0.5f;
        TakeDamage(arrow->dmg, glm::vec2(s, 0.0f));
        hitByArrowXSecondsAgo = 0.0f;
        arrow->TargetHit();
        if (am) am->PlaySound("bowHit");
        if (type != kBoss) canMove = false;
    }
    if (auto* blast = other->GetComponent<Explosion>();
        blast && blast->dmg > 0 && canTakeDamage && hitByArrowXSecondsAgo >= kBlastAfterArrow) {
        TakeDamage(blast->dmg, glm::vec2(0.0f));
        if (type != kBoss) canMove = false;
    }
}

// ---- taking a hit ------------------------------------------------------------------------------

void Enemy::TakeDamage(int d, glm::vec2 dir) {
    if (dead) return;
    if (type != kBoss || dmgFromParry) {
        if (anim) anim->Play("Damage");
        attacking = false;
        if (am) am->PlaySound("edmg");
    }
    // A hit before the first frame, or after the screen layer was replaced, looks it up again.
    if (!ui_) ui_ = engine().FindObjectOfType<UIManager>();
    if (ui_) ui_->AddToCombo();
    const int v = d == 0 ? 1 : d;
    health -= v;
    ShowNumber(v);
    if (health < 1) {
        DeathRoutine();
    } else {
        StartRoutine(HitFlash());
        const bool pushed = glm::dot(dir, dir) >= 1e-10f;
        if (pushed && (type != kBoss || dmgFromParry) && rb) {
            rb->AddForce(dir * kPushForce * extraForce);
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
}

Routine Enemy::HitFlash() {
    const glm::vec4 remembered = sr ? sr->color : c;
    if (sr) sr->color = kRed;
    co_await Seconds{kHitFlash};
    canTakeDamage = true;
    if (sr) sr->color = remembered;
}

void Enemy::DeathRoutine() {
    gameObject().layer = kDeadLayer;
    dead = true;
    deathPos = transform().position();
    dPosSet = true;
    canTakeDamage = false;
}

}  // namespace rw
