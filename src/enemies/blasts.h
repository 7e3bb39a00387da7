// Blasts and sparks. `Explosion` grows (fast, then optionally slowly while it fades) or just lives
// out its `life`; one with `dmg` above 0 damages every enemy it touches and never the hero. It is
// made by full arrows, skills and enemy missiles. `HitEffect` is the spark on a struck enemy: a
// picture for the kind of hit (entry 0 sword, entry 1 arrow), turned at random, with an effect
// copied in with it.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class SpriteRenderer;

class Explosion : public Component {
  public:
    float scaleRate = 0.0f;    // growth per second on every axis
    float targetScale = 1.0f;  // scale at which fast growth ends
    float slowRate = 0.0f;     // growth per second after targetScale (with slowGrow)
    float slowTarget = 1.0f;   // scale at which slow growth ends
    glm::vec3 scaleChange{0.0f};
    int dmg = 0;  // damage to enemies touching it; 0 is harmless
    bool grow = false;
    bool slowGrow = false;  // slow down and fade at targetScale instead of ending
    bool justDie = false;   // only live out `life`
    float life = 1.0f;      // seconds

    void Start() override;
    void Update() override;

  private:
    Routine FadeOut();
    bool fading_ = false;
};

class HitEffect : public Component {
  public:
    std::vector<std::string> sprites;  // 0 sword hit, 1 arrow hit
    std::vector<TemplateRef> effects;  // one per effect id
    int effectID = 0;
    Ref<SpriteRenderer> sr;
    float lifeTime = 0.2f;

    void Start() override;
    void Update() override;
};

}  // namespace rw
