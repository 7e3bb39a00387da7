// The bot in the village: reads what is said, names its hero, then on every visit stocks potions,
// trains and refines where a gold piece does the most, fills its skill slots, and goes through the
// portal into the farthest realm it can pay for. One click per reaction time, by the pointer, on
// buttons that are shown and usable, as a player does.
#include <algorithm>
#include <cstdio>
#include <optional>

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
constexpr int kManaWanted = 3;
constexpr std::size_t kRunsRemembered = 6;  // the runs a player remembers when he chooses a realm
constexpr int kBagsWanted = 8;              // the bag's size past which more potions are not worth carrying
constexpr int kSecondSlot = 1000, kThirdSlot = 10000;  // the prices the slot offers show
constexpr float kSecondSlotWorth = 8.0f, kThirdSlotWorth = 30.0f;
// The skills in the order a player with a sword-heavy hero would pick them (ids): the lunar wave
// rides on the sword's values, the shield takes a crowd's blows, the rest follow.
constexpr int kSkillOrder[] = {6, 8, 1, 2, 4, 7, 9, 5, 3, 0};

int RealmFee(int realm) {
    return realm * 1000;
}

int UsableSkills(const GeneralGameManager* gm) {
    int n = 0;
    for (const auto& sk : gm->skills)
        if (sk && !sk->locked) ++n;
    return n;
}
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

}  // namespace

int VillageBrain::LastRunGold(const Senses& s) {
    return s.career.runsSeen.empty() ? 0 : s.career.runsSeen.back().gold;
}

void VillageBrain::NewVisit() {
    stage_ = Stage::Shop;
    realm_ = -1;
    reserve_ = 0;
    lastPanel_.clear();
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
        escaped_ = false;
    }
    if (s.now - panelSince_ > kPanelLimit && !escaped_) {
        // Escape once (it goes back to the base menu); more would toggle the keyboard menu.
        s.SoftLockMet("panel",
                      "village: the panel " + panel + " cannot be left (" + closer + " does not close it)");
        s.hands.TapKey(Key::Escape);
        escaped_ = true;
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
    // A touch player who likes the stick chooses it in the options once: the options button,
    // then "Stick" under Movement (the panel is closed again below).
    if (const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
        s.touch && s.stick && gm && gm->controlType != 1 && optionTries_ < 6) {
        const std::string stick = "Canvas/Options Panel/Movement/Move Stick";
        if (Shown(s.engine, "Canvas/Options Panel")) {
            ++optionTries_;
            Act(s, stick);
            return true;
        }
        if (s.hands.Clickable("Canvas/Options Button")) {
            ++optionTries_;
            Act(s, "Canvas/Options Button");
            return true;
        }
    }
    for (const Stray& st : kStrays)
        if (Shown(s.engine, st.panel)) {
            Close(s, st.panel, st.closer);
            return true;
        }
    return false;
}

// The realm this visit means to enter, and the gold kept back for it. A player remembers what
// his last runs in each realm brought home for the time they took, less the fee, and goes where
// that was best; the farthest realm reached is tried whenever he has no recent memory of it. When
// the best realm's fee cannot be paid yet, he saves toward it (nothing trained meanwhile) and
// enters the best realm he can pay for.
void VillageBrain::Plan(Senses& s) {
    GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    if (!gm) return;
    if (gm->highestWave >= kAbyssOpens) {  // the abyss is free: nothing to keep back
        realm_ = reserve_ = 0;
        return;
    }
    const int top = std::max(0, gm->circles);
    const auto& runs = s.career.runsSeen;
    const auto worth = [&](int realm) {
        // Gold a minute from the last two runs entered there among the recent ones; none: unknown.
        double gold = 0.0, minutes = 0.0;
        int seen = 0;
        for (std::size_t k = runs.size(); k-- > 0 && runs.size() - k <= kRunsRemembered && seen < 2;) {
            if (runs[k].realm != realm) continue;
            gold += runs[k].gold - RealmFee(realm);
            minutes += std::max(0.5, runs[k].minutes);
            ++seen;
        }
        return seen ? std::optional<double>(gold / minutes) : std::nullopt;
    };
    const auto best = [&](bool payable) {
        int pick = 0;
        double pickWorth = -1e9;
        for (int r = 0; r <= top; ++r) {
            if (payable && RealmFee(r) > gm->totalGold) continue;
            const std::optional<double> w = worth(r);
            if (!w && r != top && r != 0) continue;  // a realm between, never tried of late
            const double v = w ? *w : (r == top ? 1e9 : 0.0);
            if (v >= pickWorth) {
                pick = r;
                pickWorth = v;
            }
        }
        return pick;
    };
    const int want = best(false);
    realm_ = RealmFee(want) <= gm->totalGold ? want : best(true);
    reserve_ = RealmFee(want);
    if (want != realm_) ++s.career.feeShort;
}

int VillageBrain::Spare() const {
    const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    return gm ? gm->totalGold - reserve_ : 0;
}

// Health potions up to five, and mana potions up to three once there is a skill to cast. A potion
// never takes the realm's fee.
bool VillageBrain::Shop(Senses& s) {
    GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    StartUI* su = FindAny<StartUI>(s.engine);
    if (!gm || !su) return true;
    const int fee = RealmFee(realm_);
    // A skill in a slot, or one to be put there on this visit.
    const bool skills =
        UsableSkills(gm) > 0 || std::any_of(gm->equippedSkillsID.begin(), gm->equippedSkillsID.end(),
                                            [](int id) { return id != GeneralGameManager::kEmptySkill; });
    const bool affordable = gm->totalGold - su->potionCost >= fee;
    const bool wantHealth = gm->potions < std::min(gm->maxPotions, kPotionsWanted) && affordable;
    const bool wantMana = skills && gm->mpPotions < std::min(gm->maxPotions, kManaWanted) && affordable;
    if (!wantHealth && !wantMana) return Close(s, "Canvas/Shop Panel", "Canvas/Shop Panel/Close Shop");
    if (!s.hands.Clickable(std::string(kBar) + "Shop Button") && !Shown(s.engine, "Canvas/Shop Panel"))
        return true;  // not open to us yet
    if (!Open(s, std::string(kBar) + "Shop Button", "Canvas/Shop Panel")) return false;
    if (su->numPotions != 1) return Act(s, "Canvas/Shop Panel/x1"), false;
    Act(s, wantHealth ? "Canvas/Shop Panel/Health Row/Buy Potion" : "Canvas/Shop Panel/Mana Row/Buy Mana");
    return false;
}

// Training, refining, a bigger bag or a skill slot: whatever does the most for the gold it can
// spare. A skill slot is saved up for when it is the best buy; the rest is bought as it comes.
bool VillageBrain::Train(Senses& s) {
    GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    UpgradeManager* um = FindAny<UpgradeManager>(s.engine);
    StartUI* su = FindAny<StartUI>(s.engine);
    if (!gm || !um || !su) return true;
    const bool skills = std::any_of(gm->equippedSkillsID.begin(), gm->equippedSkillsID.end(),
                                    [](int id) { return id != GeneralGameManager::kEmptySkill; });
    const int usable = UsableSkills(gm);
    const std::string charPanel = "Canvas/Character Panel";
    // A second slot is worth having once there is a second skill to put in it, a third once a third.
    const bool slot2 = !gm->s2unlocked && usable >= 2;
    const bool slot3 = gm->s2unlocked && !gm->s3unlocked && usable >= 3;
    enum Kind { Level, Bag, Slot };
    struct Buy {
        const char* panel;
        const char* opener;  // the menu bar's button
        std::string button;
        int price;
        float worth;  // how much a player who wants to win values it
        Kind kind;
    };
    const auto attr = [&](int level) { return um->AttributePrice(level); };
    const auto equip = [&](int level) { return um->EquipmentPrice(level); };
    std::vector<Buy> all = {
        {"Canvas/Sage Panel", "Sage Button", "Canvas/Sage Panel/STR Row/Raise", attr(gm->atk), 1.0f, Level},
        {"Canvas/Sage Panel", "Sage Button", "Canvas/Sage Panel/VIT Row/Raise", attr(gm->end), 1.0f, Level},
        {"Canvas/Sage Panel", "Sage Button", "Canvas/Sage Panel/AGI Row/Raise", attr(gm->spe), 0.4f, Level},
        {"Canvas/Sage Panel", "Sage Button", "Canvas/Sage Panel/DEX Row/Raise", attr(gm->dex), 0.3f, Level},
        {"Canvas/Sage Panel", "Sage Button", "Canvas/Sage Panel/INT Row/Raise", attr(gm->mag),
         skills ? 0.3f : 0.1f, Level},
        {"Canvas/Smith Panel", "Smith Button", "Canvas/Smith Panel/Sword Row/Refine", equip(gm->swordLevel),
         1.0f, Level},
        {"Canvas/Smith Panel", "Smith Button", "Canvas/Smith Panel/Armor Row/Refine", equip(gm->healthLevel),
         0.9f, Level},
        {"Canvas/Smith Panel", "Smith Button", "Canvas/Smith Panel/Bow Row/Refine", equip(gm->bowLevel), 0.3f,
         Level},
    };
    // A bigger bag carries one more potion of each kind; worth it while potions run out in a run.
    if (gm->maxPotions < kBagsWanted)
        all.push_back({"Canvas/Shop Panel", "Shop Button", "Canvas/Shop Panel/Bag Row/Buy Bag", su->bagCost,
                       1.5f, Bag});
    if (slot2 || slot3)
        all.push_back({charPanel.c_str(), "Hero Button", slot2 ? "1" : "2", slot2 ? kSecondSlot : kThirdSlot,
                       slot2 ? kSecondSlotWorth : kThirdSlotWorth, Slot});
    const int spare = Spare();
    const Buy* best = nullptr;
    float bestScore = 0.0f;
    for (const Buy& u : all) {
        if (u.price <= 0) continue;
        if (u.kind != Slot && u.price > spare) continue;
        // A slot is saved for only when a run or two brings its price.
        if (u.kind == Slot && u.price > spare + 2 * LastRunGold(s)) continue;
        const std::string opener = std::string(kBar) + u.opener;
        if (!Shown(s.engine, u.panel) && !s.hands.Clickable(opener)) continue;
        const float score = u.worth / static_cast<float>(u.price);
        if (!best || score > bestScore) {
            best = &u;
            bestScore = score;
        }
    }
    static constexpr const char* kPanels[][2] = {
        {"Canvas/Sage Panel", "Canvas/Sage Panel/Close Sage"},
        {"Canvas/Smith Panel", "Canvas/Smith Panel/Close Smith"},
        {"Canvas/Shop Panel", "Canvas/Shop Panel/Close Shop"},
        {"Canvas/Character Panel", "Canvas/Return Button"},
    };
    // Saving for a slot it cannot pay yet: nothing else is bought on this visit.
    if (best && best->kind == Slot && best->price > spare) best = nullptr;
    for (const auto& [panel, closer] : kPanels)
        if (Shown(s.engine, panel) && (!best || best->panel != std::string(panel)))
            return Close(s, panel, closer), false;
    if (!best) return true;
    if (!Open(s, std::string(kBar) + best->opener, best->panel)) return false;
    if (best->kind == Slot) {
        // The locked slot offers itself when pressed; the offer's Buy takes the gold.
        const std::string offer = charPanel + "/Buy Slot";
        if (Shown(s.engine, offer))
            Act(s, offer + "/Buy Slot Button");
        else
            Act(s, charPanel + "/Slots/Slot " + best->button);
        return false;
    }
    Act(s, best->button);
    return false;
}

// Fills the open slots with the skills a player would choose: the first slot with the best attack
// there is, the others with the best of the rest (the energy shield among them).
bool VillageBrain::Hero(Senses& s) {
    GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    if (!gm || gm->equippedSkillsID.size() < 3) return true;
    const std::string panel = "Canvas/Character Panel";
    const bool shown = Shown(s.engine, panel);
    if (shown && Shown(s.engine, panel + "/Buy Slot"))
        return Act(s, panel + "/Buy Slot/Close Slot Offer"), false;
    int slot = -1, skill = -1;
    std::vector<int> taken;
    for (int i = 0; i < 3 && slot < 0; ++i) {
        const bool open = i == 0 || (i == 1 && gm->s2unlocked) || (i == 2 && gm->s3unlocked);
        if (!open) break;
        int want = -1;
        for (int id : kSkillOrder) {
            if (id >= static_cast<int>(gm->skills.size())) continue;
            const Skill* sk = gm->skills[static_cast<std::size_t>(id)].get();
            if (!sk || sk->locked) continue;
            if (i == 0 && sk->type != Skill::kOffensive) continue;
            if (std::find(taken.begin(), taken.end(), id) != taken.end()) continue;
            want = id;
            break;
        }
        if (want < 0) continue;
        taken.push_back(want);
        if (gm->equippedSkillsID[static_cast<std::size_t>(i)] != want) {
            slot = i;
            skill = want;
        }
    }
    if (skill < 0 || heroSlot_ > 12) {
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
    // The realm planned on arrival: the panel shows the first wave and its fee; the arrows move it.
    const int want = realm_ * 10 + 1;
    if (portalTries_ < 24 && (su->waveToEnter != want || gm->totalGold < su->enterCost)) {
        if (gm->totalGold < su->enterCost || su->waveToEnter > want)
            Act(s, panel + "/Normal/Previous Wave");
        else
            Act(s, panel + "/Normal/Next Wave");
        return false;
    }
    if (!Act(s, panel + "/Normal/ButtonEnter") && portalTries_ > 30)
        s.SoftLockMet("panel", "village: the portal's ENTER cannot be pressed");
    return false;
}

void VillageBrain::Think(Senses& s) {
    // A panel closed since the last try starts its clock afresh when it is closed again.
    if (!lastPanel_.empty() && !Shown(s.engine, lastPanel_)) lastPanel_.clear();
    if (s.now < nextAct_) return;
    const bool walking = s.hands.Held(Control::Right);
    s.hands.LetGoAll();
    s.hands.Hold(Control::Right, walking && stage_ == Stage::Portal);
    if (Generic(s)) return;
    if (realm_ < 0) {
        // The plan waits for the record to be read: the realms reached and the gold on hand.
        const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
        if (!gm || !gm->hasLoaded) return;
        Plan(s);
    }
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
