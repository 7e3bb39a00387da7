#include "enemies/missiles.h"

#include "platform/engine.h"

namespace rw {

namespace {
constexpr float kBurstLife = 1.0f;
}

RW_COMPONENT(Projectile) {
    RW_FIELD(explosion);
    RW_FIELD(explosionPoint);
    RW_FIELD(creator);
    RW_FIELD(dir);
    RW_FIELD(speed);
    RW_FIELD(dmg);
    RW_FIELD(notDir);
    RW_FIELD(playerAtRight);
    RW_OP(Hit);
}

RW_COMPONENT(Explosion) {
    RW_FIELD(dmg);
    RW_FIELD(lifeTime);
}

void Projectile::Update() {
    transform().Translate(glm::vec3(dir * speed * engine().time.deltaTime, 0.0f));
}

void Projectile::OnTriggerEnter(const Contact& c) {
    if (c.other && c.other->CompareTag("Ground")) Hit();
}

void Projectile::Hit() {
    // A missile may be met by the hero and the ground in one step; it bursts once.
    if (hit_) return;
    hit_ = true;
    if (explosion) {
        const GameObject* at = explosionPoint ? explosionPoint.get() : &gameObject();
        if (GameObject* burst =
                engine().Instantiate(explosion, at->transform.position(), transform().rotation()))
            engine().Destroy(burst, kBurstLife);
    }
    engine().Destroy(&gameObject());
}

void Explosion::Start() {
    engine().Destroy(&gameObject(), lifeTime);
}

}  // namespace rw
