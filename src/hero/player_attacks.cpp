// The hero's sword combo, charged slash and bow, run inside the hero's per-frame work, and the
// hooks the attack animations call.
#include <algorithm>

#include "audio/audio_manager.h"
#include "battle/camera_shake.h"
#include "core/comfort.h"
#include "hero/arrow.h"
#include "hero/attack.h"
#include "hero/player.h"
#include "hero/player_movement.h"
#include "hero/player_stats.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/required_names.h"

namespace rw {

// Turns held and released input into sword swings, combo steps, charged slashes and arrows,
// through timers and flags kept on the hero. SwordInput starts an attack by setting attacking and
// attackTime, SwordBookkeeping sets up the hit object and counts the attack down, and
// ComboContinuation marks a follow-up in goingToNext. While goingToNext is set, neither the
// countdown nor GetGoingToNext ends the attack, so CheckPressedAttack or ResetAttack has to clear
// it. The bow draws only outside an attack: Bow fills holdTimer and refreshes the damage and draw
// limits that FireArrow reads to pick the arrow.
RW_REQUIRED_NAMES(attackParameters, "animation parameter", "hero", "Player", {"AttackHeld", "NextAttack"});
RW_REQUIRED_NAMES(attackSounds, "sound", "audio/sound_catalogue", "Player",
                  {"Swush", "Swoosh", "bow", "bowHit"});

namespace {

constexpr float kComboRetrigger = 0.5f;  // a pending continuation asks again from here on
constexpr float kChargedSlashSwings = 5.0f;
constexpr float kContinuedSwing = 1.0f;
constexpr float kWhiteFlash = 0.1f;
constexpr glm::vec4 kGentleChargeTint{1.0f, 0.93f, 0.72f, 1.0f};
const glm::vec4 kWhite{1.0f};

const char* const kComboStates[] = {"MeleeAttack", "AttackCont1", "BlessedMelee", "AttackCont1b"};

// Draw levels of the bow.
struct Draw {
    float speed;
    int damageFactor;  // weak arrows halve instead
    int lvl;
};
constexpr Draw kWeak{5.0f, 0, 0};
constexpr Draw kNormal{7.0f, 1, 0};
constexpr Draw kFull{10.0f, 6, 3};
constexpr float kBlessedBowDelay = 0.3f;

}  // namespace

// ---- input -------------------------------------------------------------------------------------

bool Player::AttackInputDown() const {
    return engine().input.GetKeyDown(Key::Z) || (mobileMovement && mobileMovement->aPressed);
}

// True on every frame the touch button is not held, not just at the moment of release, so
// SwordInput's release branch also runs on idle frames and relies on attackHoldTimer to tell a
// finished charge from them.
bool Player::AttackInputUp() const {
    return engine().input.GetKeyUp(Key::Z) || !(mobileMovement && mobileMovement->aPressed);
}

// ---- sword -------------------------------------------------------------------------------------

void Player::SwordInput(float dt) {
    if (AttackInputDown()) {
        PlayerMovement* m = mobileMovement.get();
        // aReleased is cleared as the swing starts, so a button kept down cannot start another
        // one; firstAttack lets a swing through without an earlier release.
        if (atkCD <= 0.0f && m && (m->aReleased || m->firstAttack)) {
            m->firstAttack = false;
            attacking = true;
            attackTime = attackCooldown;
            m->aReleased = false;
        }
        if (defending) {
            attackHoldTimer = 0.0f;
        } else {
            attackHoldTimer += dt;
            // The timer stays past kChargeTime for the rest of the hold; flashed keeps the flash
            // from starting again on each of those frames.
            if (attackHoldTimer >= kChargeTime && atkCD <= 0.0f && !flashed) {
                StartRoutine(WhiteFlash());
                flashed = true;
            }
        }
    }
    if (AttackInputUp()) {
        if (attackHoldTimer >= kChargeTime && atkCD <= 0.0f) {
            attacking = true;
            attackTime = attackCooldown * kChargedSlashSwings;
            AnimTrigger("AttackHeld");
            ShakeForHit(engine(), HeavyHit::ChargedSlash);
            canMove = false;
        }
        attackHoldTimer = 0.0f;
        flashed = false;
    }
}

void Player::ComboTimer() {
    if (goingToNext) {
        goingToNextTimer += engine().time.deltaTime;
        if (goingToNextTimer >= kComboRetrigger) AnimTrigger("NextAttack");
    } else {
        goingToNextTimer = 0.0f;
    }
}

// Needs a combo state, a button let go since the swing began, a fresh press and an open
// attackWindow, all in the same frame. The new attackTime replaces what was left of the current
// swing.
void Player::ComboContinuation() {
    bool inCombo = false;
    for (const char* s : kComboStates) inCombo = inCombo || AnimInState(s);
    if (!inCombo || !mobileMovement || !mobileMovement->aReleased) return;
    if (!AttackInputDown() || !attackWindow) return;
    attackTime = kContinuedSwing;
    goingToNext = true;
    AnimTrigger("NextAttack");
    pressedAttack = true;
}

void Player::SwordBookkeeping(float dt) {
    if (!attacking) return;
    // createdAttack is set even when no Attack is found, so the lookup runs once per attack. It
    // must go back to false together with attacking, or the next attack would skip this setup.
    if (!createdAttack) {
        if (Attack* a = attackObj ? attackObj->GetComponent<Attack>() : nullptr) {
            a->atkType = Attack::kHeroSword;
            a->dmg = 0;
            a->lifeTime = attackCooldown;
        }
        createdAttack = true;
    }
    attackTime -= dt;
    if (attackTime <= 0.0f && !goingToNext) {
        attacking = false;
        createdAttack = false;
    }
}

void Player::SetSwordShape(bool on) {
    if (!attackObj) return;
    for (Collider* c : attackObj->GetComponents<Collider>()) c->SetEnabled(on);
}

Routine Player::WhiteFlash() {
    if (sr) {
        // The charged sword's flash: the whole hero white, or with reduced flashes a warm tint.
        const bool gentle = ReduceFlashes(engine());
        sr->flatTint = !gentle;
        sr->color = gentle ? kGentleChargeTint : kWhite;
    }
    co_await Seconds{kWhiteFlash};
    if (sr) {
        sr->flatTint = false;
        sr->color = kWhite;
    }
}

// ---- animation hooks ---------------------------------------------------------------------------

void Player::GetGoingToNext() {
    // A pending continuation keeps the attack alive; otherwise the attack ends here and atkCD
    // starts, which ResetAttack leaves alone.
    if (goingToNext) return;
    attacking = false;
    attackTime = 0.0f;
    createdAttack = false;
    atkCD = attackCooldown;
}

void Player::CheckPressedAttack() {
    if (!pressedAttack) goingToNext = false;
}

void Player::ResetAttack() {
    attacking = false;
    attackTime = 0.0f;
    createdAttack = false;
    goingToNext = false;
}

void Player::SwordThrustSound() {
    if (am) am->PlaySound("Swush");
}
void Player::SwordSwingSound() {
    if (am) am->PlaySound("Swoosh");
}
void Player::BowReleaseSound() {
    if (am) am->PlaySound("bow");
}
void Player::BowHitSound() {
    if (am) am->PlaySound("bowHit");
}

// ---- bow ---------------------------------------------------------------------------------------

void Player::Bow(float dt) {
    // Held means key X or the button; let go means neither, so the two reads can never disagree.
    const bool held = engine().input.GetKey(Key::X) || (mobileMovement && mobileMovement->bPressed);
    if (held && arrowCD <= 0.0f && !attacking && !onAir) holdTimer += dt;

    const int d = stats ? stats->dextery : 1;
    // Each point of dextery above 1 takes 0.02 s off: at 11, w is 0.2 and the limits become 0.3 s
    // and 2.8 s. The floors of 0.2 s and 1.5 s are reached at 16 and 76.
    const float w = static_cast<float>(d - 1) / 50.0f;
    // dValue / 50 divides whole numbers: 120 adds 2 and 49 adds nothing.
    arrowDmg = bowD + (stats ? stats->dValue : 0) / 50 + 3;
    level2HoldTime = std::max(0.5f - w, 0.2f);
    level3HoldTime = std::max(3.0f - w, 1.5f);

    if ((!held && holdTimer > 0.0f) || holdTimer >= level3HoldTime) FireArrow();
}

void Player::FireArrow() {
    const float h = holdTimer;
    holdTimer = 0.0f;
    if (arrowCD > 0.0f || h < kLeastDraw) return;

    const float w = static_cast<float>((stats ? stats->dextery : 1) - 1) / 50.0f;
    Draw draw = kFull;
    int dmg = arrowDmg * kFull.damageFactor;
    // A blessing skips both shorter levels, so any draw of at least kLeastDraw becomes a full
    // arrow: arrowDmg 7 gives 42, against 3 for a weak arrow and 7 for a normal one.
    if (h <= level2HoldTime && !blessingActive) {
        draw = kWeak;
        dmg = arrowDmg / 2;
        arrowCD = std::max(0.5f - w, 0.25f);
    } else if (h < level3HoldTime && !blessingActive) {
        draw = kNormal;
        dmg = arrowDmg;
        arrowCD = std::max(1.0f - w, 0.5f);
    } else {
        arrowCD = blessingActive ? kBlessedBowDelay : std::max(3.0f - w, 1.5f);
    }
    curArrCd = arrowCD;

    const glm::vec3 at = arrowSpawn ? arrowSpawn->transform.position() : transform().position();
    GameObject* go = arrowObj ? engine().Instantiate(arrowObj, at, transform().rotation()) : nullptr;
    Arrow* arrow = go ? go->GetComponent<Arrow>() : nullptr;
    if (!arrow) return;
    arrow->speed = draw.speed;
    arrow->dmg = dmg;
    arrow->lvl = draw.lvl;
    // The arrow's picture is used as it is for a shot to the left and mirrored for one to the
    // right.
    if (facingRight) {
        glm::vec3 s = go->transform.localScale;
        s.x = -s.x;
        go->transform.SetLocalScale(s);
        arrow->dir = glm::vec2(1.0f, 0.0f);
    } else {
        arrow->dir = glm::vec2(-1.0f, 0.0f);
    }
}

}  // namespace rw
