#include "enemies/enemy.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "battle/field_bounds.h"
#include "battle/level_manager.h"
#include "battle/ui_manager.h"
#include "core/general_game_manager.h"
#include "core/level.h"
#include "enemies/drop.h"
#include "enemies/enemy_references.h"
#include "enemies/scaling.h"
#include "enemies/skeleton.h"
#include "enemies/skeleton_mage.h"
#include "enemies/slime.h"
#include "hero/attack.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/render/effects.h"
#include "platform/render/sprite_renderer.h"
#include "platform/required_names.h"

namespace rw {

RW_REQUIRED_NAMES(enemySounds, "sound", "audio/sound_catalogue", "Enemy", {"bowHit", "edmg"});

namespace {
constexpr float kTintLow = 0.2f;
constexpr float kTintHigh = 0.8f;
constexpr int kLaserLayerMask = 64;  // layer 6, where the hero stands
constexpr float kBossUnlock = 0.1f;  // a boss can be hit again this long after a hit
constexpr float kBatUnstick = 3.0f;
constexpr float kSmokeTurn = 72.0f;  // degrees per second
constexpr float kHolderLife = 5.0f;  // seconds a dead enemy's holder stays
constexpr int kPotionChances = 9;    // a potion drops on 2 draws of 1 .. 9
constexpr int kPotionDraws = 2;
constexpr float kGoldRise = 1.0f;  // seconds a gold drop rises before it flies
constexpr float kAbyssWait = 0.5f;
constexpr int kAbyssMode = 1;
constexpr float kRestHeight = 0.2f;  // feet this far above the ground line stand on something else
constexpr float kRestSpeed = 0.5f;
constexpr float kRestBeforeSlide = 0.1f;
constexpr float kSlideSpeed = 5.0f;
constexpr float kWedgedHop = 7.0f;      // m/s up: clears a foe or the hero beside it
constexpr float kCloseQuarters = 1.0f;  // beyond its reach, still fighting the hero up close
constexpr float kEdgeRoom = 0.5f;       // a foe this near the view's edge is not pushed out of it

// Kind defaults for the kinds the core knows; -1 leaves a value as the template has it.
struct KindDefault {
    int type;
    Enemies kind;  // None matches only None; the melee row with `anyKind` matches the rest
    bool anyKind;
    int health;
    float moveSpeed, attackCooldown, atkDist, baseProjectileCD;
    int dmg;
};
constexpr float kKeep = -1.0f;
// The first row that fits is used. A bat gets all of its row but the projectile cooldown, a fast
// foe of kind None gets just the reach of 0.8, and a fast foe of another kind fits no row and
// keeps what it has.
constexpr KindDefault kKindDefaults[] = {
    {Enemy::kFast, Enemies::Bat, false, 7, 3.0f, 3.0f, 0.8f, kKeep, 1},
    {Enemy::kFast, Enemies::None, false, -1, kKeep, kKeep, 0.8f, kKeep, -1},
    {Enemy::kRanged, Enemies::None, false, 5, 0.8f, kKeep, 6.0f, 6.0f, 3},
    {Enemy::kMelee, Enemies::None, true, 10, 1.0f, kKeep, 1.5f, kKeep, 2},
};
}  // namespace

RW_COMPONENT(Enemy) {
    RW_FIELD(side);
    RW_FIELD(waitTime);
    RW_FIELD(type);
    RW_FIELD(goldValue);
    RW_FIELD(enemyName);
    RW_FIELD(ifreeze);
    RW_FIELD(attackObj);
    RW_FIELD(projectile);
    RW_FIELD(internalCollisor);
    RW_FIELD(projEffect);
    RW_FIELD(rDamagePop);
    RW_FIELD(lDamagePop);
    RW_FIELD(damageTxt);
    RW_FIELD(goldDrop);
    RW_FIELD(potionDrop);
    RW_FIELD(projectSpawn);
    RW_FIELD(projectileEffSpawn);
    RW_FIELD(health);
    RW_FIELD(moveSpeed);
    RW_FIELD(attackCooldown);
    RW_FIELD(rangedCooldown);
    RW_FIELD(attackTime);
    RW_FIELD(atkDist);
    RW_FIELD(projectileCD);
    RW_FIELD(baseProjectileCD);
    RW_FIELD(dmg);
    RW_FIELD(playerAtRight);
    RW_FIELD(spriteColor);
    RW_FIELD(canTakeDamage);
    RW_FIELD(attacking);
    RW_FIELD(atkCD);
    RW_FIELD(rangedCD);
    RW_FIELD(createdAttack);
    RW_FIELD(attackPosition);
    RW_FIELD(atkDuration);
    RW_FIELD(created);
    RW_FIELD(dead);
    RW_FIELD(dropped);
    RW_FIELD(deadTime);
    RW_FIELD(touchingEnemy);
    RW_FIELD(hitByArrowXSecondsAgo);
    RW_FIELD(extraForce);
    RW_FIELD(realDamage);
    RW_FIELD(realHealth);
    RW_FIELD(waveNum);
    RW_FIELD(moving);
    RW_FIELD(inicialScale);
    RW_FIELD(inicialAtkTime);
    RW_FIELD(otherEnemyInverseToPlayer);
    RW_FIELD(hitEffect);
    RW_FIELD(deathPos);
    RW_FIELD(dPosSet);
    RW_FIELD(totalHealth);
    RW_FIELD(frozen);
    RW_FIELD(firstfreezeHit);
    RW_FIELD(freezeTime);
    RW_FIELD(idle);
    RW_FIELD(electrocuted);
    RW_FIELD(canMove);
    RW_FIELD(c);
    RW_FIELD(fc);
    RW_FIELD(touchingGround);
    RW_FIELD(attack2);
    RW_FIELD(specialAttack);
    RW_FIELD(noDmgTime);
    RW_FIELD(laser);
    RW_FIELD(laserExplosion);
    RW_FIELD(lstart);
    RW_FIELD(lend);
    RW_FIELD(special);
    RW_FIELD(parryable);
    RW_FIELD(specialCooldown);
    RW_FIELD(inicialWidth);
    RW_FIELD(curWidth);
    RW_FIELD(layerMask);
    RW_FIELD(laserCollisionTime);
    RW_FIELD(dmgFromParry);
    RW_FIELD(projectileDir);
    RW_FIELD(skeleton);
    RW_FIELD(skellyMage);
    RW_FIELD(dis);
    RW_FIELD(createdNormaly);
    RW_FIELD(shootRight);
    RW_FIELD(slime);
    RW_FIELD(died);
    RW_FIELD(timeStopped);
    RW_OP(RemoveKinematic);
    t.Op("TakeDamage", &Enemy::TakeDamage, 1);  // the push may be left out
    RW_OP(DeathRoutine);
    RW_OP(SendVariables);
    RW_OP(CreateProjectile);
    RW_OP(SetAttackingTrue);
    RW_OP(SetAttackingFalse);
    RW_OP(SetAttack2False);
    RW_OP(SetSpecialAttackFalse);
    RW_OP(StartSpecial);
    RW_OP(EndSpecial);
    RW_OP(SetCanMoveTrue);
    RW_OP(SetCanMoveFalse);
    RW_OP(ParryWindowStart);
    RW_OP(ParryWindowEnd);
    RW_OP(AttackSound);
    RW_OP(DarkMagicSound);
    RW_OP(DMagicReleaseSound);
    RW_OP(E2AttackSound);
    RW_OP(BossAtkSound);
    RW_OP(WeaponOn);
    RW_OP(WeaponOff);
}

// ---- set-up on the first frame -----------------------------------------------------------------

void Enemy::Start() {
    Engine& e = engine();
    player = e.FindObjectOfType<Player>();
    anim = gameObject().GetComponent<Animator>();
    // Comes after the animator is found, so a kind may use it here, and before the base values are
    // stored below. Numbers set here are therefore what the wave scaling starts from, unless
    // KindDefaults replaces them.
    Creation();
    er = gameObject().GetComponent<EnemyReferences>();
    uiManager = e.FindObjectOfType<UIManager>();
    lvManager = e.FindObjectOfType<LevelManager>();
    lvScaling = e.FindObjectOfType<LevelScaling>();
    am = AudioManager::instance;
    gm = GeneralGameManager::gmmInstance;
    sr = gameObject().GetComponent<SpriteRenderer>();
    anim = gameObject().GetComponent<Animator>();
    // These copies are unconditional: a reference left empty in the part also empties the field
    // set on the enemy itself.
    if (EnemyReferences* refs = er.get()) {
        attackObj = refs->attackObj;
        projectile = refs->projectile;
        internalCollisor = refs->internalCollisor;
        projEffect = refs->projEffect;
        rDamagePop = refs->rDamagePop;
        lDamagePop = refs->lDamagePop;
        damageTxt = refs->damageTxt;
        goldDrop = refs->goldDrop;
        potionDrop = refs->potionDrop;
        hitEffect = refs->hitEffect;
    }
    frozen = false;
    firstfreezeHit = true;
    died = false;
    freezeTime = 0.0f;
    timeStopped = 0.0f;
    if (sr) {
        Random& rnd = e.random;
        const float r = rnd.Range(kTintLow, kTintHigh);
        const float g = rnd.Range(kTintLow, kTintHigh);
        const float b = rnd.Range(kTintLow, kTintHigh);
        sr->color = glm::vec4(r, g, b, 1.0f);
    }
    c = glm::vec4(1.0f);
    if (enemyName == Enemies::Slime) slime = gameObject().GetComponent<Slime>();
    specialCooldown = 0.0f;
    KindDefaults();
    if (lvManager && lvManager->gameMode == kAbyssMode) waitTime *= kAbyssWait;
    if (sr) spriteColor = sr->color;
    rb = gameObject().GetComponent<Body>();
    // A kinematic body ignores forces and gravity. It stays so until RemoveKinematic or a kind's
    // own step, such as the slime boss's, sets it free.
    if (rb && createdNormaly) rb->SetKinematic(true);
    canTakeDamage = true;
    // Starting at the full cooldown makes a foe wait before its first blow.
    atkCD = attackCooldown;
    rangedCD = rangedCooldown;
    createdAttack = dead = dropped = idle = touchingEnemy = false;
    deadTime = 0.0f;
    // The base values must be stored before Rescale, which reads them and overwrites health and
    // dmg with the scaled ones.
    realHealth = health;
    realDamage = dmg;
    Rescale();
    projectileCD = 1.0f;
    inicialScale = transform().localScale;
    inicialAtkTime = attackTime;
    otherEnemyInverseToPlayer = false;
    collidingEnemies.clear();
    dPosSet = false;
    fc = glm::vec4(0.6735849f, 1.0f, 0.9769288f, 1.0f);
    extraForce = 1.0f;
    GameObject* death = nullptr;
    // With several children tagged this way the last one is used. It is hidden until death, and
    // its first child is the smoke that DeadWork turns.
    for (GameObject* child : gameObject().children())
        if (child->CompareTag("DeathEffect")) death = child;
    if (death) {
        ds = death->GetComponent<SpriteRenderer>();
        death->SetActive(false);
        deathSmoke = death->Child(0);
    }
    electrocuted = false;
    canMove = true;
    attack2 = specialAttack = false;
    if (attackObj) SetWeaponShape(false);
}

// Runs after Creation, so a matching row of the table overrides what Creation set. The early
// returns are what let bosses, skeletons, mages and slimes keep their own numbers.
void Enemy::KindDefaults() {
    if (type == kBoss) {
        // The laser of the base boss; a named boss brings its own pattern.
        if (enemyName != Enemies::None) return;
        if (laser)
            if (auto* line = laser->GetComponent<LineRenderer>()) inicialWidth = curWidth = line->startWidth;
        layerMask = kLaserLayerMask;
        return;
    }
    // A skeleton's and a mage's kind part is the record itself (the kinds derive from Enemy), so
    // the values of its creation step simply stay; the part is only found.
    if (type == kMelee && enemyName == Enemies::Skeleton) {
        skeleton = gameObject().GetComponent<Skeleton>();
        return;
    }
    if (type == kRanged && enemyName == Enemies::SkeletonMage) {
        skellyMage = gameObject().GetComponent<SkeletonMage>();
        return;
    }
    if (enemyName == Enemies::Slime) return;
    for (const KindDefault& k : kKindDefaults) {
        // The type must match in either case; anyKind only lifts the test on the kind. The slime,
        // skeleton and mage returns above have to stay ahead of this loop, or the melee row would
        // also take in melee slimes and skeletons.
        if (k.type != type || (!k.anyKind && k.kind != enemyName)) continue;
        if (k.health >= 0) health = k.health;
        if (k.moveSpeed >= 0.0f) moveSpeed = k.moveSpeed;
        if (k.attackCooldown >= 0.0f) attackCooldown = k.attackCooldown;
        if (k.atkDist >= 0.0f) atkDist = k.atkDist;
        if (k.baseProjectileCD >= 0.0f) baseProjectileCD = k.baseProjectileCD;
        if (k.dmg >= 0) dmg = k.dmg;
        return;
    }
}

// Without a sequencer the wave counts as 0.
int Enemy::WaveNumber() const {
    return lvManager ? lvManager->AbsoluteWave() : 0;
}

int Enemy::WaveXP() const {
    return lvScaling ? lvScaling->level.GetXPForLevel(WaveNumber()) : 0;
}

// Damage and health from the base values for the wave the battle is in; a foe without a sequencer
// (a practice field) keeps its values as they are.
void Enemy::Rescale() {
    if (!lvManager) {
        totalHealth = health;
        return;
    }
    // Scaling starts from the stored base values and not from the current ones, so the growth of
    // one wave isn't multiplied into the next. Health is set to the full scaled amount, not just
    // its maximum.
    const int xp = WaveXP();
    const bool firstRealm = lvManager->circles == 0;
    dmg = ScaleByWave(realDamage, xp, firstRealm);
    health = ScaleByWave(realHealth, xp, firstRealm);
    totalHealth = health;
}

// ---- the per-frame work ------------------------------------------------------------------------

void Enemy::Update() {
    const float dt = engine().time.deltaTime;
    if (internalCollisor) internalCollisor->SetActive(false);
    // Without animations the owner of the enemy opens and closes the parry window itself.
    if (anim && !InState("Attack") && !InState("Attack2")) parryable = false;
    if (lvManager && waveNum != lvManager->actualWaveNumber) Rescale();
    if (type == kBoss && !canTakeDamage) {
        noDmgTime += dt;
        if (noDmgTime >= kBossUnlock) {
            canTakeDamage = true;
            noDmgTime = 0.0f;
        }
    }
    const bool talking = uiManager && uiManager->dialogueBox && uiManager->dialogueBox->activeSelf();
    if (anim) {
        anim->SetBool("Moving", moving);
        anim->SetBool("CanTakeDamage", canTakeDamage);
        anim->SetBool("Dead", dead);
        anim->SetBool("Idle", idle);
        anim->SetBool("CanMove", canMove);
        if (InState("Attacking")) canMove = false;
        if (talking) anim->SetBool("Idle", true);
    }
    SendVariables();

    const bool paused = gm && gm->paused;
    if (dead) {
        BehaviourDead();
    } else if (player && !frozen && !talking && !paused) {
        if (!canMove && !NextState("Attack")) timeStopped += dt;
        if (moving) timeStopped = 0.0f;
        if (enemyName == Enemies::Bat && timeStopped > kBatUnstick) {
            PlayState("Idle");
            attacking = false;
            canMove = true;
            timeStopped = 0.0f;
        }
        hitByArrowXSecondsAgo += dt;
        atkCD -= dt;
        rangedCD -= dt;
        const glm::vec3 at = transform().position();
        const glm::vec3 hero = player->transform().position();
        dis = glm::length(glm::vec2(hero.x - at.x, hero.y - at.y));
        playerAtRight = hero.x > at.x;
        specialCooldown -= dt;
        switch (type) {
            case kMelee:
                BehaviourMelee();
                break;
            case kRanged:
                BehaviourRanged();
                break;
            case kFast:
                BehaviourFast();
                break;
            case kBoss:
                BehaviourBoss();
                break;
            default:
                break;
        }
    }
    ColourAndFreeze(dt);
    if (!dead) KeepToTheGround(dt);
    if (touchingEnemy || !collidingEnemies.empty()) QueueRule();
    if (dead) DeadWork(dt);
    if (lvManager) waveNum = lvManager->actualWaveNumber;
}

void Enemy::ColourAndFreeze(float dt) {
    // Only these two kinds have "Frozen" passed to their animator; the others show a freeze by
    // colour and idle alone.
    const bool frostAware = enemyName == Enemies::Skeleton || enemyName == Enemies::SkeletonMage;
    if (frozen) {
        if (frostAware) SetBool("Frozen", true);
        freezeTime += dt;
        // On the frame it thaws the foe still gets the frost colour and stays idle; the branch
        // below restores both on the next frame. firstfreezeHit is set again for the next freeze.
        if (freezeTime >= ifreeze) {
            freezeTime = 0.0f;
            frozen = false;
            if (frostAware) SetBool("Frozen", false);
            firstfreezeHit = true;
        }
        if (sr) {
            sr->flatTint = true;
            sr->color = fc;
        }
        idle = true;
        // Ends the freeze at once for a foe that died in it. After that neither branch runs for
        // it, and its colour stays as last set.
        if (dead) frozen = false;
    } else if (!dead) {
        if (sr) {
            sr->flatTint = false;
            // The red of a hit shows for its own short moment.
            if (!flashing_) sr->color = c;
        }
        idle = false;
    }
}

// Foes keep to the ground line: one that comes to rest on another's head (or the hero's), where
// neither could reach the hero or be reached, slides off. A slime in its leap is meant to be up.
void Enemy::KeepToTheGround(float dt) {
    Body* body = rb.get();
    if (!ground_) ground_ = engine().FindWithTag("Ground");
    const bool leaping = slime && slime->jumping;
    if (!body || body->isKinematic || leaping || !ground_) {
        restTime_ = 0.0f;
        return;
    }
    const FieldBounds f = MeasureField(engine(), ground_.get());
    const glm::vec3 p = transform().position();
    const bool resting =
        f.hasGround && p.y - f.groundY > kRestHeight && std::fabs(body->velocity.y) < kRestSpeed;
    restTime_ = resting ? restTime_ + dt : 0.0f;
    if (!resting) slide_ = Slide{};
    if (restTime_ >= kRestBeforeSlide) {
        const float dir =
            slide_.Step(p.x, dt, [&] { return SlideOffDirection(engine(), gameObject(), p.x, p.y, f); });
        transform().Translate(glm::vec3(dir * kSlideSpeed * dt, 0.0f, 0.0f), true);
        // Wedged on a head between two taller bodies, it hops out over them.
        if (slide_.Wedged()) {
            body->velocity.y = kWedgedHop;
            slide_ = Slide{};
        }
    }
}

// Whether the foe's middle stands outside the view or within `room` of its edge: a foe that
// strikes from far would otherwise fight a hero at the edge from out of his sight and reach.
bool Enemy::OutsideTheView(float room) {
    if (!ground_) ground_ = engine().FindWithTag("Ground");
    const FieldBounds f = MeasureField(engine(), ground_.get());
    const float x = transform().position().x;
    return f.hasView && (x > f.viewRight - room || x < f.viewLeft + room);
}

// A blow never drives a foe out past the edge of the view (out of the player's sight and reach,
// where arrows from off the screen could keep it for good); it still flinches and is lifted.
glm::vec2 Enemy::NotOutOfView(glm::vec2 push) {
    if (!ground_) ground_ = engine().FindWithTag("Ground");
    const FieldBounds f = MeasureField(engine(), ground_.get());
    const float x = transform().position().x;
    if (f.hasView &&
        ((push.x > 0.0f && x > f.viewRight - kEdgeRoom) || (push.x < 0.0f && x < f.viewLeft + kEdgeRoom)))
        push.x = 0.0f;
    return push;
}

// A foe holds the one behind it in line while it walks on, fights the hero up close or waits in
// line itself; one that stands off (a skeleton at its bow, say) does not, and the one behind it
// walks on and shoves it along rather than wait for good.
bool Enemy::KeepsItsPlace() const {
    return moving || dis <= atkDist + kCloseQuarters || (touchingEnemy && !otherEnemyInverseToPlayer);
}

// Walk only while no touched enemy of the same type stands on the hero's side. A foe that fell,
// was removed or no longer touches holds nobody back: it leaves the list, and with the list empty
// the touching mark goes too, so the one behind walks on.
void Enemy::QueueRule() {
    for (std::size_t i = collidingEnemies.size(); i-- > 0;) {
        const GameObject* other = collidingEnemies[i].get();
        const Enemy* foe = other ? other->GetComponent<Enemy>() : nullptr;
        if (!foe || foe->dead || !other->activeInHierarchy())
            collidingEnemies.erase(collidingEnemies.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (collidingEnemies.empty()) {
        touchingEnemy = false;
        return;
    }
    const float x = transform().position().x;
    for (const Ref<GameObject>& other : collidingEnemies) {
        const float ox = other->transform.position().x;
        if (ox == x) continue;
        const bool heroSide = playerAtRight ? ox > x : ox < x;
        if (heroSide && other->GetComponent<Enemy>()->KeepsItsPlace()) {
            otherEnemyInverseToPlayer = false;
            return;
        }
        otherEnemyInverseToPlayer = true;
    }
}

// ---- dead --------------------------------------------------------------------------------------

void Enemy::DeadWork(float dt) {
    if (type != kFast && internalCollisor) internalCollisor->SetActive(false);
    // The place of death is taken on the first dead frame and written back on each one after it,
    // so physics can't push the body away.
    if (!dPosSet) {
        deathPos = transform().position();
        dPosSet = true;
    }
    transform().SetPosition(deathPos);
    deadTime += dt;
    if (deathSmoke) {
        Transform& smoke = deathSmoke->transform;
        // At 72 degrees per second the smoke makes one full turn in the 5 seconds before the
        // holder goes. Multiplying from the left turns it about the upright axis, however the
        // smoke itself is tilted.
        const glm::quat turn = glm::angleAxis(glm::radians(kSmokeTurn * dt), glm::vec3(0.0f, 1.0f, 0.0f));
        smoke.SetRotation(turn * smoke.rotation());
    }
    if (!dropped) MakeDrops();
    if (deadTime >= kHolderLife) {
        // Destroying the parent takes everything else under it along; a foe without a parent
        // destroys just itself.
        GameObject* holder = gameObject().parent();
        engine().Destroy(holder ? holder : &gameObject());
    }
}

void Enemy::MakeDrops() {
    Engine& e = engine();
    const glm::vec3 at = transform().position();
    const glm::quat rot = transform().rotation();
    const int r = e.random.Range(1, kPotionChances + 1);
    if (r <= kPotionDraws && potionDrop) e.Instantiate(potionDrop, at, rot);
    if (goldDrop && goldValue >= 1) {
        const int xp = WaveXP();
        const int value = GoldDropValue(goldValue, xp);
        if (GameObject* go = e.Instantiate(goldDrop, at, rot)) {
            if (auto* drop = go->GetComponent<Drop>()) {
                drop->dropType = Drop::kGold;
                drop->goldValue = value;
                drop->lifeTime = kGoldRise;
            }
        }
        LogDebug(GoldDropLogLine(value, goldValue, xp, WaveNumber()));
    }
    dropped = true;
}

// ---- small operations --------------------------------------------------------------------------

void Enemy::RemoveKinematic() {
    // Looked up on demand, so the call also works before Start has filled in rb.
    if (!rb) rb = gameObject().GetComponent<Body>();
    if (rb) rb->SetKinematic(false);
}

// May return null, when the object has no body.
Body* Enemy::GetRigidbody() {
    if (!rb) rb = gameObject().GetComponent<Body>();
    return rb.get();
}

// The skeleton kind takes its movement and attack state from here; other kinds need nothing.
// When the skeleton part is this record (as it is for every skeleton of the game) each value is
// handed onto itself.
void Enemy::SendVariables() {
    if (enemyName != Enemies::Skeleton) return;
    if (!skeleton) skeleton = gameObject().GetComponent<Skeleton>();
    Skeleton* part = skeleton.get();
    if (!part) return;
    // Neighbouring arguments share a type, so two swapped ones would still compile. Keep the order
    // in step with the skeleton's method.
    part->GetVariablesFromEnemy(dis, attackCooldown, attackTime, inicialAtkTime, atkDuration, attacking,
                                playerAtRight, touchingEnemy, otherEnemyInverseToPlayer, moving, canMove,
                                createdAttack, inicialScale, attackPosition, atkObj, attackObj);
}

void Enemy::FindAnimator() {
    anim = gameObject().GetComponent<Animator>();
}

// Update doesn't pass "Attacking" on to the animator, so the flag and the animator's value are
// changed together here and in the calls below.
void Enemy::SetAttackingTrue() {
    attacking = true;
    FindAnimator();
    SetBool("Attacking", attacking);
}

void Enemy::SetAttackingFalse() {
    attacking = false;
    FindAnimator();
    SetBool("Attacking", attacking);
}

void Enemy::SetAttack2False() {
    attack2 = false;
    FindAnimator();
    SetBool("Attack2", false);
}

void Enemy::SetSpecialAttackFalse() {
    specialAttack = false;
    SetBool("SpecialAttack", false);
}

// Switches only the collider, so the weapon object itself stays as active as it was.
void Enemy::SetWeaponShape(bool on) {
    if (!attackObj) return;
    if (auto* shape = attackObj->GetComponent<Collider>()) shape->SetEnabled(on);
}

// Gives false without an animator. A test for not being in a state must therefore check anim
// first, as Update does before it closes the parry window.
bool Enemy::InState(const char* state) const {
    return anim && anim->IsState(state);
}

bool Enemy::NextState(const char* state) const {
    return anim && anim->IsNextState(state);
}

// This and the two helpers below do nothing when their part is absent, so foes without an animator
// or a sound manager run the same code.
void Enemy::SetBool(const char* name, bool v) {
    if (anim) anim->SetBool(name, v);
}

void Enemy::PlayState(const char* state) {
    if (anim) anim->Play(state);
}

void Enemy::Play(const char* sound) {
    if (am) am->PlaySound(sound);
}

}  // namespace rw
