// The battle's input layer: touch buttons, the on-screen joystick and the keyboard become a few
// held flags that the hero reads every frame, and the button pictures follow their pressed and
// released looks. The touch build shows the gameplay buttons, the desktop build a row of key
// pictures in their place.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/controls.h"

namespace rw {

class GeneralGameManager;
class Player;

// Button indices, the same in GameplayButtons and DeskButtons.
namespace buttons {
inline constexpr int kLeft = 0;
inline constexpr int kRight = 1;
inline constexpr int kSword = 2;
inline constexpr int kBow = 3;
inline constexpr int kShield = 4;
}  // namespace buttons

class PlayerMovement : public Component {
  public:
    Ref<GeneralGameManager> gm;
    Ref<Player> player;
    bool lPressed = false;
    bool rPressed = false;
    bool aPressed = false;
    bool bPressed = false;
    bool dPressed = false;
    bool s1Pressed = false;
    bool s2Pressed = false;
    bool s3Pressed = false;
    bool aReleased = false;  // the sword button was let go since the last swing started
    bool firstAttack = false;
    std::vector<Ref<GameObject>> GameplayButtons;  // touch buttons (each with a PointerTrigger)
    std::vector<Ref<GameObject>> DeskButtons;      // desktop key pictures
    // Released/pressed pictures: left 0/1, right 2/3, sword 4/5, bow 6/7, shield 8/9.
    std::vector<std::string> DeskBtnSprites;
    Ref<ui::Joystick> analog;
    Ref<GameObject> desktopButtons;
    int controlType = 0;  // 0 left/right buttons, 1 analog stick
    int i = 0;            // button index of the last press/release handler
    int j = 0;            // sprite index of the last press/release handler

    void Start() override;
    void Update() override;

    void LeftPress();
    void LeftRelease();
    void RightPress();
    void RightRelease();
    void AttackPress();
    void AttackRelease();
    void BowPress();
    void BowRelease();
    void ShieldPress();
    void ShieldRelease();
    void S1Press() { s1Pressed = true; }
    void S1Release() { s1Pressed = false; }
    void S2Press() { s2Pressed = true; }
    void S2Release() { s2Pressed = false; }
    void S3Press() { s3Pressed = true; }
    void S3Release() { s3Pressed = false; }
    // Touch buttons react only while q is true (the battle is not paused).
    void LockButtons(bool q);
    // Lets go of the sword button a moment later.
    void StopAttack();

    static constexpr float kDeadZone = 0.15f;

  private:
    int BuildPlatform() const;
    bool Desktop() const { return BuildPlatform() == 1; }
    void SetPicture(const Ref<GameObject>& target, int sprite);
    void SetChildPicture(const std::vector<Ref<GameObject>>& list, int button, int child, int sprite);
    // The picture changes every handler shares: the desktop key itself on the desktop build, and
    // the listed children of both the key and the touch button on every build.
    void ShowButton(int button, int sprite, std::initializer_list<int> children);
    Routine StopAttackRoutine();
};

// A press-state button: held exactly while a pointer is down on it.
class Joybutton : public Component, public ui::PointerListener {
  public:
    bool pressed = false;
    void OnPointerDown(const ui::PointerData&) override { pressed = true; }
    void OnPointerUp(const ui::PointerData&) override { pressed = false; }
};

}  // namespace rw
