// The bot in battle: walks to the nearest foe, swings in combos, draws the bow at range, raises the
// shield against missiles and blows it sees coming, drinks when low and casts what it has, all on
// what it saw a reaction time ago. It also keeps the watch for dead ends: a wave that stops
// moving, a hero outside the view or held in the air, a walk that goes nowhere.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "app/bot_parts.h"
#include "platform/engine.h"

namespace rw::bot {

namespace {

constexpr double kNoProgressLimit = 60.0;  // seconds a wave may stand still
constexpr double kNoEffectLimit = 3.0;     // seconds an input may go unanswered
constexpr double kOutsideLimit = 1.0;      // seconds the hero may spend outside the view
constexpr double kPanelLimit = 20.0;       // seconds a battle panel may stay up
constexpr float kReach = 1.6f;             // the sword's reach, as a player learns it
constexpr float kCommonHalfWidth = 0.5f;   // half the width of a foe of the common size
constexpr float kBowRange = 4.0f;          // farther than this, the bow
constexpr float kHeadHeight = 1.2f;        // a foe higher above the hero's feet than this is in the air
constexpr float kEdgeMargin = 0.8f;        // how near the edge of the view the bot walks
constexpr float kLowHealth = 0.35f;
constexpr double kPotionWait = 1.2f;
constexpr double kShieldFor = 0.45;
constexpr double kWindUp = 0.34;     // from a blow's start to the moment to raise the shield
constexpr float kBlowsRead = 0.75f;  // the share of blows the bot reads in time
constexpr double kTapLength = 0.05;  // a key or button held this long is a tap
constexpr double kSwingGap = 0.12;   // between two taps of a combo
constexpr double kSkillHold = 0.5;   // the longest a skill key is held waiting for the cast
constexpr double kManaWait = 3.0;    // between two mana potions

// How a player uses each skill (by id): how near a foe must be, whether it must be ahead, and
// whether it is kept for danger (the energy shield) or for a crowd or a boss (the blessing).
struct SkillUse {
    float range;
    bool ahead;
    bool guard;  // cast to be shielded: when hurt, or close to a boss
    bool crowd;  // cast for a boss or three foes near
};
constexpr std::array<SkillUse, 10> kSkillUse{{
    {9.0f, true, false, false},   // arrow volley
    {6.0f, true, false, false},   // sword rain
    {9.0f, false, false, false},  // homing orbs
    {9.0f, true, false, false},   // electric shock
    {4.0f, true, false, false},   // fire vortex
    {4.0f, false, false, false},  // freezing fog
    {5.0f, true, false, false},   // lunar wave
    {3.0f, false, false, false},  // runic mine: where the foe will step
    {4.0f, false, true, false},   // energy shield
    {6.0f, false, false, true},   // goddess' blessing
}};
constexpr int kEmptySlot = 10;

std::string Where(const Sight& s) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "realm %d wave %d", (s.wave - 1) / 10, (s.wave - 1) % 10 + 1);
    return buf;
}

}  // namespace

void BattleBrain::NewRun() {
    *this = BattleBrain();
}

void BattleBrain::Think(Senses& s) {
    const Sight& now = s.memory.Recall(s.now, 0.0);
    const Sight& seen = s.memory.Recall(s.now, s.reaction);
    Watch(s, now);
    if (Menus(s, seen)) {
        s.hands.LetGoAll();
        return;
    }
    Fight(s, seen);
}

bool BattleBrain::Menus(Senses& s, const Sight& p) {
    Hands& h = s.hands;
    const bool menu = p.dialogue || p.deathPanel || p.endPanel || p.pausedPanel || p.confirmPanel || p.ad;
    if (!menu && !wantsToLeave && !p.countingDown) return false;
    if (s.now < nextClick_) return menu || wantsToLeave;
    nextClick_ = s.now + s.reaction;
    if (p.ad) {
        // An advertisement is watched to its end, then closed.
        if (p.adWatched) h.Click("AdOverlay/Card/Close");
    } else if (p.dialogue) {
        h.Click(p.dialogueNav);
    } else if (p.endPanel) {
        // The touch build offers to double the run's gold for an advertisement: worth five seconds.
        if (!doubledGold_ && h.Clickable("HUD/EndPanel/Frame/WatchGoldAd")) {
            doubledGold_ = true;
            h.Click("HUD/EndPanel/Frame/WatchGoldAd");
        } else {
            h.Click("HUD/EndPanel/Frame/Leave");
        }
    } else if (p.deathPanel) {
        // The touch build's one revive, for an advertisement.
        if (!h.Click("HUD/DeathPanel/Frame/Revive")) h.Click("HUD/DeathPanel/Frame/GiveUp");
    } else if (p.confirmPanel) {
        h.Click(wantsToLeave ? "HUD/ConfirmReturnPanel/Frame/Yes" : "HUD/ConfirmReturnPanel/Frame/No");
    } else if (p.pausedPanel) {
        h.Click(wantsToLeave ? "HUD/PausedPanel/Frame/ReturnButton" : "HUD/PausedPanel/Frame/Resume");
    } else if (wantsToLeave) {
        if (!h.Click("HUD/PauseButton")) h.TapKey(Key::Escape);
        return true;
    } else if (p.countingDown) {
        // The wait between waves can be skipped; a player who wants to fight does.
        if (s.touch)
            h.Click("HUD/WaveInfo/NextInText/SkipButton");
        else
            h.TapKey(Key::Return);
        return false;
    }
    return true;
}

void BattleBrain::Fight(Senses& s, const Sight& p) {
    Hands& h = s.hands;
    if (!p.hero || p.dead || p.paused) {
        h.LetGoAll();
        return;
    }
    // The nearest foe on the ground first; one in the air only when none walks.
    const FoeSeen* target = nullptr;
    for (const bool ground : {true, false}) {
        for (const FoeSeen& f : p.foes) {
            if (ground && std::fabs(f.pos.y - p.heroPos.y) > kHeadHeight) continue;
            if (!target || std::fabs(f.pos.x - p.heroPos.x) < std::fabs(target->pos.x - p.heroPos.x))
                target = &f;
        }
        if (target) break;
    }

    Drink(s, p, target);
    // A skill key is held until the cast shows (its cooldown starts), or a moment at most.
    for (std::size_t i = 0; i < 3; ++i) {
        const Control c = static_cast<Control>(static_cast<std::size_t>(Control::Skill1) + i);
        if (h.Held(c) && (p.skillCD[i] > 0.0f || s.now - h.HeldSince(c) >= kSkillHold)) h.Hold(c, false);
    }

    // A bow being drawn is let go at its time, whatever happens meanwhile.
    if (bowUntil_ > 0.0) {
        h.Hold(Control::Left, false);
        h.Hold(Control::Right, false);
        h.Hold(Control::Sword, false);
        const bool stillDrawing = s.now < bowUntil_;
        h.Hold(Control::Bow, stillDrawing);
        if (!stillDrawing) bowUntil_ = -1.0;
        return;
    }
    if (!target) {
        h.LetGoAll();
        return;
    }
    const float dx = target->pos.x - p.heroPos.x;
    // A wide foe (a boss) is in reach at its near side, not its middle: a player strikes at what
    // he sees. Foes of the common width are judged by their middle, as before.
    const float dist = std::max(0.0f, std::fabs(dx) - std::max(0.0f, target->halfWidth - kCommonHalfWidth));
    const bool facing = (dx >= 0.0f) == p.facingRight;

    // Threats: a missile closing in, or a blow begun within reach. What is seen is a reaction
    // time old, so a missile is met when it would arrive within that time and a little more.
    bool threat = false;
    const Sight* before = s.memory.Before(p);
    if (before) {
        const double dt = std::max(1e-3, p.t - before->t);
        for (const MissileSeen& m : p.missiles) {
            for (const MissileSeen& o : before->missiles) {
                if (o.id != m.id) continue;
                const float vx = static_cast<float>((m.pos.x - o.pos.x) / dt);
                const float gap = p.heroPos.x - m.pos.x;
                const bool closing = vx * gap > 0.0f;
                const float eta = std::fabs(vx) > 0.01f ? std::fabs(gap) / std::fabs(vx) : 99.0f;
                if (closing && eta < static_cast<float>(s.reaction) + 0.25f &&
                    std::fabs(m.pos.y - p.heroPos.y) < 2.0f)
                    threat = true;
            }
        }
    }
    // A blow is read from its wind-up, which a player learns: the shield goes up as the weapon comes
    // down, so its first tenth of a second (the parry) meets the blow. Not every blow is read.
    for (const FoeSeen& f : p.foes) {
        if (!f.attacking || std::fabs(f.pos.x - p.heroPos.x) > kReach + 0.6f) continue;
        bool began = !before;
        if (before)
            for (const FoeSeen& o : before->foes)
                if (o.id == f.id) began = !o.attacking;
        if (!began && f.id == parriedFoe_) continue;
        if (!began) continue;
        parriedFoe_ = f.id;
        if (std::uniform_real_distribution<float>(0.0f, 1.0f)(s.random) > kBlowsRead) continue;
        const double jitter = std::uniform_real_distribution<double>(-0.04, 0.04)(s.random);
        // The blow began at p.t; the shield goes up a wind-up later, or now if that has passed.
        raiseAt_ = std::max(s.now, p.t + kWindUp + jitter);
    }
    if (raiseAt_ > 0.0 && s.now >= raiseAt_) {
        threat = true;
        raiseAt_ = -1.0;
    }
    if (threat && p.defendTime <= 0.0f && !p.attacking) shieldUntil_ = s.now + kShieldFor;
    if (s.now < shieldUntil_) {
        // Behind the shield the hero still walks (at half speed) at a foe out of reach: archers that
        // keep shooting are closed in on, not waited out.
        h.LetGoAll();
        h.Hold(Control::Shield, true);
        h.Hold(Control::Left, dist > kReach && dx < 0.0f);
        h.Hold(Control::Right, dist > kReach && dx > 0.0f);
        return;
    }
    h.Hold(Control::Shield, false);

    if (Cast(s, p, target)) return;

    if (dist <= kReach) {
        h.Hold(Control::Left, !facing && dx < 0.0f);
        h.Hold(Control::Right, !facing && dx > 0.0f);
        // Taps in a rhythm that keeps the combo going; now and then a held charge.
        if (h.Held(Control::Sword)) {
            const double held = s.now - h.HeldSince(Control::Sword);
            const bool chargeThis = charging_ && held < 0.65;
            if (!chargeThis && held >= kTapLength) {
                h.Hold(Control::Sword, false);
                swingAt_ = s.now + kSwingGap;
                charging_ = false;
            }
        } else if (s.now >= swingAt_ && facing) {
            ++swings_;
            charging_ = swings_ % 7 == 0 && p.atkCD <= 0.0f && !p.attacking;
            h.Hold(Control::Sword, true);
        }
        return;
    }
    h.Hold(Control::Sword, false);
    if (dist > kBowRange && p.arrowCD <= 0.0f && facing && std::fabs(target->pos.y - p.heroPos.y) < 1.5f &&
        !p.attacking) {
        h.Hold(Control::Left, false);
        h.Hold(Control::Right, false);
        h.Hold(Control::Bow, true);
        // A quick arrow: a full draw takes three seconds in which the foes close in.
        bowUntil_ = s.now + p.level2Hold + 0.2;
        return;
    }
    // A player does not walk past the edge of the view after a foe he cannot see: he waits there.
    const float edge = p.viewHalfWidth - kEdgeMargin;
    const float goal = std::clamp(target->pos.x, p.cameraX - edge, p.cameraX + edge);
    const float step = goal - p.heroPos.x;
    h.Hold(Control::Left, step < -0.2f);
    h.Hold(Control::Right, step > 0.2f);
}

// Potions: a health potion when low; a mana potion when a skill is ready but the mana is not, and
// there is something to use it on. The kind is chosen with the arrows by the potion (a click), and
// the health potion is chosen again once the mana is drunk, ready for the next emergency.
void BattleBrain::Drink(Senses& s, const Sight& p, const FoeSeen* target) {
    Hands& h = s.hands;
    // The arrow pressed is not seen yet: what it changed shows a reaction time after the frame that
    // took the click.
    if (s.now < potionSwitch_ + s.reaction + 0.1) return;
    const bool low = p.hp < kLowHealth * p.maxHp;
    const bool wantHealth = low && p.potions > 0 && s.now - lastPotion_ > kPotionWait;
    bool wantMana = false;
    if (!low && p.mpPotions > 0 && target && s.now - lastMana_ > kManaWait) {
        const float dist = std::fabs(target->pos.x - p.heroPos.x);
        for (std::size_t i = 0; i < 3; ++i) {
            const int id = p.skillId[i];
            if (id < 0 || id >= kEmptySlot || p.skillCD[i] > 0.0f) continue;
            const float cost = static_cast<float>(p.skillCost[i]);
            if (p.mana < cost && p.mana + 0.5f * p.maxMana >= cost &&
                (dist < kSkillUse[static_cast<std::size_t>(id)].range || target->boss))
                wantMana = true;
        }
    }
    const int kind = wantHealth ? 1 : wantMana ? 2 : 0;
    const auto drink = [&] {
        if (s.touch)
            h.Click("HUD/PotionPanel/Potion");
        else
            h.TapKey(Key::W);
    };
    if (kind == 0) {
        if (p.selectedPotion != 1 && !p.potionCooling && h.Click("HUD/PotionPanel/PotionLeft"))
            potionSwitch_ = s.now;
        return;
    }
    if (p.potionCooling) return;
    if (p.selectedPotion != kind) {
        if (h.Click(kind == 1 ? "HUD/PotionPanel/PotionLeft" : "HUD/PotionPanel/PotionRight"))
            potionSwitch_ = s.now;
        return;
    }
    drink();
    (kind == 1 ? lastPotion_ : lastMana_) = s.now;
    potionSwitch_ = s.now;  // the drink is seen before anything else is pressed
}

// A skill, when its mana is there, it is off cooldown and it has something to do. The energy
// shield keeps its mana while the hero is hurt. True while a cast is being pressed.
bool BattleBrain::Cast(Senses& s, const Sight& p, const FoeSeen* target) {
    Hands& h = s.hands;
    for (std::size_t i = 0; i < 3; ++i)
        if (h.Held(static_cast<Control>(static_cast<std::size_t>(Control::Skill1) + i))) {
            // Standing still for the cast: a swing or a step now would take its moment away.
            for (Control c : {Control::Left, Control::Right, Control::Sword, Control::Bow}) h.Hold(c, false);
            return true;
        }
    if (s.now < nextSkill_ || p.attacking || p.onAir || p.charging || !p.canMove || p.defending) return false;
    int near = 0;
    bool boss = false;
    for (const FoeSeen& f : p.foes) {
        if (std::fabs(f.pos.x - p.heroPos.x) < 5.0f) ++near;
        boss = boss || f.boss;
    }
    const float dx = target->pos.x - p.heroPos.x;
    const float dist = std::fabs(dx);
    const bool facing = (dx >= 0.0f) == p.facingRight;
    float keep = 0.0f;  // mana kept for the shield
    for (std::size_t i = 0; i < 3; ++i)
        if (p.skillId[i] >= 0 && p.skillId[i] < kEmptySlot &&
            kSkillUse[static_cast<std::size_t>(p.skillId[i])].guard && p.hp < 0.75f * p.maxHp)
            keep = static_cast<float>(p.skillCost[i]);
    for (std::size_t i = 0; i < 3; ++i) {
        const int id = p.skillId[i];
        if (id < 0 || id >= kEmptySlot || p.skillCD[i] > 0.0f) continue;
        const float cost = static_cast<float>(p.skillCost[i]);
        if (p.mana < cost) continue;
        const SkillUse& use = kSkillUse[static_cast<std::size_t>(id)];
        bool worth = dist < use.range && (facing || !use.ahead);
        if (use.guard)
            worth = dist < use.range && (p.hp < 0.6f * p.maxHp || (boss && p.hp < 0.9f * p.maxHp));
        else if (use.crowd)
            worth = dist < use.range && (boss || near >= 3);
        else if (p.mana - cost < keep)
            worth = false;
        if (!worth) continue;
        h.Hold(static_cast<Control>(static_cast<std::size_t>(Control::Skill1) + i), true);
        nextSkill_ = s.now + 0.6;
        return true;
    }
    return false;
}

void BattleBrain::Watch(Senses& s, const Sight& c) {
    // A panel of the battle that stays up though the bot presses its buttons.
    const bool panel = c.endPanel || c.deathPanel || c.pausedPanel || c.confirmPanel;
    if (!panel) {
        panelSince_ = -1.0;
    } else if (panelSince_ < 0.0) {
        panelSince_ = s.now;
    } else if (s.now - panelSince_ > kPanelLimit) {
        s.SoftLockMet("panel", Where(c) + ": a battle panel stays up for 20 s whatever is pressed");
    }
    // Frozen time (a death, an advertisement, a panel, a talk) is no time for anything to happen in.
    const bool still = !c.hero || c.dead || c.hp <= 0.0f || c.paused || c.dialogue || c.countingDown ||
                       c.endPanel || c.deathPanel || c.pausedPanel || c.confirmPanel || c.ad;
    long long key = c.wave * 1000000000LL + c.foesLeft * 1000000LL;
    for (const FoeSeen& f : c.foes) key += f.health;
    if (still || key != progressKey_ || c.wave != noteWave_) {
        progressKey_ = key;
        progressAt_ = s.now;
        noteWave_ = c.wave;
    } else if (s.now - progressAt_ > kNoProgressLimit) {
        std::string foes;
        for (const FoeSeen& f : c.foes) {
            char buf[48];
            std::snprintf(buf, sizeof buf, " (%.1f, %.1f)", f.pos.x, f.pos.y);
            foes += buf;
        }
        if (!c.foesUnseen.empty()) foes += "; off the field or spent:";
        for (const glm::vec2& f : c.foesUnseen) {
            char buf[48];
            std::snprintf(buf, sizeof buf, " (%.1f, %.1f)", f.x, f.y);
            foes += buf;
        }
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "%s: no progress for 60 s, %d foes left, hero at (%.1f, %.1f), foes at",
                      Where(c).c_str(), c.foesLeft, c.heroPos.x, c.heroPos.y);
        s.SoftLockMet("no-progress", buf + foes);
        wantsToLeave = true;
        progressAt_ = s.now;
    }
    if (still) {
        outsideSince_ = airSince_ = stuckWalkSince_ = -1.0;
        return;
    }
    const bool outside = std::fabs(c.heroPos.x - c.cameraX) > c.viewHalfWidth + 0.2f ||
                         c.heroPos.y < c.cameraY - c.viewHalfHeight - 0.5f ||
                         c.heroPos.y > c.cameraY + c.viewHalfHeight + 1.0f;
    if (!outside) {
        outsideSince_ = -1.0;
    } else if (outsideSince_ < 0.0) {
        outsideSince_ = s.now;
    } else if (s.now - outsideSince_ > kOutsideLimit) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s: the hero is outside the view at (%.1f, %.1f)", Where(c).c_str(),
                      c.heroPos.x, c.heroPos.y);
        s.SoftLockMet("outside-view", buf);
        if (s.now - outsideSince_ > 10.0) wantsToLeave = true;
    }
    if (c.onAir && airSince_ < 0.0) airSince_ = s.now;
    if (!c.onAir) {
        airSince_ = -1.0;
    } else {
        s.career.longestAir = std::max(s.career.longestAir, s.now - airSince_);
    }
    if (airSince_ >= 0.0 && s.now - airSince_ > kNoEffectLimit) {
        s.SoftLockMet("held-in-air", Where(c) + ": the hero is held in the air for 3 s and no input answers");
    }
    const Hands& h = s.hands;
    const bool walking = h.Held(Control::Left) != h.Held(Control::Right);
    const bool busy = c.attacking || c.defending || c.charging || c.onAir || !c.canMove;
    if (!walking || busy) {
        stuckWalkSince_ = -1.0;
    } else if (stuckWalkSince_ < 0.0) {
        stuckWalkSince_ = s.now;
        stuckWalkX_ = c.heroPos.x;
    } else if (std::fabs(c.heroPos.x - stuckWalkX_) > 0.1f) {
        stuckWalkSince_ = s.now;
        stuckWalkX_ = c.heroPos.x;
    } else if (s.now - stuckWalkSince_ > kNoEffectLimit) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s: walking %s for 3 s does not move the hero (at x %.1f)",
                      Where(c).c_str(), h.Held(Control::Left) ? "left" : "right", c.heroPos.x);
        s.SoftLockMet("walk-no-effect", buf);
    }
}

}  // namespace rw::bot
