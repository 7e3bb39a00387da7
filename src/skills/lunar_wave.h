// The lunar wave: a crescent the hero cuts with a slash. It waits, unseen, at the hero's side
// until the slash's frame releases it, then travels along the ground for the rest of its five
// seconds, leaving a cut mark where it left. While blessed it strikes what it covers every 0.25 s.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Player;
class Skill;
class SpriteRenderer;

class LunarWave : public Component {
  public:
    Ref<Skill> skill;
    Ref<Player> player;
    Ref<SpriteRenderer> sr;
    std::vector<std::string> sprites;  // 0 plain look, 1 blessed look
    std::vector<Ref<GameObject>> particlesNormal, particlesBless;
    TemplateRef mark;  // the cut left on the ground
    Ref<GameObject> cut;
    Ref<GameObject> pL, pR;  // trails for travelling left / right
    float speed = 10.0f;
    int i = 1;  // travel direction
    bool move = false;
    float t = 0.0f;
    float d = 0.0f;  // last damage
    float multiplier = 1.0f;
    float flickTime = 0.0f;

    static constexpr float kScale = 5.0f;
    static constexpr float kRise = 0.75f;
    static constexpr float kLife = 5.0f;
    static constexpr float kFlick = 0.25f;
    static constexpr float kMagicShare = 0.5f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Contact& c) override;
    void SetMoveTrue();
};

}  // namespace rw
