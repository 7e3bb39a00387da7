/*
 * Runs a timed volley that holds the hero in place while arrows leave at random angles.
 * ArrowVolley counts down its lifetime and firing interval, and sets up each VolleyProjectile it
 * creates with speed, direction and damage. From there the projectile acts alone: it moves, ages
 * and damages the enemies it touches. Whether the hero is blessed picks the arrow template at
 * firing and is checked again at each hit.
 */
#include "skills/arrow_volley.h"

#include <cmath>

#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "skills/skill.h"
#include "skills/skill_helpers.h"

namespace rw {

RW_COMPONENT(ArrowVolley) {
    RW_FIELD(player);
    RW_FIELD(arrow);
    RW_FIELD(blessedArrow);
    RW_FIELD(rof);
    RW_FIELD(lifeTime);
    RW_FIELD(minAng);
    RW_FIELD(maxAng);
    RW_FIELD(rminAng);
    RW_FIELD(rmaxAng);
    RW_FIELD(inicRof);
    RW_FIELD(multiplier);
    RW_FIELD(createdArrows);
    RW_FIELD(arrowsToEffect);
    RW_FIELD(proj);
}

RW_COMPONENT(VolleyProjectile) {
    RW_FIELD(explosion);
    RW_FIELD(tip);
    RW_FIELD(back);
    RW_FIELD(speed);
    RW_FIELD(dir);
    RW_FIELD(shockwave);
    RW_FIELD(multiplier);
    RW_FIELD(damage);
    RW_FIELD(life);
    RW_FIELD(createEffect);
    RW_FIELD(firstCollision);
    RW_FIELD(ePos);
}

namespace {
constexpr int kEffectEvery = 4;
}

void ArrowVolley::Start() {
    // rof itself serves as the countdown, so the configured interval is saved here for Fire to
    // restore.
    inicRof = rof;
    player = engine().FindObjectOfType<Player>();
    if (player) player->SetCanMoveFalse();
    if (const Skill* s = gameObject().GetComponent<Skill>()) multiplier = s->multiplier;
    createdArrows = 0;
    arrowsToEffect = 0;
}

void ArrowVolley::Update() {
    const float dt = engine().time.deltaTime;
    lifeTime -= dt;
    if (lifeTime > 0.0f) {
        if (player) {
            // Repeated every frame, so if other code frees the hero during the volley, the next
            // Update holds him again.
            player->SetCanMoveFalse();
            player->SetArrowVolleyTrue();
        }
        // At most one arrow leaves per frame. With an interval of 0.5 and frames of 0.25, the
        // first comes on the third frame and then one every second frame.
        if (rof <= 0.0f) Fire();
        rof -= dt;
        return;
    }
    if (player) {
        // The hold is released only here, so this must run before the volley object is destroyed.
        player->SetCanMoveTrue();
        player->SetArrowVolleyFalse();
    }
    engine().Destroy(&gameObject());
}

void ArrowVolley::Fire() {
    createdArrows += 1;
    arrowsToEffect -= 1;
    if (arrowsToEffect < 0) arrowsToEffect = kEffectEvery;
    const bool blessed = skills::Blessed(player.get());
    const Transform& t = transform();
    GameObject* a = engine().Instantiate(blessed ? blessedArrow : arrow, t.position(), t.rotation());
    // Reset before the null check, so a failed creation still waits a full interval before the
    // next try.
    rof = inicRof;
    proj = Ref<GameObject>(a);
    if (!a) return;
    // The arrows leave from the bow hand.
    if (player && player->arrowSpawn) a->transform.SetPosition(player->arrowSpawn->transform.position());
    auto* vp = a->GetComponent<VolleyProjectile>();
    const bool right = player && player->facingRight;
    const float angle =
        right ? engine().random.Range(rminAng, rmaxAng) : engine().random.Range(minAng, maxAng);
    a->transform.SetEulerZ(angle);
    if (!vp) return;
    // Must be set before the arrow's Start, which reads it to decide on the shockwave.
    vp->createEffect = true;
    // The same for both facings; only the rotation set above differs between arrows.
    vp->dir = glm::vec2(-1.0f, 0.0f);
    vp->speed = kArrowSpeed;
    const float magic = player ? static_cast<float>(player->magicDamage) : 0.0f;
    const float bow = player ? static_cast<float>(player->bowD) : 0.0f;
    // With multiplier 2, magic 30 and bow 10 this is 70 times kDamageShare. Without a player it is
    // 0, which the projectile's Update raises to 1.
    vp->damage = (multiplier * magic + bow) * kDamageShare;
}

void VolleyProjectile::Start() {
    life = kLife;
    hero_ = engine().FindObjectOfType<Player>();
    ePos = back ? back->transform.position() : transform().position();
    ePos.x += engine().random.Range(-kShockwaveJitter, kShockwaveJitter);
    ePos.y += engine().random.Range(-kShockwaveJitter, kShockwaveJitter);
    if (createEffect && shockwave)
        if (GameObject* w = engine().Instantiate(shockwave, ePos)) engine().Destroy(w, kShockwaveLife);
    firstCollision = true;
}

void VolleyProjectile::Update() {
    const float dt = engine().time.deltaTime;
    life -= dt;
    transform().Translate(glm::vec3(dir * speed * dt, 0.0f));
    if (life <= 0.0f) engine().Destroy(&gameObject());
    // Damage is cut to a whole number on a hit, so a value such as 0.6 would otherwise deal
    // nothing.
    if (damage < 1.0f) damage = 1.0f;
}

void VolleyProjectile::OnTriggerEnter(const Contact& c) {
    Enemy* e = skills::EnemyOf(c);
    // spent_ keeps an arrow that has used its one hit from damaging a second enemy.
    if (!e || spent_) return;
    const glm::vec3 at = tip ? tip->transform.position() : transform().position();
    if (explosion) engine().Instantiate(explosion, at, transform().rotation());
    const bool blessed = skills::Blessed(hero_.get());
    if (firstCollision) {
        // The blessing is applied on the first hit only. Later hits keep the raised damage rather
        // than multiplying it again.
        if (blessed) damage *= skills::kBlessedFactor;
        firstCollision = false;
    }
    e->TakeDamage(static_cast<int>(damage), glm::vec2(0.0f));
    // A blessed arrow passes through and can hit more enemies until its life runs out.
    if (!blessed) {
        spent_ = true;
        engine().Destroy(&gameObject());
    }
}

}  // namespace rw
