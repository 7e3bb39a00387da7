// The story events: handlers that conversation lines and conversation ends call by name (see
// conversation.h). They set the game state's progress flags and save, steer the tutorial (which
// buttons may be pressed, the highlight image, where the dialogue box sits), stage the story scene
// (camera zoom, the coloured square, the small character picture, punctuation marks, the fade from
// black) and open village panels.
//
// Each handler finds what it needs in the loaded scene when it runs and does nothing when the
// scene lacks it. Scene names relied on: the tags "MainCamera", "Square" and "Chibi"; the objects
// "DarkScreen", "NavButton", "portal", "portal (1)", "inputBtn" and "ButtonEnter".
#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Camera;
class SpriteRenderer;

class EventManager : public Component {
  public:
    static constexpr float kWideView = 15.0f;   // orthographic size of the zoomed-out camera
    static constexpr float kNormalView = 5.0f;  // and of the usual one
    static constexpr const char* kNavButton = "NavButton";

    Ref<Camera> camera;          // the camera last changed
    Ref<SpriteRenderer> sprite;  // the sprite last recoloured
    Ref<GameObject> chibi;       // the small character picture last moved
    float cx = 0.0f;             // its pending anchored position
    float cy = 0.0f;

    // Staging the story scene.
    void ChangeOrtographicView();
    void ReturnOrtographicView();
    void ChangeSquareColor();
    void ReturnSquareColor();
    void FadeDarkScreen();
    void ChangeDialogueBoxRect();
    void ShowExclamation();
    void ShowInterrogation();
    void ShowEllipsis();
    void SetChibiAnchorPositionX(int x);
    void SetChibiAnchorPositionY(int y);
    void FlipChibiSprite();

    // The battle's tutorial highlight.
    void SetHighlightImage(int i);
    void DeactivateHighlight();

    // Progress flags; each one saves.
    void SetFirstTimeFalse();
    void SetEnteredPortalTrue();
    void SetTalkedToSmith();
    void SetTalkedToSage();
    void SetTalkedToShop();
    void SetTalkedToGod();
    void SetDiedOnce();
    void SetLostToFirstBoss();
    void SetDefeatedFirstBoss();
    void SetDefeatedTenthBoss();

    // The village.
    void OpenFirstSkillUnlockPanel();
    void OpenTenthSkillUnlockPanel();
    void LetOnlyNextButtonActive();
    void LetOnlyStartButtonActive();
    void LetAllButtonsActive();
    void HideDesktopButtons();
    void OpenInputField();
    void OpenNote();
    void SetDialogueBoxInactive();
    void LoadMainScene();

  private:
    void SetCameraSize(float size);
    void SetSquareColor(const glm::vec4& c);
    // Every button on a shown object becomes usable exactly when `usable` says so of its object.
    void SetButtonsUsable(const std::function<bool(const GameObject&)>& usable);
    void UnlockSkill(int skill);
};

}  // namespace rw
