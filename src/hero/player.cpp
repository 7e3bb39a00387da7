#include "hero/player.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "battle/ui_manager.h"
#include "core/general_game_manager.h"
#include "enemies/damage_text.h"
#include "hero/attack.h"
#include "hero/player_movement.h"
#include "hero/player_stats.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/graphics.h"

namespace rw {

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

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f};

bool SameVector(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d) < kVectorEpsilon;
}

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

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
    t.Field("mobileMovement", &Player::mobileMovement);
    t.Field("equipment", &Player::equipment);
    t.Field("stats", &Player::stats);
    t.Field("anim", &Player::anim);
    t.Field("ui", &Player::ui);
    t.Field("attackObj", &Player::attackObj);
    t.Field("shieldObj", &Player::shieldObj);
    t.Field("arrowObj", &Player::arrowObj);
    t.Field("damageTxt", &Player::damageTxt);
    t.Field("skills", &Player::skills);
    t.Field("rDamagePop", &Player::rDamagePop);
    t.Field("lDamagePop", &Player::lDamagePop);
    t.Field("mDamagePop", &Player::mDamagePop);
    t.Field("arrowSpawn", &Player::arrowSpawn);
    t.Field("healPop", &Player::healPop);
    t.Field("s1ButtonObj", &Player::s1ButtonObj);
    t.Field("s2ButtonObj", &Player::s2ButtonObj);
    t.Field("s3ButtonObj", &Player::s3ButtonObj);
    t.Field("atkButtonM", &Player::atkButtonM);
    t.Field("atkButtonD", &Player::atkButtonD);
    t.Field("bowButtonM", &Player::bowButtonM);
    t.Field("bowButtonD", &Player::bowButtonD);
    t.Field("shieldButtonM", &Player::shieldButtonM);
    t.Field("shieldButtonD", &Player::shieldButtonD);
    t.Field("lightEffects", &Player::lightEffects);
    t.Field("effectsParent", &Player::effectsParent);
    t.Field("rb", &Player::rb);
    t.Field("maxHealth", &Player::maxHealth);
    t.Field("curHealth", &Player::curHealth);
    t.Field("curMana", &Player::curMana);
    t.Field("maxMana", &Player::maxMana);
    t.Field("moveSpeed", &Player::moveSpeed);
    t.Field("attackCooldown", &Player::attackCooldown);
    t.Field("attacking", &Player::attacking);
    t.Field("attackTime", &Player::attackTime);
    t.Field("sr", &Player::sr);
    t.Field("spriteColor", &Player::spriteColor);
    t.Field("onAir", &Player::onAir);
    t.Field("canTakeDamage", &Player::canTakeDamage);
    t.Field("attack", &Player::attack);
    t.Field("swordAttack", &Player::swordAttack);
    t.Field("bowD", &Player::bowD);
    t.Field("potions", &Player::potions);
    t.Field("mpPotions", &Player::mpPotions);
    t.Field("magicDamage", &Player::magicDamage);
    t.Field("facingRight", &Player::facingRight);
    t.Field("createdAttack", &Player::createdAttack);
    t.Field("defending", &Player::defending);
    t.Field("holdTimer", &Player::holdTimer);
    t.Field("level2HoldTime", &Player::level2HoldTime);
    t.Field("level3HoldTime", &Player::level3HoldTime);
    t.Field("attackHoldTimer", &Player::attackHoldTimer);
    t.Field("arrowDmg", &Player::arrowDmg);
    t.Field("arrowCD", &Player::arrowCD);
    t.Field("scale", &Player::scale);
    t.Field("dead", &Player::dead);
    t.Field("inicialSpeed", &Player::inicialSpeed);
    t.Field("inicialAtkCooldown", &Player::inicialAtkCooldown);
    t.Field("atkCD", &Player::atkCD);
    t.Field("moving", &Player::moving);
    t.Field("skill0Cooldown", &Player::skill0Cooldown);
    t.Field("skill1Cooldown", &Player::skill1Cooldown);
    t.Field("skill2Cooldown", &Player::skill2Cooldown);
    t.Field("maxPotions", &Player::maxPotions);
    t.Field("gainManaTimer", &Player::gainManaTimer);
    t.Field("attackWindow", &Player::attackWindow);
    t.Field("goingToNext", &Player::goingToNext);
    t.Field("goingToNextTimer", &Player::goingToNextTimer);
    t.Field("vecMultiplier", &Player::vecMultiplier);
    t.Field("dmgMultiplier", &Player::dmgMultiplier);
    t.Field("skillsID", &Player::skillsID);
    t.Field("barrier", &Player::barrier);
    t.Field("s2unlocked", &Player::s2unlocked);
    t.Field("s3unlocked", &Player::s3unlocked);
    t.Field("flashed", &Player::flashed);
    t.Field("canMove", &Player::canMove);
    t.Field("skillMoveLocked", &Player::skillMoveLocked);
    t.Field("paused", &Player::paused);
    t.Field("undmgable", &Player::undmgable);
    t.Field("pressedAttack", &Player::pressedAttack);
    t.Field("arrowVolley", &Player::arrowVolley);
    t.Field("blessedArrowVolley", &Player::blessedArrowVolley);
    t.Field("lunarWave", &Player::lunarWave);
    t.Field("growLEffect", &Player::growLEffect);
    t.Field("fadeLEffect", &Player::fadeLEffect);
    t.Field("canUseSkills", &Player::canUseSkills);
    t.Field("lunarWaveMove", &Player::lunarWaveMove);
    t.Field("eParentInicialSize", &Player::eParentInicialSize);
    t.Field("s0Panel", &Player::s0Panel);
    t.Field("s1Panel", &Player::s1Panel);
    t.Field("s2Panel", &Player::s2Panel);
    t.Field("s0PanelD", &Player::s0PanelD);
    t.Field("s1PanelD", &Player::s1PanelD);
    t.Field("s2PanelD", &Player::s2PanelD);
    t.Field("blessingActive", &Player::blessingActive);
    t.Field("Auras", &Player::Auras);
    t.Field("infiniteMana", &Player::infiniteMana);
    t.Field("energyShield", &Player::energyShield);
    t.Field("canDefend", &Player::canDefend);
    t.Field("defendTime", &Player::defendTime);
    t.Field("parry", &Player::parry);
    t.Field("parryTime", &Player::parryTime);
    t.Field("canSendBack", &Player::canSendBack);
    t.Field("counterEffect", &Player::counterEffect);
    t.Field("counterPoint", &Player::counterPoint);
    t.Field("holdEffect", &Player::holdEffect);
    t.Field("platform", &Player::platform);
    t.Field("curArrCd", &Player::curArrCd);

    t.Op("GainMana", &Player::GainMana);
    t.Op("SetCanMoveTrue", &Player::SetCanMoveTrue);
    t.Op("SetCanMoveFalse", &Player::SetCanMoveFalse);
    t.Op("SetUndamageableTrue", &Player::SetUndamageableTrue);
    t.Op("SetUndamageableFalse", &Player::SetUndamageableFalse);
    t.Op("SetAttackWindowTrue", &Player::SetAttackWindowTrue);
    t.Op("SetAttackWindowFalse", &Player::SetAttackWindowFalse);
    t.Op("SetGoingToNextFalse", &Player::SetGoingToNextFalse);
    t.Op("SetAttackingTrue", &Player::SetAttackingTrue);
    t.Op("SetAttackingFalse", &Player::SetAttackingFalse);
    t.Op("SetAttackTimeTen", &Player::SetAttackTimeTen);
    t.Op("SetAttackTimeZero", &Player::SetAttackTimeZero);
    t.Op("GetGoingToNext", &Player::GetGoingToNext);
    t.Op("CheckPressedAttack", &Player::CheckPressedAttack);
    t.Op("ResetAttack", &Player::ResetAttack);
    t.Op("SetDamageMultiplierHalf", &Player::SetDamageMultiplierHalf);
    t.Op("SetDamageMultiplierOne", &Player::SetDamageMultiplierOne);
    t.Op("SetDamageMultiplierOneHalf", &Player::SetDamageMultiplierOneHalf);
    t.Op("SetVectorMultiplierHalf", &Player::SetVectorMultiplierHalf);
    t.Op("SetVectorMultiplierOne", &Player::SetVectorMultiplierOne);
    t.Op("SwordThrustSound", &Player::SwordThrustSound);
    t.Op("SwordSwingSound", &Player::SwordSwingSound);
    t.Op("BowReleaseSound", &Player::BowReleaseSound);
    t.Op("BowHitSound", &Player::BowHitSound);
    t.Op("SwordHitOn", &Player::SwordHitOn);
    t.Op("SwordHitOff", &Player::SwordHitOff);
    t.Op("SetArrowVolleyTrue", &Player::SetArrowVolleyTrue);
    t.Op("SetArrowVolleyFalse", &Player::SetArrowVolleyFalse);
    t.Op("SetLunarWaveTrue", &Player::SetLunarWaveTrue);
    t.Op("SetLunarWaveFalse", &Player::SetLunarWaveFalse);
    t.Op("SetLunarWaveMoveTrue", &Player::SetLunarWaveMoveTrue);
    t.Op("SetLunarWaveMoveFalse", &Player::SetLunarWaveMoveFalse);
    t.Op("SetCanSkillTrue", &Player::SetCanSkillTrue);
    t.Op("SetCanSkillFalse", &Player::SetCanSkillFalse);
    t.Op("SetAnimStandingStillTrue", &Player::SetAnimStandingStillTrue);
    t.Op("SetAnimStandingStillFalse", &Player::SetAnimStandingStillFalse);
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

    for (const auto& e : lightEffects) Show(Ref<GameObject>(e ? &e->gameObject() : nullptr), false);
    growLEffect = fadeLEffect = false;
    if (effectsParent) eParentInicialSize = effectsParent->transform.localScale;
    canUseSkills = true;
    lunarWaveMove = false;
    am = AudioManager::instance;
}

// ---- each frame --------------------------------------------------------------------------------

void Player::Update() {
    const float dt = engine().time.deltaTime;
    const Input& in = engine().input;
    GeneralGameManager* gm = GeneralGameManager::gmmInstance;

    Show(Auras, blessingActive);                                                          // 1
    Show(holdEffect, holdTimer >= kHoldGlowBow || attackHoldTimer >= kHoldGlowSword);     //
    if (in.GetKeyDown(Key::H) && gm && gm->isDevBuild) blessingActive = !blessingActive;  // 2
    if (!attackWindow) pressedAttack = false;                                             // 3

    if (dead) AnimPlay("Idle");  // 4
    if (!dead && !paused) {
        if (in.GetKeyDown(Key::W) && ui) ui->UsePotion();  // 5
        SpeedFromAgility();                                // 6
        atkCD -= dt;                                       // 7
        arrowCD -= dt;
        skill0Cooldown -= dt;
        skill1Cooldown -= dt;
        skill2Cooldown -= dt;
        ButtonReadOuts();                     // 8
        gainManaTimer += dt;                  // 9
        if (arrowVolley && blessingActive) {  // 10
            arrowVolley = false;
            blessedArrowVolley = true;
        }
        if (attacking) moving = false;  // 11
        if (AnimInState("LunarWaveMotion") || AnimInState("LunarWaveMotionB")) moving = false;
        defendTime -= dt;  // 12
        WriteAnimParameters();
        ComboTimer();                                               // 13
        if (onAir || holdTimer > 0.0f) moving = false;              // 14
        if (!onAir && !attacking && canMove && !skillMoveLocked) {  // 15
            if (holdTimer == 0.0f) {
                Walk(dt);
                SwordInput(dt);
            }
            Bow(dt);
            Shield(dt);
        }
        ComboContinuation();         // 16
        Show(shieldObj, defending);  // 17
        SwordBookkeeping(dt);        // 18
        canTakeDamage = !undmgable;  // 19
        curMana = std::clamp(curMana, 0.0f, maxMana);
        if (curHealth <= 0.0f) dead = true;
        LightEffects(dt);                                     // 20
        if (infiniteMana) curMana += kInfiniteManaRate * dt;  // 21
    }
    if (mobileMovement) mobileMovement->LockButtons(!paused);  // 22
}

void Player::SpeedFromAgility() {
    const int s = stats ? stats->speed : 1;
    const int d = s >= 50 ? s : s - 1;
    moveSpeed = inicialSpeed + static_cast<float>(d) / 50.0f;
    attackCooldown = inicialAtkCooldown - static_cast<float>(d) / 500.0f;
    if (defending) moveSpeed /= 2.0f;
}

void Player::ButtonReadOuts() {
    ShowChild(atkButtonM, 1, attackHoldTimer > 0.0f);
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
    const float span = level3HoldTime - level2HoldTime;
    FillChild(bowButtonM, 3, span > 0.0f ? (holdTimer - level2HoldTime) / span : 0.0f);

    ShowChild(shieldButtonM, 1, defendTime >= 0.0f);
    FillChild(shieldButtonM, 1, defendTime);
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
    if (left && !onAir && canMove) {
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
    if (defendTime <= 0.0f) canDefend = true;
    if (defending && !held) {
        canDefend = false;
        defendTime = kShieldDelay;
    }
    if (canDefend && held) {
        defending = true;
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
    if (growLEffect && effectsParent) {
        glm::vec3 s = effectsParent->transform.localScale;
        s.x += kLightGrowth * dt;
        s.y += kLightGrowth * dt;
        effectsParent->transform.SetLocalScale(s);
    }
    if (fadeLEffect)
        for (const auto& e : lightEffects)
            if (e) e->color.a -= kLightFade * dt;
}

// ---- hits --------------------------------------------------------------------------------------

void Player::OnCollisionEnter(const Contact& contact) {
    if (contact.other && contact.other->CompareTag("Ground") && onAir) onAir = false;
}

void Player::TakeDamage(int damage, glm::vec2 dir) {
    if (barrier) {
        AbsorbWithBarrier(damage);
        return;
    }
    if (am) am->PlaySound("pdmg");
    if (ui) ui->ResetCombo();
    Wound(damage, dir);
    Lift();
    KnockBack(dir);
    onAir = true;
}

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
    canMove = true;
    curHealth = std::max(curHealth - static_cast<float>(damage), 0.0f);
    DamageNumber(damage, dir);
    StartRoutine(RedFlash());
}

void Player::DamageNumber(int damage, glm::vec2 dir) {
    if (!damageTxt) return;
    const bool fromLeft = SameVector(dir, glm::vec2(1.0f, 0.0f));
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

void Player::Lift() {
    if (rb) rb->AddForce(glm::vec2(0.0f, kLiftForce));
}

void Player::KnockBack(glm::vec2 dir) {
    const float fx = dir.x * kPushForce;
    glm::vec2 force(fx, dir.y * kPushForce);
    if (fx > kPushForce) force = glm::vec2(kPushForce, 0.0f);
    if (fx < -kPushForce) force = glm::vec2(-kPushForce, 0.0f);
    if (rb) rb->AddForce(force);
}

void Player::SendBack(glm::vec2 dir) {
    if (am) am->PlaySound("block");
    // Switching the hero's own shapes off and on restarts its contacts: an attacker still touching
    // makes a new contact. The object itself stays on, so its flashes and animation run on.
    for (Collider* c : gameObject().GetComponents<Collider>()) {
        if (!c->enabled()) continue;
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    if (rb) rb->AddForce(dir * kSendBackForce);
}

void Player::GainMana() {
    if (gainManaTimer >= kManaGainDelay && !blessingActive) {
        gainManaTimer = 0.0f;
        curMana += kManaPerHit;
    }
}

int Player::GetAttackValue() const {
    return equipment ? equipment->swordDamage : 0;
}

Routine Player::RedFlash() {
    if (sr) sr->color = kRed;
    co_await Seconds{kFlashTime};
    if (sr) sr->color = spriteColor;
}

// ---- cast flash --------------------------------------------------------------------------------

void Player::ShowLightEffect(glm::vec4 c) {
    StartRoutine(LightEffect(c));
}

Routine Player::LightEffect(glm::vec4 c) {
    for (const auto& e : lightEffects) {
        if (!e) continue;
        e->gameObject().SetActive(true);
        e->color = c;
    }
    if (!lightEffects.empty() && lightEffects[0]) lightEffects[0]->color = kWhite;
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
    if (!blessedArrowVolley) arrowVolley = true;
}

void Player::SetArrowVolleyFalse() {
    arrowVolley = false;
    blessedArrowVolley = false;
}

void Player::SetAnimStandingStillTrue() {
    AnimBool("StandingStill", true);
}

void Player::SetAnimStandingStillFalse() {
    AnimBool("StandingStill", false);
}

}  // namespace rw
