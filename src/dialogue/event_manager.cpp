/*
 * Carries out the story events that conversation data names: DialogueEvent::Invoke runs a line's
 * calls in order, and the registration at the end gives each handler its callable name. The scene
 * handlers here look up their targets by tag, name or type at each call and do nothing when one is
 * absent. Progress handlers share SetFlag, which changes the game state and saves it at once. The
 * chibi's position is built up over two calls, through cx and cy.
 */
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
// Also the marker for "not lit": SetSquareColor compares against this exact value, so even a
// slightly different white would show the glowing children.
constexpr glm::vec4 kSquareWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The buttons a new player may press once the introduction has pointed to the portal: the two
// portal buttons, the naming panel's confirm and the portal panel's enter.
constexpr std::array<const char*, 4> kStartButtons{"portal", "portal (1)", "inputBtn", "ButtonEnter"};

// Sets a progress flag of the game state and saves; nothing without a game state.
template <class F>
void SetFlag(F set) {
    // A flag set while no game state exists is dropped, not kept for later.
    GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    if (!gm) return;
    set(*gm);
    // Saving comes after the change so that the save holds the new flag. Each call saves on its
    // own, so a line with two flag events saves twice.
    gm->Save();
}

}  // namespace

// ---- the story scene --------------------------------------------------------------------------

void EventManager::SetCameraSize(float size) {
    GameObject* go = engine().FindWithTag("MainCamera");
    Camera* cam = go ? go->GetComponent<Camera>() : nullptr;
    if (!cam) return;
    // The field is replaced only once a camera is found; a failed lookup leaves the previous
    // reference and size alone.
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
    // A lit stone burns: its shaded, glowing look is in children shown only while it is lit (a
    // tint alone made it a flat red shape).
    const bool lit = c != kSquareWhite;
    // Only direct children are switched here. ChangeSquareColor passes (1, 0, 0, 1), which differs
    // from white and shows them; ReturnSquareColor hides them again.
    for (GameObject* child : go->children()) child->SetActive(lit);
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
    // The fade belongs to the TimeEventHandler found in the scene, not to this component, so both
    // that object and the image must exist before it can start.
    fader->StartFade(image, 0.0f, 0.0f);
}

void EventManager::ChangeDialogueBoxRect() {
    // Only sets the animator's trigger on the current box; the box's clips decide which placement
    // comes next.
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
    // Stores the value without moving anything; the move happens in SetChibiAnchorPositionY.
    // Events must therefore give X first: X -120 then Y 40 places the chibi at (-120, 40), while X
    // alone has no visible effect.
    cx = static_cast<float>(x);
}

void EventManager::SetChibiAnchorPositionY(int y) {
    // Stored before the lookup, so cy changes even when no chibi is found. A Y event without a new
    // X reuses the last cx.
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
    // Mirrors by negating x, so a second call restores the facing. The y and z scales are set to 1
    // whatever they were: (2, 2, 1) becomes (-2, 1, 1), then (2, 1, 1).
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
    // Sets the same flag as SetTalkedToSmith, so code reading the game state cannot tell the two
    // talks apart by it.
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
    // Sets each button found both ways, on or off, and remembers no earlier state. A later
    // LetAllButtonsActive therefore enables all it finds, including buttons that were off before
    // the story restricted them.
    for (ui::Button* b : engine().FindObjectsOfType<ui::Button>())
        b->SetInteractable(usable(b->gameObject()));
}

void EventManager::LetOnlyStartButtonActive() {
    SetButtonsUsable([](const GameObject& go) {
        // Whole object names are compared, so "portal" does not cover "portal (1)" and both need
        // an entry. Renaming one of these objects in the scene takes it off the list.
        return std::find(kStartButtons.begin(), kStartButtons.end(), go.name) != kStartButtons.end();
    });
}

void EventManager::LetAllButtonsActive() {
    SetButtonsUsable([](const GameObject&) { return true; });
}

void EventManager::SetDialogueBoxInactive() {
    DialogueManager* box = DialogueManager::instance;
    // `instance` is null until a box has run Awake and again after it is destroyed, hence the
    // search by type.
    if (!box) box = engine().FindObjectOfType<DialogueManager>();
    // Hides the object without closing the conversation: isOpen keeps its value and the end events
    // are not fired by this call.
    if (box) box->gameObject().SetActive(false);
}

void EventManager::LoadMainScene() {
    // Recorded before the load is requested, so the state already names the story as the scene
    // being left. Without a game state the village is still loaded.
    if (GeneralGameManager* gm = GeneralGameManager::gmmInstance) gm->lastScene = scenes::kStory;
    engine().LoadScene(scenes::kVillage);
}

RW_COMPONENT(EventManager) {
    RW_FIELD(camera);
    RW_FIELD(sprite);
    RW_FIELD(chibi);
    RW_FIELD(cx);
    RW_FIELD(cy);
    // Conversation files call these handlers by name, and the names are checked at load, so
    // renaming one means changing every file that uses it.
    RW_OP(ChangeOrtographicView);
    RW_OP(ReturnOrtographicView);
    RW_OP(ChangeSquareColor);
    RW_OP(ReturnSquareColor);
    RW_OP(FadeDarkScreen);
    RW_OP(ChangeDialogueBoxRect);
    RW_OP(ShowExclamation);
    RW_OP(ShowInterrogation);
    RW_OP(ShowEllipsis);
    RW_OP(SetHighlightImage);
    RW_OP(DeactivateHighlight);
    RW_OP(SetChibiAnchorPositionX);
    RW_OP(SetChibiAnchorPositionY);
    RW_OP(FlipChibiSprite);
    RW_OP(SetFirstTimeFalse);
    RW_OP(SetEnteredPortalTrue);
    RW_OP(SetTalkedToSmith);
    RW_OP(SetTalkedToSage);
    RW_OP(SetTalkedToShop);
    RW_OP(SetTalkedToGod);
    RW_OP(SetDiedOnce);
    RW_OP(SetLostToFirstBoss);
    RW_OP(SetDefeatedFirstBoss);
    RW_OP(SetDefeatedTenthBoss);
    RW_OP(OpenFirstSkillUnlockPanel);
    RW_OP(OpenTenthSkillUnlockPanel);
    RW_OP(LetOnlyNextButtonActive);
    RW_OP(LetOnlyStartButtonActive);
    RW_OP(LetAllButtonsActive);
    RW_OP(HideDesktopButtons);
    RW_OP(OpenInputField);
    RW_OP(OpenNote);
    RW_OP(SetDialogueBoxInactive);
    RW_OP(LoadMainScene);
}

}  // namespace rw
