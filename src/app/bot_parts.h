// The bot's parts: its hands (keys, on-screen buttons, the pointer), its eyes (what a player can
// see on one frame) and memory (what it saw a reaction time ago), the two brains (battle, village
// and menus) and the log of the career. Only app/bot*.cpp uses them.
#pragma once

#include <array>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input.h"

namespace rw {

class Engine;
class GameObject;

namespace bot {

// ---- hands ---------------------------------------------------------------------------------------

// What the hero is told to do, whichever build: keys on the desktop, on-screen buttons by touch.
enum class Control { Left, Right, Sword, Bow, Shield, Skill1, Skill2, Skill3, Count };
constexpr std::size_t kControls = static_cast<std::size_t>(Control::Count);

class Hands {
  public:
    Hands(Engine& engine, bool touch) : engine_(engine), touch_(touch) {}

    // The controls wanted down for the coming frame; anything not held is let go.
    void Hold(Control c, bool down) { want_[Index(c)] = down; }
    bool Held(Control c) const { return down_[Index(c)]; }
    double HeldSince(Control c) const { return since_[Index(c)]; }
    void LetGoAll() { want_.fill(false); }

    // A pointer click at the centre of the shown, usable button (or toggle, or text input) at
    // `path`, when nothing covers it. False (with the reason) when there is no such button.
    bool Click(const std::string& path, std::string* why = nullptr);
    bool Clickable(const std::string& path) const;
    // A tap anywhere (the title's "press any key").
    void TapScreen();
    void TapKey(Key k) { taps_.push_back(k); }
    void Type(const std::string& text) { text_ += text; }

    // Feeds the frame's input: called by the frame after the back end's events.
    void Apply(Input& in, double now);
    // Every key and finger up (a scene change, the end of a career).
    void ReleaseEverything(Input& in, double now);

  private:
    static std::size_t Index(Control c) { return static_cast<std::size_t>(c); }
    void Press(Input& in, std::size_t i, bool down);
    bool StickShown() const;
    void Steer(Input& in);

    Engine& engine_;
    bool touch_ = false;
    std::array<bool, kControls> want_{};
    std::array<bool, kControls> down_{};
    std::array<double, kControls> since_{};
    std::array<glm::vec2, kControls> fingerAt_{};
    int stickSide_ = 0;  // -1, 0, 1: where the thumb holds the on-screen stick
    glm::vec2 stickAt_{0.0f};
    std::vector<Key> taps_, tapsUp_;
    std::vector<PointerEvent> clicks_;
    std::string text_;
};

// ---- eyes and memory -----------------------------------------------------------------------------

struct FoeSeen {
    const void* id = nullptr;
    glm::vec2 pos{0.0f};
    int health = 0;
    int type = 0;  // melee, ranged, fast, boss
    bool attacking = false;
    bool boss = false;
    float halfWidth = 0.0f;  // how wide it stands, half of it
};

struct MissileSeen {
    const void* id = nullptr;
    glm::vec2 pos{0.0f};
};

// One frame as a player sees it.
struct Sight {
    double t = 0.0;
    int scene = -1;
    // the battle
    bool hero = false;
    glm::vec2 heroPos{0.0f};
    float hp = 0.0f, maxHp = 1.0f, mana = 0.0f, maxMana = 100.0f;
    bool dead = false, onAir = false, attacking = false, defending = false, facingRight = true;
    bool canMove = true, charging = false;
    float atkCD = 0.0f, arrowCD = 0.0f, defendTime = 0.0f, level2Hold = 0.5f, level3Hold = 3.0f;
    std::array<float, 3> skillCD{};
    std::array<int, 3> skillId{10, 10, 10};
    std::array<int, 3> skillCost{};
    std::array<bool, 3> skillOffensive{};
    int potions = 0, mpPotions = 0, selectedPotion = 1;
    bool potionCooling = false;  // the potion's cooldown ring is still turning
    std::vector<FoeSeen> foes;
    std::vector<glm::vec2> foesUnseen;  // counted as left but off the field: for the report, not for play
    std::vector<MissileSeen> missiles;
    float cameraX = 0.0f, viewHalfWidth = 8.9f, viewHalfHeight = 5.0f, cameraY = 0.0f;
    int wave = 0, foesLeft = 0;
    bool countingDown = false, paused = false;
    bool deathPanel = false, endPanel = false, pausedPanel = false, confirmPanel = false;
    int runGold = 0;
    bool ad = false, adWatched = false;  // an advertisement showing; watched to its end
    // any scene
    bool dialogue = false;
    std::string dialogueNav;  // path of the dialogue's button
};

Sight Look(Engine& engine, double now);

// What was seen a reaction time ago: the bot acts on that, never on this frame.
class Memory {
  public:
    void Remember(Sight s);
    const Sight& Recall(double now, double reaction) const;
    const Sight* Before(const Sight& s) const;  // the frame seen just before `s`, if any
    void Forget() { seen_.clear(); }

  private:
    std::deque<Sight> seen_;
};

// ---- the career's log ----------------------------------------------------------------------------

struct SoftLock {
    std::string kind;  // no-progress, outside-view, held-in-air, walk-no-effect, panel, scene
    int run = 0;
    double minute = 0.0;
    std::string scene;
    int realm = 0, wave = 0;
    std::string what;
};

// What one run came to, as the village remembers it when it chooses the next realm.
struct RunSeen {
    int realm = 0;  // the realm it was entered at
    int wave = 0;   // the highest wave reached
    int gold = 0;   // gold brought home
    double minutes = 0.0;
};

struct Career {
    int runs = 0, deaths = 0, kills = 0, villageVisits = 0;
    std::vector<int> wavesReached;  // the highest wave of each run
    std::vector<RunSeen> runsSeen;
    // the shop and the character panel: what was bought, and what was drunk and cast in battle
    int healthBought = 0, manaBought = 0, bagsBought = 0, slotsBought = 0;
    int healthDrunk = 0, manaDrunk = 0, healthFound = 0;
    std::array<int, 10> casts{};  // by skill id
    int feeShort = 0;             // portal visits where the realm it meant to enter could not be paid
    double longestAir = 0.0;      // game seconds: the longest stretch the hero spent in the air
    int goldEarned = 0;
    std::vector<std::pair<int, double>> firstBossKills;  // realm, game minutes
    std::vector<SoftLock> softLocks;
    std::array<double, 5> sceneSeconds{};  // game time spent in each scene of the table
    bool Noted(const std::string& kind, int run) const;
};

// ---- brains --------------------------------------------------------------------------------------

struct Senses {
    Engine& engine;
    Hands& hands;
    Memory& memory;
    Career& career;
    std::mt19937& random;  // the bot's own: it never draws from the game's
    double now = 0.0;
    double reaction = 0.3;
    bool touch = false;
    bool stick = false;  // on touch: walks with the on-screen stick instead of the arrow buttons
    std::string name;
    // Notes a dead end of a kind once a run (once a village visit).
    void SoftLockMet(const std::string& kind, const std::string& what);
};

class BattleBrain {
  public:
    void Think(Senses& s);
    void NewRun();
    bool wantsToLeave = false;  // the run is stuck: leave it by the pause menu

  private:
    void Fight(Senses& s, const Sight& p);
    void Drink(Senses& s, const Sight& p, const FoeSeen* target);
    bool Cast(Senses& s, const Sight& p, const FoeSeen* target);
    bool Menus(Senses& s, const Sight& p);
    void Watch(Senses& s, const Sight& now);

    double nextClick_ = 0.0;
    double shieldUntil_ = -1.0, swingAt_ = 0.0, bowUntil_ = -1.0, lastPotion_ = -10.0;
    double nextSkill_ = 0.0, raiseAt_ = -1.0, lastMana_ = -10.0, potionSwitch_ = -10.0;
    int swings_ = 0;
    bool doubledGold_ = false;
    const void* parriedFoe_ = nullptr;
    bool charging_ = false;
    // watchdogs
    double progressAt_ = 0.0;
    long long progressKey_ = -1;
    double outsideSince_ = -1.0, airSince_ = -1.0, stuckWalkSince_ = -1.0, panelSince_ = -1.0;
    float stuckWalkX_ = 0.0f;
    int noteWave_ = -1;
};

class VillageBrain {
  public:
    void Think(Senses& s);
    void NewVisit();

  private:
    enum class Stage { Shop, Train, Hero, Portal, Done };
    bool Generic(Senses& s);
    void Plan(Senses& s);
    int Spare() const;  // gold it may spend: what is not kept for the portal
    static int LastRunGold(const Senses& s);
    bool Shop(Senses& s);
    bool Train(Senses& s);
    bool Hero(Senses& s);
    bool Portal(Senses& s);
    bool Open(Senses& s, const std::string& opener, const std::string& panel);
    bool Close(Senses& s, const std::string& panel, const std::string& closer);
    bool Act(Senses& s, const std::string& path);

    Stage stage_ = Stage::Shop;
    int realm_ = -1;   // the realm it means to enter on this visit; -1 until planned
    int reserve_ = 0;  // gold kept back: that realm's fee, or the fee it saves up for
    double nextAct_ = 0.0;
    double panelSince_ = -1.0;
    std::string lastPanel_;
    int closeTries_ = 0;
    bool escaped_ = false;  // Escape pressed on a panel that would not close
    int heroSlot_ = 0;
    bool typedName_ = false;
    int portalTries_ = 0;
    int optionTries_ = 0;  // across visits: the stick is chosen once
    double walkSince_ = -1.0, pressedE_ = -1.0;
    bool walkGaveUp_ = false;
};

}  // namespace bot
}  // namespace rw
