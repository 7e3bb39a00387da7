/*
 * Runs the village menu: it opens and closes the panels, binds their buttons and keeps the prices,
 * counts and best waves on screen current. Start finds the manager, the player's stats and the
 * audio, wakes the panels and binds the buttons. From then on the Open methods show one place and
 * hide others, and Return leads back to the base menu. Update redraws the labels from the
 * manager's state each frame, so a handler need only change that state for the screen to follow.
 * Several prices are worked out again there as well, which makes the values set in Start mere
 * starting points.
 */
#include "village/start_ui.h"

#include <cstdio>

#include "audio/audio_manager.h"
#include "core/general_game_manager.h"
#include "hero/player_stats.h"
#include "platform/engine.h"
#include "platform/required_names.h"
#include "platform/ui/ui_system.h"
#include "skills/skill.h"

namespace rw {

// The theme that Start looks up and plays by this same name; the spellings have to stay equal.
RW_REQUIRED_NAMES(villageSounds, "sound", "audio/sound_catalogue", "StartUI", {"VillageBGM"});

RW_COMPONENT(StartUI) {
    RW_FIELD(gm);
    RW_FIELD(stats);
    RW_FIELD(equip);
    RW_FIELD(audioManager);
    RW_FIELD(showDevOpPanel);
    RW_FIELD(shopPanel);
    RW_FIELD(smithPanel);
    RW_FIELD(sagePanel);
    RW_FIELD(basePanel);
    RW_FIELD(upgradePanel);
    RW_FIELD(teleportPanel);
    RW_FIELD(charPanel);
    RW_FIELD(buySlotPanel);
    RW_FIELD(skillDescriptionPanel);
    RW_FIELD(enterPanel);
    RW_FIELD(shopButton);
    RW_FIELD(smithButton);
    RW_FIELD(sageButton);
    RW_FIELD(playButton);
    RW_FIELD(returnButton);
    RW_FIELD(charButton);
    RW_FIELD(playAbyssButton);
    RW_FIELD(devOptionsButton);
    RW_FIELD(deleteSaveButton);
    RW_FIELD(unlockAbilitiesButton);
    RW_FIELD(confirmDeleteButton);
    RW_FIELD(backDeleteButton);
    RW_FIELD(optionsButton);
    RW_FIELD(lEngButton);
    RW_FIELD(lPorButton);
    RW_FIELD(mButButton);
    RW_FIELD(mAnaButton);
    RW_FIELD(quitButton);
    RW_FIELD(refusalNote);
    RW_FIELD(popUpCloses);
    RW_FIELD(walkHint);
    RW_FIELD(walkHintTutorial);
    RW_FIELD(devOpPanel);
    RW_FIELD(deleteSavePanel);
    RW_FIELD(opPanel);
    RW_FIELD(notePanel);
    RW_FIELD(mobileOptionsPanel);
    RW_FIELD(googleStuffPanel);
    RW_FIELD(potionNumberButtons);
    RW_FIELD(buyPotionButton);
    RW_FIELD(buyMpPotionButton);
    RW_FIELD(buyBagButton);
    RW_FIELD(buyTpButton);
    RW_FIELD(buySlotButton);
    RW_FIELD(closeSlotButton);
    RW_FIELD(potInfoButton);
    RW_FIELD(mpPotInfoButton);
    RW_FIELD(bagInfoButton);
    RW_FIELD(numPotions);
    RW_FIELD(potionCost);
    RW_FIELD(bagCost);
    RW_FIELD(tpCost);
    RW_FIELD(sCost);
    RW_FIELD(cPotions);
    RW_FIELD(nPotions);
    RW_FIELD(nMpPotions);
    RW_FIELD(curGold);
    RW_FIELD(cBag);
    RW_FIELD(cTp);
    RW_FIELD(cSlot);
    RW_FIELD(dSlot);
    RW_FIELD(shopDialogue);
    RW_FIELD(smithDialogue);
    RW_FIELD(sageDialogue);
    RW_FIELD(wNumber);
    RW_FIELD(goldToEnter);
    RW_FIELD(wAbyssNumber);
    RW_FIELD(waveSelectionButtons);
    RW_FIELD(swordStatsInfo);
    RW_FIELD(bowStatsInfo);
    RW_FIELD(armorStatsInfo);
    RW_FIELD(strStatsInfo);
    RW_FIELD(vitStatsInfo);
    RW_FIELD(intStatsInfo);
    RW_FIELD(dexStatsInfo);
    RW_FIELD(agiStatsInfo);
    RW_FIELD(enterButton);
    RW_FIELD(enterButtonTemp);
    RW_FIELD(dialogueBox);
    RW_FIELD(equippedSkills);
    RW_FIELD(skills);
    RW_FIELD(selectedSkillSlot);
    RW_FIELD(selSkill);
    RW_FIELD(statTexts);
    RW_FIELD(descriptionTexts);
    RW_FIELD(charGoldTxt);
    RW_FIELD(charPotionTxt);
    RW_FIELD(highestWaveText);
    RW_FIELD(highestAbyssText);
    RW_FIELD(enterHighestWave);
    RW_FIELD(enterHighestAbyss);
    RW_FIELD(devBuildGoldButton);
    RW_FIELD(skillUnlockPanel);
    RW_FIELD(abyssLockPanel);
    RW_FIELD(skillUnlockText);
    RW_FIELD(skillUnlockButton);
    RW_FIELD(unlockAllSkills);
    RW_FIELD(closeSageButton);
    RW_FIELD(closeSmithButton);
    RW_FIELD(closeShopButton);
    RW_FIELD(closeOptionsButton);
    RW_FIELD(initialBagCost);
    RW_FIELD(waveToEnter);
    RW_FIELD(abyssToEnter);
    RW_FIELD(enterCost);
    RW_FIELD(shownG);
    RW_FIELD(dmg);
    RW_FIELD(blackPanel);
    RW_FIELD(highlightPanel);
    RW_FIELD(minusValue);
    RW_FIELD(plusOne);
    RW_FIELD(bgmToggle);
    RW_FIELD(sfxToggle);
    RW_FIELD(nameText);
    RW_FIELD(selecColor);
    RW_FIELD(devNoteTxt);
    RW_FIELD(noteTxt);
    RW_FIELD(thxTxt);
    RW_FIELD(contactTxt);
    RW_FIELD(devNote);
    RW_FIELD(note);
    RW_FIELD(thx);
    RW_FIELD(contact);
    RW_FIELD(setWaveToEnter);
    RW_FIELD(dexUp);
    RW_FIELD(agiUp);
    RW_FIELD(desktopMenu);
    RW_FIELD(deskMenuParent);
    RW_FIELD(dMenuItems);
    RW_FIELD(baseI);
    RW_FIELD(selectedI);
    RW_FIELD(hideDeskMenuBtn);
    RW_FIELD(dMenuIndex);
    RW_FIELD(unselCo);
    RW_FIELD(selCo);
    RW_FIELD(hasSetDescription);

    RW_OP(OpenShop);
    RW_OP(OpenSmith);
    RW_OP(OpenSage);
    RW_OP(OpenEnter);
    RW_OP(OpenCharacter);
    RW_OP(OpenOptions);
    RW_OP(OpenDevOptions);
    RW_OP(Return);
    RW_OP(ReturnFunc);
    RW_OP(ShopRandomDialogue);
    RW_OP(SmithRandomDialogue);
    RW_OP(SageRandomDialogue);
    RW_OP(Set1Potion);
    RW_OP(Set5Potions);
    RW_OP(Set10Potions);
    RW_OP(BuyPotions);
    RW_OP(BuyMPPotions);
    RW_OP(BuyBag);
    RW_OP(BuyTeleport);
    RW_OP(ShowPotInfo);
    RW_OP(ShowMPPotInfo);
    RW_OP(ShowBagInfo);
    RW_OP(CreateMinusValueTxt);
    RW_OP(ShowStrInfo);
    RW_OP(ShowIntInfo);
    RW_OP(ShowVitInfo);
    RW_OP(ShowDexInfo);
    RW_OP(ShowAgiInfo);
    RW_OP(ShowSwordInfo);
    RW_OP(ShowBowInfo);
    RW_OP(ShowArmorInfo);
    RW_OP(DecreaseToLowestWave);
    RW_OP(DecreaseWave);
    RW_OP(IncreaseWave);
    RW_OP(IncreaseToHighestWave);
    RW_OP(StartGame);
    RW_OP(StartAbyss);
    RW_OP(SetSelectedSkillSlot);
    RW_OP(SetSelSkill);
    RW_OP(BuySlot);
    RW_OP(CloseSlotOffer);
    RW_OP(SetEquippedSkillDesc);
    RW_OP(DeactivateAllSkills);
    RW_OP(DeactivateAllSlots);
    RW_OP(UnlockSkill);
    RW_OP(UnlockedSkillOk);
    RW_OP(UnlockAllSkill);
    RW_OP(SetLanguage);
    RW_OP(SetMovementType);
    RW_OP(OpenDeleteSave);
    RW_OP(BackDeleteSave);
    RW_OP(ConfirmDeleteSave);
    RW_OP(AddGold);
    RW_OP(OpenNote);
    RW_OP(CloseGame);
    RW_OP(ShowDesktopMenu);
    RW_OP(SetDeskMenuItemWMouse);
}

namespace {

// These helpers skip a null reference, so a scene may leave out a panel or button without the
// callers checking for it.
void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* go = o.get()) go->SetActive(on);
}
void ShowButton(const Ref<ui::Button>& b, bool on) {
    if (ui::Button* button = b.get()) button->gameObject().SetActive(on);
}
void Bind(const Ref<ui::Button>& b, const StartUI* owner, std::function<void()> fn) {
    if (ui::Button* button = b.get()) button->onClick.AddListener(owner, std::move(fn));
}

}  // namespace

bool StartUI::Shown(const Ref<GameObject>& panel) const {
    return panel && panel->activeSelf();
}

// 0 is English and 1 Portuguese, the numbers the language buttons pass on; without a manager it is
// English.
int StartUI::Language() const {
    return gm ? gm->systemLanguage : 0;
}

// ---- set-up ------------------------------------------------------------------------------------

void StartUI::Start() {
    // Cleared so that Update writes the skill descriptions once the save has loaded.
    hasSetDescription = false;
    // May still be null here; Update looks for the manager again each frame until it has one.
    gm = GeneralGameManager::gmmInstance;
    stats = engine().FindObjectOfType<PlayerStats>();
    equip = engine().FindObjectOfType<PlayerEquipment>();

    initialBagCost = kInitialBagCost;
    numPotions = 1;
    potionCost = kPotionCost;
    // The bag, teleport and entry prices hold until the first Update with a manager, which derives
    // them from the bag level, the circles and the chosen wave. The potion price is not recomputed
    // there.
    bagCost = kInitialBagCost;
    tpCost = kTeleportCost;
    enterCost = 0;

    SetUpPanels();
    selectedSkillSlot = 0;
    selSkill = 0;
    BindButtons();

    DeactivateAllSkills();
    DeactivateAllSlots();
    SetSkillImages();
    // The size check covers slots 1 and 2, the two that can be locked. Their third child is the
    // lock's cover, hidden once the slot is unlocked; Update then keeps it in step both ways.
    if (gm && equippedSkills.size() > 2) {
        if (gm->s2unlocked && equippedSkills[1]) Show(equippedSkills[1]->Child(2), false);
        if (gm->s3unlocked && equippedSkills[2]) Show(equippedSkills[2]->Child(2), false);
    }
    // Outside a developer build the gold button is left without this action.
    if (gm && gm->isDevBuild) Bind(devBuildGoldButton, this, [this] { AddGold(); });

    // Up from the first frame; Update then keeps it only while firstTime holds.
    Show(blackPanel, true);
    Show(highlightPanel, gm && !gm->diedOnce && !gm->defeated1Boss);

    audioManager = AudioManager::instance;
    // Coming from the title screen the village theme is already playing: it goes on, not over.
    if (audioManager) {
        const Sound* theme = audioManager->FindSound("VillageBGM");
        // A missing sound or source counts as not playing, so the theme is asked for in those
        // cases too.
        if (!(theme && theme->source && theme->source->isPlaying())) audioManager->PlaySound("VillageBGM");
    }
    // A mid grey, 135 of 255 or about 0.53 in each channel, against the full white of the selected
    // colour.
    unselCo = {135.0f / 255.0f, 135.0f / 255.0f, 135.0f / 255.0f, 1.0f};
    selCo = {1.0f, 1.0f, 1.0f, 1.0f};
}

// Every panel is shown once and hidden again in the same frame, so each one's components have
// woken before the player first opens it; only the base menu stays.
void StartUI::SetUpPanels() {
    const std::vector<Ref<GameObject>> panels = {
        shopPanel,    upgradePanel,          smithPanel, sagePanel,       basePanel, charPanel, enterPanel,
        buySlotPanel, skillDescriptionPanel, devOpPanel, deleteSavePanel, opPanel,   notePanel};
    for (const auto& p : panels) Show(p, true);
    // The return button is woken the same way, then hidden, because the base menu has nothing to
    // return from.
    ShowButton(returnButton, true);
    for (const auto& p : panels) Show(p, p == basePanel);
    ShowButton(returnButton, false);
}

void StartUI::BindButtons() {
    Bind(shopButton, this, [this] { OpenShop(); });
    Bind(smithButton, this, [this] { OpenSmith(); });
    Bind(sageButton, this, [this] { OpenSage(); });
    // All five ways out share Return, which hides every place's panel whichever one was open, so
    // none of them needs its own closing code.
    for (const auto* close :
         {&returnButton, &closeSageButton, &closeShopButton, &closeSmithButton, &closeOptionsButton})
        Bind(*close, this, [this] { Return(); });
    if (desktopMenu) {
        // The order has to match the children of desktopMenu: child 0 opens the portal's enter
        // panel, 1 the character, 2 the smith, 3 the sage, 4 the shop and 5 the options. Moving a
        // child in the scene without moving its entry here binds it to the wrong place.
        const std::vector<std::function<void()>> items = {
            [this] { OpenEnter(); }, [this] { OpenCharacter(); }, [this] { OpenSmith(); },
            [this] { OpenSage(); },  [this] { OpenShop(); },      [this] { OpenOptions(); }};
        // A missing child or one without a button is passed over, and the rest keep their
        // positions.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (GameObject* child = desktopMenu->Child(i))
                if (auto* button = child->GetComponentInChildren<ui::Button>(true))
                    button->onClick.AddListener(this, items[i]);
    }
    Bind(playButton, this, [this] { StartGame(); });
    Bind(playAbyssButton, this, [this] { StartAbyss(); });
    Bind(charButton, this, [this] { OpenCharacter(); });
    // The story holds the places shut until the first run (only the portal open): their greyed
    // buttons say so when pressed.
    for (const auto* place : {&shopButton, &smithButton, &sageButton, &charButton})
        if (ui::Button* b = place->get())
            b->onRefusedClick.AddListener(this, [this] {
                // Speaks only before the first run and with no talk on screen; during a talk the
                // general listener below is the one meant to answer.
                if (gm && !gm->diedOnce && !gm->defeated1Boss && !Shown(dialogueBox)) RefuseTutorialPlace();
            });
    // A talk greys every other button: a press on one says to finish it first (the menu's
    // places, above, say their own line before the first run, when no talk is up).
    ui::ForEachButton(engine(), true, [this](ui::Button& b) {
        // Added to the four places as well, so a refused press on one of them runs both listeners.
        b.onRefusedClick.AddListener(this, [this] { RefuseWhileHeld(); });
    });
    // Matched to the buttons by position: 1, 5, then 10 potions. The loop stops at the shorter of
    // the two lists, so extra buttons stay unbound.
    const std::vector<std::function<void()>> quantities = {
        [this] { Set1Potion(); }, [this] { Set5Potions(); }, [this] { Set10Potions(); }};
    for (std::size_t i = 0; i < potionNumberButtons.size() && i < quantities.size(); ++i)
        Bind(potionNumberButtons[i], this, quantities[i]);
    Bind(buyPotionButton, this, [this] { BuyPotions(); });
    Bind(buyMpPotionButton, this, [this] { BuyMPPotions(); });
    Bind(potInfoButton, this, [this] { ShowPotInfo(); });
    Bind(mpPotInfoButton, this, [this] { ShowMPPotInfo(); });
    Bind(bagInfoButton, this, [this] { ShowBagInfo(); });
    Bind(buyBagButton, this, [this] { BuyBag(); });
    Bind(buyTpButton, this, [this] { BuyTeleport(); });
    Bind(buySlotButton, this, [this] { BuySlot(); });
    Bind(closeSlotButton, this, [this] { CloseSlotOffer(); });
    Bind(enterButton, this, [this] { OpenEnter(); });
    Bind(enterButtonTemp, this, [this] { OpenEnter(); });
    // The slot's number is captured by value, since the loop variable is gone by the time the
    // button is pressed. The position in equippedSkills is thus the slot number.
    for (std::size_t i = 0; i < equippedSkills.size(); ++i)
        if (GameObject* slot = equippedSkills[i].get())
            if (auto* button = slot->GetComponent<ui::Button>())
                button->onClick.AddListener(this, [this, i] { SetSelectedSkillSlot(static_cast<int>(i)); });
    // Stops before kEmptySkillEntry, so that entry and those after it get no selection listener
    // here.
    for (std::size_t k = 0; k < skills.size() && k < static_cast<std::size_t>(kEmptySkillEntry); ++k)
        if (GameObject* entry = skills[k].get())
            if (auto* button = entry->GetComponent<ui::Button>())
                button->onClick.AddListener(this, [this, k] { SetSelSkill(static_cast<int>(k)); });
    // Also matched by position: to the lowest wave, one down, one up, to the highest.
    const std::vector<std::function<void()>> waves = {[this] { DecreaseToLowestWave(); },
                                                      [this] { DecreaseWave(); }, [this] { IncreaseWave(); },
                                                      [this] { IncreaseToHighestWave(); }};
    for (std::size_t i = 0; i < waveSelectionButtons.size() && i < waves.size(); ++i)
        Bind(waveSelectionButtons[i], this, waves[i]);
    Bind(skillUnlockButton, this, [this] { UnlockedSkillOk(); });
    Bind(devOptionsButton, this, [this] { OpenDevOptions(); });
    Bind(deleteSaveButton, this, [this] { OpenDeleteSave(); });
    Bind(confirmDeleteButton, this, [this] { ConfirmDeleteSave(); });
    Bind(backDeleteButton, this, [this] { BackDeleteSave(); });
    Bind(unlockAbilitiesButton, this, [this] { UnlockAllSkill(); });
    Bind(optionsButton, this, [this] { OpenOptions(); });
    Bind(lEngButton, this, [this] { SetLanguage(0); });
    Bind(lPorButton, this, [this] { SetLanguage(1); });
    Bind(mButButton, this, [this] { SetMovementType(0); });
    Bind(mAnaButton, this, [this] { SetMovementType(1); });
    Bind(quitButton, this, [this] { CloseGame(); });
    Bind(hideDeskMenuBtn, this, [this] { ShowDesktopMenu(); });
}

// ---- panels ------------------------------------------------------------------------------------

void StartUI::HideMenuButtons() {
    // The buttons swap roles while a panel is open: the way back appears, and the options and
    // developer buttons go. Return undoes this.
    ShowButton(returnButton, true);
    ShowButton(devOptionsButton, false);
    ShowButton(optionsButton, false);
}

bool StartUI::StartConversation(int index) {
    // Without a manager there is no one to play the talk, so nothing starts and the result is
    // false.
    if (!gm) return false;
    return gm->PlayConversation(index, false);
}

void StartUI::OpenShop() {
    Show(desktopMenu, false);
    // Until talkWithShop is set, pressing the shop starts its conversation (5) and leaves the
    // panels as they are. The smith (3) and the sage (4) work the same way with their own flags.
    if (gm && gm->talkWithShop) {
        ShopRandomDialogue();
        Show(shopPanel, true);
        for (const auto* p : {&upgradePanel, &smithPanel, &sagePanel, &basePanel, &charPanel})
            Show(*p, false);
        HideMenuButtons();
    } else {
        StartConversation(5);
    }
}

void StartUI::OpenSmith() {
    Show(desktopMenu, false);
    SmithRandomDialogue();
    if (gm && gm->talkWithSmith) {
        // The smith and the sage share upgradePanel and each adds a panel of its own, so each
        // hides the other's but not the shared one.
        Show(upgradePanel, true);
        Show(smithPanel, true);
        for (const auto* p : {&shopPanel, &sagePanel, &basePanel, &charPanel}) Show(*p, false);
        HideMenuButtons();
    } else {
        StartConversation(3);
    }
}

void StartUI::OpenSage() {
    Show(desktopMenu, false);
    SageRandomDialogue();
    if (gm && gm->talkWithSage) {
        Show(upgradePanel, true);
        Show(sagePanel, true);
        for (const auto* p : {&shopPanel, &smithPanel, &basePanel, &charPanel}) Show(*p, false);
        HideMenuButtons();
    } else {
        StartConversation(4);
    }
}

void StartUI::OpenEnter() {
    Show(desktopMenu, false);
    Show(enterPanel, true);
    for (const auto* p : {&shopPanel, &smithPanel, &sagePanel, &basePanel, &charPanel}) Show(*p, false);
    HideMenuButtons();
}

void StartUI::OpenCharacter() {
    Show(desktopMenu, false);
    if (gm) gm->SetLockedSkills();
    SetEquippedSkillDesc();
    // Lifts the greying from the buttons, so one that must stay refused has to be greyed again
    // after this call.
    ui::SetAllButtonsUsable(engine(), true);
    for (const auto* p : {&upgradePanel, &shopPanel, &smithPanel, &sagePanel, &basePanel}) Show(*p, false);
    Show(charPanel, true);
    HideMenuButtons();
    DeactivateAllSkills();
    DeactivateAllSlots();
    // Comes after DeactivateAllSlots so the mark on the first slot stays. It agrees with the
    // selectedSkillSlot of 0 that Start and Return set.
    if (!equippedSkills.empty() && equippedSkills[0]) Show(equippedSkills[0]->Child(1), true);
}

void StartUI::OpenOptions() {
    Show(desktopMenu, false);
    Show(opPanel, true);
    // The two option panels exclude each other: each opener hides the other's panel.
    Show(devOpPanel, false);
    Show(basePanel, false);
    HideMenuButtons();
}

void StartUI::OpenDevOptions() {
    Show(desktopMenu, false);
    Show(opPanel, false);
    Show(devOpPanel, true);
    Show(basePanel, false);
    HideMenuButtons();
}

void StartUI::Return() {
    // Closes everything without asking which panel was open, so a panel added to the menu has to
    // be added here too. The desktop menu, which the openers hide, is not brought back by this
    // method.
    for (const auto* p : {&shopPanel, &upgradePanel, &smithPanel, &sagePanel}) Show(*p, false);
    Show(basePanel, true);
    for (const auto* p :
         {&charPanel, &buySlotPanel, &skillDescriptionPanel, &enterPanel, &devOpPanel, &deleteSavePanel})
        Show(*p, false);
    ShowButton(returnButton, false);
    ShowButton(optionsButton, true);
    Show(opPanel, false);
    Show(notePanel, false);
    // The choice of slot does not outlive the panel, so the character screen starts at slot 0
    // again.
    selectedSkillSlot = 0;
    // The developer button needs both a developer build and the scene's own showDevOpPanel switch.
    if (gm && gm->isDevBuild && showDevOpPanel) ShowButton(devOptionsButton, true);
}

// ---- the refresh, every frame ------------------------------------------------------------------

void StartUI::Update() {
    if (!gm) gm = GeneralGameManager::gmmInstance;
    // Everything below, RefreshTexts included, uses the manager without checking it again, so this
    // return has to stay ahead of it.
    if (!gm) return;
    GeneralGameManager& g = *gm;

    // Waits for the loaded save and for the end of the tutorial, then runs once; OpenCharacter
    // writes the descriptions anew on each opening.
    if (!hasSetDescription && g.hasLoaded && (g.diedOnce || g.defeated1Boss)) {
        SetEquippedSkillDesc();
        hasSetDescription = true;
    }
    if (!setWaveToEnter && g.hasLoaded) {
        // The first wave of the realm reached: 0 circles give wave 1 and 2 circles give wave 21.
        // It is set once, after loading, because doing it every frame would undo the player's
        // choice with the wave buttons.
        waveToEnter = g.circles * 10 + 1;
        setWaveToEnter = true;
    }
    if (nameText) nameText->SetText(g.name);
    // The tutorial ends with the first death or the first boss beaten, whichever comes first.
    const bool tutorial = !g.diedOnce && !g.defeated1Boss;
    // Narrower than in Start: coming back from a battle also keeps the highlight away.
    Show(highlightPanel, tutorial && g.lastScene != scenes::kBattle);
    // Repeated every frame, so the desktop menu cannot stay open during the tutorial whatever
    // shows it.
    if (tutorial) Show(desktopMenu, false);
    Show(blackPanel, g.firstTime);
    if (Language() == 0 || Language() == 1) SetPreviewTexts();
    // The lock goes at exactly 100: a best wave of 99 still shows it.
    Show(abyssLockPanel, g.highestWave < 100);
    if (g.buildPlatform == 1) UnlockAllSkill();
    shownG = GeneralGameManager::SimplifiedValue(g.totalGold);
    if (cPotions) cPotions->SetText(std::to_string(potionCost));
    // Derived afresh from the best abyss wave, so a value written elsewhere lasts until the next
    // frame at most.
    abyssToEnter = AbyssStartWave(g.highestAbyssWave);
    if (charPotionTxt && nPotions) charPotionTxt->SetText(nPotions->text);
    if (wNumber) wNumber->SetText(std::to_string(waveToEnter));
    if (wAbyssNumber) wAbyssNumber->SetText(std::to_string(abyssToEnter));
    // Follows the bag's level, so after a purchase raises the level the new price shows without
    // the handler setting it.
    bagCost = GetBagCost(g.bagLevel);
    if (cBag) cBag->SetText(GeneralGameManager::SimplifiedValue(bagCost));
    if (nPotions) nPotions->SetText(std::to_string(g.potions) + "/" + std::to_string(g.maxPotions));
    if (nMpPotions) nMpPotions->SetText(std::to_string(g.mpPotions) + "/" + std::to_string(g.maxPotions));
    if (charGoldTxt && curGold) charGoldTxt->SetText(curGold->text);
    RefreshTexts();
    SetStatTexts();
    SetSkillImages();
    SetLockedSkills();
    // The raise buttons disappear once the stat reaches 100. With no stats found they stay
    // visible.
    if (dexUp) dexUp->SetActive(!stats || stats->dextery < 100);
    if (agiUp) agiUp->SetActive(!stats || stats->speed < 100);
    NoteTexts();
    DeveloperKeys();
    // Whatever shows this panel, it is hidden again at the next Update.
    Show(teleportPanel, false);
    if (equippedSkills.size() > 2) {
        // Shown while locked and hidden when unlocked, so an unlock during the visit clears the
        // cover without further calls. Slot 0 has no such check.
        if (equippedSkills[1]) Show(equippedSkills[1]->Child(2), !g.s2unlocked);
        if (equippedSkills[2]) Show(equippedSkills[2]->Child(2), !g.s3unlocked);
    }
    // Grows with the circles and takes the place of the price set in Start.
    tpCost = g.circles * kTeleportPerRealm;
    if (cTp) cTp->SetText(std::to_string(tpCost));
    // Wave 1 is free and each further wave adds 100: wave 21 costs 21 * 100 - 100 = 2000.
    enterCost = waveToEnter * 100 - 100;
    if (goldToEnter) goldToEnter->SetText(std::to_string(enterCost));
    // Placed after SetLockedSkills, so with the switch on these entries end the frame unlocked. It
    // reaches the first six at most and skips empty ones.
    if (unlockAllSkills)
        for (std::size_t i = 0; i < g.skills.size() && i < 6; ++i)
            if (Skill* s = g.skills[i].get()) s->locked = false;
    RefreshOptions();
    // Takes the frame's length and runs last, after the handlers' state has been drawn.
    RefreshRefusals(engine().time.deltaTime);
}

// Step 18: the gold and the best waves, for the two languages the game speaks.
void StartUI::RefreshTexts() {
    const GeneralGameManager& g = *gm;
    const int l = Language();
    // Any other language number leaves the labels with the text they had.
    if (l != 0 && l != 1) return;
    if (curGold) curGold->SetText(GeneralGameManager::SimplifiedValue(g.totalGold));
    const bool pt = l == 1;
    if (highestWaveText)
        highestWaveText->SetText((pt ? "MAIOR ONDA NORMAL " : "MAX NORMAL WAVE ") +
                                 std::to_string(g.highestWave));
    if (highestAbyssText)
        highestAbyssText->SetText((pt ? "MAIOR ONDA ABISMO " : "MAX ABYSS WAVE ") +
                                  std::to_string(g.highestAbyssWave));
    // One prefix serves both labels of the enter panel; the number after it tells the normal best
    // from the abyss best.
    const std::string best = pt ? "ONDA MAIS ALTA " : "HIGHEST WAVE ";
    if (enterHighestWave) enterHighestWave->SetText(best + std::to_string(g.highestWave));
    if (enterHighestAbyss) enterHighestAbyss->SetText(best + std::to_string(g.highestAbyssWave));
}

std::string StartUI::DecimalText(float v) {
    char buf[32];
    // Seven significant digits hide the noise of widening a float: 0.1f prints as 0.1 and 2.0f as
    // 2. From ten million on it switches to exponent form, 12345678 giving 1.234568e+07.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

void StartUI::PlayEffect(const std::string& sound) {
    // Without an audio manager the effect is silently dropped, so callers need no check.
    if (audioManager) audioManager->PlaySound(sound);
}

// Puts a short-lived copy of a marker under `parent`. A missing marker or parent means no copy and
// no error.
void StartUI::SpawnMarker(const TemplateRef& marker, GameObject* parent, const std::string& text,
                          float seconds) {
    if (!marker || !parent) return;
    GameObject* copy = engine().Instantiate(*marker.def, parent);
    if (!copy) return;
    // An empty text keeps the wording the marker was made with.
    if (!text.empty())
        if (auto* label = copy->GetComponentInChildren<ui::Text>(true)) label->SetText(text);
    // The copy is not remembered anywhere here, so this timed removal is what cleans it up;
    // `seconds` is how long it stays.
    engine().Destroy(copy, seconds);
}

}  // namespace rw
