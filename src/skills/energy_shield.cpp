/*
 * Binds a shield object to the hero: Start hangs it on the hero, raises the barrier flag and sizes
 * its health from the hero's, and Update undoes these ties when time or health runs out. Update
 * only reads health, choosing the cracks by it and ending the shield at zero. Contacts stop
 * missiles at all times and sting enemies only under the blessing, when Update keeps restarting
 * them.
 */
#include "skills/energy_shield.h"

#include "enemies/enemy.h"
#include "enemies/missiles.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "skills/skill.h"
#include "skills/skill_helpers.h"

namespace rw {

RW_COMPONENT(EnergyShield) {
    RW_FIELD(skill);
    RW_FIELD(player);
    RW_FIELD(sr);
    RW_FIELD(lifeTime);
    RW_FIELD(colliderFlickTime);
    RW_FIELD(health);
    RW_FIELD(maxHealth);
    RW_FIELD(cracksprite);
}

namespace {
const glm::vec4 kBlessedColor{1.0f, 0.9950796f, 0.7490566f, 0.3f};
const glm::vec4 kPlainColor{0.3245283f, 0.9319248f, 1.0f, 0.2705882f};
const glm::vec3 kOnHero{-0.02f, 0.0f, 0.0f};
}  // namespace

void EnergyShield::Start() {
    if (!sr) sr = Ref<SpriteRenderer>(gameObject().GetComponent<SpriteRenderer>());
    skill = Ref<Skill>(gameObject().GetComponent<Skill>());
    player = engine().FindObjectOfType<Player>();
    colliderFlickTime = 0.0f;
    // A shield put on the hero other than by a cast keeps the values it was given.
    if (!player || !skill) return;
    lifeTime = kLife;
    player->energyShield = Ref<GameObject>(&gameObject());
    // Parented first, because the offset set next is local to the hero.
    gameObject().SetParent(&player->gameObject(), false);
    transform().SetLocalPosition(kOnHero);
    player->barrier = true;
    const bool blessed = player->blessingActive;
    if (sr) sr->color = blessed ? kBlessedColor : kPlainColor;
    // Fixed at the cast: colour and stings follow the blessing from frame to frame, but the
    // maximum health does not.
    health = maxHealth = player->maxHealth * (blessed ? skills::kBlessedFactor : 1.0f);
}

void EnergyShield::Update() {
    const float dt = engine().time.deltaTime;
    const bool blessed = skills::Blessed(player.get());
    if (sr) {
        sr->color = blessed ? kBlessedColor : kPlainColor;
        // The worse crack is tested first, since health below half passes the other test too. With
        // a maximum of 200 the look changes at 150 and again at 100.
        if (health <= kSecondCrack * maxHealth && cracksprite.size() > 1)
            sr->sprite = cracksprite[1];
        else if (health <= kFirstCrack * maxHealth && !cracksprite.empty())
            sr->sprite = cracksprite[0];
    }
    lifeTime -= dt;
    if (lifeTime <= 0.0f || health <= 0.0f) {
        if (player) {
            // Cleared only while it still names this shield, so a reference to a newer one is
            // kept.
            if (player->energyShield.get() == &gameObject()) player->energyShield = Ref<GameObject>();
            player->barrier = false;
        }
        gameObject().SetParent(nullptr);
        engine().Destroy(&gameObject());
        return;
    }
    if (!blessed) {
        if (auto* shape = gameObject().GetComponent<CircleShape>()) shape->SetEnabled(true);
        return;
    }
    // An enemy that stays inside causes no new enter event by itself; restarting the contacts lets
    // it be stung again, up to four times a second.
    colliderFlickTime += dt;
    if (colliderFlickTime >= kFlick) {
        skills::RestartContacts(gameObject());
        colliderFlickTime = 0.0f;
    }
}

void EnergyShield::OnTriggerEnter(const Contact& c) {
    if (!c.other) return;
    if (c.other->GetComponent<Projectile>()) {
        engine().Destroy(c.other);
        return;
    }
    // The fraction is dropped: 57 magic stings for 5.
    if (Enemy* e = skills::EnemyOf(c); e && skills::Blessed(player.get()))
        e->TakeDamage(player->magicDamage / static_cast<int>(kSting), glm::vec2(0.0f));
}

}  // namespace rw
