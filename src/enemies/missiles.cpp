#include "enemies/missiles.h"

#include "platform/engine.h"

namespace rw {

namespace {
constexpr float kBurstLife = 1.0f;
}

RW_COMPONENT(Projectile) {
    t.Field("explosion", &Projectile::explosion);
    t.Field("explosionPoint", &Projectile::explosionPoint);
    t.Field("creator", &Projectile::creator);
    t.Field("dir", &Projectile::dir);
    t.Field("speed", &Projectile::speed);
    t.Field("dmg", &Projectile::dmg);
    t.Field("notDir", &Projectile::notDir);
    t.Field("playerAtRight", &Projectile::playerAtRight);
    t.Op("Hit", &Projectile::Hit);
}

RW_COMPONENT(Explosion) {
    t.Field("dmg", &Explosion::dmg);
    t.Field("lifeTime", &Explosion::lifeTime);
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
