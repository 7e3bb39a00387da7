// The sword rain: every 0.2 s a sword appears at the next spawn point above the field, tilted
// toward the hero's facing; three swords, or one per spawn point while blessed. `SwordProjectile`
// is one sword: it hovers a moment, dives along its angle and bursts on an enemy or the ground; one
// that meets neither is removed once it has left the field or has flown maxLife seconds.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Player;
class Skill;
class SpriteRenderer;

class SwordRain : public Component {
  public:
    Ref<Skill> skill;
    TemplateRef swordProjectile, blessedSwordProjectile;
    std::vector<Ref<GameObject>> spawns;  // where the swords appear, in order
    std::vector<float> sTimers;           // not read
    float timer = 0.0f;
    int swordNum = 0;
    Ref<GameObject> sword;  // the last sword

    static constexpr float kEvery = 0.2f;
    static constexpr float kWait = 0.3f;
    static constexpr float kSpeed = 20.0f;
    static constexpr int kPlainSwords = 3;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void MakeSword();
};

class SwordProjectile : public Component {
  public:
    Ref<Player> player;
    Ref<SpriteRenderer> sr;
    std::vector<std::string> sprites;  // looks picked at random
    TemplateRef explosion;
    Ref<GameObject> trail;
    float speed = 0.0f;
    float waitTime = 0.0f;  // seconds hovering before the dive
    float waitTimer = 0.0f;
    Ref<GameObject> tip;
    float multiplier = 1.0f;
    int spriteNum = 0;
    float life = 0.0f;             // seconds since it appeared
    float maxLife = 3.0f;          // hovering and a dive across the whole field fit well inside
    float fieldHalfWidth = 12.0f;  // |x| beyond which it has left the field
    float fieldFloor = -8.0f;      // y below which it has dived past the end of the ground

    static constexpr float kTrailFade = 0.3f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Contact& c) override;

  private:
    void DetachTrail();
    bool done_ = false;
};

}  // namespace rw
