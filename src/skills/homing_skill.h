// The homing orbs: at its creation the skill sends six orbs (ten while blessed) to the nearest
// enemies in the middle of the field, cycling through them nearest first, or to points on the
// ground when there is none, and is gone on its first frame. `HomingProjectile` is one orb: it
// rises for half a second, then follows a curve over its control point onto its target.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Enemy;
class Player;
class Skill;

class HomingSkill : public Component {
  public:
    Ref<Skill> skill;
    Ref<Player> player;
    TemplateRef projectile;
    std::vector<Ref<Enemy>> enemies;
    std::vector<Ref<GameObject>> controlPoints;  // one curve control point per orb; at least 10
    std::vector<glm::vec3> blankTargets;
    int nProjectiles = 0;
    int actualTarget = 0;
    int j = 0;  // not read

    static constexpr int kOrbs = 6;
    static constexpr int kBlessedOrbs = 10;
    static constexpr float kReach = 9.0f;  // enemies within |x| <= this are candidates

    void Awake() override;
    void Start() override;

  private:
    void MakeOrb(int k, GameObject* target);
};

class HomingProjectile : public Component {
  public:
    Ref<Player> player;
    float time = 0.0f;  // curve parameter 0..1
    glm::vec3 inicialPos{0.0f}, targetFinalPos{0.0f}, control{0.0f};
    Ref<GameObject> target;
    TemplateRef explosion;
    glm::vec3 groundTarget{0.0f};
    bool hasTarget = false;
    Ref<GameObject> trail1, trail2;
    float t = 0.0f;  // age, for the rise
    float rnd = 1.0f;
    float rnd2 = 0.0f;  // not read
    float tAlive = 0.0f;
    float multiplier = 1.0f;
    float c = 0.0f;  // time spent on the target

    static constexpr float kRise = 0.5f;
    static constexpr float kRiseSpeed = 10.0f;
    static constexpr float kLandY = -2.2f;
    static constexpr float kLife = 3.0f;
    static constexpr float kOnTarget = 0.01f;
    static constexpr float kTrailFade = 0.5f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Contact& contact) override;

    void Burst();

  private:
    bool burst_ = false;
};

}  // namespace rw
