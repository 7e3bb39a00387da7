// Refusals: a control whose action cannot happen now (too little gold, a full bag, the last realm
// of the portal's list) looks unusable before it is pressed, and a press on it says why with a
// short line over the panels and a sound. Controls that can do nothing at all on this build are
// not shown.
#include <algorithm>
#include <vector>

#include "audio/audio_manager.h"
#include "core/general_game_manager.h"
#include "platform/engine.h"
#include "platform/required_names.h"
#include "village/start_ui.h"

namespace rw {

RW_REQUIRED_NAMES(refusalSounds, "sound", "audio/sound_catalogue", "StartUI", {"refuse"});

namespace {

constexpr int kWavesPerRealm = 10;

void Mark(const Ref<ui::Button>& b, bool refused) {
    if (ui::Button* button = b.get()) button->refused = refused;
}

}  // namespace

void StartUI::Refuse(const std::string& en, const std::string& pt) {
    if (GameObject* shown = refusalNote.get()) {
        shown->SetActive(true);
        if (GameObject* line = shown->Child(0))
            if (auto* text = line->GetComponent<ui::Text>()) text->SetText(Language() == 1 ? pt : en);
    }
    refusalLeft_ = kRefusalSeconds;
    PlayEffect("refuse");
}

void StartUI::RefuseGold(int price) {
    const int missing = price - (gm ? gm->totalGold : 0);
    const std::string more = GeneralGameManager::SimplifiedValue(missing > 0 ? missing : 0);
    Refuse("Not enough gold: " + more + " more needed.", "Ouro insuficiente: faltam " + more + ".");
}

void StartUI::RefuseTutorialPlace() {
    Refuse("First the portal: the realms are waiting.", "Primeiro o portal: os reinos esperam.");
}

void StartUI::RefuseWhileHeld() {
    // The new skill's panel needs no line: its veil covers the buttons behind it.
    if (Shown(dialogueBox)) Refuse("First finish the talk.", "Termine primeiro a conversa.");
}

void StartUI::RefreshRefusals(float dt) {
    if (!gm) return;
    const GeneralGameManager& g = *gm;
    // The shop: a full bag or too little gold for one potion; the bag at its limit or too dear.
    const auto potionRefused = [&](int owned) { return owned >= g.maxPotions || g.totalGold < kPotionCost; };
    Mark(buyPotionButton, potionRefused(g.potions));
    Mark(buyMpPotionButton, potionRefused(g.mpPotions));
    Mark(buyBagButton, g.maxPotions > kMostPotions || g.totalGold < GetBagCost(g.bagLevel));
    Mark(buySlotButton, g.totalGold < sCost);
    // The portal: the ends of the list of realms, and a realm too dear to enter.
    const int highest = g.circles * kWavesPerRealm + 1;
    if (waveSelectionButtons.size() == 4) {
        Mark(waveSelectionButtons[0], waveToEnter <= 1);
        Mark(waveSelectionButtons[1], waveToEnter < 2);
        Mark(waveSelectionButtons[2], waveToEnter >= g.circles * kWavesPerRealm);
        Mark(waveSelectionButtons[3], waveToEnter >= highest);
    }
    Mark(playButton, g.totalGold < enterCost);
    // The keyboard menu's tab, and the Escape of the walk hint, only where the menu can open.
    const bool tutorial = !g.diedOnce && !g.defeated1Boss;
    bool panelUp = false;
    for (const auto* p :
         {&opPanel, &devOpPanel, &charPanel, &shopPanel, &smithPanel, &sagePanel, &enterPanel})
        panelUp = panelUp || Shown(*p);
    if (hideDeskMenuBtn) hideDeskMenuBtn->gameObject().SetActive(!tutorial && !panelUp);
    // The walk hint stands where the refusal line shows (and is drawn over it): it steps aside.
    const bool noting = refusalNote && refusalNote->activeSelf();
    if (walkHint) walkHint->SetActive(!tutorial && !noting);
    if (walkHintTutorial) walkHintTutorial->SetActive(tutorial && !noting);
    // The refusal line stays a moment, then fades.
    if (GameObject* shown = refusalNote.get(); shown && shown->activeSelf()) {
        refusalLeft_ -= dt;
        const float fade = refusalLeft_ < kRefusalFade ? std::max(refusalLeft_, 0.0f) / kRefusalFade : 1.0f;
        std::vector<ui::Graphic*> graphics;
        shown->GetComponentsInChildren<ui::Graphic>(graphics);
        for (ui::Graphic* graphic : graphics) graphic->fade = fade;
        if (refusalLeft_ <= 0.0f) shown->SetActive(false);
    }
}

}  // namespace rw
