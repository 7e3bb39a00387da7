/*
 * Registers the pointer-driven widgets for reflection and implements what they do. Pointer
 * handlers change state such as hover, press, on/off, text or stick axis, and the look methods
 * (ApplyLook, ApplyToggleLook, ApplyFieldLook) turn that state into tint, fade, font size and
 * shown text. SetText and Insert both pass text through CleanUtf8 first, so the code that counts
 * and cuts characters can work on lead and continuation bytes alone. Keyboard focus of a text
 * input belongs to UiSystem and is asked for there. A joystick belongs to one pointer from press
 * to release.
 */
#include "platform/ui/controls.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_system.h"

namespace rw::ui {

RW_COMPONENT(PointerTrigger) {
    RW_FIELD(onPointerEnter);
    RW_FIELD(onPointerExit);
    RW_FIELD(onPointerDown);
    RW_FIELD(onPointerUp);
    RW_FIELD(onPointerClick);
}

// The focus, hover and press flags are not listed: they are run-time state, and code that walks
// the reflected fields does not see them.
RW_COMPONENT(Selectable) {
    RW_FIELD(interactable);
    RW_FIELD(refused);
    RW_FIELD(targetGraphic);
    RW_FIELD(normalColor);
    RW_FIELD(highlightedColor);
    RW_FIELD(pressedColor);
    RW_FIELD(disabledColor);
    RW_OP(SetInteractable);
}

RW_COMPONENT_BASE(Button, Selectable) {
    RW_FIELD(onClick);
    RW_FIELD(onRefusedClick);
    RW_OP(Press);
}

RW_COMPONENT_BASE(Toggle, Selectable) {
    RW_FIELD(isOn);
    RW_FIELD(graphic);
    RW_FIELD(onValueChanged);
    RW_OP(SetIsOn);
    RW_OP(SetIsOnWithoutNotify);
}

RW_COMPONENT_BASE(InputField, Selectable) {
    RW_FIELD(text);
    RW_FIELD(characterLimit);
    RW_FIELD(textComponent);
    RW_FIELD(placeholder);
    RW_FIELD(onValueChanged);
    RW_FIELD(onEndEdit);
    RW_FIELD(onSubmit);
    RW_OP(SetText);
    RW_OP(ActivateInputField);
    RW_OP(DeactivateInputField);
}

RW_COMPONENT(Joystick) {
    RW_FIELD(handle);
    RW_FIELD(handleRange);
    RW_FIELD(deadZone);
}

// ---- Selectable ----------------------------------------------------------------------------------

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

// The order of the tests is the priority: disabled beats pressed, pressed beats highlighted. A
// refused control only looks disabled; IsInteractable() ignores `refused`, so its clicks still go
// through.
Selectable::State Selectable::state() const {
    if (!IsInteractable() || refused) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_ || focused) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyLook() {
    Graphic* g = target();
    if (!g) return;
    // Tests IsInteractable() rather than state(), so a refused control under the keys' highlight
    // keeps its ring although it is tinted grey.
    g->focusRing = focused && IsInteractable();
    switch (state()) {
        case State::Normal:
            g->tint = normalColor;
            break;
        case State::Highlighted:
            g->tint = highlightedColor;
            break;
        case State::Pressed:
            g->tint = pressedColor;
            break;
        case State::Disabled:
            g->tint = disabledColor;
            break;
    }
}

// A disabled listener gets no exit or up event, so without this reset a control hidden while held
// would come back looking pressed.
void Selectable::OnDisable() {
    hovered_ = false;
    pressed_ = false;
}

// ---- Button / Toggle -----------------------------------------------------------------------------

void Button::OnPointerClick(const PointerData&) {
    if (!IsInteractable()) {
        // Separates a button that is shown but not interactable, which may explain itself, from
        // one that is hidden or disabled, which stays quiet.
        if (isActiveAndEnabled()) onRefusedClick.Invoke(&gameObject());
        return;
    }
    Press();
}

// Checks usability itself because callers other than OnPointerClick reach it directly.
void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke(&gameObject());
}

// Setting the same value fires nothing, so a handler that writes the state back does not start a
// loop. `isOn` and the mark change before the event, so handlers already see the new state.
void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    ApplyToggleLook();
    onValueChanged.Invoke(&gameObject(), OpArg{isOn});
}

void Toggle::OnPointerClick(const PointerData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

// SetIsOnWithoutNotify changes only the flag; the mark follows the next time this runs.
void Toggle::ApplyToggleLook() {
    if (Graphic* g = graphic.get()) g->fade = isOn ? 1.0f : 0.0f;
}

// ---- UTF-8 ---------------------------------------------------------------------------------------

namespace {

// Length of the UTF-8 sequence starting at s[i] and its code point; 0 when malformed.
std::size_t DecodeOne(const std::string& s, std::size_t i, char32_t& cp) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons below.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    // The lead byte's high bits give the length and its low bits start the code point. For C3 A9,
    // n is 2 and cp starts as 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to n - 1 bytes past i.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the sequence length. C0 AF decodes to 0x2F, below the 0x80 that two bytes
    // must reach, so it is refused.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string CleanUtf8(const std::string& in) {
    std::string out;
    for (std::size_t i = 0; i < in.size();) {
        char32_t cp = 0;
        const std::size_t n = DecodeOne(in, i, cp);
        if (n == 0) {
            // Skips one byte only, since the next may start a good character: in C3 41 the C3 goes
            // and the "A" stays.
            ++i;
            continue;
        }
        // Drops the controls below 0x20 (tab and line breaks among them), DEL, and 0x80 to 0x9F.
        if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) out.append(in, i, n);
        i += n;
    }
    return out;
}

// Counts the bytes that are not continuation bytes, which equals the number of code points only
// when the text is well formed.
std::size_t Utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// ---- InputField ----------------------------------------------------------------------------------

void InputField::SetText(const std::string& t) {
    std::string clean = CleanUtf8(t);
    // Cuts at the lead byte of the first character over the limit, never inside a sequence. With
    // limit 2, "aéb" is 61 C3 A9 62; the loop stops at i = 3 and "aé" remains.
    if (characterLimit > 0 && Utf8Length(clean) > static_cast<std::size_t>(characterLimit)) {
        std::size_t chars = 0, i = 0;
        for (; i < clean.size(); ++i) {
            if ((static_cast<unsigned char>(clean[i]) & 0xC0) == 0x80) continue;
            if (chars == static_cast<std::size_t>(characterLimit)) break;
            ++chars;
        }
        clean.resize(i);
    }
    // Compared after cleaning and cutting, so input that comes down to the current text fires no
    // event.
    if (clean == text) return;
    text = std::move(clean);
    onValueChanged.Invoke(&gameObject(), OpArg{text});
}

// Fills a copy and assigns it once, so a whole chunk of input causes one onValueChanged. With a
// limit of 5 and 4 characters present, inserting "abc" takes "a" and returns 1.
int InputField::Insert(const std::string& utf8) {
    if (!IsInteractable()) return 0;
    const std::string clean = CleanUtf8(utf8);
    std::size_t have = Utf8Length(text);
    int taken = 0;
    std::string next = text;
    for (std::size_t i = 0; i < clean.size();) {
        char32_t cp = 0;
        // n cannot be 0 here because CleanUtf8 kept only sequences that decode; a 0 would stop the
        // loop from advancing.
        const std::size_t n = DecodeOne(clean, i, cp);
        if (characterLimit > 0 && have >= static_cast<std::size_t>(characterLimit)) break;
        next.append(clean, i, n);
        ++have;
        ++taken;
        i += n;
    }
    if (taken > 0) {
        text = std::move(next);
        onValueChanged.Invoke(&gameObject(), OpArg{text});
    }
    return taken;
}

void InputField::DeleteBack() {
    if (text.empty() || !IsInteractable()) return;
    // Walks back over continuation bytes to the lead byte, so one code point goes as a whole.
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.resize(i);
    onValueChanged.Invoke(&gameObject(), OpArg{text});
}

// Asks who holds the text focus; the `focused` flag of Selectable is a different thing, the keys'
// highlight.
bool InputField::isFocused() const {
    const UiSystem* ui = engine().GetSystem<UiSystem>();
    return ui && ui->focused() == this;
}

void InputField::ActivateInputField() {
    if (UiSystem* ui = engine().GetSystem<UiSystem>(); ui && IsInteractable()) ui->Focus(this);
}

void InputField::DeactivateInputField() {
    // Gives up only its own focus, so a late call cannot end the edit of another field.
    if (UiSystem* ui = engine().GetSystem<UiSystem>(); ui && ui->focused() == this) ui->Focus(nullptr);
}

void InputField::OnPointerDown(const PointerData& e) {
    // The base handler sets pressed_; without it the field would never show its pressed tint.
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

void InputField::OnPointerClick(const PointerData&) {
    ActivateInputField();
}

namespace {

// A long text is drawn down to this share of its size before its start gives way to an ellipsis.
constexpr float kSmallestShare = 0.6f;
constexpr float kCaretRoom = 8.0f;  // canvas units kept free after the text for the caret
constexpr const char* kEllipsis = "\u2026";

// Removes at least one byte from a non-empty string, so the shortening loop in ApplyFieldLook
// ends.
std::string DropFirstCharacter(const std::string& s) {
    std::size_t i = s.empty() ? 0 : 1;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return s.substr(i);
}

}  // namespace

void InputField::ApplyFieldLook() {
    if (Text* t = textComponent.get()) {
        t->richText = false;
        t->wrap = false;
        // Taken once, before the first shrink. From then on each call starts from this size, so
        // shrinking does not add up, and a font size set elsewhere is overwritten.
        if (baseFontSize_ <= 0.0f) baseFontSize_ = t->fontSize;
        t->fontSize = baseFontSize_;
        std::string shown = text;
        UiPlacement p;
        if (!text.empty() && PlacementOf(t->gameObject(), p)) {
            const float scale = std::abs(p.scale.y);
            const float room = p.SurfaceRect().size().x - kCaretRoom * scale;
            // Reads the font size when called, so the same lambda measures at full size first and
            // at the reduced size later.
            const auto width = [&](const std::string& s) {
                return FontMetrics().measure(s, t->fontSize * scale).x;
            };
            const float full = width(shown);
            if (room > 0.0f && full > room) {
                // With base size 20 and room 150, a width of 200 gives size 15; a width of 400
                // would give 7.5 and is held at 12, so the start of the text must go.
                t->fontSize = std::max(baseFontSize_ * kSmallestShare, baseFontSize_ * room / full);
                // Still too wide at the smallest size: the end of the text stays in view, as typed.
                if (width(shown) > room) {
                    while (!shown.empty() && width(kEllipsis + shown) > room)
                        shown = DropFirstCharacter(shown);
                    shown = kEllipsis + shown;
                }
            }
        }
        t->text = shown;
    }
    if (Graphic* p = placeholder.get()) p->fade = text.empty() ? 1.0f : 0.0f;
}

// ---- Joystick ------------------------------------------------------------------------------------

void Joystick::OnPointerDown(const PointerData& e) {
    // The first finger keeps the stick; others are ignored until Reset sets pointer_ back to -1.
    if (pointer_ >= 0 && pointer_ != e.id) return;
    pointer_ = e.id;
    Follow(e.position);
}

void Joystick::OnDrag(const PointerData& e) {
    if (e.id == pointer_) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerData& e) {
    if (e.id == pointer_) Reset();
}

void Joystick::OnDisable() {
    // The up event would not arrive while disabled, and the axis would stay tilted with the stick
    // still taken.
    Reset();
}

void Joystick::Reset() {
    pointer_ = -1;
    axis_ = glm::vec2(0.0f);
    if (RectTransform* h = handle.get()) h->anchoredPosition = glm::vec2(0.0f);
}

void Joystick::Follow(glm::vec2 surfacePoint) {
    UiPlacement p;
    if (!PlacementOf(gameObject(), p)) return;
    const UiRect r = p.SurfaceRect();
    // The lower bound keeps a zero or negative handleRange from giving a zero or negative divisor.
    const glm::vec2 half = r.size() * 0.5f * std::max(handleRange, 1e-4f);
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    glm::vec2 v = (surfacePoint - r.center()) / half;
    v.y = -v.y;  // surface y runs down; the axis reads up as positive
    // Clamps to the unit circle and keeps the direction, so diagonals are no stronger than
    // straight pushes. The dead zone zeroes the axis only, while the knob still follows v. Values
    // past it are not rescaled: with deadZone 0.2 the axis steps from 0 to 0.2.
    const float len = glm::length(v);
    if (len > 1.0f) v /= len;
    axis_ = len < deadZone ? glm::vec2(0.0f) : v;
    // The knob follows in its parent's units: half the joystick's own rectangle per unit of axis.
    if (RectTransform* h = handle.get()) h->anchoredPosition = v * p.local.size() * 0.5f * handleRange;
}

}  // namespace rw::ui
