// The enemy record: the base of every foe of the battle. Set-up on the first frame (kind defaults
// and scaling by wave), the per-frame work in its fixed order with the dispatch to one of four
// behaviours by `type`, hits from the hero (sword, arrow, blast) and `TakeDamage`, body contact
// with the parry seen from the enemy, freezing, death with its drops, and the operations the
// enemy's animations call. Kinds and bosses derive from it and override the behaviours; the base
// behaviours live in enemy_behaviours.cpp and enemy_boss.cpp.
//
// An enemy sits on child 0 of a holder object; holders are children of a wave object. Dying
// detaches the holder from the wave, and the holder is destroyed 5 s later.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "battle/field_bounds.h"
#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Animator;
class AudioManager;
class Body;
class EnemyReferences;
class GeneralGameManager;
class LevelManager;
class LevelScaling;
class Player;
class Skeleton;
class SkeletonMage;
class Slime;
class SpriteRenderer;
class UIManager;

enum class Enemies { None = 0, Skeleton = 1, SkeletonMage = 2, Bat = 3, Slime = 4, Undead = 5 };

class Enemy : public Component {
  public:
    // Behaviour codes held in `type`; any other value is hit and dies but never acts.
    static constexpr int kMelee = 0;
    static constexpr int kRanged = 1;
    static constexpr int kFast = 2;
    static constexpr int kBoss = 3;
    static constexpr int kDeadLayer = 9;  // dead enemies touch only the ground

    Ref<Player> player;
    Ref<UIManager> uiManager;
    Ref<LevelManager> lvManager;
    Ref<LevelScaling> lvScaling;
    Ref<Animator> anim;
    Ref<AudioManager> am;
    Ref<EnemyReferences> er;
    Ref<GeneralGameManager> gm;
    int side = 0;  // 0 enters at the right spawn point, anything else at the left
    float waitTime = 0.0f;
    int type = kMelee;
    int goldValue = 0;
    Enemies enemyName = Enemies::None;
    float ifreeze = 3.0f;
    Ref<GameObject> attackObj;
    TemplateRef projectile;
    Ref<GameObject> internalCollisor;
    TemplateRef projEffect;
    Ref<GameObject> rDamagePop, lDamagePop;
    TemplateRef damageTxt;
    TemplateRef goldDrop, potionDrop;
    Ref<GameObject> atkObj;
    Ref<GameObject> projectSpawn, projectileEffSpawn;
    int health = 10;
    float moveSpeed = 1.0f;  // units per second
    float attackCooldown = 2.0f;
    float rangedCooldown = 3.0f;
    float attackTime = 0.5f;  // left in the current attack; the data value is one attack's length
    float atkDist = 1.5f;
    float projectileCD = 1.0f;
    float baseProjectileCD = 6.0f;
    int dmg = 1;
    bool playerAtRight = false;
    glm::vec4 spriteColor{1.0f};
    Ref<SpriteRenderer> sr;
    Ref<SpriteRenderer> ds;  // the death picture, on the child tagged "DeathEffect"
    Ref<Body> rb;
    bool canTakeDamage = true;
    bool attacking = false;
    float atkCD = 0.0f;
    float rangedCD = 0.0f;
    bool createdAttack = false;
    glm::vec3 attackPosition{0.0f};
    float atkDuration = 0.3f;
    bool created = false;
    bool dead = false;
    bool dropped = false;
    float deadTime = 0.0f;
    bool touchingEnemy = false;  // touching a living foe of its type that is listed below
    float hitByArrowXSecondsAgo = 10.0f;
    float extraForce = 1.0f;
    int realDamage = 0, realHealth = 0;
    int waveNum = 0;
    int diedInWave = 0;  // the wave (1 to 10) it fell in
    bool moving = false;
    glm::vec3 inicialScale{1.0f};
    float inicialAtkTime = 0.0f;
    bool otherEnemyInverseToPlayer = false;
    std::vector<Ref<GameObject>> collidingEnemies;  // same-type foes touching it now (fast foes: none)
    TemplateRef hitEffect;
    glm::vec3 deathPos{0.0f};
    bool dPosSet = false;
    int totalHealth = 10;
    bool frozen = false;
    bool firstfreezeHit = true;
    float freezeTime = 0.0f;
    bool idle = false;
    bool electrocuted = false;
    bool canMove = true;
    glm::vec4 c{1.0f};
    glm::vec4 fc{0.6735849f, 1.0f, 0.9769288f, 1.0f};
    Ref<GameObject> deathSmoke;
    bool touchingGround = false;
    bool attack2 = false, specialAttack = false;
    float noDmgTime = 0.0f;
    Ref<GameObject> laser;  // carries the laser's LineRenderer
    TemplateRef laserExplosion;
    Ref<GameObject> lstart, lend;
    bool special = false;
    bool parryable = false;  // the current attack can be parried
    float specialCooldown = 0.0f;
    float inicialWidth = 0.0f, curWidth = 0.0f;
    int layerMask = 0;
    float laserCollisionTime = 0.0f;
    bool dmgFromParry = false;  // the hit being taken is a parry counter
    glm::vec2 projectileDir{1.0f, 0.0f};
    Ref<Skeleton> skeleton;  // the kind parts, found on the first frame when the kind matches
    Ref<SkeletonMage> skellyMage;
    Ref<Slime> slime;
    float dis = 0.0f;
    bool createdNormaly = true;  // false for an enemy hatched from a missile
    bool shootRight = false;
    bool died = false;
    float timeStopped = 0.0f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Contact& contact) override;
    void OnCollisionEnter(const Contact& contact) override;
    void OnCollisionExit(const Contact& contact) override;

    // The behaviours, in slot order; kinds and bosses override them.
    virtual void BehaviourMelee();
    virtual void BehaviourRanged();
    virtual void BehaviourFast();
    virtual void BehaviourBoss();
    virtual void BehaviourDead() {}
    virtual glm::vec3 AdaptSpawnPos(glm::vec3 pos) { return pos; }
    // A kind's own creation step: sets its defaults before the first-frame set-up, which then
    // scales them by wave.
    virtual void Creation() {}

    // The entry point of all damage to enemies: d (0 counts as 1) and a push direction.
    void TakeDamage(int d, glm::vec2 dir);
    void RemoveKinematic();
    void DeathRoutine();
    Body* GetRigidbody();
    void SendVariables();
    void CreateProjectile();
    // A straight missile: a copy of `missile` at `spawn` (or at the enemy), its Projectile flying
    // along `dir` at `speed` with the enemy's damage, gone after `life` seconds if it meets
    // nothing. The copy, or null when none was made.
    GameObject* FireMissile(const TemplateRef& missile, const Ref<GameObject>& spawn, glm::vec2 dir,
                            float speed, float life,
                            const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Along the x axis toward the side the hero was last seen on.
    glm::vec2 TowardHero() const { return playerAtRight ? glm::vec2(1.0f, 0.0f) : glm::vec2(-1.0f, 0.0f); }

    // Animation events.
    void SetAttackingTrue();
    void SetAttackingFalse();
    void SetAttack2False();
    void SetSpecialAttackFalse();
    void StartSpecial() { special = true; }
    void EndSpecial() { special = false; }
    void SetCanMoveTrue() { canMove = true; }
    void SetCanMoveFalse() { canMove = false; }
    void ParryWindowStart() { parryable = true; }
    void ParryWindowEnd() { parryable = false; }
    void AttackSound() { Play("Swush"); }
    void DarkMagicSound() { Play("dmagic"); }
    void DMagicReleaseSound() { Play("drelease"); }
    void E2AttackSound() { Play("dogatk"); }
    void BossAtkSound() { Play("bossatk"); }
    // The hit object's contact shape, switched on and off by the attack clips.
    void WeaponOn() { SetWeaponShape(true); }
    void WeaponOff() { SetWeaponShape(false); }

    // The absolute wave number and its point on the experience curve (0 and 0 with no sequencer).
    int WaveNumber() const;
    int WaveXP() const;

    static constexpr float kBattleFieldHalfWidth = 9.3f;
    static constexpr float kBattleFieldTop = 4.0f;
    static constexpr float kRangedInnerEdge = 7.0f;

  protected:
    // The shared steps of the behaviours.
    void FaceRight(bool right);
    void FaceHero() { FaceRight(playerAtRight); }
    void WalkStep(float s);
    bool OutsideTheView(float room);
    bool WouldWalkUnderHero(float s) const;
    // The ranged pattern: walk in while out of reach or beyond `innerEdge` from the field's middle,
    // then fire when the missile clock allows; `noteSide` keeps the hero's side in `shootRight`.
    void RangedStep(float innerEdge, bool noteSide);
    void ArmHitObject(float offset);
    bool RunAttackClock();  // true when the clock ran out this frame
    bool InState(const char* state) const;
    bool NextState(const char* state) const;
    void SetBool(const char* name, bool v);
    void PlayState(const char* state);
    void Play(const char* sound);
    // A boss's death takes the wave with it: once, every enemy active in the scene (this one too)
    // is left at no health and dead, without the death sequence; they still drop and vanish.
    void KillTheWave();

  private:
    void FindAnimator();
    void KindDefaults();
    void Rescale();
    void QueueRule();
    bool KeepsItsPlace() const;
    void KeepToTheGround(float dt);
    glm::vec2 NotOutOfView(glm::vec2 push);
    void ColourAndFreeze(float dt);
    void DeadWork(float dt);
    void MakeDrops();
    void Laser(float dt);
    void SetWeaponShape(bool on);
    void ShowNumber(int v);
    void HitFromSword(class Attack& attack);
    void HitFromArrow(class Arrow& arrow, const GameObject& from);
    Routine HitFlash();
    Routine Fade(Ref<SpriteRenderer> target, float a1, float duration);

    bool flashing_ = false;   // the red of a hit is showing
    Ref<GameObject> ground_;  // the object tagged "Ground"
    float restTime_ = 0.0f;   // seconds resting above the ground line
    Slide slide_;             // off what it rests on
};

}  // namespace rw
