/*
 * Animates short-lived hit pictures that destroy their own objects. A blast scales up each frame
 * and ends in one of three ways: at its target scale, when its life runs out, or at the end of a
 * fade that runs as a routine beside Update. A spark does its work in Start and then only counts
 * down. Damage is not dealt here; this code only holds the number.
 */
#include "enemies/blasts.h"

#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"

namespace rw {

namespace {
constexpr float kFadeRate = 2.0f;  // alpha lost per second: gone half a second after the target
constexpr int kFullTurn = 360;
}  // namespace

RW_COMPONENT(Explosion) {
    RW_FIELD(scaleRate);
    RW_FIELD(targetScale);
    RW_FIELD(slowRate);
    RW_FIELD(slowTarget);
    RW_FIELD(scaleChange);
    RW_FIELD(dmg);
    RW_FIELD(grow);
    RW_FIELD(slowGrow);
    RW_FIELD(justDie);
    RW_FIELD(life);
}

RW_COMPONENT(HitEffect) {
    RW_FIELD(sprites);
    RW_FIELD(effects);
    RW_FIELD(effectID);
    RW_FIELD(lifeTime);
}

void Explosion::Start() {
    // Replaces any value stored in scaleChange; Update later swaps in slowRate.
    scaleChange = glm::vec3(scaleRate);
}

void Explosion::Update() {
    const float dt = engine().time.deltaTime;
    // Life runs down during growth too but does not end it. A blast that stops growing with its
    // life used up goes on the next frame.
    life -= dt;
    if (justDie) {
        if (life < 0.0f) engine().Destroy(&gameObject());
        return;
    }
    Transform& tr = transform();
    if (grow) {
        tr.SetLocalScale(tr.localScale + scaleChange * dt);
        if (tr.localScale.x >= targetScale && !slowGrow) {
            engine().Destroy(&gameObject());
            return;
        }
    }
    if (!grow && life <= 0.0f) {
        engine().Destroy(&gameObject());
        return;
    }
    if (grow && slowGrow && tr.localScale.x >= targetScale) {
        scaleChange = glm::vec3(slowRate);
        // Every later fade would end after this first one; one is enough.
        if (!fading_) {
            fading_ = true;
            StartRoutine(FadeOut());
        }
    }
    // From here the scale holds still, and the blast ends by its life or its fade, whichever comes
    // first.
    if (slowGrow && tr.localScale.x >= slowTarget) grow = false;
}

// The two pictures of the blast (children 0 and 1 of its child 1) fade together, then it goes.
Routine Explosion::FadeOut() {
    Ref<SpriteRenderer> pics[2];
    if (GameObject* holder = gameObject().Child(1)) {
        for (std::size_t i = 0; i < 2; ++i)
            if (GameObject* p = holder->Child(i)) pics[i].reset(p->GetComponent<SpriteRenderer>());
    }
    float i = 1.0f;
    // At 60 frames a second each step takes about 0.033, so it lasts some 30 frames. Without
    // pictures it still runs as a timer and removes the blast.
    while (i >= 0.0f) {
        for (Ref<SpriteRenderer>& p : pics)
            if (p) p->color.a = i;
        co_await NextFrame{};
        i -= kFadeRate * engine().time.deltaTime;
    }
    engine().Destroy(&gameObject());
}

void HitEffect::Start() {
    sr = gameObject().GetComponent<SpriteRenderer>();
    const int angle = engine().random.Range(0, kFullTurn);
    transform().SetEulerZ(static_cast<float>(angle));
    // An id outside the list gives a spark without an effect. The turn is applied first so the
    // copy shares it; the copy has no parent here, so it does not go with the spark.
    if (effectID >= 0 && static_cast<std::size_t>(effectID) < effects.size() && effects[effectID])
        engine().Instantiate(effects[effectID], transform().position(), transform().rotation());
}

void HitEffect::Update() {
    lifeTime -= engine().time.deltaTime;
    if (lifeTime <= 0.0f) engine().Destroy(&gameObject());
}

}  // namespace rw
