/*
 * Places a whirl of fire beside the hero and turns each enemy contact into one hit. Start and
 * OnTriggerEnter both go through Prepare, so whichever comes first takes the hero and the
 * blessing. No timer runs here: the vortex stays until DestroyThis, which also ends the pose that
 * Start gave the hero.
 */
#include "skills/fire_vortex.h"

#include "audio/audio_manager.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "skills/skill.h"
#include "skills/skill_helpers.h"

namespace rw {

RW_COMPONENT(FireVortex) {
    RW_FIELD(player);
    RW_FIELD(skill);
    RW_FIELD(am);
    RW_FIELD(magicDamage);
    RW_FIELD(multiplier);
    RW_FIELD(playerPos);
    RW_FIELD(blessingEffects);
    RW_FIELD(bless);
    RW_OP(DestroyThis);
}

void FireVortex::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    player = engine().FindObjectOfType<Player>();
    skill = Ref<Skill>(gameObject().GetComponent<Skill>());
    if (skill) multiplier = skill->multiplier;
    bless = skills::Blessed(player.get());
}

void FireVortex::Start() {
    Prepare();
    if (player) player->SetAnimStandingStillTrue();
    am = AudioManager::instance;
    // Detached before it is placed, so that the position and scale set below are not tied to a
    // moving parent.
    gameObject().SetParent(nullptr);
    playerPos = player ? player->transform().position() : transform().position();
    const bool right = player && player->facingRight;
    // A hero at x = 2 facing left puts it at 1.5.
    transform().SetPosition(playerPos + glm::vec3(right ? kAhead : -kAhead, 0.0f, 0.0f));
    // Upright, whichever way the hero faces.
    glm::vec3 s = transform().localScale;
    s.x = std::abs(s.x);
    transform().SetLocalScale(s);
    for (const Ref<GameObject>& e : blessingEffects)
        if (e) e->SetActive(bless);
    if (am) am->PlaySound("fire");
}

void FireVortex::Update() {
    // A multiplier changed during the cast counts for later contacts; the blessing stays as first
    // taken.
    if (skill) multiplier = skill->multiplier;
}

void FireVortex::OnTriggerEnter(const Contact& c) {
    Enemy* e = skills::EnemyOf(c);
    if (!e) return;
    // A foe already standing where the vortex is cast touches it in the step before its first frame.
    Prepare();
    const float magic = player ? static_cast<float>(player->magicDamage) : 0.0f;
    float x = multiplier * magic;
    if (bless) x *= skills::kBlessedFactor;
    magicDamage = x;
    // Unblessed, multiplier 1.5 and magic 25 give 37.5: the field keeps that, the enemy takes 37.
    e->TakeDamage(static_cast<int>(x), glm::vec2(0.0f));
}

void FireVortex::DestroyThis() {
    if (player) player->SetAnimStandingStillFalse();
    engine().Destroy(&gameObject());
}

}  // namespace rw
