// A blood light of the Undead Countess's special: made at the hero, it takes a share of the
// hero's health at once (no shield, parry or blessing stops it), then flies along a curve into the
// Countess and heals her, if it gets there before it fades.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Player;
class UIManager;
class UndeadBoss;

class BloodLightHoming : public Component {
  public:
    Ref<UndeadBoss> boss;
    float time = 0.0f;  // along the curve, 0 to 1
    glm::vec3 inicialPos{0.0f}, targetFinalPos{0.0f}, control{0.0f};
    Ref<GameObject> target;
    glm::vec3 groundTarget{0.0f};  // where it ends without a target
    bool hasTarget = false;
    float rnd = 1.0f;  // flight speed factor
    float tAlive = 0.0f;
    TemplateRef healTxt;  // the heal number
    Ref<GameObject> heal;
    Ref<Player> player;

    static constexpr float kDrain = 0.05f;  // of the hero's full health, and of hers healed

    void Start() override;
    void Update() override;
    void DamagePlayer();
    void HealBoss();

  private:
    Ref<UIManager> ui_;
    bool gone_ = false;
};

}  // namespace rw
