// The bot in the village: reads what is said, names its hero, then on every visit stocks potions,
// trains and refines where a gold piece does the most, fills its skill slots, and goes through the
// portal into the farthest realm it can pay for. One click per reaction time, by the pointer, on
// buttons that are shown and usable, as a player does.
#include <algorithm>
#include <cstdio>

#include "app/bot_parts.h"
#include "core/general_game_manager.h"
#include "platform/engine.h"
#include "skills/skill.h"
#include "village/start_ui.h"
#include "village/upgrade_manager.h"

namespace rw::bot {

namespace {

constexpr const char* kBar = "Canvas/Base/Menu Bar/";
constexpr double kPanelLimit = 20.0;  // seconds a panel may stay up once the bot wants it closed
constexpr int kPotionsWanted = 5;
constexpr double kNoEffect = 3.0;      // seconds a key may go unanswered
constexpr double kLongestWalk = 15.0;  // the village is a few seconds' walk end to end
constexpr int kAbyssOpens = 100;       // the record the last realm's boss leaves, which opens the abyss

template <class T>
T* FindAny(Engine& engine) {
    for (const auto& o : engine.objects())
        if (!o->destroying())
            if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

bool Shown(Engine& engine, const std::string& path) {
    GameObject* g = engine.FindByPath(path);
    return g && !g->destroying() && g->activeInHierarchy();
}

// The stray panels a click can open, and how each is closed.
struct Stray {
    const char* panel;
    const char* closer;
};
constexpr Stray kStrays[] = {
    {"Canvas/Options Panel", "Canvas/Options Panel/Close Options"},
    {"Canvas/Note Panel", "Canvas/Note Panel/Close Note"},
    {"Canvas/Achievements Panel", "Canvas/Achievements Panel/Close Achievements"},
    {"Canvas/Leaderboard Panel", "Canvas/Leaderboard Panel/Close Leaderboard"},
    {"Canvas/Delete Save Panel", "Canvas/Delete Save Panel/Back Delete"},
    {"Canvas/Dev Options Panel", "Canvas/Dev Options Panel/Close Dev"},
};

// One thing to train or refine: where its button is and what its next level costs.
struct Upgrade {
    const char* panel;   // Sage or Smith
    const char* button;  // the row's raise or refine button
    int level;
    bool equipment;
    float worth;  // how much a player who wants to win values it
};

}  // namespace

void VillageBrain::NewVisit() {
    stage_ = Stage::Shop;
    panelSince_ = -1.0;
    closeTries_ = 0;
    heroSlot_ = 0;
    portalTries_ = 0;
    walkSince_ = pressedE_ = -1.0;
    walkGaveUp_ = false;
}

bool VillageBrain::Act(Senses& s, const std::string& path) {
    std::string why;
    const bool ok = s.hands.Click(path, &why);
    nextAct_ = s.now + s.reaction;
    return ok;
}

bool VillageBrain::Open(Senses& s, const std::string& opener, const std::string& panel) {
    if (Shown(s.engine, panel)) return true;
    Act(s, opener);
    return false;
}

// Closes `panel`; a panel that will not go in kPanelLimit seconds is a dead end, noted once.
bool VillageBrain::Close(Senses& s, const std::string& panel, const std::string& closer) {
    if (!Shown(s.engine, panel)) {
        lastPanel_.clear();
        return true;
    }
    if (lastPanel_ != panel) {
        lastPanel_ = panel;
        panelSince_ = s.now;
    }
    if (s.now - panelSince_ > kPanelLimit) {
        s.SoftLockMet("panel",
                      "village: the panel " + panel + " cannot be left (" + closer + " does not close it)");
        s.hands.TapKey(Key::Escape);
        nextAct_ = s.now + s.reaction;
        return false;
    }
    if (!Act(s, closer)) s.hands.TapKey(Key::Escape);
    return false;
}

// What any screen of the village asks first: a conversation, the hero's name, a new skill.
bool VillageBrain::Generic(Senses& s) {
    const Sight& p = s.memory.Recall(s.now, s.reaction);
    if (p.dialogue) {
        Act(s, p.dialogueNav);
        return true;
    }
    if (Shown(s.engine, "Canvas/Name Panel")) {
        if (!typedName_) {
            Act(s, "Canvas/Name Panel/Name Field");
            s.hands.Type(s.name);
            typedName_ = true;
        } else {
            Act(s, "Canvas/Name Panel/inputBtn");
            typedName_ = false;
        }
        return true;
    }
    if (Shown(s.engine, "Canvas/Skill Unlock Panel")) {
        Act(s, "Canvas/Skill Unlock Panel/Unlock OK");
        return true;
    }
    for (const Stray& st : kStrays)
        if (Shown(s.engine, st.panel)) {
            Close(s, st.panel, st.closer);
            return true;
        }
    return false;
}

bool VillageBrain::Shop(Senses& s) {
    GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    StartUI* su = FindAny<StartUI>(s.engine);
    if (!gm || !su) return true;
    const int want = std::min(gm->maxPotions, kPotionsWanted);
    const bool wantPotion = gm->potions < want && gm->totalGold >= su->potionCost;
    if (!wantPotion) return Close(s, "Canvas/Shop Panel", "Canvas/Shop Panel/Close Shop");
    if (!s.hands.Clickable(std::string(kBar) + "Shop Button") && !Shown(s.engine, "Canvas/Shop Panel"))
        return true;  // not open to us yet
    if (!Open(s, std::string(kBar) + "Shop Button", "Canvas/Shop Panel")) return false;
    if (su->numPotions != 1) return Act(s, "Canvas/Shop Panel/x1"), false;
    const int before = gm->potions;
    Act(s, "Canvas/Shop Panel/Health Row/Buy Potion");
    (void)before;
    return false;
}

bool VillageBrain::Train(Senses& s) {
    GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    UpgradeManager* um = FindAny<UpgradeManager>(s.engine);
    if (!gm || !um) return true;
    const bool skills = gm->equippedSkillsID.size() == 3 &&
                        std::any_of(gm->equippedSkillsID.begin(), gm->equippedSkillsID.end(),
                                    [](int id) { return id != GeneralGameManager::kEmptySkill; });
    const Upgrade all[] = {
        {"Canvas/Sage Panel", "Canvas/Sage Panel/STR Row/Raise", gm->atk, false, 1.0f},
        {"Canvas/Sage Panel", "Canvas/Sage Panel/VIT Row/Raise", gm->end, false, 1.0f},
        {"Canvas/Sage Panel", "Canvas/Sage Panel/AGI Row/Raise", gm->spe, false, 0.4f},
        {"Canvas/Sage Panel", "Canvas/Sage Panel/DEX Row/Raise", gm->dex, false, 0.3f},
        {"Canvas/Sage Panel", "Canvas/Sage Panel/INT Row/Raise", gm->mag, false, skills ? 0.3f : 0.1f},
        {"Canvas/Smith Panel", "Canvas/Smith Panel/Sword Row/Refine", gm->swordLevel, true, 1.0f},
        {"Canvas/Smith Panel", "Canvas/Smith Panel/Armor Row/Refine", gm->healthLevel, true, 0.9f},
        {"Canvas/Smith Panel", "Canvas/Smith Panel/Bow Row/Refine", gm->bowLevel, true, 0.3f},
    };
    const Upgrade* best = nullptr;
    float bestScore = 0.0f;
    int bestPrice = 0;
    for (const Upgrade& u : all) {
        const int price = u.equipment ? um->EquipmentPrice(u.level) : um->AttributePrice(u.level);
        if (price <= 0 || price > gm->totalGold) continue;
        const std::string opener = std::string(kBar) + (u.equipment ? "Smith Button" : "Sage Button");
        if (!Shown(s.engine, u.panel) && !s.hands.Clickable(opener)) continue;
        const float score = u.worth / static_cast<float>(price);
        if (!best || score > bestScore) {
            best = &u;
            bestScore = score;
            bestPrice = price;
        }
    }
    (void)bestPrice;
    const bool sage = Shown(s.engine, "Canvas/Sage Panel");
    const bool smith = Shown(s.engine, "Canvas/Smith Panel");
    if (!best) {
        if (sage) return Close(s, "Canvas/Sage Panel", "Canvas/Sage Panel/Close Sage"), false;
        if (smith) return Close(s, "Canvas/Smith Panel", "Canvas/Smith Panel/Close Smith"), false;
        return true;
    }
    const bool wantSmith = std::string(best->panel) == "Canvas/Smith Panel";
    if (sage && wantSmith) return Close(s, "Canvas/Sage Panel", "Canvas/Sage Panel/Close Sage"), false;
    if (smith && !wantSmith) return Close(s, "Canvas/Smith Panel", "Canvas/Smith Panel/Close Smith"), false;
    if (!Open(s, std::string(kBar) + (wantSmith ? "Smith Button" : "Sage Button"), best->panel)) return false;
    Act(s, best->button);
    return false;
}

bool VillageBrain::Hero(Senses& s) {
    GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    if (!gm || gm->equippedSkillsID.size() < 3) return true;
    const std::string panel = "Canvas/Character Panel";
    // The slots that are open and empty, and the skills that are free to go in them.
    int slot = -1;
    for (int i = 0; i < 3 && slot < 0; ++i) {
        const bool open = i == 0 || (i == 1 && gm->s2unlocked) || (i == 2 && gm->s3unlocked);
        if (open && gm->equippedSkillsID[static_cast<std::size_t>(i)] == GeneralGameManager::kEmptySkill)
            slot = i;
    }
    int skill = -1;
    if (slot >= 0) {
        for (int k = 0; k < static_cast<int>(gm->skills.size()) && skill < 0; ++k) {
            const Skill* sk = gm->skills[static_cast<std::size_t>(k)].get();
            if (!sk || sk->locked || !gm->skills.size()) continue;
            if (std::find(gm->equippedSkillsID.begin(), gm->equippedSkillsID.end(), k) !=
                gm->equippedSkillsID.end())
                continue;
            if (slot == 0 && sk->type != Skill::kOffensive) continue;
            skill = k;
        }
    }
    const bool shown = Shown(s.engine, panel);
    if (skill < 0 || heroSlot_ > 6) {
        if (shown) return Close(s, panel, "Canvas/Return Button"), false;
        return true;
    }
    if (!s.hands.Clickable(std::string(kBar) + "Hero Button") && !shown) return true;
    if (!Open(s, std::string(kBar) + "Hero Button", panel)) return false;
    // Slot first, then the skill; a click on a skill the panel will not take is not tried forever.
    ++heroSlot_;
    if (heroSlot_ % 2 == 1) {
        Act(s, panel + "/Slots/Slot " + std::to_string(slot));
    } else if (!Act(s, panel + "/Skills/Skill " + std::to_string(skill))) {
        heroSlot_ = 99;
    }
    return false;
}

bool VillageBrain::Portal(Senses& s) {
    GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    StartUI* su = FindAny<StartUI>(s.engine);
    if (!gm || !su) return false;
    const std::string panel = "Canvas/Portal Panel";
    if (!Shown(s.engine, panel)) {
        // On the desktop the hero walks to the portal and presses E, as the village's hint says;
        // a press that opens nothing in 3 s is an input without effect, and the menu bar is used.
        if (!s.touch && !walkGaveUp_) {
            if (pressedE_ > 0.0 && s.now - pressedE_ > kNoEffect) {
                s.SoftLockMet("key-no-effect", "village: E by the portal opens nothing for 3 s");
                walkGaveUp_ = true;
            } else if (Shown(s.engine, "Canvas/Base/portal")) {
                s.hands.Hold(Control::Right, false);
                if (pressedE_ < 0.0) {
                    s.hands.TapKey(Key::E);
                    pressedE_ = s.now;
                }
                return false;
            } else if (walkSince_ < 0.0) {
                walkSince_ = s.now;
            } else if (s.now - walkSince_ > kLongestWalk) {
                s.SoftLockMet("walk-no-effect", "village: walking right for 15 s does not reach the portal");
                walkGaveUp_ = true;
            }
            if (!walkGaveUp_) {
                s.hands.Hold(Control::Right, true);
                return false;
            }
        }
        s.hands.Hold(Control::Right, false);
        Act(s, std::string(kBar) + "portal (1)");
        return false;
    }
    s.hands.Hold(Control::Right, false);
    ++portalTries_;
    // Past the last realm's boss nothing is left in the realms: the abyss (free) is played.
    if (gm->highestWave >= kAbyssOpens) {
        if (!Act(s, panel + "/Abyss/Enter Abyss") && portalTries_ > 20)
            s.SoftLockMet("panel", "village: the portal's abyss cannot be entered");
        return false;
    }
    // The farthest realm it can pay for; the first is free.
    if (portalTries_ == 1) {
        Act(s, panel + "/Normal/Highest Wave");
        return false;
    }
    if (gm->totalGold < su->enterCost && portalTries_ < 12) {
        Act(s, panel + "/Normal/Previous Wave");
        return false;
    }
    if (!Act(s, panel + "/Normal/ButtonEnter") && portalTries_ > 20)
        s.SoftLockMet("panel", "village: the portal's ENTER cannot be pressed");
    return false;
}

void VillageBrain::Think(Senses& s) {
    if (s.now < nextAct_) return;
    const bool walking = s.hands.Held(Control::Right);
    s.hands.LetGoAll();
    s.hands.Hold(Control::Right, walking && stage_ == Stage::Portal);
    if (Generic(s)) return;
    switch (stage_) {
        case Stage::Shop:
            if (Shop(s)) stage_ = Stage::Train;
            break;
        case Stage::Train:
            if (Train(s)) stage_ = Stage::Hero;
            break;
        case Stage::Hero:
            if (Hero(s)) stage_ = Stage::Portal;
            break;
        case Stage::Portal:
        case Stage::Done:
            Portal(s);
            break;
    }
}

}  // namespace rw::bot
