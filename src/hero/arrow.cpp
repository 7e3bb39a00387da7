#include "hero/arrow.h"

#include <cmath>

#include "enemies/missiles.h"
#include "platform/engine.h"

namespace rw {

RW_COMPONENT(Arrow) {
    t.Field("explosion", &Arrow::explosion);
    t.Field("tip", &Arrow::tip);
    t.Field("dir", &Arrow::dir);
    t.Field("speed", &Arrow::speed);
    t.Field("dmg", &Arrow::dmg);
    t.Field("lvl", &Arrow::lvl);
    t.Field("maxLife", &Arrow::maxLife);
    t.Field("fieldHalfWidth", &Arrow::fieldHalfWidth);
    t.Op("TargetHit", &Arrow::TargetHit);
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
