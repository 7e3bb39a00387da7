// The freezing fog: a frost cloud that widens from where it was cast and freezes every enemy it
// reaches; the first touch on an unfrozen enemy hurts in full, later ones by half. While blessed it
// touches everything inside again every half second.
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class ParticleSystem;
class Player;
class Skill;

class FreezingFog : public Component {
  public:
    Ref<Player> player;
    Ref<Skill> skill;
    float life = 3.0f;        // seconds
    float startFlick = 0.5f;  // seconds before the blessed re-touches start
    float flickTime = 0.0f;
    bool flick = false;

    static constexpr float kGrowth = 10.0f;  // x scale per second
    static constexpr float kFlick = 0.5f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Contact& c) override;

  private:
    ParticleSystem* Emitter(std::size_t child) const;
    // Takes the hero and the skill once, on the first frame or at the first contact if a foe
    // already stands where the fog is cast.
    void Prepare();
    bool prepared_ = false;
};

}  // namespace rw
