/*
 * Key edges found in Update go through the same press and release handlers that are registered for
 * outside callers, so a flag and its picture change together. The flags keep their value between
 * frames until a release, the stick or StopAttack clears them. One flag runs both ways: a sword
 * release sets aReleased here, and the hero clears it when a swing starts. Start has to run first,
 * since it finds the game state, resets the flags and hides the controls that do not belong to the
 * build. Picture changes from the handlers all pass through ShowButton, which tolerates empty
 * slots and short lists.
 */
#include "hero/player_movement.h"

#include "core/general_game_manager.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/ui/graphics.h"

namespace rw {

namespace {
constexpr float kStopAttackDelay = 0.01f;

// Sprite indices in DeskBtnSprites.
constexpr int kLeftUp = 0, kLeftDown = 1, kRightUp = 2, kRightDown = 3, kSwordUp = 4, kSwordDown = 5,
              kBowUp = 6, kBowDown = 7, kShieldUp = 8, kShieldDown = 9;

// The sign is tested before the cast, because a negative index would otherwise become a huge
// unsigned one. Callers get null for a bad index or an empty slot.
GameObject* At(const std::vector<Ref<GameObject>>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index].get() : nullptr;
}
}  // namespace

// gm and player are left out of this list because Start looks them up itself.
RW_COMPONENT(PlayerMovement) {
    RW_FIELD(lPressed);
    RW_FIELD(rPressed);
    RW_FIELD(aPressed);
    RW_FIELD(bPressed);
    RW_FIELD(dPressed);
    RW_FIELD(s1Pressed);
    RW_FIELD(s2Pressed);
    RW_FIELD(s3Pressed);
    RW_FIELD(aReleased);
    RW_FIELD(firstAttack);
    RW_FIELD(GameplayButtons);
    RW_FIELD(DeskButtons);
    RW_FIELD(DeskBtnSprites);
    RW_FIELD(analog);
    RW_FIELD(desktopButtons);
    RW_FIELD(controlType);
    RW_FIELD(i);
    RW_FIELD(j);
    RW_OP(LeftPress);
    RW_OP(LeftRelease);
    RW_OP(RightPress);
    RW_OP(RightRelease);
    RW_OP(AttackPress);
    RW_OP(AttackRelease);
    RW_OP(BowPress);
    RW_OP(BowRelease);
    RW_OP(ShieldPress);
    RW_OP(ShieldRelease);
    RW_OP(S1Press);
    RW_OP(S1Release);
    RW_OP(S2Press);
    RW_OP(S2Release);
    RW_OP(S3Press);
    RW_OP(S3Release);
    RW_OP(LockButtons);
    RW_OP(StopAttack);
}

RW_COMPONENT(Joybutton) {
    RW_FIELD(pressed);
}

// Without a game state (a practice scene started on its own) the build itself decides.
int PlayerMovement::BuildPlatform() const {
    if (gm) return gm->buildPlatform;
    return engine().touchBuild ? 0 : 1;
}

void PlayerMovement::Start() {
    // This must come before BuildPlatform is called, which reads gm and falls back to the engine's
    // touchBuild when it is null.
    gm = GeneralGameManager::gmmInstance;
    player = engine().FindObjectOfType<Player>();
    lPressed = rPressed = aPressed = bPressed = dPressed = false;
    s1Pressed = s2Pressed = s3Pressed = false;
    aReleased = false;
    // aReleased starts out false, so without this flag the hero's first press would not start a
    // swing.
    firstAttack = true;

    const int platform = BuildPlatform();
    // The two tests are independent: 0 hides the desktop row, 1 hides the touch buttons and shows
    // the row, and any other value would hide both.
    if (platform != 0)
        for (const auto& b : GameplayButtons)
            if (b) b->SetActive(false);
    if (platform != 1) {
        if (desktopButtons) desktopButtons->SetActive(false);
        for (const auto& b : DeskButtons)
            if (b) b->SetActive(false);
    } else if (desktopButtons) {
        desktopButtons->SetActive(true);
    }
}

void PlayerMovement::Update() {
    // Read again each frame, so a changed setting takes effect during the battle. Without a game
    // state the component's own value stays in force.
    if (gm) controlType = gm->controlType;

    if (controlType == 1 && analog) {
        // Pushing one way does not clear the other flag; only the dead zone clears both.
        const float x = analog->Horizontal();
        // The limits themselves count as a push: 0.15 sets rPressed, while 0.10 clears both flags.
        // The stick is handled before the keys, so a key edge in the same frame has the last word.
        if (x <= -kDeadZone) {
            lPressed = true;
        } else if (x >= kDeadZone) {
            rPressed = true;
        } else {
            lPressed = false;
            rPressed = false;
        }
    }

    const Input& in = engine().input;
    // Only the edges are read; between them the flag itself remembers that the key is down.
    if (in.GetKeyDown(Key::LeftArrow)) LeftPress();
    if (in.GetKeyUp(Key::LeftArrow)) LeftRelease();
    if (in.GetKeyDown(Key::RightArrow)) RightPress();
    if (in.GetKeyUp(Key::RightArrow)) RightRelease();
    if (in.GetKeyDown(Key::Z)) AttackPress();
    if (in.GetKeyUp(Key::Z)) AttackRelease();
    if (in.GetKeyDown(Key::X)) BowPress();
    if (in.GetKeyUp(Key::X)) BowRelease();
    if (in.GetKeyDown(Key::C)) ShieldPress();
    if (in.GetKeyUp(Key::C)) ShieldRelease();
    // The skill keys have no picture to change here, so they set their flags directly.
    if (in.GetKeyDown(Key::A)) s1Pressed = true;
    if (in.GetKeyUp(Key::A)) s1Pressed = false;
    if (in.GetKeyDown(Key::S)) s2Pressed = true;
    if (in.GetKeyUp(Key::S)) s2Pressed = false;
    if (in.GetKeyDown(Key::D)) s3Pressed = true;
    if (in.GetKeyUp(Key::D)) s3Pressed = false;
}

// ---- pictures ----------------------------------------------------------------------------------

void PlayerMovement::SetPicture(const Ref<GameObject>& target, int sprite) {
    // A missing target or a sprite index outside the list leaves the picture as it is, so a scene
    // with fewer sprites still works.
    if (!target || sprite < 0 || static_cast<std::size_t>(sprite) >= DeskBtnSprites.size()) return;
    if (auto* image = target->GetComponent<ui::Image>()) image->SetSprite(DeskBtnSprites[sprite]);
}

void PlayerMovement::SetChildPicture(const std::vector<Ref<GameObject>>& list, int button, int child,
                                     int sprite) {
    // Only the button index is checked here. child must not be negative, since the cast below
    // would turn it into a huge index.
    GameObject* b = At(list, button);
    if (!b) return;
    SetPicture(Ref<GameObject>(b->Child(static_cast<std::size_t>(child))), sprite);
}

void PlayerMovement::ShowButton(int button, int sprite, std::initializer_list<int> children) {
    // i and j are recorded before any check, so they follow the last handler even when no picture
    // changes.
    i = button;
    j = sprite;
    // For AttackPress on the desktop build, DeskButtons[2], its child 1 and child 1 of
    // GameplayButtons[2] all get sprite 5. On the touch build the key itself is skipped and only
    // the two children change.
    if (Desktop()) SetPicture(Ref<GameObject>(At(DeskButtons, button)), sprite);
    for (int child : children) {
        SetChildPicture(DeskButtons, button, child, sprite);
        SetChildPicture(GameplayButtons, button, child, sprite);
    }
}

// ---- handlers ----------------------------------------------------------------------------------

void PlayerMovement::LeftPress() {
    lPressed = true;
    // The empty child list means that on the touch build the walking handlers change no picture.
    ShowButton(buttons::kLeft, kLeftDown, {});
}
void PlayerMovement::LeftRelease() {
    lPressed = false;
    ShowButton(buttons::kLeft, kLeftUp, {});
}
void PlayerMovement::RightPress() {
    rPressed = true;
    ShowButton(buttons::kRight, kRightDown, {});
}
void PlayerMovement::RightRelease() {
    rPressed = false;
    ShowButton(buttons::kRight, kRightUp, {});
}
void PlayerMovement::AttackPress() {
    aPressed = true;
    ShowButton(buttons::kSword, kSwordDown, {1});
}
void PlayerMovement::AttackRelease() {
    aPressed = false;
    // Stays true until the hero starts a swing. The combo needs it as well, to tell a fresh press
    // from one that was never let go.
    aReleased = true;
    ShowButton(buttons::kSword, kSwordUp, {1});
}
// A press lights the charge pictures too; a release puts back only the first.
void PlayerMovement::BowPress() {
    bPressed = true;
    ShowButton(buttons::kBow, kBowDown, {1, 2, 3});
}
void PlayerMovement::BowRelease() {
    // The hero's bow fires once both this flag and the X key are up, so clearing it is what
    // releases a drawn arrow.
    bPressed = false;
    ShowButton(buttons::kBow, kBowUp, {1});
}
void PlayerMovement::ShieldPress() {
    dPressed = true;
    ShowButton(buttons::kShield, kShieldDown, {1});
}
void PlayerMovement::ShieldRelease() {
    dPressed = false;
    ShowButton(buttons::kShield, kShieldUp, {1});
}

void PlayerMovement::LockButtons(bool q) {
    // Only the trigger component is switched, so locked buttons stay visible. Entries without a
    // trigger are passed over.
    for (const auto& b : GameplayButtons)
        if (b)
            if (auto* handler = b->GetComponent<ui::PointerTrigger>()) handler->SetEnabled(q);
}

void PlayerMovement::StopAttack() {
    StartRoutine(StopAttackRoutine());
}

Routine PlayerMovement::StopAttackRoutine() {
    co_await Seconds{kStopAttackDelay};
    // Unlike AttackRelease, this leaves aReleased and the picture alone. To the hero's sword code
    // the button now counts as up, so a hold that was long enough still ends in the charged slash.
    aPressed = false;
}

}  // namespace rw
