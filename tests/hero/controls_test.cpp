// The input layer: keys and touch buttons become held flags, the joystick's dead zone, the button
// pictures of both builds.
#include <gtest/gtest.h>

#include "hero/arrow.h"
#include "hero_world.h"
#include "platform/ui/graphics.h"

namespace rw {
namespace {

using test::HeroWorld;
using test::WorldOptions;

// The event is queued before Frames calls BeginFrame, so it has to survive that call, while Down
// and Up set their key after it. One frame is then stepped, so the flags the event changes can be
// read as soon as this returns.
void Pointer(HeroWorld& w, PointerEvent::Kind kind, glm::vec2 at) {
    w.engine().input.QueuePointer({kind, at, 1});
    w.Frames(1);
}

// The practice stick: 220 wide with its centre at (170, 670) on the canvas.
constexpr glm::vec2 kStickCentre{170.0f, 670.0f};
constexpr float kStickHalf = 110.0f;
// x is the push as a share of the stick's half width, negative to the left: -0.2 gives 170 - 0.2 *
// 110 = 148 across, at the same height.
glm::vec2 StickAt(float x) {
    return kStickCentre + glm::vec2(x * kStickHalf, 0.0f);
}

// A push to one side sets that side's flag and leaves the other alone, so sweeping from -0.2 to
// 0.2 ends with both set. Coming back to 0.1, which is 11 units from the centre, clears both while
// the finger is still down.
TEST(HeroControls, JoystickPushesSetFlagsThatOnlyTheDeadZoneClears) {
    HeroWorld w({.touch = true, .controlType = 1});
    w.engine().Find("HUD")->FindChild("Stick")->SetActive(true);
    PlayerMovement& m = w.controls();
    Player& p = w.hero();
    // The press starts at the centre, so the moves that follow belong to a touch that began on the
    // stick.
    Pointer(w, PointerEvent::Kind::Down, StickAt(0.0f));
    Pointer(w, PointerEvent::Kind::Move, StickAt(-0.2f));
    EXPECT_TRUE(m.lPressed);
    EXPECT_FALSE(m.rPressed);
    Pointer(w, PointerEvent::Kind::Move, StickAt(0.2f));
    EXPECT_TRUE(m.lPressed);  // sticky: pushing right does not let go of left
    EXPECT_TRUE(m.rPressed);
    // Read once both flags are set, so the ten frames measure the two directions cancelling out
    // and not the earlier step to the left.
    const float x = p.transform().position().x;
    w.Frames(10);
    EXPECT_FLOAT_EQ(p.transform().position().x, x);
    EXPECT_TRUE(p.facingRight);
    Pointer(w, PointerEvent::Kind::Move, StickAt(0.1f));
    EXPECT_FALSE(m.lPressed);
    EXPECT_FALSE(m.rPressed);
    Pointer(w, PointerEvent::Kind::Up, StickAt(0.1f));
}

// The edge lies at 0.15 of the half width, 16.5 units from the centre. A push of exactly that much
// sets its flag, so the test that clears the flags must leave out the edge itself.
TEST(HeroControls, JoystickAtTheDeadZoneEdgeCountsAsPushed) {
    for (float x : {-0.15f, 0.15f}) {
        SCOPED_TRACE(x);
        HeroWorld w({.touch = true, .controlType = 1});
        w.engine().Find("HUD")->FindChild("Stick")->SetActive(true);
        Pointer(w, PointerEvent::Kind::Down, StickAt(0.0f));
        Pointer(w, PointerEvent::Kind::Move, StickAt(x));
        EXPECT_EQ(w.controls().lPressed, x < 0.0f);
        EXPECT_EQ(w.controls().rPressed, x > 0.0f);
    }
}

// The push of 0.5 is far past the dead zone's 0.15, so the control type is what keeps the flag
// down here. With controlType 1 a push of 0.2 is already enough.
TEST(HeroControls, JoystickIsIgnoredWithButtonControls) {
    HeroWorld w({.touch = true, .controlType = 0});
    w.engine().Find("HUD")->FindChild("Stick")->SetActive(true);
    Pointer(w, PointerEvent::Kind::Down, StickAt(0.0f));
    Pointer(w, PointerEvent::Kind::Move, StickAt(-0.5f));
    EXPECT_FALSE(w.controls().lPressed);
}

// aPressed follows the key for as long as it is held, and aReleased turns true in the very frame
// the key goes up. firstAttack starts true and is used up by the first press and release.
TEST(HeroControls, SwordKeyHeldUntilLetGoAndThenReleased) {
    HeroWorld w;
    PlayerMovement& m = w.controls();
    EXPECT_TRUE(m.firstAttack);
    w.Down(Key::Z);
    w.Frames(20);
    EXPECT_TRUE(m.aPressed);
    EXPECT_FALSE(m.aReleased);
    w.Up(Key::Z);
    EXPECT_FALSE(m.aPressed);
    EXPECT_TRUE(m.aReleased);
    EXPECT_FALSE(m.firstAttack);
}

TEST(HeroControls, KeysMapToEveryFlag) {
    HeroWorld w;
    PlayerMovement& m = w.controls();
    // Each row pairs a key with the member it drives, so one loop can check them all. The sword's
    // Z is left to the test above, because it also has a released flag.
    const std::pair<Key, bool PlayerMovement::*> keys[] = {
        {Key::LeftArrow, &PlayerMovement::lPressed}, {Key::RightArrow, &PlayerMovement::rPressed},
        {Key::X, &PlayerMovement::bPressed},         {Key::C, &PlayerMovement::dPressed},
        {Key::A, &PlayerMovement::s1Pressed},        {Key::S, &PlayerMovement::s2Pressed},
        {Key::D, &PlayerMovement::s3Pressed},
    };
    for (const auto& [key, flag] : keys) {
        SCOPED_TRACE(KeyName(key));
        w.Down(key);
        EXPECT_TRUE(m.*flag);
        // Each key is let go before the next goes down, so a flag that sticks fails under its own
        // key's trace.
        w.Up(key);
        EXPECT_FALSE(m.*flag);
    }
}

// A null object or one without an Image gives an empty name, so a missing picture shows up as a
// failed comparison and not as a crash.
std::string SpriteOf(GameObject* go) {
    return go && go->GetComponent<ui::Image>() ? go->GetComponent<ui::Image>()->sprite : "";
}

// Both sets of buttons exist in both builds, and the build decides which is active. The presses
// come from the keyboard each time, so the touch build's pictures must follow keys as well as
// fingers.
TEST(HeroControls, EachBuildShowsItsButtonsAndThePicturesFollowThePresses) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch build" : "desktop build");
        HeroWorld w({.touch = touch});
        PlayerMovement& m = w.controls();
        GameObject* key = m.DeskButtons[buttons::kSword].get();
        GameObject* button = m.GameplayButtons[buttons::kSword].get();
        EXPECT_EQ(button->activeSelf(), touch);
        EXPECT_EQ(key->activeSelf(), !touch);
        EXPECT_EQ(m.desktopButtons->activeSelf(), !touch);

        w.Down(Key::Z);
        // The key picture itself only on the desktop build; child 1 of both on either build.
        EXPECT_EQ(SpriteOf(key), touch ? "hero/key_sword_up" : "hero/key_sword_down");
        EXPECT_EQ(SpriteOf(key->Child(1)), "hero/key_sword_down");
        // On the desktop build this button is inactive, yet its child's picture still changes, so
        // the swap must not depend on the button being shown.
        EXPECT_EQ(SpriteOf(button->Child(1)), "hero/key_sword_down");
        EXPECT_EQ(m.i, buttons::kSword);
        EXPECT_EQ(m.j, 5);
        w.Up(Key::Z);
        EXPECT_EQ(SpriteOf(button->Child(1)), "hero/key_sword_up");

        // The bow lights all three charge pictures and puts back only the first.
        GameObject* bow = m.GameplayButtons[buttons::kBow].get();
        w.Down(Key::X);
        for (std::size_t c : {1u, 2u, 3u}) EXPECT_EQ(SpriteOf(bow->Child(c)), "hero/key_bow_down");
        w.Up(Key::X);
        EXPECT_EQ(SpriteOf(bow->Child(1)), "hero/key_bow_up");
        EXPECT_EQ(SpriteOf(bow->Child(2)), "hero/key_bow_down");
    }
}

TEST(HeroControls, TouchButtonsHoldTheirFlagWhileTouched) {
    HeroWorld w({.touch = true});
    const glm::vec2 left{160.0f, 920.0f};
    Pointer(w, PointerEvent::Kind::Down, left);
    EXPECT_TRUE(w.controls().lPressed);
    const float x = w.hero().transform().position().x;
    // No pointer event arrives during these frames: the one press keeps the flag up, and the hero
    // walks on until the release.
    w.Frames(10);
    EXPECT_LT(w.hero().transform().position().x, x);
    // Let go away from the button: the release still reaches it.
    Pointer(w, PointerEvent::Kind::Up, glm::vec2(900.0f, 400.0f));
    EXPECT_FALSE(w.controls().lPressed);
}

// Each row gives a point on the canvas inside a button and the flag that button holds. Unlike the
// test above, the finger lifts where it went down.
TEST(HeroControls, EveryTouchButtonHoldsItsFlag) {
    const std::pair<glm::vec2, bool PlayerMovement::*> buttons[] = {
        {{160.0f, 920.0f}, &PlayerMovement::lPressed},  {{380.0f, 920.0f}, &PlayerMovement::rPressed},
        {{1520.0f, 920.0f}, &PlayerMovement::aPressed}, {{1300.0f, 920.0f}, &PlayerMovement::bPressed},
        {{1740.0f, 920.0f}, &PlayerMovement::dPressed},
    };
    HeroWorld w({.touch = true});
    PlayerMovement& m = w.controls();
    for (const auto& [at, flag] : buttons) {
        SCOPED_TRACE(at.x);
        Pointer(w, PointerEvent::Kind::Down, at);
        EXPECT_TRUE(m.*flag);
        Pointer(w, PointerEvent::Kind::Up, at);
        EXPECT_FALSE(m.*flag);
    }
    // Set by the sword's row and still true after the bow and dash buttons were pressed and let
    // go, so other buttons do not reset it.
    EXPECT_TRUE(m.aReleased);
}

// The bow is drawn while key X or the bow button is down; letting go of one of them while the
// other is still held keeps the draw going.
TEST(HeroControls, BowKeepsDrawingWhileKeyXOutlastsTheBowButton) {
    HeroWorld w({.touch = true});
    const glm::vec2 bow{1300.0f, 920.0f};
    // Waits out the bow's first delay, so the draw starts with the press that follows.
    w.Seconds(0.3f);
    Pointer(w, PointerEvent::Kind::Down, bow);
    ASSERT_TRUE(w.controls().bPressed);
    w.Down(Key::X);
    w.Frames(5);
    Pointer(w, PointerEvent::Kind::Up, bow);
    // The button's release clears the flag although X is still down, so the draw cannot rest on
    // bPressed alone.
    EXPECT_FALSE(w.controls().bPressed);
    w.Seconds(0.5f);
    EXPECT_EQ(w.Count<Arrow>(), 0);
    // The press, the overlap and the half second after it make about 38 frames, or 0.63 s. That is
    // past the 0.5 s of the second level and well short of the 3 s at which the bow fires by
    // itself, hence the speed of 7 below.
    EXPECT_GT(w.hero().holdTimer, 0.5f);
    w.Up(Key::X);
    auto arrows = w.engine().FindObjectsOfType<Arrow>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_FLOAT_EQ(arrows[0]->speed, 7.0f);
}

TEST(HeroControls, StopAttackLetsGoOfTheSwordAMomentLater) {
    HeroWorld w;
    PlayerMovement& m = w.controls();
    // The flag is set by hand with no key down, so no key release takes part in clearing it. It
    // outlives the call itself and is gone within two frames.
    m.aPressed = true;
    m.StopAttack();
    EXPECT_TRUE(m.aPressed);
    w.Frames(2);
    EXPECT_FALSE(m.aPressed);
}

}  // namespace
}  // namespace rw
