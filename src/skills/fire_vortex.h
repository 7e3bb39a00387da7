// The fire vortex: a burning whirl set down just in front of the hero, where it stays while its
// animation plays; every enemy that comes into it is burnt once per contact. The end of the
// animation calls DestroyThis.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class AudioManager;
class Player;
class Skill;

class FireVortex : public Component {
  public:
    Ref<Player> player;
    Ref<Skill> skill;
    Ref<AudioManager> am;
    float magicDamage = 0.0f;  // the last damage dealt
    float multiplier = 1.0f;
    glm::vec3 playerPos{0.0f};
    std::vector<Ref<GameObject>> blessingEffects;
    bool bless = false;

    static constexpr float kAhead = 0.5f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Contact& c) override;
    void DestroyThis();

  private:
    // Takes the hero, the skill's multiplier and the blessing once, on the first frame or at the
    // first contact if that comes sooner.
    void Prepare();
    bool prepared_ = false;
};

}  // namespace rw
