#include "dialogue/event_manager.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/general_game_manager.h"
#include "dialogue/dialogue_manager.h"
#include "dialogue/story_handlers.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"

namespace rw {

namespace {

constexpr glm::vec4 kSquareLit{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kSquareWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The buttons a new player may press once the introduction has pointed to the portal: the two
// portal buttons, the naming panel's confirm and the portal panel's enter.
constexpr std::array<const char*, 4> kStartButtons{"portal", "portal (1)", "inputBtn", "ButtonEnter"};

// Sets a progress flag of the game state and saves; nothing without a game state.
template <class F>
void SetFlag(F set) {
    GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    if (!gm) return;
    set(*gm);
    gm->Save();
}

}  // namespace

// ---- the story scene --------------------------------------------------------------------------

void EventManager::SetCameraSize(float size) {
    GameObject* go = engine().FindWithTag("MainCamera");
    Camera* cam = go ? go->GetComponent<Camera>() : nullptr;
    if (!cam) return;
    camera.reset(cam);
    cam->orthographicSize = size;
}

void EventManager::ChangeOrtographicView() {
    SetCameraSize(kWideView);
}

void EventManager::ReturnOrtographicView() {
    SetCameraSize(kNormalView);
}

void EventManager::SetSquareColor(const glm::vec4& c) {
    GameObject* go = engine().FindWithTag("Square");
    SpriteRenderer* sr = go ? go->GetComponent<SpriteRenderer>() : nullptr;
    if (!sr) return;
    sprite.reset(sr);
    sr->color = c;
}

void EventManager::ChangeSquareColor() {
    SetSquareColor(kSquareLit);
}

void EventManager::ReturnSquareColor() {
    SetSquareColor(kSquareWhite);
}

void EventManager::FadeDarkScreen() {
    GameObject* dark = engine().Find("DarkScreen");
    if (!dark) return;
    ui::Image* image = dark->GetComponent<ui::Image>();
    TimeEventHandler* fader = engine().FindObjectOfType<TimeEventHandler>();
    if (!image || !fader) return;
    fader->StartFade(image, 0.0f, 0.0f);
}

void EventManager::ChangeDialogueBoxRect() {
    DialogueManager::NextRect();
}

void EventManager::ShowExclamation() {
    if (auto* p = engine().FindObjectOfType<PunctuationsHandler>()) p->ShowExclamation();
}

void EventManager::ShowInterrogation() {
    if (auto* p = engine().FindObjectOfType<PunctuationsHandler>()) p->ShowInterrogation();
}

void EventManager::ShowEllipsis() {
    if (auto* p = engine().FindObjectOfType<PunctuationsHandler>()) p->ShowEllipsis();
}

void EventManager::SetChibiAnchorPositionX(int x) {
    cx = static_cast<float>(x);
}

void EventManager::SetChibiAnchorPositionY(int y) {
    cy = static_cast<float>(y);
    GameObject* go = engine().FindWithTag("Chibi");
    if (!go) return;
    chibi.reset(go);
    if (auto* rt = go->GetComponent<ui::RectTransform>()) rt->anchoredPosition = {cx, cy};
}

void EventManager::FlipChibiSprite() {
    GameObject* go = engine().FindWithTag("Chibi");
    if (!go) return;
    chibi.reset(go);
    go->transform.localScale = {-go->transform.localScale.x, 1.0f, 1.0f};
}

// ---- progress flags -----------------------------------------------------------------------------

void EventManager::SetFirstTimeFalse() {
    SetFlag([](GeneralGameManager& gm) { gm.firstTime = false; });
}

void EventManager::SetEnteredPortalTrue() {
    SetFlag([](GeneralGameManager& gm) { gm.enteredPortal = true; });
}

void EventManager::SetTalkedToSmith() {
    SetFlag([](GeneralGameManager& gm) { gm.talkWithSmith = true; });
}

void EventManager::SetTalkedToSage() {
    SetFlag([](GeneralGameManager& gm) { gm.talkWithSage = true; });
}

void EventManager::SetTalkedToShop() {
    SetFlag([](GeneralGameManager& gm) { gm.talkWithShop = true; });
}

// The Goddess's talk counts as meeting the Smith: he is the one she sends the hero to.
void EventManager::SetTalkedToGod() {
    SetFlag([](GeneralGameManager& gm) { gm.talkWithSmith = true; });
}

void EventManager::SetDiedOnce() {
    SetFlag([](GeneralGameManager& gm) { gm.diedOnce = true; });
}

void EventManager::SetLostToFirstBoss() {
    SetFlag([](GeneralGameManager& gm) { gm.diedTo1Boss = true; });
}

void EventManager::SetDefeatedFirstBoss() {
    SetFlag([](GeneralGameManager& gm) { gm.defeated1Boss = true; });
}

void EventManager::SetDefeatedTenthBoss() {
    SetFlag([](GeneralGameManager& gm) { gm.defeated10Boss = true; });
}

// ---- buttons ------------------------------------------------------------------------------------

void EventManager::SetButtonsUsable(const std::function<bool(const GameObject&)>& usable) {
    for (ui::Button* b : engine().FindObjectsOfType<ui::Button>())
        b->SetInteractable(usable(b->gameObject()));
}

void EventManager::LetOnlyStartButtonActive() {
    SetButtonsUsable([](const GameObject& go) {
        return std::find(kStartButtons.begin(), kStartButtons.end(), go.name) != kStartButtons.end();
    });
}

void EventManager::LetAllButtonsActive() {
    SetButtonsUsable([](const GameObject&) { return true; });
}

void EventManager::SetDialogueBoxInactive() {
    DialogueManager* box = DialogueManager::instance;
    if (!box) box = engine().FindObjectOfType<DialogueManager>();
    if (box) box->gameObject().SetActive(false);
}

void EventManager::LoadMainScene() {
    if (GeneralGameManager* gm = GeneralGameManager::gmmInstance) gm->lastScene = scenes::kStory;
    engine().LoadScene(scenes::kVillage);
}

RW_COMPONENT(EventManager) {
    t.Field("camera", &EventManager::camera);
    t.Field("sprite", &EventManager::sprite);
    t.Field("chibi", &EventManager::chibi);
    t.Field("cx", &EventManager::cx);
    t.Field("cy", &EventManager::cy);
    t.Op("ChangeOrtographicView", &EventManager::ChangeOrtographicView);
    t.Op("ReturnOrtographicView", &EventManager::ReturnOrtographicView);
    t.Op("ChangeSquareColor", &EventManager::ChangeSquareColor);
    t.Op("ReturnSquareColor", &EventManager::ReturnSquareColor);
    t.Op("FadeDarkScreen", &EventManager::FadeDarkScreen);
    t.Op("ChangeDialogueBoxRect", &EventManager::ChangeDialogueBoxRect);
    t.Op("ShowExclamation", &EventManager::ShowExclamation);
    t.Op("ShowInterrogation", &EventManager::ShowInterrogation);
    t.Op("ShowEllipsis", &EventManager::ShowEllipsis);
    t.Op("SetHighlightImage", &EventManager::SetHighlightImage);
    t.Op("DeactivateHighlight", &EventManager::DeactivateHighlight);
    t.Op("SetChibiAnchorPositionX", &EventManager::SetChibiAnchorPositionX);
    t.Op("SetChibiAnchorPositionY", &EventManager::SetChibiAnchorPositionY);
    t.Op("FlipChibiSprite", &EventManager::FlipChibiSprite);
    t.Op("SetFirstTimeFalse", &EventManager::SetFirstTimeFalse);
    t.Op("SetEnteredPortalTrue", &EventManager::SetEnteredPortalTrue);
    t.Op("SetTalkedToSmith", &EventManager::SetTalkedToSmith);
    t.Op("SetTalkedToSage", &EventManager::SetTalkedToSage);
    t.Op("SetTalkedToShop", &EventManager::SetTalkedToShop);
    t.Op("SetTalkedToGod", &EventManager::SetTalkedToGod);
    t.Op("SetDiedOnce", &EventManager::SetDiedOnce);
    t.Op("SetLostToFirstBoss", &EventManager::SetLostToFirstBoss);
    t.Op("SetDefeatedFirstBoss", &EventManager::SetDefeatedFirstBoss);
    t.Op("SetDefeatedTenthBoss", &EventManager::SetDefeatedTenthBoss);
    t.Op("OpenFirstSkillUnlockPanel", &EventManager::OpenFirstSkillUnlockPanel);
    t.Op("OpenTenthSkillUnlockPanel", &EventManager::OpenTenthSkillUnlockPanel);
    t.Op("LetOnlyNextButtonActive", &EventManager::LetOnlyNextButtonActive);
    t.Op("LetOnlyStartButtonActive", &EventManager::LetOnlyStartButtonActive);
    t.Op("LetAllButtonsActive", &EventManager::LetAllButtonsActive);
    t.Op("HideDesktopButtons", &EventManager::HideDesktopButtons);
    t.Op("OpenInputField", &EventManager::OpenInputField);
    t.Op("OpenNote", &EventManager::OpenNote);
    t.Op("SetDialogueBoxInactive", &EventManager::SetDialogueBoxInactive);
    t.Op("LoadMainScene", &EventManager::LoadMainScene);
}

}  // namespace rw
