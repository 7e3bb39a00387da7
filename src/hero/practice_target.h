// The practice scene's target: an enemy that stands still, strikes at the hero every few seconds
// with a parryable blow, and stands up again a moment after it falls, so the hero's attacks,
// shield and parry can be tried without a wave.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace rw {

class Enemy;

class PracticeTarget : public Component {
  public:
    Ref<GameObject> weapon;  // the blow: an enemy Attack with its shape, shown while striking
    bool strikes = true;     // strike by itself every `period` seconds
    float period = 2.5f;
    float strikeTime = 0.25f;   // the blow's contact is on this long
    float parryWindow = 0.15f;  // from the start of the blow
    float reviveTime = 1.0f;

    void Start() override;
    void Update() override;
    // One blow toward the hero.
    void Strike();

  private:
    Routine StrikeRoutine();
    Ref<Enemy> enemy_;
    float sinceStrike_ = 0.0f;
    float deadFor_ = 0.0f;
};

}  // namespace rw
