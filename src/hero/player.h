// The hero of the battle scene: its record (read and written by the HUD, skills and enemies), the
// set-up on its first frame, the per-frame work in its fixed order, walking and facing, health and
// mana, the shield with its parry window, the sword combo and the bow, and everything that happens
// when something hits it. Input comes as flags of the input layer plus a few direct key reads.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/field_bounds.h"
#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Animator;
class AudioManager;
class Body;
class PlayerEquipment;
class PlayerMovement;
class PlayerStats;
class SpriteRenderer;
class UIManager;

class Player : public Component {
  public:
    Ref<PlayerMovement> mobileMovement;
    Ref<PlayerEquipment> equipment;
    Ref<PlayerStats> stats;
    Ref<Animator> anim;
    Ref<UIManager> ui;
    Ref<AudioManager> am;
    Ref<GameObject> attackObj;  // the sword's hit object, a child carrying an Attack
    Ref<GameObject> shieldObj;  // shown exactly while defending
    TemplateRef arrowObj;
    TemplateRef damageTxt;
    std::vector<TemplateRef> skills;  // one skill template per skill id
    Ref<GameObject> rDamagePop, lDamagePop, mDamagePop;
    Ref<GameObject> arrowSpawn;
    Ref<GameObject> healPop;
    Ref<GameObject> s1ButtonObj, s2ButtonObj, s3ButtonObj;
    // M = touch build, D = desktop build; after set-up only the M fields are used.
    Ref<GameObject> atkButtonM, atkButtonD, bowButtonM, bowButtonD, shieldButtonM, shieldButtonD;
    std::vector<Ref<SpriteRenderer>> lightEffects;  // the cast flash; entry 0 is its white core
    Ref<GameObject> effectsParent;
    Ref<Body> rb;
    float maxHealth = 0.0f, curHealth = 0.0f;
    float curMana = 0.0f, maxMana = 0.0f;
    float moveSpeed = 0.0f;       // units per second; the data value is the base speed
    float attackCooldown = 0.0f;  // one sword swing in seconds; the data value is the base
    bool attacking = false;
    float attackTime = 0.0f;
    Ref<SpriteRenderer> sr;
    glm::vec4 spriteColor{0.0f};
    bool onAir = false;
    bool canTakeDamage = false;
    int attack = 0;
    int swordAttack = 0;
    int bowD = 0;
    int potions = 0, mpPotions = 0;
    int magicDamage = 0;
    bool facingRight = false;
    bool createdAttack = false;
    bool defending = false;
    float holdTimer = 0.0f, level2HoldTime = 0.0f, level3HoldTime = 0.0f, attackHoldTimer = 0.0f;
    int arrowDmg = 0;
    float arrowCD = 0.0f;
    glm::vec3 scale{0.0f};
    bool dead = false;
    float inicialSpeed = 0.0f, inicialAtkCooldown = 0.0f;
    float atkCD = 0.0f;
    bool moving = false;
    float skill0Cooldown = 0.0f, skill1Cooldown = 0.0f, skill2Cooldown = 0.0f;
    int maxPotions = 0;
    float gainManaTimer = 0.0f;
    bool attackWindow = false, goingToNext = false;
    float goingToNextTimer = 0.0f;
    float vecMultiplier = 0.0f, dmgMultiplier = 0.0f;
    std::vector<int> skillsID;  // the three equipped skill ids; 10 = empty slot
    bool barrier = false;
    bool s2unlocked = false, s3unlocked = false;
    bool flashed = false;
    bool canMove = false;
    bool skillMoveLocked = false;
    bool paused = false;
    bool undmgable = false;
    bool pressedAttack = false;
    bool arrowVolley = false, blessedArrowVolley = false, lunarWave = false;
    bool growLEffect = false, fadeLEffect = false;
    bool canUseSkills = false;
    bool lunarWaveMove = false;
    glm::vec3 eParentInicialSize{0.0f};
    Ref<GameObject> s0Panel, s1Panel, s2Panel, s0PanelD, s1PanelD, s2PanelD;
    bool blessingActive = false;
    Ref<GameObject> Auras;
    bool infiniteMana = false;
    Ref<GameObject> energyShield;  // carries the EnergyShield while one is up
    bool canDefend = true;
    float defendTime = 0.0f;
    bool parry = false;
    float parryTime = 0.0f;
    bool canSendBack = true;
    TemplateRef counterEffect;
    Ref<GameObject> counterPoint;
    Ref<GameObject> holdEffect;
    int platform = 0;  // 0 touch build, 1 desktop build
    float curArrCd = 0.0f;
    // Fairness of the field, not part of the saved record. After a hit that lifts the hero, enemy
    // melee contact does not hurt him again while he is in the air and for a short while after he
    // lands (he blinks meanwhile), so a crowd can hurt him but never hold him up; a revive starts
    // a grace too. Parry, the shield and missiles keep their rules.
    float hurtGrace = 0.0f;      // seconds of grace left, counting down on the ground
    bool graceAirborne = false;  // a lifting hit's grace holds until the hero lands
    bool touchingGround = false;
    float airTime = 0.0f;   // seconds since the hero was last lifted
    float restTime = 0.0f;  // seconds resting above the ground line (on a foe, say)

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Contact& contact) override;
    void OnCollisionExit(const Contact& contact) override;
    void OnTriggerEnter(const Contact& contact) override;

    void TakeDamage(int damage, glm::vec2 dir);
    void TakeDamage(int damage, glm::vec2 dir, bool up);
    // A missile (an arrow, a bolt) always hurts and knocks him back; in the grace of a lifting hit
    // it does not lift him again, so a row of archers and casters cannot keep him in the air.
    void TakeMissileHit(int damage, glm::vec2 dir);
    void SendBack(glm::vec2 dir);
    void GainMana();
    int GetAttackValue() const;
    bool IsFacingRight() const { return facingRight; }
    void ShowLightEffect(glm::vec4 c);
    // Enemy melee contact passes over the hero while this holds.
    bool InGrace() const { return graceAirborne || hurtGrace > 0.0f; }
    void StartGrace(float seconds);

    // Animation events.
    void SetCanMoveTrue() { canMove = true; }
    void SetCanMoveFalse() { canMove = false; }
    void SetUndamageableTrue() { undmgable = true; }
    void SetUndamageableFalse() { undmgable = false; }
    void SetAttackWindowTrue() { attackWindow = true; }
    void SetAttackWindowFalse() { attackWindow = false; }
    void SetGoingToNextFalse() { goingToNext = false; }
    void SetAttackingTrue() { attacking = true; }
    void SetAttackingFalse() { attacking = false; }
    void SetAttackTimeTen() { attackTime = 10.0f; }
    void SetAttackTimeZero() { attackTime = 0.0f; }
    void GetGoingToNext();
    void CheckPressedAttack();
    void ResetAttack();
    void SetDamageMultiplierHalf() { dmgMultiplier = 0.5f; }
    void SetDamageMultiplierOne() { dmgMultiplier = 1.0f; }
    void SetDamageMultiplierOneHalf() { dmgMultiplier = 1.5f; }
    void SetVectorMultiplierHalf() { vecMultiplier = 0.5f; }
    void SetVectorMultiplierOne() { vecMultiplier = 1.0f; }
    void SwordThrustSound();
    void SwordSwingSound();
    void BowReleaseSound();
    void BowHitSound();
    // The sword's contact shape, switched on and off by the swing clips.
    void SwordHitOn() { SetSwordShape(true); }
    void SwordHitOff() { SetSwordShape(false); }
    // Skill hooks.
    void SetArrowVolleyTrue();
    void SetArrowVolleyFalse();
    void SetLunarWaveTrue() { lunarWave = true; }
    void SetLunarWaveFalse() { lunarWave = false; }
    void SetLunarWaveMoveTrue() { lunarWaveMove = true; }
    void SetLunarWaveMoveFalse() { lunarWaveMove = false; }
    void SetCanSkillTrue() { canUseSkills = true; }
    void SetCanSkillFalse() { canUseSkills = false; }
    void SetAnimStandingStillTrue();
    void SetAnimStandingStillFalse();

    static constexpr float kMaxMana = 100.0f;
    static constexpr float kParryWindow = 0.1f;
    static constexpr float kShieldDelay = 1.0f;
    static constexpr float kManaGainDelay = 0.2f;
    static constexpr float kManaPerHit = 5.0f;
    static constexpr float kChargeTime = 0.5f;    // sword hold that arms the charged slash
    static constexpr float kLeastDraw = 0.1f;     // shorter bow taps fire nothing
    static constexpr float kHitGrace = 0.5f;      // the least grace a lifting hit gives
    static constexpr float kLandedGrace = 0.35f;  // grace left once the hero has landed
    static constexpr float kReviveGrace = 2.0f;

  private:
    // Per-frame steps (the order is Update's).
    void SpeedFromAgility();
    void ButtonReadOuts();
    void WriteAnimParameters();
    void ComboTimer();
    void Walk(float dt);
    void SwordInput(float dt);
    void Bow(float dt);
    void Shield(float dt);
    void ComboContinuation();
    void SwordBookkeeping(float dt);
    void LightEffects(float dt);
    void FireArrow();
    void Grace(float dt);
    void Landing(float dt);
    void FeetFreedAfterSlash();
    void KeepOnTheField(float dt);

    void TakeHit(int damage, glm::vec2 dir, bool lifts);
    void Wound(int damage, glm::vec2 dir);
    void AbsorbWithBarrier(int damage);
    void DamageNumber(int damage, glm::vec2 dir);
    void Counter(class Attack& blow, class Enemy* enemy, bool attackerLeft);
    void Lift();
    void KnockBack(glm::vec2 dir);
    void SetSwordShape(bool on);
    bool AttackInputDown() const;
    bool AttackInputUp() const;
    Routine RedFlash();
    Routine WhiteFlash();
    Routine LightEffect(glm::vec4 c);

    // The animation controller.
    void FindAnimator();
    void AnimBool(const char* name, bool v);
    void AnimFloat(const char* name, float v);
    void AnimTrigger(const char* name);
    void AnimPlay(const char* state);
    bool AnimInState(const char* state) const;

    Ref<GameObject> ground_;  // the object tagged "Ground", found on the first frame
    float blinkClock_ = 0.0f;
    Slide slide_;            // off a foe he rests on
    bool slashing_ = false;  // a slash that holds his feet played last frame
    bool blinking_ = false;
};

}  // namespace rw
