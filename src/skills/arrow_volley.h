// The arrow volley: for its life the hero stands in the volley pose and looses a magic arrow from
// the bow hand every `rof` seconds, each at a random angle of its facing's range. `VolleyProjectile`
// is one such arrow: it flies straight, leaves a shockwave at its back when loosed, and bursts on
// the first enemy it meets (a blessed arrow pierces and hits every enemy on its path).
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Player;

class ArrowVolley : public Component {
  public:
    Ref<Player> player;
    TemplateRef arrow, blessedArrow;
    float rof = 0.05f;                     // seconds between arrows; counts down
    float lifeTime = 1.5f;                 // seconds the volley lasts; counts down
    float minAng = 0.0f, maxAng = 0.0f;    // degrees, hero facing left
    float rminAng = 0.0f, rmaxAng = 0.0f;  // degrees, hero facing right
    float inicRof = 0.0f;
    float multiplier = 1.0f;
    int createdArrows = 0, arrowsToEffect = 0;
    Ref<GameObject> proj;  // the arrow just fired

    static constexpr float kArrowSpeed = 20.0f;
    static constexpr float kDamageShare = 0.075f;

    void Start() override;
    void Update() override;

  private:
    void Fire();
};

class VolleyProjectile : public Component {
  public:
    TemplateRef explosion;
    Ref<GameObject> tip, back;
    float speed = 0.0f;
    glm::vec2 dir{-1.0f, 0.0f};
    TemplateRef shockwave;
    float multiplier = 1.0f;  // not read
    float damage = 0.0f;
    float life = 2.0f;
    bool createEffect = false;
    bool firstCollision = true;
    glm::vec3 ePos{0.0f};

    static constexpr float kLife = 2.0f;
    static constexpr float kShockwaveLife = 0.5f;
    static constexpr float kShockwaveJitter = 0.1f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Contact& c) override;

  private:
    bool spent_ = false;  // a plain arrow is used up by its first enemy
    Ref<Player> hero_;
};

}  // namespace rw
