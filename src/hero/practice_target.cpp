/*
 * Runs a two-state loop: while the enemy lives, a timer starts a timed blow, and while it is dead
 * another timer counts toward reviving it. The blow is a routine spread over several frames, which
 * opens and closes the parry window and the weapon's contact.
 */
#include "hero/practice_target.h"

#include <cmath>

#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"

namespace rw {

RW_COMPONENT(PracticeTarget) {
    RW_FIELD(weapon);
    RW_FIELD(strikes);
    RW_FIELD(period);
    RW_FIELD(strikeTime);
    RW_FIELD(parryWindow);
    RW_FIELD(reviveTime);
    RW_OP(Strike);
}

void PracticeTarget::Start() {
    enemy_ = gameObject().GetComponent<Enemy>();
    if (weapon) weapon->SetActive(false);
}

void PracticeTarget::Update() {
    const float dt = engine().time.deltaTime;
    Enemy* e = enemy_.get();
    if (e && e->dead) {
        deadFor_ += dt;
        if (deadFor_ >= reviveTime) {
            // The death flags, health and layer are put back together, so the enemy can be hit and
            // can die again.
            e->dead = false;
            e->dPosSet = false;
            e->health = e->totalHealth;
            e->canTakeDamage = true;
            gameObject().layer = 0;
            deadFor_ = 0.0f;
        }
        // The strike timer stands still while the target is down.
        return;
    }
    sinceStrike_ += dt;
    if (strikes && sinceStrike_ >= period) Strike();
}

void PracticeTarget::Strike() {
    sinceStrike_ = 0.0f;
    StartRoutine(StrikeRoutine());
}

Routine PracticeTarget::StrikeRoutine() {
    // Face the hero: the blow's shape sits on the target's left until mirrored.
    if (Player* hero = engine().FindObjectOfType<Player>()) {
        glm::vec3 s = transform().localScale;
        const bool heroRight = hero->transform().position().x > transform().position().x;
        // Taking the absolute value first makes the result independent of the current facing, so
        // repeated blows do not flip it back and forth.
        s.x = heroRight ? -std::abs(s.x) : std::abs(s.x);
        transform().SetLocalScale(s);
    }
    // An enemy's blow can be parried only while its animation is in an attack state.
    Animator* anim = gameObject().GetComponent<Animator>();
    if (anim) anim->Play("Attack");
    if (enemy_) enemy_->ParryWindowStart();
    if (weapon) weapon->SetActive(true);
    co_await Seconds{parryWindow};
    if (enemy_) enemy_->ParryWindowEnd();
    // Waits out the rest of the blow: with the defaults 0.15 s parryable plus 0.10 s makes 0.25 s
    // of contact.
    co_await Seconds{strikeTime - parryWindow};
    if (weapon) weapon->SetActive(false);
    // Another state may have taken over during the waits, and it must not be cut off.
    if (anim && anim->IsState("Attack")) anim->Play("Idle");
}

}  // namespace rw
