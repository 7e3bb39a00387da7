// The hero's attribute and equipment values: the five trained attributes and the three refined
// items turned into the numbers the hero fights with (sword and bow damage, health, magic power,
// speed factors). The game state owns the levels; these components hold copies and the values
// derived from them along the experience curve. Both live in the battle scene and the village.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace rw {

class GeneralGameManager;
class LevelScaling;

class PlayerStats : public Component {
  public:
    Ref<GeneralGameManager> gameManager;
    Ref<LevelScaling> lvScaling;
    int attack = 1;     // strength (STR)
    int magic = 1;      // intelligence (INT)
    int endurance = 1;  // vitality (VIT)
    int dextery = 1;    // dexterity (DEX)
    int speed = 1;      // agility (AGI)
    int aValue = 0;
    int mValue = 0;
    int eValue = 0;
    int dValue = 0;
    int sValue = 0;
    bool calculatedValues = false;

    void Awake() override;
    void Update() override;

    void CalculateValues();
    // The value an attribute of `type` (0 strength, 2 vitality, any other the plain formula)
    // would have at `level`; never negative.
    int GetLevelValue(int type, int level) const;
    void IncreaseAttack();
    void IncreaseMagic();
    void IncreaseEndurance();
    void IncreaseDextery();
    void IncreaseSpeed();

  private:
    void FindOwners();
    void CopyLevels();
    int XP(int level) const;
};

class PlayerEquipment : public Component {
  public:
    Ref<GeneralGameManager> gameManager;
    Ref<LevelScaling> lvScaling;
    int swordLevel = 0;
    int healthLevel = 0;
    int bowLevel = 0;
    int swordDamage = 0;
    int healthValue = 0;
    int bowDamage = 0;
    int maxPotions = 5;
    bool calculatedValues = false;
    Ref<GameObject> smithEffect;

    void Awake() override;
    void Update() override;

    void CalculateValues();
    // The value an item of `type` (0 sword, 1 bow, any other armour) would have at `level`.
    int GetLevelValue(int type, int level) const;
    void LevelUpSword();
    void LevelUpHealth();
    void LevelUpBow();
    int GetMaxPotions();

  private:
    void FindOwners();
    void CopyLevels();
    int XP(int level) const;
};

}  // namespace rw
