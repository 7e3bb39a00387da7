// The village menu: the hub the player comes back to between runs. From the base menu one panel
// at a time opens: the shop, the Smith, the Sage, the portal, the character panel and the options.
// This controller binds the buttons on its first frame, opens and closes the panels, writes the
// villagers' chatter, sells potions, bags and the teleport, refreshes every text each frame, starts
// runs from the portal, manages the skill slots, and drives the options, the keyboard menu and the
// developer tools. Every progress value lives in the game state; only prices, selections and what
// is on screen are kept here.
//
// The implementation is split by panel: start_ui.cpp (set-up, panels, refresh), start_ui_shop.cpp,
// start_ui_upgrades.cpp (Smith and Sage texts), start_ui_portal.cpp, start_ui_character.cpp and
// start_ui_options.cpp.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/ui/controls.h"

namespace rw {

class AudioManager;
class GeneralGameManager;
class PlayerEquipment;
class PlayerStats;
class Skill;

class StartUI : public Component {
  public:
    // Prices and limits of the shop and the slots.
    static constexpr int kPotionCost = 20;
    static constexpr int kInitialBagCost = 200;
    static constexpr int kTeleportCost = 2000;
    static constexpr int kTeleportPerRealm = 10'000;
    static constexpr int kMostPotions = 19'999;  // the bag stops growing past 20,000
    static constexpr int kSecondSlotCost = 1000;
    static constexpr int kThirdSlotCost = 10'000;
    static constexpr int kEmptySkillEntry = 10;

    Ref<GeneralGameManager> gm;
    Ref<PlayerStats> stats;
    Ref<PlayerEquipment> equip;
    Ref<AudioManager> audioManager;
    bool showDevOpPanel = false;

    Ref<GameObject> shopPanel, smithPanel, sagePanel, basePanel, upgradePanel, teleportPanel, charPanel,
        buySlotPanel, skillDescriptionPanel, enterPanel;
    Ref<ui::Button> shopButton, smithButton, sageButton, playButton, returnButton, charButton,
        playAbyssButton;
    Ref<ui::Button> devOptionsButton, deleteSaveButton, unlockAbilitiesButton, confirmDeleteButton,
        backDeleteButton, optionsButton, lEngButton, lPorButton, mButButton, mAnaButton, quitButton;
    Ref<GameObject> devOpPanel, deleteSavePanel, opPanel, notePanel, mobileOptionsPanel, googleStuffPanel;
    std::vector<Ref<ui::Button>> potionNumberButtons;
    Ref<ui::Button> buyPotionButton, buyMpPotionButton, buyBagButton, buyTpButton, buySlotButton,
        potInfoButton, mpPotInfoButton, bagInfoButton, closeSlotButton;

    int numPotions = 1;
    int potionCost = kPotionCost;
    int bagCost = kInitialBagCost;
    int tpCost = kTeleportCost;
    int sCost = 0;

    Ref<ui::Text> cPotions, nPotions, nMpPotions, curGold, cBag, cTp, cSlot, dSlot;
    Ref<ui::Text> shopDialogue, smithDialogue, sageDialogue;
    Ref<ui::Text> wNumber, goldToEnter, wAbyssNumber;
    std::vector<Ref<ui::Button>> waveSelectionButtons;
    Ref<ui::Text> swordStatsInfo, bowStatsInfo, armorStatsInfo, strStatsInfo, vitStatsInfo, intStatsInfo,
        dexStatsInfo, agiStatsInfo;
    Ref<ui::Button> enterButton, enterButtonTemp;
    Ref<GameObject> dialogueBox;
    std::vector<Ref<GameObject>> equippedSkills;  // child 0 icon, 1 selection frame, 2 lock overlay
    std::vector<Ref<GameObject>> skills;          // child 0 icon, 1 selection frame, 3 and 4 lock overlays
    int selectedSkillSlot = 0;
    int selSkill = 0;
    std::vector<Ref<ui::Text>> statTexts;
    std::vector<Ref<ui::Text>> descriptionTexts;
    Ref<ui::Text> charGoldTxt, charPotionTxt;
    Ref<ui::Text> highestWaveText, highestAbyssText, enterHighestWave, enterHighestAbyss;
    Ref<ui::Button> devBuildGoldButton;
    Ref<GameObject> skillUnlockPanel, abyssLockPanel;
    Ref<ui::Text> skillUnlockText;
    Ref<ui::Button> skillUnlockButton;
    bool unlockAllSkills = false;
    Ref<ui::Button> closeSageButton, closeSmithButton, closeShopButton, closeOptionsButton;
    int initialBagCost = kInitialBagCost;
    int waveToEnter = 1;
    int abyssToEnter = 101;
    int enterCost = 0;
    std::string shownG;
    std::string dmg;
    Ref<GameObject> blackPanel, highlightPanel;
    TemplateRef minusValue, plusOne;
    Ref<ui::Toggle> bgmToggle, sfxToggle;
    Ref<ui::Text> nameText;
    glm::vec4 selecColor{1.0f, 0.85f, 0.35f, 1.0f};
    std::string devNoteTxt, noteTxt, thxTxt, contactTxt;
    Ref<ui::Text> devNote, note, thx, contact;
    std::string contactAddress;  // a setting of the build, shown after "Contact: "
    bool setWaveToEnter = false;
    Ref<GameObject> dexUp, agiUp;
    Ref<GameObject> desktopMenu, deskMenuParent;
    // The close buttons of the pop-ups over the options (comfort and keys, replays, achievements,
    // leaderboard), topmost first: Escape presses the one shown, one step back, before it closes
    // the village's panels and toggles the menu.
    std::vector<Ref<ui::Button>> popUpCloses;
    bool ClosePopUp();
    std::vector<Ref<GameObject>> dMenuItems;
    std::string baseI, selectedI;
    Ref<ui::Button> hideDeskMenuBtn;
    int dMenuIndex = 0;
    glm::vec4 unselCo{135.0f / 255.0f, 135.0f / 255.0f, 135.0f / 255.0f, 1.0f};
    glm::vec4 selCo{1.0f};
    bool hasSetDescription = false;

    void Start() override;
    void Update() override;

    // ---- panels
    void OpenShop();
    void OpenSmith();
    void OpenSage();
    void OpenEnter();
    void OpenCharacter();
    void OpenOptions();
    void OpenDevOptions();
    void Return();
    void ReturnFunc() { Return(); }
    // Shows the dialogue box and starts conversation `index` (a villager's first visit); false when
    // the scene has no conversation table to start it from.
    bool StartConversation(int index);

    // ---- chatter and the shop
    void ShopRandomDialogue();
    void SmithRandomDialogue();
    void SageRandomDialogue();
    void Set1Potion();
    void Set5Potions();
    void Set10Potions();
    void BuyPotions();
    void BuyMPPotions();
    void BuyBag();
    void BuyTeleport();
    void ShowPotInfo();
    void ShowMPPotInfo();
    void ShowBagInfo();
    int GetBagCost(int l) const { return l * l * initialBagCost; }
    std::string GetShownGold() const { return shownG; }
    void CreateMinusValueTxt(int v);

    // ---- the Smith's and the Sage's texts
    void ShowStrInfo();
    void ShowIntInfo();
    void ShowVitInfo();
    void ShowDexInfo();
    void ShowAgiInfo();
    void ShowSwordInfo();
    void ShowBowInfo();
    void ShowArmorInfo();
    void SetPreviewTexts();

    // ---- the portal
    void DecreaseToLowestWave();
    void DecreaseWave();
    void IncreaseWave();
    void IncreaseToHighestWave();
    void StartGame();
    void StartAbyss();
    // The first abyss wave for a best abyss wave of `highestAbyssWave`.
    static int AbyssStartWave(int highestAbyssWave);

    // ---- the character panel
    void SetSelectedSkillSlot(int s);
    void SetSelSkill(int k);
    void BuySlot();
    void CloseSlotOffer();
    void SetEquippedSkillDesc();
    void SetSkillImages();
    void SetLockedSkills();
    void SetStatTexts();
    void DeactivateAllSkills();
    void DeactivateAllSlots();
    void UnlockSkill(int n);
    void UnlockedSkillOk();
    void UnlockAllSkill();
    // The damage line of a skill's description in `language` (0 English, 1 Portuguese).
    std::string DamageLine(const Skill& skill, int language) const;

    // ---- options, the keyboard menu, the developer tools
    void SetLanguage(int l);
    void SetMovementType(int m);
    void OpenDeleteSave();
    void BackDeleteSave();
    void ConfirmDeleteSave();
    void AddGold();
    void OpenNote();
    void CloseGame();
    void DesktopMenu();
    void MoveDeskMenuWKeyboard();
    void ShowDesktopMenu();
    void SetDeskMenuItemWMouse(int index);

    // The text of a float as the game shows it ("0.3", "2", "0.298").
    static std::string DecimalText(float v);
    // The agility points that speed the hero up: below level 50 the first level does not count.
    static int AgilityPoints(int speed);
    // Movement speed is in world units (metres) a second; the hero stands two of them tall.
    static constexpr const char* kSpeedUnit = " m/s";

    // ---- refusals: a control whose action cannot happen looks unusable, and a press on it says why
    Ref<GameObject> refusalNote;                 // a framed line over the panels; its child 0 holds the text
    Ref<GameObject> walkHint, walkHintTutorial;  // the walk keys with and without the menu's Escape
    static constexpr float kRefusalSeconds = 2.5f;
    static constexpr float kRefusalFade = 0.5f;
    // Shows the line (in the player's language) for a while and plays the refusal sound.
    void Refuse(const std::string& en, const std::string& pt);
    // "Not enough gold": how much more `price` needs.
    void RefuseGold(int price);
    void RefreshRefusals(float dt);
    void RefusePotion(int owned);
    // A place the story keeps shut before the first run: the portal comes first.
    void RefuseTutorialPlace();
    // A greyed button pressed while a talk holds the village.
    void RefuseWhileHeld();

  private:
    void SetUpPanels();
    void BindButtons();
    void HideMenuButtons();
    void PlayEffect(const std::string& sound);
    void SpawnMarker(const TemplateRef& marker, GameObject* parent, const std::string& text, float seconds);
    void WriteSkillDescription(int id);
    void CopyIcon(GameObject* from, GameObject* to);
    void SelectSlot(int s);
    void RefreshTexts();
    void RefreshOptions();
    void DeveloperKeys();
    void NoteTexts();
    int Language() const;
    bool Shown(const Ref<GameObject>& panel) const;
    float refusalLeft_ = 0.0f;  // seconds the refusal line stays up
};

// The music and effects switches of the options: the mixer's volume and the stored flag.
class MuteAudio : public Component {
  public:
    Ref<GeneralGameManager> gm;

    void Start() override;
    void MuteBGMToggle(bool notMuted);
    void MuteSFXToggle(bool notMuted);
};

// Puts the keyboard menu's highlight on its item when the pointer comes over it.
class OnMouseOverHelper : public Component, public ui::PointerListener {
  public:
    Ref<StartUI> startUI;
    int index = 0;

    void Awake() override;
    void OnPointerEnter(const ui::PointerData&) override;
};

}  // namespace rw
