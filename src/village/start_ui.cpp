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

RW_REQUIRED_NAMES(villageSounds, "sound", "audio/sound_catalogue", "StartUI", {"VillageBGM"});

RW_COMPONENT(StartUI) {
    t.Field("gm", &StartUI::gm);
    t.Field("stats", &StartUI::stats);
    t.Field("equip", &StartUI::equip);
    t.Field("audioManager", &StartUI::audioManager);
    t.Field("showDevOpPanel", &StartUI::showDevOpPanel);
    t.Field("shopPanel", &StartUI::shopPanel);
    t.Field("smithPanel", &StartUI::smithPanel);
    t.Field("sagePanel", &StartUI::sagePanel);
    t.Field("basePanel", &StartUI::basePanel);
    t.Field("upgradePanel", &StartUI::upgradePanel);
    t.Field("teleportPanel", &StartUI::teleportPanel);
    t.Field("charPanel", &StartUI::charPanel);
    t.Field("buySlotPanel", &StartUI::buySlotPanel);
    t.Field("skillDescriptionPanel", &StartUI::skillDescriptionPanel);
    t.Field("enterPanel", &StartUI::enterPanel);
    t.Field("shopButton", &StartUI::shopButton);
    t.Field("smithButton", &StartUI::smithButton);
    t.Field("sageButton", &StartUI::sageButton);
    t.Field("playButton", &StartUI::playButton);
    t.Field("returnButton", &StartUI::returnButton);
    t.Field("charButton", &StartUI::charButton);
    t.Field("playAbyssButton", &StartUI::playAbyssButton);
    t.Field("devOptionsButton", &StartUI::devOptionsButton);
    t.Field("deleteSaveButton", &StartUI::deleteSaveButton);
    t.Field("unlockAbilitiesButton", &StartUI::unlockAbilitiesButton);
    t.Field("confirmDeleteButton", &StartUI::confirmDeleteButton);
    t.Field("backDeleteButton", &StartUI::backDeleteButton);
    t.Field("optionsButton", &StartUI::optionsButton);
    t.Field("lEngButton", &StartUI::lEngButton);
    t.Field("lPorButton", &StartUI::lPorButton);
    t.Field("mButButton", &StartUI::mButButton);
    t.Field("mAnaButton", &StartUI::mAnaButton);
    t.Field("quitButton", &StartUI::quitButton);
    t.Field("devOpPanel", &StartUI::devOpPanel);
    t.Field("deleteSavePanel", &StartUI::deleteSavePanel);
    t.Field("opPanel", &StartUI::opPanel);
    t.Field("notePanel", &StartUI::notePanel);
    t.Field("mobileOptionsPanel", &StartUI::mobileOptionsPanel);
    t.Field("googleStuffPanel", &StartUI::googleStuffPanel);
    t.Field("potionNumberButtons", &StartUI::potionNumberButtons);
    t.Field("buyPotionButton", &StartUI::buyPotionButton);
    t.Field("buyMpPotionButton", &StartUI::buyMpPotionButton);
    t.Field("buyBagButton", &StartUI::buyBagButton);
    t.Field("buyTpButton", &StartUI::buyTpButton);
    t.Field("buySlotButton", &StartUI::buySlotButton);
    t.Field("closeSlotButton", &StartUI::closeSlotButton);
    t.Field("potInfoButton", &StartUI::potInfoButton);
    t.Field("mpPotInfoButton", &StartUI::mpPotInfoButton);
    t.Field("bagInfoButton", &StartUI::bagInfoButton);
    t.Field("numPotions", &StartUI::numPotions);
    t.Field("potionCost", &StartUI::potionCost);
    t.Field("bagCost", &StartUI::bagCost);
    t.Field("tpCost", &StartUI::tpCost);
    t.Field("sCost", &StartUI::sCost);
    t.Field("cPotions", &StartUI::cPotions);
    t.Field("nPotions", &StartUI::nPotions);
    t.Field("nMpPotions", &StartUI::nMpPotions);
    t.Field("curGold", &StartUI::curGold);
    t.Field("cBag", &StartUI::cBag);
    t.Field("cTp", &StartUI::cTp);
    t.Field("cSlot", &StartUI::cSlot);
    t.Field("dSlot", &StartUI::dSlot);
    t.Field("shopDialogue", &StartUI::shopDialogue);
    t.Field("smithDialogue", &StartUI::smithDialogue);
    t.Field("sageDialogue", &StartUI::sageDialogue);
    t.Field("wNumber", &StartUI::wNumber);
    t.Field("goldToEnter", &StartUI::goldToEnter);
    t.Field("wAbyssNumber", &StartUI::wAbyssNumber);
    t.Field("waveSelectionButtons", &StartUI::waveSelectionButtons);
    t.Field("swordStatsInfo", &StartUI::swordStatsInfo);
    t.Field("bowStatsInfo", &StartUI::bowStatsInfo);
    t.Field("armorStatsInfo", &StartUI::armorStatsInfo);
    t.Field("strStatsInfo", &StartUI::strStatsInfo);
    t.Field("vitStatsInfo", &StartUI::vitStatsInfo);
    t.Field("intStatsInfo", &StartUI::intStatsInfo);
    t.Field("dexStatsInfo", &StartUI::dexStatsInfo);
    t.Field("agiStatsInfo", &StartUI::agiStatsInfo);
    t.Field("enterButton", &StartUI::enterButton);
    t.Field("enterButtonTemp", &StartUI::enterButtonTemp);
    t.Field("dialogueBox", &StartUI::dialogueBox);
    t.Field("equippedSkills", &StartUI::equippedSkills);
    t.Field("skills", &StartUI::skills);
    t.Field("selectedSkillSlot", &StartUI::selectedSkillSlot);
    t.Field("selSkill", &StartUI::selSkill);
    t.Field("statTexts", &StartUI::statTexts);
    t.Field("descriptionTexts", &StartUI::descriptionTexts);
    t.Field("charGoldTxt", &StartUI::charGoldTxt);
    t.Field("charPotionTxt", &StartUI::charPotionTxt);
    t.Field("highestWaveText", &StartUI::highestWaveText);
    t.Field("highestAbyssText", &StartUI::highestAbyssText);
    t.Field("enterHighestWave", &StartUI::enterHighestWave);
    t.Field("enterHighestAbyss", &StartUI::enterHighestAbyss);
    t.Field("devBuildGoldButton", &StartUI::devBuildGoldButton);
    t.Field("skillUnlockPanel", &StartUI::skillUnlockPanel);
    t.Field("abyssLockPanel", &StartUI::abyssLockPanel);
    t.Field("skillUnlockText", &StartUI::skillUnlockText);
    t.Field("skillUnlockButton", &StartUI::skillUnlockButton);
    t.Field("unlockAllSkills", &StartUI::unlockAllSkills);
    t.Field("closeSageButton", &StartUI::closeSageButton);
    t.Field("closeSmithButton", &StartUI::closeSmithButton);
    t.Field("closeShopButton", &StartUI::closeShopButton);
    t.Field("closeOptionsButton", &StartUI::closeOptionsButton);
    t.Field("initialBagCost", &StartUI::initialBagCost);
    t.Field("waveToEnter", &StartUI::waveToEnter);
    t.Field("abyssToEnter", &StartUI::abyssToEnter);
    t.Field("enterCost", &StartUI::enterCost);
    t.Field("shownG", &StartUI::shownG);
    t.Field("dmg", &StartUI::dmg);
    t.Field("blackPanel", &StartUI::blackPanel);
    t.Field("highlightPanel", &StartUI::highlightPanel);
    t.Field("minusValue", &StartUI::minusValue);
    t.Field("plusOne", &StartUI::plusOne);
    t.Field("bgmToggle", &StartUI::bgmToggle);
    t.Field("sfxToggle", &StartUI::sfxToggle);
    t.Field("nameText", &StartUI::nameText);
    t.Field("selecColor", &StartUI::selecColor);
    t.Field("devNoteTxt", &StartUI::devNoteTxt);
    t.Field("noteTxt", &StartUI::noteTxt);
    t.Field("thxTxt", &StartUI::thxTxt);
    t.Field("contactTxt", &StartUI::contactTxt);
    t.Field("devNote", &StartUI::devNote);
    t.Field("note", &StartUI::note);
    t.Field("thx", &StartUI::thx);
    t.Field("contact", &StartUI::contact);
    t.Field("setWaveToEnter", &StartUI::setWaveToEnter);
    t.Field("dexUp", &StartUI::dexUp);
    t.Field("agiUp", &StartUI::agiUp);
    t.Field("desktopMenu", &StartUI::desktopMenu);
    t.Field("deskMenuParent", &StartUI::deskMenuParent);
    t.Field("dMenuItems", &StartUI::dMenuItems);
    t.Field("baseI", &StartUI::baseI);
    t.Field("selectedI", &StartUI::selectedI);
    t.Field("hideDeskMenuBtn", &StartUI::hideDeskMenuBtn);
    t.Field("dMenuIndex", &StartUI::dMenuIndex);
    t.Field("unselCo", &StartUI::unselCo);
    t.Field("selCo", &StartUI::selCo);
    t.Field("hasSetDescription", &StartUI::hasSetDescription);

    t.Op("OpenShop", &StartUI::OpenShop);
    t.Op("OpenSmith", &StartUI::OpenSmith);
    t.Op("OpenSage", &StartUI::OpenSage);
    t.Op("OpenEnter", &StartUI::OpenEnter);
    t.Op("OpenCharacter", &StartUI::OpenCharacter);
    t.Op("OpenOptions", &StartUI::OpenOptions);
    t.Op("OpenDevOptions", &StartUI::OpenDevOptions);
    t.Op("Return", &StartUI::Return);
    t.Op("ReturnFunc", &StartUI::ReturnFunc);
    t.Op("ShopRandomDialogue", &StartUI::ShopRandomDialogue);
    t.Op("SmithRandomDialogue", &StartUI::SmithRandomDialogue);
    t.Op("SageRandomDialogue", &StartUI::SageRandomDialogue);
    t.Op("Set1Potion", &StartUI::Set1Potion);
    t.Op("Set5Potions", &StartUI::Set5Potions);
    t.Op("Set10Potions", &StartUI::Set10Potions);
    t.Op("BuyPotions", &StartUI::BuyPotions);
    t.Op("BuyMPPotions", &StartUI::BuyMPPotions);
    t.Op("BuyBag", &StartUI::BuyBag);
    t.Op("BuyTeleport", &StartUI::BuyTeleport);
    t.Op("ShowPotInfo", &StartUI::ShowPotInfo);
    t.Op("ShowMPPotInfo", &StartUI::ShowMPPotInfo);
    t.Op("ShowBagInfo", &StartUI::ShowBagInfo);
    t.Op("CreateMinusValueTxt", &StartUI::CreateMinusValueTxt);
    t.Op("ShowStrInfo", &StartUI::ShowStrInfo);
    t.Op("ShowIntInfo", &StartUI::ShowIntInfo);
    t.Op("ShowVitInfo", &StartUI::ShowVitInfo);
    t.Op("ShowDexInfo", &StartUI::ShowDexInfo);
    t.Op("ShowAgiInfo", &StartUI::ShowAgiInfo);
    t.Op("ShowSwordInfo", &StartUI::ShowSwordInfo);
    t.Op("ShowBowInfo", &StartUI::ShowBowInfo);
    t.Op("ShowArmorInfo", &StartUI::ShowArmorInfo);
    t.Op("DecreaseToLowestWave", &StartUI::DecreaseToLowestWave);
    t.Op("DecreaseWave", &StartUI::DecreaseWave);
    t.Op("IncreaseWave", &StartUI::IncreaseWave);
    t.Op("IncreaseToHighestWave", &StartUI::IncreaseToHighestWave);
    t.Op("StartGame", &StartUI::StartGame);
    t.Op("StartAbyss", &StartUI::StartAbyss);
    t.Op("SetSelectedSkillSlot", &StartUI::SetSelectedSkillSlot);
    t.Op("SetSelSkill", &StartUI::SetSelSkill);
    t.Op("BuySlot", &StartUI::BuySlot);
    t.Op("CloseSlotOffer", &StartUI::CloseSlotOffer);
    t.Op("SetEquippedSkillDesc", &StartUI::SetEquippedSkillDesc);
    t.Op("DeactivateAllSkills", &StartUI::DeactivateAllSkills);
    t.Op("DeactivateAllSlots", &StartUI::DeactivateAllSlots);
    t.Op("UnlockSkill", &StartUI::UnlockSkill);
    t.Op("UnlockedSkillOk", &StartUI::UnlockedSkillOk);
    t.Op("UnlockAllSkill", &StartUI::UnlockAllSkill);
    t.Op("SetLanguage", &StartUI::SetLanguage);
    t.Op("SetMovementType", &StartUI::SetMovementType);
    t.Op("OpenDeleteSave", &StartUI::OpenDeleteSave);
    t.Op("BackDeleteSave", &StartUI::BackDeleteSave);
    t.Op("ConfirmDeleteSave", &StartUI::ConfirmDeleteSave);
    t.Op("AddGold", &StartUI::AddGold);
    t.Op("OpenNote", &StartUI::OpenNote);
    t.Op("CloseGame", &StartUI::CloseGame);
    t.Op("ShowDesktopMenu", &StartUI::ShowDesktopMenu);
    t.Op("SetDeskMenuItemWMouse", &StartUI::SetDeskMenuItemWMouse);
}

namespace {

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

int StartUI::Language() const {
    return gm ? gm->systemLanguage : 0;
}

// ---- set-up ------------------------------------------------------------------------------------

void StartUI::Start() {
    hasSetDescription = false;
    gm = GeneralGameManager::gmmInstance;
    stats = engine().FindObjectOfType<PlayerStats>();
    equip = engine().FindObjectOfType<PlayerEquipment>();

    initialBagCost = kInitialBagCost;
    numPotions = 1;
    potionCost = kPotionCost;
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
    if (gm && equippedSkills.size() > 2) {
        if (gm->s2unlocked && equippedSkills[1]) Show(equippedSkills[1]->Child(2), false);
        if (gm->s3unlocked && equippedSkills[2]) Show(equippedSkills[2]->Child(2), false);
    }
    if (gm && gm->isDevBuild) Bind(devBuildGoldButton, this, [this] { AddGold(); });

    Show(blackPanel, true);
    Show(highlightPanel, gm && !gm->diedOnce && !gm->defeated1Boss);

    audioManager = AudioManager::instance;
    if (audioManager) audioManager->PlaySound("VillageBGM");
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
    ShowButton(returnButton, true);
    for (const auto& p : panels) Show(p, p == basePanel);
    ShowButton(returnButton, false);
}

void StartUI::BindButtons() {
    Bind(shopButton, this, [this] { OpenShop(); });
    Bind(smithButton, this, [this] { OpenSmith(); });
    Bind(sageButton, this, [this] { OpenSage(); });
    for (const auto* close :
         {&returnButton, &closeSageButton, &closeShopButton, &closeSmithButton, &closeOptionsButton})
        Bind(*close, this, [this] { Return(); });
    if (desktopMenu) {
        const std::vector<std::function<void()>> items = {
            [this] { OpenEnter(); }, [this] { OpenCharacter(); }, [this] { OpenSmith(); },
            [this] { OpenSage(); },  [this] { OpenShop(); },      [this] { OpenOptions(); }};
        for (std::size_t i = 0; i < items.size(); ++i)
            if (GameObject* child = desktopMenu->Child(i))
                if (auto* button = child->GetComponentInChildren<ui::Button>(true))
                    button->onClick.AddListener(this, items[i]);
    }
    Bind(playButton, this, [this] { StartGame(); });
    Bind(playAbyssButton, this, [this] { StartAbyss(); });
    Bind(charButton, this, [this] { OpenCharacter(); });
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
    for (std::size_t i = 0; i < equippedSkills.size(); ++i)
        if (GameObject* slot = equippedSkills[i].get())
            if (auto* button = slot->GetComponent<ui::Button>())
                button->onClick.AddListener(this, [this, i] { SetSelectedSkillSlot(static_cast<int>(i)); });
    for (std::size_t k = 0; k < skills.size() && k < static_cast<std::size_t>(kEmptySkillEntry); ++k)
        if (GameObject* entry = skills[k].get())
            if (auto* button = entry->GetComponent<ui::Button>())
                button->onClick.AddListener(this, [this, k] { SetSelSkill(static_cast<int>(k)); });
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
    ShowButton(returnButton, true);
    ShowButton(devOptionsButton, false);
    ShowButton(optionsButton, false);
}

bool StartUI::StartConversation(int index) {
    if (!gm) return false;
    return gm->PlayConversation(index, false);
}

void StartUI::OpenShop() {
    Show(desktopMenu, false);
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
    ui::SetAllButtonsUsable(engine(), true);
    for (const auto* p : {&upgradePanel, &shopPanel, &smithPanel, &sagePanel, &basePanel}) Show(*p, false);
    Show(charPanel, true);
    HideMenuButtons();
    DeactivateAllSkills();
    DeactivateAllSlots();
    if (!equippedSkills.empty() && equippedSkills[0]) Show(equippedSkills[0]->Child(1), true);
}

void StartUI::OpenOptions() {
    Show(desktopMenu, false);
    Show(opPanel, true);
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
    for (const auto* p : {&shopPanel, &upgradePanel, &smithPanel, &sagePanel}) Show(*p, false);
    Show(basePanel, true);
    for (const auto* p :
         {&charPanel, &buySlotPanel, &skillDescriptionPanel, &enterPanel, &devOpPanel, &deleteSavePanel})
        Show(*p, false);
    ShowButton(returnButton, false);
    ShowButton(optionsButton, true);
    Show(opPanel, false);
    Show(notePanel, false);
    selectedSkillSlot = 0;
    if (gm && gm->isDevBuild && showDevOpPanel) ShowButton(devOptionsButton, true);
}

// ---- the refresh, every frame ------------------------------------------------------------------

void StartUI::Update() {
    if (!gm) gm = GeneralGameManager::gmmInstance;
    if (!gm) return;
    GeneralGameManager& g = *gm;

    if (!hasSetDescription && g.hasLoaded && (g.diedOnce || g.defeated1Boss)) {
        SetEquippedSkillDesc();
        hasSetDescription = true;
    }
    if (!setWaveToEnter && g.hasLoaded) {
        waveToEnter = g.circles * 10 + 1;
        setWaveToEnter = true;
    }
    if (nameText) nameText->SetText(g.name);
    const bool tutorial = !g.diedOnce && !g.defeated1Boss;
    Show(highlightPanel, tutorial && g.lastScene != scenes::kBattle);
    if (tutorial) Show(desktopMenu, false);
    Show(blackPanel, g.firstTime);
    if (Language() == 0 || Language() == 1) SetPreviewTexts();
    Show(abyssLockPanel, g.highestWave < 100);
    if (g.buildPlatform == 1) UnlockAllSkill();
    shownG = GeneralGameManager::SimplifiedValue(g.totalGold);
    if (cPotions) cPotions->SetText(std::to_string(potionCost));
    abyssToEnter = AbyssStartWave(g.highestAbyssWave);
    if (charPotionTxt && nPotions) charPotionTxt->SetText(nPotions->text);
    if (wNumber) wNumber->SetText(std::to_string(waveToEnter));
    if (wAbyssNumber) wAbyssNumber->SetText(std::to_string(abyssToEnter));
    bagCost = GetBagCost(g.bagLevel);
    if (cBag) cBag->SetText(GeneralGameManager::SimplifiedValue(bagCost));
    if (nPotions) nPotions->SetText(std::to_string(g.potions) + "/" + std::to_string(g.maxPotions));
    if (nMpPotions) nMpPotions->SetText(std::to_string(g.mpPotions) + "/" + std::to_string(g.maxPotions));
    if (charGoldTxt && curGold) charGoldTxt->SetText(curGold->text);
    RefreshTexts();
    SetStatTexts();
    SetSkillImages();
    SetLockedSkills();
    if (dexUp) dexUp->SetActive(!stats || stats->dextery < 100);
    if (agiUp) agiUp->SetActive(!stats || stats->speed < 100);
    NoteTexts();
    DeveloperKeys();
    Show(teleportPanel, false);
    if (equippedSkills.size() > 2) {
        if (equippedSkills[1]) Show(equippedSkills[1]->Child(2), !g.s2unlocked);
        if (equippedSkills[2]) Show(equippedSkills[2]->Child(2), !g.s3unlocked);
    }
    tpCost = g.circles * kTeleportPerRealm;
    if (cTp) cTp->SetText(std::to_string(tpCost));
    enterCost = waveToEnter * 100 - 100;
    if (goldToEnter) goldToEnter->SetText(std::to_string(enterCost));
    if (unlockAllSkills)
        for (std::size_t i = 0; i < g.skills.size() && i < 6; ++i)
            if (Skill* s = g.skills[i].get()) s->locked = false;
    RefreshOptions();
}

// Step 18: the gold and the best waves, for the two languages the game speaks.
void StartUI::RefreshTexts() {
    const GeneralGameManager& g = *gm;
    const int l = Language();
    if (l != 0 && l != 1) return;
    if (curGold) curGold->SetText(GeneralGameManager::SimplifiedValue(g.totalGold));
    const bool pt = l == 1;
    if (highestWaveText)
        highestWaveText->SetText((pt ? "MAIOR ONDA NORMAL " : "MAX NORMAL WAVE ") +
                                 std::to_string(g.highestWave));
    if (highestAbyssText)
        highestAbyssText->SetText((pt ? "MAIOR ONDA ABISMO " : "MAX ABYSS WAVE ") +
                                  std::to_string(g.highestAbyssWave));
    const std::string best = pt ? "ONDA MAIS ALTA " : "HIGHEST WAVE ";
    if (enterHighestWave) enterHighestWave->SetText(best + std::to_string(g.highestWave));
    if (enterHighestAbyss) enterHighestAbyss->SetText(best + std::to_string(g.highestAbyssWave));
}

std::string StartUI::DecimalText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

void StartUI::PlayEffect(const std::string& sound) {
    if (audioManager) audioManager->PlaySound(sound);
}

void StartUI::SpawnMarker(const TemplateRef& marker, GameObject* parent, const std::string& text,
                          float seconds) {
    if (!marker || !parent) return;
    GameObject* copy = engine().Instantiate(*marker.def, parent);
    if (!copy) return;
    if (!text.empty())
        if (auto* label = copy->GetComponentInChildren<ui::Text>(true)) label->SetText(text);
    engine().Destroy(copy, seconds);
}

}  // namespace rw
