// The enemy record: health and damage, hits taken from the hero's sword, arrows and blasts, the
// parry window of its attacks, and death. Every enemy kind is built on it.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Animator;
class Body;
class Player;
class SpriteRenderer;
class UIManager;
class AudioManager;

class Enemy : public Component {
  public:
    static constexpr int kDeadLayer = 9;  // dead enemies touch only the ground

    Ref<Player> player;
    Ref<Animator> anim;
    Ref<Body> rb;
    Ref<SpriteRenderer> sr;
    Ref<AudioManager> am;
    TemplateRef damageTxt;
    Ref<GameObject> rDamagePop;
    Ref<GameObject> lDamagePop;
    int type = 0;  // 0 melee, 1 ranged, 2 fast, 3 boss
    int health = 10;
    int totalHealth = 10;
    int dmg = 1;
    bool dead = false;
    bool canTakeDamage = true;
    bool canMove = true;
    bool attacking = false;
    bool parryable = false;     // the current attack can be parried
    bool dmgFromParry = false;  // the hit being taken is a parry counter
    bool playerAtRight = false;
    float extraForce = 1.0f;
    float hitByArrowXSecondsAgo = 10.0f;
    glm::vec4 c{1.0f};  // the sprite's colour
    glm::vec4 spriteColor{1.0f};
    glm::vec3 deathPos{0.0f};
    bool dPosSet = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Contact& contact) override;

    // The entry point of all damage to enemies: d (0 counts as 1) and a push direction.
    void TakeDamage(int d, glm::vec2 dir);
    void DeathRoutine();
    void ParryWindowStart() { parryable = true; }
    void ParryWindowEnd() { parryable = false; }

  private:
    Routine HitFlash();
    void ShowNumber(int v);

    Ref<UIManager> ui_;  // the combo counter, found on the first frame
};

}  // namespace rw
