// What a dying enemy leaves. A gold drop rises for its `lifeTime`, shows its amount, then sweeps
// along a curve into the HUD's gold counter (the object tagged "GoldTarget") in one second and
// adds its gold to the run. A potion drop waits, then homes in on the hero, ever faster, and adds
// one potion; with a full bag it waits up to 5 s and goes.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class AudioManager;
class GeneralGameManager;
class Player;
class UIManager;

class Drop : public Component {
  public:
    static constexpr int kGold = 0;
    static constexpr int kPotion = 1;

    Ref<UIManager> uiManager;
    Ref<Player> player;
    Ref<GeneralGameManager> gm;
    Ref<AudioManager> am;
    Ref<GameObject> trail;  // a child; lingers a moment after the gold arrives
    TemplateRef gDropText;  // the amount shown as the gold starts to fly
    Ref<GameObject> txtPoint;
    int dropType = kGold;
    float lifeTime = 1.0f;  // seconds before it starts to fly
    int goldValue = 0;
    float speed = 1.0f;  // rising speed of gold, starting homing speed of potions
    float dirX = 0.0f, dirY = 0.0f;
    glm::vec2 dir{0.0f};
    bool createdTxt = false;
    Ref<GameObject> target;
    float time = 0.0f;  // along the curve, 0 to 1
    glm::vec3 inicialPos{0.0f}, control{0.0f};
    bool posSet = false;
    float potionLife = 5.0f;

    void Start() override;
    void Update() override;

  private:
    void Gold(float dt);
    void Potion(float dt);
    void SetTrailEmitting(bool on);
};

}  // namespace rw
