// The Sage's and the Smith's panels: each row's level and price, selling the next level of an
// attribute or an item, the purchase effect, and the developer export of the balance curves.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/ui/controls.h"

namespace rw {

class AudioManager;
class GeneralGameManager;
class LevelScaling;
class PlayerEquipment;
class PlayerStats;
class StartUI;

class UpgradeManager : public Component {
  public:
    Ref<GeneralGameManager> gameManager;
    Ref<LevelScaling> lvScaling;
    Ref<PlayerEquipment> equipment;
    Ref<PlayerStats> stats;
    Ref<StartUI> ui;
    Ref<AudioManager> audioManager;
    std::vector<Ref<GameObject>> statsPanels;  // STR, INT, VIT, DEX, AGI
    std::vector<Ref<GameObject>> equipPanels;  // sword, bow, armour
    Ref<ui::Text> goldText;
    std::vector<Ref<ui::Button>> panelButtons;  // row selectors: the five attributes, then the three items
    std::vector<int> values{0, 0, 0, 0, 0};
    std::vector<int> eValues{0, 0, 0};
    Ref<GameObject> smithEffect, sageEffect;
    TemplateRef plusOne;

    void Start() override;
    void Update() override;

    // The price of the next level: an attribute at level L, an item at level L.
    int AttributePrice(int level) const;
    int EquipmentPrice(int level) const;

    void IncreaseSTR();
    void IncreaseINT();
    void IncreaseVIT();
    void IncreaseDEX();
    void IncreaseAGI();
    void RefineSword();
    void RefineBow();
    void RefineArmor();
    void LastPressedSTR();
    void LastPressedINT();
    void LastPressedVIT();
    void LastPressedDEX();
    void LastPressedAGI();
    void LastPressedSword();
    void LastPressedBow();
    void LastPressedArmor();
    void SageEffect();
    void SmithEffect();

  private:
    void Raise(int row);
    void Refine(int row);
    void Marker(GameObject* parent);
    void MarkRefused(GameObject* row, int price) const;
    void ExportCurves();
    static ui::Text* TextAt(GameObject* row, std::initializer_list<std::size_t> path);
};

}  // namespace rw
