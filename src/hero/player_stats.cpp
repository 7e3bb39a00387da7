/*
 * Turns levels into fighting numbers: a level is copied from the game state, looked up on the
 * experience curve, and put through an integer formula. Both components follow the same path,
 * FindOwners, then CopyLevels, then CalculateValues, once in Awake and again on the first Update.
 * A raise increments the level in the game state, copies it back and saves, but leaves the derived
 * values alone, so CalculateValues has to follow before the new level shows in them.
 */
#include "hero/player_stats.h"

#include <algorithm>

#include "core/general_game_manager.h"
#include "core/level.h"
#include "platform/engine.h"

namespace rw {

namespace {

// Attribute values: level + XP(level) / divisor + bonus.
constexpr int kStrengthDivisor = 25;
constexpr int kStrengthBonus = 2;
constexpr int kVitalityDivisor = 20;
constexpr int kVitalityBonus = 19;
constexpr int kPlainDivisor = 25;
constexpr int kStrength = 0;
constexpr int kVitality = 2;

// Item values: XP(level) / divisor + step x level.
constexpr int kSwordDivisor = 25;
constexpr int kSwordStep = 2;
constexpr int kBowDivisor = 35;
constexpr int kBowStep = 2;
constexpr int kArmourDivisor = 10;
constexpr int kArmourStep = 5;
constexpr int kSword = 0;
constexpr int kBow = 1;

// Integer division drops the remainder: level 3 with 60 XP gives 3 + 2 + 2 = 7.
int StrengthValue(int level, int xp) {
    return level + xp / kStrengthDivisor + kStrengthBonus;
}
// The large bonus sets a floor for a fresh hero: level 1 with 0 XP already gives 20.
int VitalityValue(int level, int xp) {
    return level + xp / kVitalityDivisor + kVitalityBonus;
}
int PlainValue(int level, int xp) {
    return level + xp / kPlainDivisor;
}

// The null test comes first, so with no game state the debug keys below are simply off.
bool DevBuild(const Ref<GeneralGameManager>& gm) {
    return gm && gm->isDevBuild;
}

}  // namespace

RW_COMPONENT(PlayerStats) {
    RW_FIELD(lvScaling);
    RW_FIELD(attack);
    RW_FIELD(magic);
    RW_FIELD(endurance);
    RW_FIELD(dextery);
    RW_FIELD(speed);
    RW_FIELD(aValue);
    RW_FIELD(mValue);
    RW_FIELD(eValue);
    RW_FIELD(dValue);
    RW_FIELD(sValue);
    RW_FIELD(calculatedValues);
    RW_OP(CalculateValues);
    RW_OP(IncreaseAttack);
    RW_OP(IncreaseMagic);
    RW_OP(IncreaseEndurance);
    RW_OP(IncreaseDextery);
    RW_OP(IncreaseSpeed);
}

RW_COMPONENT(PlayerEquipment) {
    RW_FIELD(lvScaling);
    RW_FIELD(swordLevel);
    RW_FIELD(healthLevel);
    RW_FIELD(bowLevel);
    RW_FIELD(swordDamage);
    RW_FIELD(healthValue);
    RW_FIELD(bowDamage);
    RW_FIELD(maxPotions);
    RW_FIELD(calculatedValues);
    RW_FIELD(smithEffect);
    RW_OP(CalculateValues);
    RW_OP(LevelUpSword);
    RW_OP(LevelUpHealth);
    RW_OP(LevelUpBow);
    // GetMaxPotions returns a number, so it is wrapped in a lambda that drops it; what remains of
    // the call is the refresh of maxPotions.
    t.OpWith("GetMaxPotions", ArgKind::None, [](PlayerEquipment& e, const OpArg&) { e.GetMaxPotions(); });
}

// ---- PlayerStats -------------------------------------------------------------------------------

void PlayerStats::Awake() {
    // Cleared so that the first Update repeats the whole calculation, even though Awake does it
    // just below.
    calculatedValues = false;
    FindOwners();
    CopyLevels();
    CalculateValues();
}

void PlayerStats::FindOwners() {
    // The game state is read afresh on every call, while the scaling is searched for only when
    // unset, so a reference assigned beforehand is kept.
    gameManager = GeneralGameManager::gmmInstance;
    if (!lvScaling) lvScaling = engine().FindObjectOfType<LevelScaling>();
}

// Without a game state (a practice scene started on its own) the levels keep their own values.
void PlayerStats::CopyLevels() {
    if (!gameManager) return;
    attack = gameManager->atk;
    magic = gameManager->mag;
    endurance = gameManager->end;
    dextery = gameManager->dex;
    speed = gameManager->spe;
}

// Without a scaling object the XP is 0 and a value falls back to level plus bonus: strength at
// level 4 is then 6.
int PlayerStats::XP(int level) const {
    return lvScaling ? lvScaling->level.GetXPForLevel(level) : 0;
}

// The first frame looks for the owners again, so one that did not exist yet during Awake is still
// picked up before the values are used further.
void PlayerStats::Update() {
    if (!calculatedValues) {
        FindOwners();
        CopyLevels();
        CalculateValues();
        calculatedValues = true;
    }
    // One key press raises all five attributes, saving after each; the final CalculateValues is
    // needed because the raises change levels only.
    if (DevBuild(gameManager) && engine().input.GetKeyDown(Key::S)) {
        IncreaseAttack();
        IncreaseDextery();
        IncreaseEndurance();
        IncreaseMagic();
        IncreaseSpeed();
        CalculateValues();
    }
}

// Works from the local copies, not from the game state, so CopyLevels or a raise must have run
// first.
void PlayerStats::CalculateValues() {
    aValue = StrengthValue(attack, XP(attack));
    mValue = PlainValue(magic, XP(magic));
    eValue = VitalityValue(endurance, XP(endurance));
    dValue = PlainValue(dextery, XP(dextery));
    sValue = PlainValue(speed, XP(speed));
}

// Changes nothing, so it can be asked about a level not yet reached. Type 2 at level 5 with 100 XP
// gives 5 + 5 + 19 = 29.
int PlayerStats::GetLevelValue(int type, int level) const {
    const int xp = XP(level);
    int v = 0;
    if (type == kStrength) {
        v = StrengthValue(level, xp);
    } else if (type == kVitality) {
        v = VitalityValue(level, xp);
    } else {
        v = PlainValue(level, xp);
    }
    return std::max(v, 0);
}

// Each raise goes to the game state, which owns the level, and is saved at once.
void PlayerStats::IncreaseAttack() {
    if (!gameManager) return;
    // The pre-increment hands back the new level, which keeps the copy equal to the game state;
    // without a game state the raise does nothing.
    attack = ++gameManager->atk;
    gameManager->Save();
}
void PlayerStats::IncreaseMagic() {
    if (!gameManager) return;
    magic = ++gameManager->mag;
    gameManager->Save();
}
void PlayerStats::IncreaseEndurance() {
    if (!gameManager) return;
    endurance = ++gameManager->end;
    gameManager->Save();
}
void PlayerStats::IncreaseDextery() {
    if (!gameManager) return;
    dextery = ++gameManager->dex;
    gameManager->Save();
}
void PlayerStats::IncreaseSpeed() {
    if (!gameManager) return;
    speed = ++gameManager->spe;
    gameManager->Save();
}

// ---- PlayerEquipment ---------------------------------------------------------------------------

void PlayerEquipment::Awake() {
    calculatedValues = false;
    FindOwners();
    CopyLevels();
    CalculateValues();
}

void PlayerEquipment::FindOwners() {
    gameManager = GeneralGameManager::gmmInstance;
    if (!lvScaling) lvScaling = engine().FindObjectOfType<LevelScaling>();
}

// Without a game state the item levels and the potion limit keep the values they already have.
void PlayerEquipment::CopyLevels() {
    if (!gameManager) return;
    swordLevel = gameManager->swordLevel;
    healthLevel = gameManager->healthLevel;
    bowLevel = gameManager->bowLevel;
    maxPotions = gameManager->maxPotions;
}

int PlayerEquipment::XP(int level) const {
    return lvScaling ? lvScaling->level.GetXPForLevel(level) : 0;
}

void PlayerEquipment::Update() {
    if (!calculatedValues) {
        FindOwners();
        CopyLevels();
        CalculateValues();
        calculatedValues = true;
    }
    if (DevBuild(gameManager) && engine().input.GetKeyDown(Key::E)) {
        LevelUpHealth();
        LevelUpBow();
        LevelUpSword();
        CalculateValues();
    }
}

// Type 2 matches neither sword nor bow and so takes the armour formula. Going through
// GetLevelValue means the stored values are never negative.
void PlayerEquipment::CalculateValues() {
    swordDamage = GetLevelValue(kSword, swordLevel);
    healthValue = GetLevelValue(2, healthLevel);
    bowDamage = GetLevelValue(kBow, bowLevel);
}

// At level 3 with 100 XP a sword gives 4 + 6 = 10, a bow 2 + 6 = 8 and armour 10 + 15 = 25.
int PlayerEquipment::GetLevelValue(int type, int level) const {
    const int xp = XP(level);
    int v = 0;
    if (type == kSword) {
        v = xp / kSwordDivisor + kSwordStep * level;
    } else if (type == kBow) {
        v = xp / kBowDivisor + kBowStep * level;
    } else {
        v = xp / kArmourDivisor + kArmourStep * level;
    }
    return std::max(v, 0);
}

void PlayerEquipment::LevelUpSword() {
    if (!gameManager) return;
    // swordDamage still belongs to the old level after this, until CalculateValues runs.
    swordLevel = ++gameManager->swordLevel;
    gameManager->Save();
}
void PlayerEquipment::LevelUpHealth() {
    if (!gameManager) return;
    healthLevel = ++gameManager->healthLevel;
    gameManager->Save();
}
void PlayerEquipment::LevelUpBow() {
    if (!gameManager) return;
    bowLevel = ++gameManager->bowLevel;
    gameManager->Save();
}

// Refreshes the copy before returning it, so a limit changed in the game state shows at once;
// without a game state the last copy is returned.
int PlayerEquipment::GetMaxPotions() {
    if (gameManager) maxPotions = gameManager->maxPotions;
    return maxPotions;
}

}  // namespace rw
