// The story events that work with the village menu and the battle HUD.
#include "dialogue/event_manager.h"

#include "platform/engine.h"

namespace rw {

void EventManager::SetHighlightImage(int /*i*/) {}

void EventManager::DeactivateHighlight() {}

void EventManager::UnlockSkill(int /*skill*/) {}

void EventManager::OpenFirstSkillUnlockPanel() {
    UnlockSkill(0);
}

void EventManager::OpenTenthSkillUnlockPanel() {
    UnlockSkill(9);
}

void EventManager::LetOnlyNextButtonActive() {}

void EventManager::HideDesktopButtons() {}

void EventManager::OpenInputField() {}

void EventManager::OpenNote() {}

}  // namespace rw
