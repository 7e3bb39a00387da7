// The energy shield: a bubble round the hero that takes every hit meant for it (the hero's barrier)
// until its health is spent or ten seconds have passed. It cracks as it weakens, stops enemy
// missiles, and while blessed it is stronger and stings enemies that touch it every 0.25 s.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Player;
class Skill;
class SpriteRenderer;

class EnergyShield : public Component {
  public:
    Ref<Skill> skill;
    Ref<Player> player;
    Ref<SpriteRenderer> sr;
    float lifeTime = 10.0f;
    float colliderFlickTime = 0.0f;
    float health = 0.0f;
    float maxHealth = 0.0f;
    std::vector<std::string> cracksprite;  // cracked, badly cracked

    static constexpr float kLife = 10.0f;
    static constexpr float kFlick = 0.25f;
    static constexpr float kFirstCrack = 0.75f;
    static constexpr float kSecondCrack = 0.5f;
    static constexpr float kSting = 10.0f;  // a sting is magic divided by this

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Contact& c) override;
};

}  // namespace rw
