// The electric shock: a lightning beam runs forward from the hero for a second, laid as unit
// segments behind its moving head, and marks every enemy it touches as electrocuted; from two
// seconds on, once a second, lightning chains between every electrocuted enemy in the middle of the
// field and each takes a hit per chained enemy. `LineController` animates a lightning line: a beam
// segment, the beam holder with its segments, or a chain link between two enemies.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class AudioManager;
class LineRenderer;
class Player;
class Skill;

class ElectricShock : public Component {
  public:
    Ref<Player> player;
    Ref<Skill> skill;
    Ref<AudioManager> am;
    Ref<LineRenderer> lr;
    Ref<GameObject> start, middle, end, sphere, eSphere;
    TemplateRef seg;
    float speed = 0.0f;  // beam head speed; 20 when left 0
    int f = 1;
    float life = 10.0f;
    float multiplier = 1.0f;
    float m = 1.0f;
    float lightningTime = 1.0f;
    float dmgTime = 2.0f;
    bool b = false;

    static constexpr float kLife = 10.0f;
    static constexpr float kBeamTime = 1.0f;
    static constexpr float kFirstTick = 2.0f;
    static constexpr float kTick = 1.0f;
    static constexpr float kSpeed = 20.0f;
    static constexpr float kHeadLimit = 20.0f;
    static constexpr float kReach = 9.0f;
    static constexpr float kChainFrom = -20.0f;  // chains run from the left edge inward
    static constexpr float kLinkLife = 0.5f;
    static constexpr float kShare = 5.0f;  // a chain hit is this part of a touch

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Contact& c) override;
    void OnDestroy() override;

  private:
    void ChainTick();
    bool over_ = false;
};

class LineController : public Component {
  public:
    Ref<LineRenderer> lr;
    std::vector<std::string> textures, bTextures;  // plain and blessed looks
    int animationStep = 0;
    float fps = 30.0f;
    float fpsCounter = 0.0f;
    bool parent = true;
    Ref<GameObject> e1, e2;  // the two enemies a chain link joins
    Ref<GameObject> b;       // the shock

    static constexpr float kBlessedWidth = 1.5f;

    void Start() override;
    void Update() override;
    void SetCurrent(GameObject* first, GameObject* second);

  private:
    bool ShockBlessed() const;
    std::string Pick(const LineController& lc, bool blessed);
};

}  // namespace rw
