// Enemy missiles. Every move is made in the object's own axes (turned by its rotation, never by
// its scale), so an object created without rotation moves in world axes.
//   EnemyArrow  a skeleton's arrow: flies sideways and bends down ever faster; hurts a hero whose
//               shield is down and bursts on the hero either way; it passes through the
//               ground (splinters where it goes in, unseen below) and is gone after 5 s.
//   Projectile  a straight missile along its own x axis: bursts on the ground or on the hero
//               (the hero decides by `dir` and `notDir` whether it hurts) and may hatch an enemy
//               where it ends.
//   MagicCircle a spinning circle that fires a magic missile at where the hero stood when it
//               appeared, then shrinks away.
#pragma once

#include <glm/glm.hpp>

#include "enemies/blasts.h"
#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Player;

class EnemyArrow : public Component {
  public:
    TemplateRef explosion;  // burst where it hits
    Ref<GameObject> tip;
    glm::vec2 dir{1.0f, 0.0f};  // (1, 0) or (-1, 0)
    float speed = 10.0f;        // sideways, units per second
    int dmg = 1;
    float lifeTime = 5.0f;
    glm::vec3 oldDir{0.0f}, newDir{0.0f};  // position before and after this frame's move
    glm::vec3 headingDir{0.0f};
    float ySpeed = 0.0f;  // fall speed, units per second
    float timeAlive = 0.0f;
    float totalLife = 5.0f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Contact& contact) override;
    void TargetHit();

  private:
    bool hit_ = false;
    bool grounded_ = false;  // gone into the ground: unseen, it hurts nothing more
};

class Projectile : public Component {
  public:
    int dmg = 1;
    float speed = 5.0f;
    Ref<GameObject> creator;
    glm::vec2 dir{1.0f, 0.0f};  // flight direction in its own axes
    TemplateRef explosion;      // burst left where it ends
    glm::vec3 explosionPoint{0.0f};
    TemplateRef spawnEntity;  // an enemy holder hatched where it ends (optional)
    bool notDir = false;      // any raised shield blocks it, from either side
    bool playerAtRight = false;
    bool lookAtTarget = false;

    void Update() override;
    void OnTriggerEnter(const Contact& c) override;
    // Burst, hatching, removal.
    void Hit();
    void LookAtTarget() { lookAtTarget = true; }

  private:
    bool hit_ = false;
};

class MagicCircle : public Component {
  public:
    TemplateRef projectile;  // carries a Projectile
    float speed = 3.0f;
    int dmg = 1;
    Ref<GameObject> creator;
    glm::vec2 dir{1.0f, 0.0f};
    bool fade = false;  // shrinking away
    Ref<Player> player;
    glm::vec3 playerPos{0.0f};  // the hero's position on the circle's first frame
    glm::vec3 spawn{0.0f};      // its child 0's position on the first frame
    bool playerAtRight = false;

    void Start() override;
    void Update() override;
    void ShootProjectile();
    void Fade() { fade = true; }
};

}  // namespace rw
