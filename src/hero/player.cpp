#include "hero/player.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "battle/field_bounds.h"
#include "battle/ui_manager.h"
#include "core/comfort.h"
#include "core/general_game_manager.h"
#include "enemies/damage_text.h"
#include "hero/attack.h"
#include "hero/player_movement.h"
#include "hero/player_stats.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/required_names.h"
#include "platform/ui/graphics.h"
#include "skills/skill_slots.h"

namespace rw {

// The hero's controller and catalogue carry what the hero plays and sets by name.
RW_REQUIRED_NAMES(playerStates, "animation state", "hero", "Player", {"Idle"});
// WriteAnimParameters writes these on each frame the hero is alive and unpaused, except
// StandingStill, which has two setters of its own. A name changed in either place has to change
// here too.
RW_REQUIRED_NAMES(playerParameters, "animation parameter", "hero", "Player",
                  {"MoveSpeed", "Moving", "OnAir", "Attacking", "Holding", "Defending", "GoingToNext",
                   "ArrVolley", "BlessArrVoll", "LWave", "Blessed", "StandingStill"});
RW_REQUIRED_NAMES(playerSounds, "sound", "audio/sound_catalogue", "Player", {"pdmg", "block"});

namespace {

constexpr float kLightStep = 0.15f;    // cast flash: growing, then fading, each this long
constexpr float kLightGrowth = 20.0f;  // scale per second while growing
constexpr float kLightFade = 10.0f;    // alpha per second while fading
constexpr float kFlashTime = 0.1f;     // red hit flash and white charge flash
constexpr float kInfiniteManaRate = 100.0f;
constexpr float kHoldGlowBow = 0.25f;
constexpr float kHoldGlowSword = 0.1f;
constexpr float kLiftForce = 150.0f;
constexpr float kPushForce = 100.0f;
constexpr float kSendBackForce = 100.0f;
constexpr float kNumberLife = 0.75f;
constexpr float kVectorEpsilon = 1e-10f;
constexpr float kBlinkPeriod = 0.1f;  // the grace blink: dim for half of each period
constexpr float kBlinkAlpha = 0.35f;
constexpr float kLeastAirTime = 0.2f;  // a lifted hero touching the ground this long after has landed
constexpr float kLandingSpeed = 0.05f;
constexpr float kViewMargin = 0.5f;   // the hero's half width and a little: all of him stays in view
constexpr float kHeadRoom = 2.0f;     // his height and a little below the top of the view
constexpr float kFallenBelow = 1.0f;  // this far under the ground line he fell through it
constexpr float kRestHeight = 0.2f;   // feet this far above the ground line rest on something else
constexpr float kRestSpeed = 0.5f;
constexpr float kRestBeforeSlide = 0.1f;
constexpr float kSlideSpeed = 5.0f;

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f};

bool SameVector(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d) < kVectorEpsilon;
}

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Gives null when the object itself is unset, and ShowChild and FillChild then do nothing, so a
// button without its pictures is no error.
GameObject* ChildOf(const Ref<GameObject>& go, std::size_t i) {
    return go ? go->Child(i) : nullptr;
}

void ShowChild(const Ref<GameObject>& go, std::size_t i, bool on) {
    if (GameObject* c = ChildOf(go, i)) c->SetActive(on);
}

void FillChild(const Ref<GameObject>& go, std::size_t i, float amount) {
    if (GameObject* c = ChildOf(go, i))
        if (auto* image = c->GetComponent<ui::Image>()) image->SetFillAmount(amount);
}

}  // namespace

// Every field of the record is reflected: the HUD, skills, enemies, tests and the runner read them.
RW_COMPONENT(Player) {
    RW_FIELD(mobileMovement);
    RW_FIELD(equipment);
    RW_FIELD(stats);
    RW_FIELD(anim);
    RW_FIELD(ui);
    RW_FIELD(attackObj);
    RW_FIELD(shieldObj);
    RW_FIELD(arrowObj);
    RW_FIELD(damageTxt);
    RW_FIELD(skills);
    RW_FIELD(rDamagePop);
    RW_FIELD(lDamagePop);
    RW_FIELD(mDamagePop);
    RW_FIELD(arrowSpawn);
    RW_FIELD(healPop);
    RW_FIELD(s1ButtonObj);
    RW_FIELD(s2ButtonObj);
    RW_FIELD(s3ButtonObj);
    RW_FIELD(atkButtonM);
    RW_FIELD(atkButtonD);
    RW_FIELD(bowButtonM);
    RW_FIELD(bowButtonD);
    RW_FIELD(shieldButtonM);
    RW_FIELD(shieldButtonD);
    RW_FIELD(lightEffects);
    RW_FIELD(effectsParent);
    RW_FIELD(rb);
    RW_FIELD(maxHealth);
    RW_FIELD(curHealth);
    RW_FIELD(curMana);
    RW_FIELD(maxMana);
    RW_FIELD(moveSpeed);
    RW_FIELD(attackCooldown);
    RW_FIELD(attacking);
    RW_FIELD(attackTime);
    RW_FIELD(sr);
    RW_FIELD(spriteColor);
    RW_FIELD(onAir);
    RW_FIELD(canTakeDamage);
    RW_FIELD(attack);
    RW_FIELD(swordAttack);
    RW_FIELD(bowD);
    RW_FIELD(potions);
    RW_FIELD(mpPotions);
    RW_FIELD(magicDamage);
    RW_FIELD(facingRight);
    RW_FIELD(createdAttack);
    RW_FIELD(defending);
    RW_FIELD(holdTimer);
    RW_FIELD(level2HoldTime);
    RW_FIELD(level3HoldTime);
    RW_FIELD(attackHoldTimer);
    RW_FIELD(arrowDmg);
    RW_FIELD(arrowCD);
    RW_FIELD(scale);
    RW_FIELD(dead);
    RW_FIELD(inicialSpeed);
    RW_FIELD(inicialAtkCooldown);
    RW_FIELD(atkCD);
    RW_FIELD(moving);
    RW_FIELD(skill0Cooldown);
    RW_FIELD(skill1Cooldown);
    RW_FIELD(skill2Cooldown);
    RW_FIELD(maxPotions);
    RW_FIELD(gainManaTimer);
    RW_FIELD(attackWindow);
    RW_FIELD(goingToNext);
    RW_FIELD(goingToNextTimer);
    RW_FIELD(vecMultiplier);
    RW_FIELD(dmgMultiplier);
    RW_FIELD(skillsID);
    RW_FIELD(barrier);
    RW_FIELD(s2unlocked);
    RW_FIELD(s3unlocked);
    RW_FIELD(flashed);
    RW_FIELD(canMove);
    RW_FIELD(skillMoveLocked);
    RW_FIELD(paused);
    RW_FIELD(undmgable);
    RW_FIELD(pressedAttack);
    RW_FIELD(arrowVolley);
    RW_FIELD(blessedArrowVolley);
    RW_FIELD(lunarWave);
    RW_FIELD(growLEffect);
    RW_FIELD(fadeLEffect);
    RW_FIELD(canUseSkills);
    RW_FIELD(lunarWaveMove);
    RW_FIELD(eParentInicialSize);
    RW_FIELD(s0Panel);
    RW_FIELD(s1Panel);
    RW_FIELD(s2Panel);
    RW_FIELD(s0PanelD);
    RW_FIELD(s1PanelD);
    RW_FIELD(s2PanelD);
    RW_FIELD(blessingActive);
    RW_FIELD(Auras);
    RW_FIELD(infiniteMana);
    RW_FIELD(energyShield);
    RW_FIELD(canDefend);
    RW_FIELD(defendTime);
    RW_FIELD(parry);
    RW_FIELD(parryTime);
    RW_FIELD(canSendBack);
    RW_FIELD(counterEffect);
    RW_FIELD(counterPoint);
    RW_FIELD(holdEffect);
    RW_FIELD(platform);
    RW_FIELD(curArrCd);
    RW_FIELD(hurtGrace);
    RW_FIELD(graceAirborne);
    RW_FIELD(touchingGround);
    RW_FIELD(airTime);
    RW_FIELD(restTime);

    RW_OP(GainMana);
    RW_OP(SetCanMoveTrue);
    RW_OP(SetCanMoveFalse);
    RW_OP(SetUndamageableTrue);
    RW_OP(SetUndamageableFalse);
    RW_OP(SetAttackWindowTrue);
    RW_OP(SetAttackWindowFalse);
    RW_OP(SetGoingToNextFalse);
    RW_OP(SetAttackingTrue);
    RW_OP(SetAttackingFalse);
    RW_OP(SetAttackTimeTen);
    RW_OP(SetAttackTimeZero);
    RW_OP(GetGoingToNext);
    RW_OP(CheckPressedAttack);
    RW_OP(ResetAttack);
    RW_OP(SetDamageMultiplierHalf);
    RW_OP(SetDamageMultiplierOne);
    RW_OP(SetDamageMultiplierOneHalf);
    RW_OP(SetVectorMultiplierHalf);
    RW_OP(SetVectorMultiplierOne);
    RW_OP(SwordThrustSound);
    RW_OP(SwordSwingSound);
    RW_OP(BowReleaseSound);
    RW_OP(BowHitSound);
    RW_OP(SwordHitOn);
    RW_OP(SwordHitOff);
    RW_OP(SetArrowVolleyTrue);
    RW_OP(SetArrowVolleyFalse);
    RW_OP(SetLunarWaveTrue);
    RW_OP(SetLunarWaveFalse);
    RW_OP(SetLunarWaveMoveTrue);
    RW_OP(SetLunarWaveMoveFalse);
    RW_OP(SetCanSkillTrue);
    RW_OP(SetCanSkillFalse);
    RW_OP(SetAnimStandingStillTrue);
    RW_OP(SetAnimStandingStillFalse);
}

// ---- first frame -------------------------------------------------------------------------------

void Player::Awake() {
    skillsID.clear();
    // The scene entry copies the game state's platform in; without a game state the build decides.
    platform = engine().touchBuild ? 0 : 1;
}

void Player::Start() {
    blessingActive = false;
    ShowChild(bowButtonM, 1, false);
    ShowChild(bowButtonD, 1, false);
    ShowChild(shieldButtonM, 1, false);
    ShowChild(shieldButtonD, 1, false);

    mobileMovement = engine().FindObjectOfType<PlayerMovement>();
    ui = engine().FindObjectOfType<UIManager>();
    if (!sr) sr = gameObject().GetComponent<SpriteRenderer>();
    if (!rb) rb = gameObject().GetComponent<Body>();
    FindAnimator();
    facingRight = true;
    attacking = false;
    infiniteMana = false;
    spriteColor = sr ? sr->color : kWhite;

    equipment = engine().FindObjectOfType<PlayerEquipment>();
    stats = engine().FindObjectOfType<PlayerStats>();
    if (equipment) equipment->CalculateValues();
    if (stats) stats->CalculateValues();

    createdAttack = false;
    holdTimer = 0.0f;
    attackHoldTimer = 0.0f;
    canTakeDamage = true;
    arrowCD = 0.2f;
    scale = transform().localScale;
    dead = false;

    attack = stats ? stats->aValue : 0;
    swordAttack = equipment ? equipment->swordDamage : 0;
    bowD = equipment ? equipment->bowDamage : 0;
    curMana = maxMana = kMaxMana;
    inicialSpeed = moveSpeed;
    inicialAtkCooldown = attackCooldown;
    maxHealth = curHealth =
        static_cast<float>((equipment ? equipment->healthValue : 0) + (stats ? stats->eValue : 0));
    magicDamage = stats ? stats->mValue : 0;
    maxPotions = equipment ? equipment->GetMaxPotions() : 0;

    skill0Cooldown = skill1Cooldown = skill2Cooldown = 0.0f;
    attackWindow = false;
    dmgMultiplier = 1.0f;
    vecMultiplier = 0.5f;
    gainManaTimer = 0.0f;
    goingToNext = false;
    goingToNextTimer = 0.0f;
    barrier = flashed = skillMoveLocked = undmgable = pressedAttack = false;
    arrowVolley = blessedArrowVolley = false;
    canMove = true;

    if (platform == 1) {
        s0Panel = s0PanelD;
        s1Panel = s1PanelD;
        s2Panel = s2PanelD;
        s1ButtonObj = s0PanelD;
        s2ButtonObj = s1PanelD;
        s3ButtonObj = s2PanelD;
        atkButtonM = atkButtonD;
        bowButtonM = bowButtonD;
        shieldButtonM = shieldButtonD;
    }
    ShowChild(bowButtonM, 1, false);
    SkillSlots::SetUp(*this);

    for (const auto& e : lightEffects) Show(Ref<GameObject>(e ? &e->gameObject() : nullptr), false);
    growLEffect = fadeLEffect = false;
    if (effectsParent) eParentInicialSize = effectsParent->transform.localScale;
    canUseSkills = true;
    lunarWaveMove = false;
    am = AudioManager::instance;
    ground_ = engine().FindWithTag("Ground");
}

// ---- each frame --------------------------------------------------------------------------------

void Player::Update() {
    const float dt = engine().time.deltaTime;
    const Input& in = engine().input;
    GeneralGameManager* gm = GeneralGameManager::gmmInstance;

    Show(Auras, blessingActive);
    Show(holdEffect, holdTimer >= kHoldGlowBow || attackHoldTimer >= kHoldGlowSword);
    // Developer key: the blessing on and off.
    if (in.GetKeyDown(Key::H) && gm && gm->isDevBuild) blessingActive = !blessingActive;
    if (!attackWindow) pressedAttack = false;  // a press outside the combo window is not kept

    if (dead) {
        // A lethal throw leaves "OnAir" set in the animation, and the dead hero no longer writes
        // it: without clearing it the hurt pose would take over again on every frame.
        AnimBool("OnAir", false);
        AnimPlay("Idle");
        // A fall in the middle of a grace does not leave him dimmed on the panels that follow.
        if (blinking_ && sr) {
            sr->color.a = spriteColor.a;
            blinking_ = false;
        }
    }
    if (!dead && !paused) {
        if (in.GetKeyDown(Key::W) && ui) ui->UsePotion();
        SpeedFromAgility();
        atkCD -= dt;  // the cooldowns run down
        arrowCD -= dt;
        skill0Cooldown -= dt;
        skill1Cooldown -= dt;
        skill2Cooldown -= dt;
        ButtonReadOuts();
        gainManaTimer += dt;
        if (arrowVolley && blessingActive) {  // under the blessing a volley is the blessed one
            arrowVolley = false;
            blessedArrowVolley = true;
        }
        Landing(dt);
        Grace(dt);
        FeetFreedAfterSlash();
        if (attacking) moving = false;  // no walking while a blow plays, nor in the lunar wave
        if (AnimInState("LunarWaveMotion") || AnimInState("LunarWaveMotionB")) moving = false;
        defendTime -= dt;
        WriteAnimParameters();
        ComboTimer();
        if (onAir || holdTimer > 0.0f) moving = false;  // nor in the air or with the bow drawn
        // The hero acts on the ground, when free to move.
        if (!onAir && !attacking && canMove && !skillMoveLocked) {
            if (holdTimer == 0.0f) {
                Walk(dt);
                SwordInput(dt);
                SkillSlots::Cast(*this);
            }
            Bow(dt);
            Shield(dt);
        }
        ComboContinuation();
        Show(shieldObj, defending);
        SwordBookkeeping(dt);
        canTakeDamage = !undmgable;
        curMana = std::clamp(curMana, 0.0f, maxMana);
        if (curHealth <= 0.0f) dead = true;
        LightEffects(dt);
        if (infiniteMana) curMana += kInfiniteManaRate * dt;  // developer option: endless mana
    }
    if (!paused) KeepOnTheField(dt);
    if (mobileMovement) mobileMovement->LockButtons(!paused);
}

// A lifted hero lands when the ground meets him again; one the lift never took off the ground (or
// who came down while the contact went on) lands once he has stopped rising on it.
void Player::Landing(float dt) {
    if (!onAir) {
        airTime = 0.0f;
        return;
    }
    airTime += dt;
    if (touchingGround && airTime >= kLeastAirTime && rb && rb->velocity.y <= kLandingSpeed) onAir = false;
}

// The charged slash and the lunar slash hold the hero's feet until their clips free them. A slash
// cut short frees them as it ends: a quick hero's charged slash ends with his short attack time,
// before its clip would have, and he stood rooted until a foe struck him.
void Player::FeetFreedAfterSlash() {
    bool slashing = false;
    for (const char* s : {"ChargedSlash", "LunarWaveMotion", "LunarWaveMotionB"})
        slashing = slashing || AnimInState(s);
    if (slashing_ && !slashing) canMove = true;
    slashing_ = slashing;
}

void Player::Grace(float dt) {
    if (graceAirborne && !onAir) {
        graceAirborne = false;
        hurtGrace = std::max(hurtGrace, kLandedGrace);
    }
    if (hurtGrace > 0.0f) hurtGrace = std::max(hurtGrace - dt, 0.0f);
    if (!sr) return;
    if (InGrace()) {
        blinkClock_ += dt;
        // The red of the hit shows in full first.
        const bool dim = blinkClock_ >= kFlashTime &&
                         std::fmod(blinkClock_ - kFlashTime, kBlinkPeriod) < kBlinkPeriod / 2.0f;
        sr->color.a = spriteColor.a * (dim ? kBlinkAlpha : 1.0f);
        blinking_ = true;
    } else if (blinking_) {
        sr->color.a = spriteColor.a;
        blinking_ = false;
        blinkClock_ = 0.0f;
    }
}

void Player::StartGrace(float seconds) {
    hurtGrace = std::max(hurtGrace, seconds);
}

// The hero stays where the player can see him and stand: inside the camera's view (and the
// ground's ends), never under the ground line, and never resting on a foe's head, where neither
// could reach the other; there he slides off.
void Player::KeepOnTheField(float dt) {
    const FieldBounds f = MeasureField(engine(), ground_.get());
    Transform& t = transform();
    glm::vec3 p = t.position();
    const glm::vec3 was = p;
    Body* body = rb.get();
    if (f.hasView) {
        float lo = f.viewLeft + kViewMargin;
        float hi = f.viewRight - kViewMargin;
        if (f.hasGround) {
            lo = std::max(lo, f.groundLeft + kViewMargin);
            hi = std::min(hi, f.groundRight - kViewMargin);
        }
        if (p.x < lo) {
            p.x = lo;
            if (body && body->velocity.x < 0.0f) body->velocity.x = 0.0f;
        } else if (p.x > hi) {
            p.x = hi;
            if (body && body->velocity.x > 0.0f) body->velocity.x = 0.0f;
        }
        if (p.y > f.viewTop - kHeadRoom) {
            p.y = f.viewTop - kHeadRoom;
            if (body && body->velocity.y > 0.0f) body->velocity.y = 0.0f;
        }
    }
    if (f.hasGround) {
        if (p.y < f.groundY - kFallenBelow) {
            p.y = f.groundY;
            if (body) body->velocity.y = 0.0f;
        }
        const bool resting = body && !body->isKinematic && p.y - f.groundY > kRestHeight &&
                             std::fabs(body->velocity.y) < kRestSpeed;
        restTime = resting ? restTime + dt : 0.0f;
        if (!resting) slide_ = Slide{};
        if (restTime >= kRestBeforeSlide)
            p.x +=
                slide_.Step(p.x, dt, [&] { return SlideOffDirection(engine(), gameObject(), p.x, p.y, f); }) *
                kSlideSpeed * dt;
    }
    if (p != was) t.SetPosition(p);
}

void Player::SpeedFromAgility() {
    // Speed 1 is the base and adds nothing, also when stats is missing. At 49, d is 48 and adds
    // 0.96 to the walk; at 50 and above the full number counts, so 50 adds 1.0 and takes 0.1 off
    // the attack cooldown.
    const int s = stats ? stats->speed : 1;
    const int d = s >= 50 ? s : s - 1;
    moveSpeed = inicialSpeed + static_cast<float>(d) / 50.0f;
    attackCooldown = inicialAtkCooldown - static_cast<float>(d) / 500.0f;
    // Halves a value computed afresh above, so holding the shield for many frames does not halve
    // it again and again.
    if (defending) moveSpeed /= 2.0f;
}

void Player::ButtonReadOuts() {
    ShowChild(atkButtonM, 1, attackHoldTimer > 0.0f);
    // Twice the hold time, so the picture is full after half a second.
    FillChild(atkButtonM, 1, attackHoldTimer * 2.0f);

    ShowChild(bowButtonM, 1, arrowCD >= 0.0f);
    // The first frame's delay comes before any shot: the overlay shows it full.
    FillChild(bowButtonM, 1, curArrCd > 0.0f ? arrowCD / curArrCd : 1.0f);
    // At exactly 0 or exactly the level-2 time the charge pictures stay as they were.
    if (holdTimer < 0.0f) {
        ShowChild(bowButtonM, 2, false);
        ShowChild(bowButtonM, 3, false);
    } else if (holdTimer > 0.0f && holdTimer < level2HoldTime) {
        ShowChild(bowButtonM, 2, true);
        ShowChild(bowButtonM, 3, false);
    } else if (holdTimer > level2HoldTime) {
        ShowChild(bowButtonM, 2, false);
        ShowChild(bowButtonM, 3, true);
    }
    // Before the first frame's draw times are known there is nothing to fill.
    FillChild(bowButtonM, 2, level2HoldTime > 0.0f ? holdTimer / level2HoldTime : 0.0f);
    // The second picture fills over the time between the two levels: with levels at 1 and 3
    // seconds, a hold of 2 seconds shows it half full. The test on span keeps equal times from
    // dividing by zero.
    const float span = level3HoldTime - level2HoldTime;
    FillChild(bowButtonM, 3, span > 0.0f ? (holdTimer - level2HoldTime) / span : 0.0f);

    ShowChild(shieldButtonM, 1, defendTime >= 0.0f);
    // The seconds left go in unscaled: 0.4 seconds of delay show as a fill of 0.4.
    FillChild(shieldButtonM, 1, defendTime);
    SkillSlots::ReadOuts(*this);
}

void Player::WriteAnimParameters() {
    AnimFloat("MoveSpeed", moveSpeed);
    AnimBool("Moving", moving);
    AnimBool("OnAir", onAir);
    AnimBool("Attacking", attacking);
    AnimFloat("Holding", holdTimer);
    AnimBool("Defending", defending);
    AnimBool("GoingToNext", goingToNext);
    AnimBool("ArrVolley", arrowVolley);
    AnimBool("BlessArrVoll", blessedArrowVolley);
    AnimBool("LWave", lunarWave);
    AnimBool("Blessed", blessingActive);
}

void Player::Walk(float dt) {
    const Input& in = engine().input;
    const bool left = in.GetKey(Key::LeftArrow) || (mobileMovement && mobileMovement->lPressed);
    const bool right = in.GetKey(Key::RightArrow) || (mobileMovement && mobileMovement->rPressed);
    Transform& t = transform();
    // With both directions held the two moves cancel out, but the right side runs last, so the
    // hero ends up facing right with moving still true.
    if (left && !onAir && canMove) {
        // World axes, because the mirrored scale of a hero facing left must not turn the step
        // around.
        t.Translate(glm::vec3(-moveSpeed * dt, 0.0f, 0.0f), true);
        moving = true;
        facingRight = false;
        if (t.localScale.x == scale.x) t.SetLocalScale(glm::vec3(-scale.x, scale.y, scale.z));
    }
    if (right && !onAir && canMove) {
        t.Translate(glm::vec3(moveSpeed * dt, 0.0f, 0.0f), true);
        moving = true;
        facingRight = true;
        if (t.localScale.x != scale.x) t.SetLocalScale(scale);
    }
    if (!left && !right) moving = false;
}

void Player::Shield(float dt) {
    const bool held = engine().input.GetKey(Key::C) || (mobileMovement && mobileMovement->dPressed);
    // Tested before the release below, so the frame that lets go of the shield keeps canDefend
    // false and the delay really starts.
    if (defendTime <= 0.0f) canDefend = true;
    // Needs defending still set. A shield knocked down by Wound starts no delay, and if the button
    // is still held it can go up again as soon as input is read.
    if (defending && !held) {
        canDefend = false;
        defendTime = kShieldDelay;
    }
    if (canDefend && held) {
        defending = true;
        // The parry window runs from the moment the shield goes up: parry is true until
        // kParryWindow seconds of holding are used up. Lowering the shield refills it, so each new
        // raise gets a full window.
        parryTime -= dt;
        parry = parryTime > 0.0f;
        moving = false;
    } else {
        defending = false;
        parryTime = kParryWindow;
        parry = false;
    }
}

void Player::LightEffects(float dt) {
    // Over one kLightStep of 0.15 seconds this adds about 3 to x and y. LightEffect decides when
    // it starts and stops.
    if (growLEffect && effectsParent) {
        glm::vec3 s = effectsParent->transform.localScale;
        s.x += kLightGrowth * dt;
        s.y += kLightGrowth * dt;
        effectsParent->transform.SetLocalScale(s);
    }
    // At 10 per second a full alpha is gone after 0.1 seconds, before the 0.15 second fade step
    // ends and the lights are switched off.
    if (fadeLEffect)
        for (const auto& e : lightEffects)
            if (e) e->color.a -= kLightFade * dt;
}

// ---- hits --------------------------------------------------------------------------------------

void Player::OnCollisionEnter(const Contact& contact) {
    if (!contact.other || !contact.other->CompareTag("Ground")) return;
    touchingGround = true;
    if (onAir) onAir = false;
}

void Player::OnCollisionExit(const Contact& contact) {
    if (contact.other && contact.other->CompareTag("Ground")) touchingGround = false;
}

void Player::TakeDamage(int damage, glm::vec2 dir) {
    TakeHit(damage, dir, true);
}

void Player::TakeMissileHit(int damage, glm::vec2 dir) {
    TakeHit(damage, dir, !InGrace());
}

// A hit with its sound and its knock-back; one that lifts him throws him into the air too.
void Player::TakeHit(int damage, glm::vec2 dir, bool lifts) {
    if (barrier) {
        AbsorbWithBarrier(damage);
        return;
    }
    if (am) am->PlaySound("pdmg");
    if (ui) ui->ResetCombo();
    Wound(damage, dir);
    if (lifts) {
        Lift();
        onAir = true;
    }
    KnockBack(dir);
}

void Player::Lift() {
    if (rb) rb->AddForce(glm::vec2(0.0f, kLiftForce));
    airTime = 0.0f;
    graceAirborne = true;
    StartGrace(kHitGrace);
}

// The hit whose lift the caller chooses. Without up the hero is pushed but onAir is left as it
// was, so a hero on the ground keeps his controls. It plays no sound and leaves the combo alone.
void Player::TakeDamage(int damage, glm::vec2 dir, bool up) {
    if (barrier) {
        AbsorbWithBarrier(damage);
        return;
    }
    Wound(damage, dir);
    if (up) {
        Lift();
        onAir = true;
    }
    KnockBack(dir);
}

// What every hit that reaches the hero does: the shield drops, a bow charge is lost, health
// falls (never below 0), the number shows and the sprite flashes red.
void Player::Wound(int damage, glm::vec2 dir) {
    defending = false;
    undmgable = false;
    holdTimer = 0.0f;
    // Given back because the hit may cut short whatever had taken it away; left false, it would
    // keep the hero from acting once he has landed.
    canMove = true;
    curHealth = std::max(curHealth - static_cast<float>(damage), 0.0f);
    DamageNumber(damage, dir);
    StartRoutine(RedFlash());
}

void Player::DamageNumber(int damage, glm::vec2 dir) {
    if (!damageTxt) return;
    const bool fromLeft = SameVector(dir, glm::vec2(1.0f, 0.0f));
    // Facing right, a blow along (1, 0) picks lDamagePop and one along (-1, 0) picks rDamagePop.
    // Facing left the choice is swapped.
    const bool rightPoint = facingRight != fromLeft;
    const Ref<GameObject>& pop = rightPoint ? rDamagePop : lDamagePop;
    const glm::vec3 at = pop ? pop->transform.position() : transform().position();
    GameObject* n = engine().Instantiate(damageTxt, at, transform().rotation());
    if (!n) return;
    if (auto* number = n->GetComponent<DamageText>()) {
        number->dir = fromLeft ? -dir : dir;
        number->value = damage;
        number->lifeTime = kNumberLife;
    }
}

void Player::KnockBack(glm::vec2 dir) {
    const float fx = dir.x * kPushForce;
    glm::vec2 force(fx, dir.y * kPushForce);
    // A sideways part above 1 is cut to the full push and drops the vertical part: dir (2, 1)
    // gives (100, 0), while (1, 0.5) stays (100, 50).
    if (fx > kPushForce) force = glm::vec2(kPushForce, 0.0f);
    if (fx < -kPushForce) force = glm::vec2(-kPushForce, 0.0f);
    if (rb) rb->AddForce(force);
}

void Player::SendBack(glm::vec2 dir) {
    if (am) am->PlaySound("block");
    // Switching the hero's own shapes off and on restarts its contacts: an attacker still touching
    // makes a new contact. The object itself stays on, so its flashes and animation run on.
    for (Collider* c : gameObject().GetComponents<Collider>()) {
        // A shape that is off at this moment is passed over, or the restart would leave it
        // switched on.
        if (!c->enabled()) continue;
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    if (rb) rb->AddForce(dir * kSendBackForce);
}

void Player::GainMana() {
    // Update advances the timer, so hits closer together than kManaGainDelay bring mana once. The
    // sum may pass maxMana here; the next unpaused Update clamps it.
    if (gainManaTimer >= kManaGainDelay && !blessingActive) {
        gainManaTimer = 0.0f;
        curMana += kManaPerHit;
    }
}

// Reads the equipment at the time of the call, not the swordAttack copied in Start.
// Attack::GetDamage asks for it on behalf of the hero's sword.
int Player::GetAttackValue() const {
    return equipment ? equipment->swordDamage : 0;
}

Routine Player::RedFlash() {
    if (sr) sr->color = FlashColour(engine(), spriteColor, kRed);
    co_await Seconds{kFlashTime};
    if (sr) sr->color = spriteColor;
}

// ---- cast flash --------------------------------------------------------------------------------

void Player::ShowLightEffect(glm::vec4 c) {
    StartRoutine(LightEffect(c));
}

Routine Player::LightEffect(glm::vec4 c) {
    // With reduced flashes the cast's light is drawn faint.
    const float strength = FlashStrength(engine());
    for (const auto& e : lightEffects) {
        if (!e) continue;
        e->gameObject().SetActive(true);
        e->color = glm::vec4(glm::vec3(c), c.a * strength);
    }
    if (!lightEffects.empty() && lightEffects[0])
        lightEffects[0]->color = glm::vec4(1.0f, 1.0f, 1.0f, strength);
    growLEffect = true;
    fadeLEffect = false;
    co_await Seconds{kLightStep};
    growLEffect = false;
    fadeLEffect = true;
    co_await Seconds{kLightStep};
    if (effectsParent) effectsParent->transform.SetLocalScale(eParentInicialSize);
    for (const auto& e : lightEffects)
        if (e) e->gameObject().SetActive(false);
}

// ---- skill hooks -------------------------------------------------------------------------------

void Player::SetArrowVolleyTrue() {
    // While a blessed volley is running the plain flag stays off, even if the blessing has ended
    // since, so the two never run together from here.
    if (!blessedArrowVolley) arrowVolley = true;
}

// Clears both, since Update may have turned the plain volley into a blessed one after it was asked
// for.
void Player::SetArrowVolleyFalse() {
    arrowVolley = false;
    blessedArrowVolley = false;
}

// Goes straight to the animator with no field behind it, so the value holds until
// SetAnimStandingStillFalse is called.
void Player::SetAnimStandingStillTrue() {
    AnimBool("StandingStill", true);
}

void Player::SetAnimStandingStillFalse() {
    AnimBool("StandingStill", false);
}

}  // namespace rw
