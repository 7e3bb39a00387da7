// The battle scene's screen layer. This part carries the potions and the combo count that the
// hero and the enemies call into; the bars, wave labels, banner, gold counter, boss bar and the
// pause and end panels join it with the battle HUD.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class AudioManager;
class GeneralGameManager;
class Player;

class UIManager : public Component {
  public:
    Ref<GeneralGameManager> gmManager;
    Ref<Player> player;
    Ref<AudioManager> am;
    TemplateRef healTxt;  // floating numbers of health and mana restored
    TemplateRef mpTxt;
    TemplateRef healEffect;  // shown on the hero when drinking
    TemplateRef manaEffect;
    float potionCooldown = 1.0f;  // seconds between two potions
    float potionTimer = 0.0f;
    int equippedPotion = 1;          // 1 health, 2 mana
    std::vector<int> potions{1, 2};  // one entry per potion kind
    int combo = 0;
    float comboTime = 0.0f;
    // Read and written by the enemies and their drops: the gold of the run (a gold drop adds to it
    // when it reaches the counter) and the dialogue box (enemies stand idle while it is shown).
    int playerGold = 0;
    Ref<GameObject> dialogueBox;
    std::vector<Ref<GameObject>> SkillImages;  // one skill picture per skill id

    void Start() override;
    void Update() override;

    void PotionLeft();
    void PotionRight();
    void UsePotion();
    void AddToCombo();
    void ResetCombo();
    void InfiniteMana();

    static constexpr float kHealthShare = 0.15f;  // of maxHealth per health potion
    static constexpr float kManaShare = 0.5f;     // of maxMana per mana potion
    static constexpr float kComboTime = 5.0f;

  private:
    // The floating number and the drinking effect, both attached to the hero.
    void ShowPotion(const TemplateRef& number, const TemplateRef& effect, int amount);
};

}  // namespace rw
