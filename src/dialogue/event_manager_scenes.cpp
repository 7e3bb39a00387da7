// The story events that work with the village menu, the naming panel and the battle HUD. Each one
// finds its object in the loaded scene and does nothing in a scene without it.
#include <string>

#include "battle/ui_manager.h"
#include "dialogue/event_manager.h"
#include "platform/engine.h"
#include "platform/ui/controls.h"
#include "village/name_transfer.h"
#include "village/start_ui.h"

namespace rw {

namespace {

// Skills are numbered from 0, so the tenth has index 9.
constexpr int kFirstSkill = 0;
constexpr int kTenthSkill = 9;

void Hide(const Ref<GameObject>& go) {
    if (GameObject* g = go.get()) g->SetActive(false);
}

bool Shown(const Ref<GameObject>& go) {
    // Asks for the state in the hierarchy: a box that is active itself but sits under a hidden
    // parent does not count as shown.
    return go && go->activeInHierarchy();
}

}  // namespace

void EventManager::SetHighlightImage(int i) {
    if (auto* hud = engine().FindObjectOfType<UIManager>()) hud->SetHighlightImage(i);
}

void EventManager::DeactivateHighlight() {
    auto* hud = engine().FindObjectOfType<UIManager>();
    if (!hud) return;
    hud->DeactivateHighlight();
    // The HUD's dialogue box goes away together with the highlight.
    Hide(hud->dialogueBox);
}

// Shared by the two panel handlers; the dialogue box is hidden first, then the village unlocks the
// skill.
void EventManager::UnlockSkill(int skill) {
    auto* village = engine().FindObjectOfType<StartUI>();
    if (!village) return;
    Hide(village->dialogueBox);
    village->UnlockSkill(skill);
}

void EventManager::OpenFirstSkillUnlockPanel() {
    UnlockSkill(kFirstSkill);
}

void EventManager::OpenTenthSkillUnlockPanel() {
    UnlockSkill(kTenthSkill);
}

// Restricts the buttons only while a dialogue box is showing; otherwise it changes nothing. The
// village is tried first, and when there is one the battle HUD is not looked at.
void EventManager::LetOnlyNextButtonActive() {
    const auto onlyNav = [](const GameObject& go) { return go.name == kNavButton; };
    if (auto* village = engine().FindObjectOfType<StartUI>()) {
        if (!Shown(village->dialogueBox)) return;
        // Switched off through its own reference, because the sweep below reaches only buttons on
        // shown objects.
        if (village->enterButtonTemp) village->enterButtonTemp->SetInteractable(false);
        SetButtonsUsable(onlyNav);
        // Must follow the sweep, which switches off whatever is not named kNavButton and would
        // undo this.
        if (village->playButton) village->playButton->SetInteractable(true);
        return;
    }
    if (auto* hud = engine().FindObjectOfType<UIManager>()) {
        if (Shown(hud->dialogueBox)) SetButtonsUsable(onlyNav);
    }
}

void EventManager::HideDesktopButtons() {
    if (auto* village = engine().FindObjectOfType<StartUI>()) Hide(village->desktopMenu);
}

void EventManager::OpenInputField() {
    if (auto* naming = engine().FindObjectOfType<NameTransfer>()) naming->ShowInputPanel();
}

void EventManager::OpenNote() {
    if (auto* village = engine().FindObjectOfType<StartUI>()) village->OpenNote();
}

}  // namespace rw
