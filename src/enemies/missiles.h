// Enemy missiles and blasts. The straight missile `Projectile` flies along its own x axis and
// bursts on the ground or on the hero; the hero's shield decides by `dir` and `notDir` whether it
// hurts. `Explosion` is a blast that damages the enemies it touches (made by full arrows and skills).
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Projectile : public Component {
  public:
    TemplateRef explosion;           // burst left where it ends
    Ref<GameObject> explosionPoint;  // where the burst appears (null: the missile itself)
    Ref<GameObject> creator;
    glm::vec2 dir{1.0f, 0.0f};  // flight direction in its own axes
    float speed = 5.0f;
    int dmg = 1;
    bool notDir = false;  // any raised shield blocks it, from either side
    bool playerAtRight = false;

    void Update() override;
    void OnTriggerEnter(const Contact& c) override;
    // Burst and removal.
    void Hit();

  private:
    bool hit_ = false;
};

class Explosion : public Component {
  public:
    int dmg = 0;
    float lifeTime = 1.0f;  // removed after this many seconds

    void Start() override;
};

}  // namespace rw
