/*
 * Moves the arrow along dir each frame and ends it by age, past the field's edge, on a missile or
 * on a target. A missile or target hit that ends it also sets spent_, which both hit paths test
 * first, so further contacts in the same step do nothing.
 */
#include "hero/arrow.h"

#include <cmath>

#include "enemies/missiles.h"
#include "platform/engine.h"

namespace rw {

RW_COMPONENT(Arrow) {
    RW_FIELD(explosion);
    RW_FIELD(tip);
    RW_FIELD(dir);
    RW_FIELD(speed);
    RW_FIELD(dmg);
    RW_FIELD(lvl);
    RW_FIELD(maxLife);
    RW_FIELD(fieldHalfWidth);
    RW_OP(TargetHit);
}

void Arrow::Start() {
    engine().Destroy(&gameObject(), maxLife);
}

void Arrow::Update() {
    // World axes: the arrow's mirrored scale must not turn its flight around.
    transform().Translate(glm::vec3(dir * speed * engine().time.deltaTime, 0.0f), true);
    if (std::abs(transform().position().x) > fieldHalfWidth) engine().Destroy(&gameObject());
}

void Arrow::OnTriggerEnter(const Contact& contact) {
    if (spent_ || !contact.other) return;
    auto* missile = contact.other->GetComponent<Projectile>();
    if (!missile) return;
    engine().Destroy(contact.other);
    // A full arrow leaves spent_ false here, so one shot can break several missiles and still set
    // off its blast in TargetHit.
    if (lvl != kFullDraw) {
        spent_ = true;
        engine().Destroy(&gameObject());
    }
}

void Arrow::TargetHit() {
    if (spent_) return;
    spent_ = true;
    if (lvl == kFullDraw && explosion) {
        const GameObject* at = tip ? tip.get() : &gameObject();
        if (GameObject* blast =
                engine().Instantiate(explosion, at->transform.position(), transform().rotation()))
            if (auto* e = blast->GetComponent<Explosion>()) e->dmg = dmg;
    }
    engine().Destroy(&gameObject());
}

}  // namespace rw
