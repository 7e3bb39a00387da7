/*
 * Widens a frost cloud over its short life and turns contacts into freezing and damage. Update
 * stretches the object along x and sets the emitters' radii to match. For a blessed hero it also
 * restarts the contacts at intervals, which brings enemies still inside back to OnTriggerEnter.
 */
#include "skills/freezing_fog.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/render/effects.h"
#include "skills/skill.h"
#include "skills/skill_helpers.h"

namespace rw {

RW_COMPONENT(FreezingFog) {
    RW_FIELD(player);
    RW_FIELD(skill);
    RW_FIELD(life);
    RW_FIELD(startFlick);
    RW_FIELD(flickTime);
    RW_FIELD(flick);
}

namespace {
constexpr float kHalf = 0.5f;
constexpr std::size_t kBlessedMist = 2;
}  // namespace

ParticleSystem* FreezingFog::Emitter(std::size_t child) const {
    GameObject* c = gameObject().Child(child);
    // Null when the child is missing or has no particle system; Update then skips that emitter.
    return c ? c->GetComponent<ParticleSystem>() : nullptr;
}

void FreezingFog::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    player = engine().FindObjectOfType<Player>();
    skill = Ref<Skill>(gameObject().GetComponent<Skill>());
}

void FreezingFog::Start() {
    Prepare();
    gameObject().SetParent(nullptr);
    glm::vec3 s = transform().localScale;
    s.x = std::abs(s.x);
    transform().SetLocalScale(s);
    flick = skills::Blessed(player.get());
    if (GameObject* c = gameObject().Child(kBlessedMist)) c->SetActive(flick);
    flickTime = 0.0f;
    if (AudioManager* am = AudioManager::instance) am->PlaySound("frost");
}

void FreezingFog::Update() {
    const float dt = engine().time.deltaTime;
    glm::vec3 s = transform().localScale;
    // From a scale of 1, three seconds of growth lead to about 31; the first emitter then has
    // radius 15.5, the others 31.
    s.x += kGrowth * dt;
    transform().SetLocalScale(s);
    if (ParticleSystem* p = Emitter(0)) p->radius = s.x * kHalf;
    for (std::size_t i = 1; i <= kBlessedMist; ++i)
        if (ParticleSystem* p = Emitter(i)) p->radius = s.x;
    life -= dt;
    if (life <= 0.0f) engine().Destroy(&gameObject());
    startFlick -= dt;
    if (startFlick <= 0.0f && flick) {
        // This timer starts at zero, so the first repeat comes as soon as startFlick runs out, and
        // the next ones kFlick apart.
        flickTime -= dt;
        if (flickTime <= 0.0f) {
            skills::RestartContacts(gameObject());
            flickTime = kFlick;
        }
    }
}

void FreezingFog::OnTriggerEnter(const Contact& c) {
    Enemy* e = skills::EnemyOf(c);
    if (!e) return;
    Prepare();
    e->frozen = true;
    const float magic = player ? static_cast<float>(player->magicDamage) : 0.0f;
    const float m = skill ? skill->multiplier : 1.0f;
    // The flag belongs to the enemy, not to this fog. With multiplier 1 and magic 25 the first
    // touch deals 25 and a later one 12, cut from 12.5.
    if (e->firstfreezeHit) {
        e->TakeDamage(static_cast<int>(m * magic), glm::vec2(0.0f));
        e->firstfreezeHit = false;
    } else {
        e->TakeDamage(static_cast<int>(m * kHalf * magic), glm::vec2(0.0f));
    }
}

}  // namespace rw
