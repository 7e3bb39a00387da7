// The runic mine: a rune laid just behind the hero's feet that waits until an enemy steps on it,
// then bursts under it (the blast does the damage).
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Player;
class Skill;

class RunicMine : public Component {
  public:
    Ref<Skill> skill;
    Ref<Player> player;
    Ref<GameObject> rune, blessRune;
    Ref<GameObject> rL, rR, bRL, bRR;  // rune halves
    TemplateRef explosion, blessExplosion;
    int f = 1;       // -1 facing right, +1 facing left
    float i = 1.0f;  // 1.5 blessed

    static constexpr float kBehind = 0.15f;
    static constexpr float kBlastDrop = 0.74f;
    static constexpr float kLeast = 0.95f, kMost = 1.05f;

    void Start() override;
    void OnTriggerEnter(const Contact& c) override;

  private:
    // Takes the skill, the hero and the blessing once, on the first frame or at the first contact
    // if a foe already stands on the spot.
    void Prepare();
    bool prepared_ = false;
    bool fired_ = false;
};

}  // namespace rw
