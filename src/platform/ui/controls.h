// Controls that react to the pointer: buttons, toggles, text inputs, the on-screen joystick and
// pointer triggers (bindable enter/exit/down/up/click events for any object).
//
// Pointer rules (carried out by the UI system, ui_system.h):
// - A pointer event goes to the top-most shown Graphic with raycastTarget under it; the object of
//   that graphic and its parents form the hit chain.
// - Enter/exit go to every object of the chain as the pointer comes and goes.
// - Down goes to the first object of the chain that has an active, enabled PointerListener; it is
//   that pointer's press target until the pointer goes up. Up always goes to the press target, even
//   when released elsewhere (so held flags never stick); click follows when the pointer is still over
//   the press target.
// - A disabled listener component receives nothing.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"
#include "platform/ui/event.h"
#include "platform/ui/graphics.h"

namespace rw::ui {

struct PointerData {
    int id = 0;                     // 0 = mouse, others = touch fingers
    glm::vec2 position{0.0f};       // on the surface, y down
    glm::vec2 pressPosition{0.0f};  // where this pointer went down
};

// Mixed into a component to receive pointer events for its object:
//   class Joybutton : public rw::Component, public rw::ui::PointerListener { ... };
class PointerListener {
  public:
    virtual ~PointerListener() = default;
    virtual void OnPointerEnter(const PointerData&) {}
    virtual void OnPointerExit(const PointerData&) {}
    virtual void OnPointerDown(const PointerData&) {}
    virtual void OnPointerUp(const PointerData&) {}
    virtual void OnPointerClick(const PointerData&) {}
    virtual void OnDrag(const PointerData&) {}
};

// Bindable pointer events (the hero's touch buttons bind down and up to the input layer).
class PointerTrigger : public Component, public PointerListener {
  public:
    BoundEvent onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;

    void OnPointerEnter(const PointerData&) override { onPointerEnter.Invoke(&gameObject()); }
    void OnPointerExit(const PointerData&) override { onPointerExit.Invoke(&gameObject()); }
    void OnPointerDown(const PointerData&) override { onPointerDown.Invoke(&gameObject()); }
    void OnPointerUp(const PointerData&) override { onPointerUp.Invoke(&gameObject()); }
    void OnPointerClick(const PointerData&) override { onPointerClick.Invoke(&gameObject()); }
};

// Something the player can use, with a usable (interactable) flag and state looks: the target
// graphic's colour is multiplied by the tint of the current state.
class Selectable : public Component, public PointerListener {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // null: the Graphic on this object
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.5f, 0.5f, 0.5f, 0.5f};  // the greyed look
    // Usable, but what it does cannot happen now (too little gold, the end of a list): drawn with
    // the greyed look so the player sees it before pressing, while a press still reaches the
    // control's handler, which says why.
    bool refused = false;
    // The keys' highlight is on it (set by a navigator): drawn highlighted, with a ring around it.
    bool focused = false;

    enum class State { Normal, Highlighted, Pressed, Disabled };
    // Usable: interactable, enabled and shown.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void SetInteractable(bool on) { interactable = on; }
    State state() const;
    // Applies the state tint to the target graphic (the UI system calls it before drawing).
    void ApplyLook();
    Graphic* target() const;

    void OnPointerEnter(const PointerData&) override { hovered_ = true; }
    void OnPointerExit(const PointerData&) override { hovered_ = false; }
    void OnPointerDown(const PointerData&) override { pressed_ = IsInteractable(); }
    void OnPointerUp(const PointerData&) override { pressed_ = false; }
    void OnDisable() override;

  protected:
    bool hovered_ = false;
    bool pressed_ = false;
};

class Button : public Selectable {
  public:
    BoundEvent onClick;
    // A click on the button while it cannot be used (shown but not interactable): the owner may say
    // why, so a greyed button is never pressed in silence.
    BoundEvent onRefusedClick;

    void OnPointerClick(const PointerData&) override;
    // Fires the click as a pointer click would, when usable (keys that stand for a button use it).
    void Press();
};

class Toggle : public Selectable {
  public:
    bool isOn = true;
    Ref<Graphic> graphic;       // shown while on (the check mark)
    BoundEvent onValueChanged;  // receives the new state (bool)

    void SetIsOn(bool on);  // fires onValueChanged when the state changes
    void SetIsOnWithoutNotify(bool on) { isOn = on; }
    void OnPointerClick(const PointerData&) override;
    void ApplyToggleLook();
};

// A one-line text input. Clicking focuses it; while focused it takes the frame's text input
// (UTF-8), Backspace removes the last character and Return ends the edit and submits it.
// `characterLimit` counts characters (code points), 0 for none; control characters and malformed
// UTF-8 are dropped. Text wider than its box is drawn smaller, then from its end, never outside.
class InputField : public Selectable {
  public:
    std::string text;
    int characterLimit = 0;
    Ref<Text> textComponent;    // shows `text` (rich text off, so typed tags stay text)
    Ref<Graphic> placeholder;   // shown while `text` is empty
    BoundEvent onValueChanged;  // receives the new text
    BoundEvent onEndEdit;       // receives the text when the edit ends
    BoundEvent onSubmit;        // receives the text when Return ends the edit (after onEndEdit)

    void SetText(const std::string& t);
    // Appends typed text, keeping the limit; returns the number of characters taken.
    int Insert(const std::string& utf8);
    void DeleteBack();
    void ActivateInputField();
    void DeactivateInputField();
    bool isFocused() const;
    void OnPointerClick(const PointerData&) override;
    void OnPointerDown(const PointerData& e) override;
    void ApplyFieldLook();

  private:
    float baseFontSize_ = 0.0f;  // the text's own size, before a long text is drawn smaller
};

// Keeps valid, printable UTF-8 from `in`; counts characters.
std::string CleanUtf8(const std::string& in);
std::size_t Utf8Length(const std::string& s);

// The on-screen joystick: press inside its rectangle and drag. The axis is the pointer's offset
// from the centre over the rectangle's half-size (times handleRange), clamped to length 1; below
// deadZone it reads 0. Releasing returns it to the centre.
class Joystick : public Component, public PointerListener {
  public:
    Ref<RectTransform> handle;  // the knob; moved to follow the axis
    float handleRange = 1.0f;
    float deadZone = 0.0f;

    float Horizontal() const { return axis_.x; }
    float Vertical() const { return axis_.y; }
    glm::vec2 Direction() const { return axis_; }

    void OnPointerDown(const PointerData& e) override;
    void OnDrag(const PointerData& e) override;
    void OnPointerUp(const PointerData& e) override;
    void OnDisable() override;

  private:
    void Follow(glm::vec2 surfacePoint);
    void Reset();
    glm::vec2 axis_{0.0f};
    int pointer_ = -1;
};

}  // namespace rw::ui
