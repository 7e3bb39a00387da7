// The battle scene's screen layer. Every frame it shows the hero's health and mana, the counting
// gold of the run, the wave number and the enemies left, the countdown between waves with its
// skip, the banner of each wave, the boss's name and health bar and the combo counter. It owns the
// potion selector and the use of potions, the combo count, the tutorial highlight and the
// developer's infinite-mana switch (ui_manager.cpp), and the pause, return, death, revive and
// end-of-run panels (ui_manager_panels.cpp). Every display element is scene data.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "dialogue/conversation.h"
#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class AudioManager;
class Boss;
class Enemy;
class GeneralGameManager;
class LevelManager;
class Player;
class WaveManager;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class UIManager : public Component {
  public:
    Ref<GeneralGameManager> gmManager;
    Ref<LevelManager> lvManager;
    Ref<Player> player;
    Ref<AudioManager> am;
    Ref<ui::Image> healthBar, manaBar;  // fill = current / maximum
    Ref<ui::Text> goldText;
    Ref<ui::Text> healthText;
    Ref<ui::Text> waveNumberText, remainingEnemiesText;
    Ref<ui::Text> waveChangeText;  // the wave banner
    Ref<ui::Text> waveCountdownText, nextInText;
    Ref<ui::Text> numPotionsText;
    Ref<GameObject> goldPanel;  // child 1 is the gold icon that pulses while gold counts up
    TemplateRef goldParticle;   // coin burst at the gold icon
    TemplateRef healTxt;        // floating numbers of health and mana restored
    TemplateRef mpTxt;
    Ref<GameObject> movButtonsPanel, movAnalogPanel;
    Ref<ui::Button> potionButton, potRButton, potLButton;
    std::vector<Ref<GameObject>> SkillImages;  // one skill picture per skill id
    Ref<ui::Image> potionImage;
    std::string potionSprite, mPotionSprite;
    int playerGold = 0;  // gold earned in this run
    int waveNumber = 1;
    int circles = 0;
    float waveStartTimer = 2.0f;  // seconds the banner stays before fading
    float deactivationTimer = 0.0f;
    bool startingWave = false;  // a wave is starting: show the banner
    bool activated = false;
    bool deactivateChangeT = false;
    Ref<ui::Button> pauseButton;
    glm::vec4 origColor{1.0f};
    float showedGold = 0.0f;
    glm::vec2 origSize{0.0f};
    glm::vec2 sizeChange{70.0f, 70.0f};
    bool grow = true;
    glm::vec3 goldGuide{0.0f};
    bool createdParticles = false;
    Ref<GameObject> bossPanel;
    Ref<ui::Text> bossName;
    Ref<ui::Image> bossHealth;
    Ref<Boss> boss;
    Ref<Enemy> currentBoss;
    Ref<ui::Button> skipButton;  // child 0 its touch label, child 1 its desktop label
    float bossWait = 5.0f;
    Ref<GameObject> potionPanel;  // child 1 cooldown fill, child 2 cooldown seconds
    Ref<ui::Image> highlight;
    std::vector<std::string> Highlights;
    Ref<GameObject> dialogueBox;
    ConversationRef instructions, instructionsPT;  // the control instructions, English and Portuguese
    float potionCooldown = 1.0f;
    float potionTimer = 0.0f;
    float rate = 20.0f, iRate = 20.0f;  // gold counting speed, gold per second
    bool inst = false;
    int equippedPotion = 1;          // 1 health, 2 mana
    std::vector<int> potions{1, 2};  // one entry per potion kind
    TemplateRef healEffect, manaEffect;
    int combo = 0;
    float comboTime = 0.0f;
    Ref<ui::Text> comboText;
    float effectTimer = 2.0f;
    std::vector<Ref<GameObject>> potionKeyTxt;
    int realmsDone = 3;
    Ref<GameObject> underDevelopmentPanel;

    // Pause, level end, revive and return.
    Ref<GameObject> pausedPanel;
    Ref<GameObject> confirmReturnPanel;
    Ref<ui::Button> confirmReturnButton, backReturnButton;
    Ref<ui::Button> watchAdReviveButton;
    Ref<GameObject> reviveOffer, reviveLockedNote;  // the death panel's line: the offer, or why it is shut
    Ref<ui::Button> returnToMenuButton;
    bool paused = false;
    Ref<GameObject> deathPanel;
    Ref<GameObject> endPanel;
    Ref<GameObject> recordTextObj;
    Ref<ui::Text> extraGold;
    Ref<ui::Text> endWaveText, endGoldText;
    bool dead = false;   // the death has been handled (set by the sequencer)
    bool leave = false;  // end the run; the sequencer returns to the village
    Ref<GameObject> doubleGoldTxt, watchGoldAdBtn, dntWatchAdTxt;

    void Start() override;
    void Update() override;

    void PotionLeft();
    void PotionRight();
    void UsePotion();
    void AddToCombo();
    void ResetCombo();
    void InfiniteMana();
    void SkipWait();
    void CoinEffect();
    void SetHighlightImage(int n);
    void DeactivateHighlight();

    void SetPause();
    void OpenReturnPanel();
    void BackReturn();
    void ConfirmReturn();
    void GiveUp();
    void WatchAdToRevive();
    void WatchAdForReward();
    void LeaveLevel();
    void ReturnToMainMenu();

    static constexpr float kHealthShare = 0.15f;  // of maxHealth per health potion
    static constexpr float kManaShare = 0.5f;     // of maxMana per mana potion
    static constexpr float kComboTime = 5.0f;
    static constexpr float kBannerTime = 2.0f;
    static constexpr float kBannerFade = 0.5f;
    static constexpr float kBossWait = 5.0f;
    static constexpr float kGoldRate = 20.0f;
    static constexpr float kEffectTime = 2.0f;  // seconds between two doublings of the counting speed
    static constexpr int kAbyssMode = 1;        // LevelManager::gameMode of an abyss run

  private:
    // Per-frame steps (the order is Update's).
    void Controls();
    void Bars();
    void PotionDisplay();
    void WaveLabels();
    void Countdown();
    void Banner(float dt);
    void GoldCounter(float dt);
    void BossPanel(float dt);
    void ComboDisplay(float dt);
    void PanelsEachFrame();
    void EndTexts();

    // The floating number and the drinking effect, both attached to the hero.
    void ShowPotion(const TemplateRef& number, const TemplateRef& effect, int amount);
    Routine FadeBanner();
    void OfferInstructions();
    void BindButtons();
    std::string BossName() const;
    Enemy* FirstLivingEnemy() const;
    // The game's language is Portuguese: every label of the battle follows it, on both builds.
    bool Portuguese() const;
    bool Touch() const;
    WaveManager* CurrentWave() const;
    // The best wave of the run's mode as it stood when the run began (-1 until taken on the first
    // frame): a record is a wave cleared past it, not a wave merely reached.
    int recordAtStart_ = -1;
};

}  // namespace rw
