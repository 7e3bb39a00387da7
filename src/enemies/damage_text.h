// The number that pops out of whoever was hit, flung sideways and upward by the physics; a parry
// counter shows it under a "COUNTER!" heading. Creators set dir, value, lifeTime (and for enemies
// parry and the colour) between creation and its first frame.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"

namespace rw {

class Body;
class GeneralGameManager;
class TextMesh;

class DamageText : public Component {
  public:
    Ref<Body> rb;
    Ref<TextMesh> tm;
    Ref<GeneralGameManager> gm;
    glm::vec2 dir{0.0f};  // sideways direction of the kick
    float lifeTime = 0.75f;
    bool parry = false;
    int rnd = 0;
    float multiplier = 0.0f;
    int value = 0;

    void Start() override;
    void Update() override;
};

}  // namespace rw
