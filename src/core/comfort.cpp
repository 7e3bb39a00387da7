/*
 * Reads the two comfort settings from the engine on each call and turns them into flash colours,
 * glow strength and font sizes. KeyHint polls the key bindings every update, while ComfortText
 * changes size only when Apply runs, so a changed setting needs ApplyComfortTexts to reach texts
 * already on screen.
 */
#include "core/comfort.h"

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui/graphics.h"

namespace rw {

RW_COMPONENT(KeyHint) {
    RW_FIELD(key);
}

RW_COMPONENT(ComfortText) {
    RW_FIELD(scale);
}

namespace {
constexpr float kGentleFlash = 0.3f;     // how far a gentle flash leans toward its colour
constexpr float kGentleStrength = 0.4f;  // how bright a gentle glow is
}  // namespace

// Only a stored 1 turns this on; an absent setting counts as off.
bool ReduceFlashes(Engine& engine) {
    return engine.settings().GetInt(kReduceFlashesSetting, 0) == 1;
}

bool LargeText(Engine& engine) {
    return engine.settings().GetInt(kLargeTextSetting, 0) == 1;
}

glm::vec4 FlashColour(Engine& engine, const glm::vec4& base, const glm::vec4& flash) {
    if (!ReduceFlashes(engine)) return flash;
    // Alpha is mixed too: a component going from 0.5 to 1.0 stops at 0.65.
    return glm::mix(base, flash, kGentleFlash);
}

float FlashStrength(Engine& engine) {
    return ReduceFlashes(engine) ? kGentleStrength : 1.0f;
}

std::string ShortKeyName(Key k) {
    switch (k) {
        case Key::LeftArrow:
            return "\u2190";
        case Key::RightArrow:
            return "\u2192";
        case Key::UpArrow:
            return "\u2191";
        case Key::DownArrow:
            return "\u2193";
        case Key::Space:
            return "Spc";
        case Key::Return:
            return "Ent";
        case Key::Escape:
            return "Esc";
        case Key::Backspace:
            return "Bksp";
        case Key::Delete:
            return "Del";
        case Key::LeftShift:
        case Key::RightShift:
            return "Shift";
        case Key::LeftControl:
        case Key::RightControl:
            return "Ctrl";
        case Key::LeftAlt:
        case Key::RightAlt:
            return "Alt";
        case Key::Period:
            return ".";
        case Key::Comma:
            return ",";
        case Key::None:
            return "-";
        default:
            break;
    }
    const std::string name = KeyName(k);
    // Digit keys lose their prefix, so "Alpha1" shows as "1".
    if (name.rfind("Alpha", 0) == 0) return name.substr(5);
    return name;
}

void KeyHint::Start() {
    logical_ = KeyFromName(key);
    if (auto* t = gameObject().GetComponent<ui::Text>()) own_ = t->text;
    // Starting from the default key makes the first Update replace the label if the player has
    // already rebound the action.
    shown_ = logical_;
}

void KeyHint::Update() {
    if (logical_ == Key::None) return;
    const Key physical = engine().keyBindings.PhysicalOf(logical_);
    // The text is set only when the binding changes, not every frame.
    if (physical == shown_) return;
    shown_ = physical;
    if (auto* t = gameObject().GetComponent<ui::Text>())
        t->SetText(physical == logical_ ? own_ : ShortKeyName(physical));
}

void ComfortText::Apply() {
    auto* t = gameObject().GetComponent<ui::Text>();
    if (!t) return;
    // The size is taken once, before any scaling, so repeated calls do not add up: 20 becomes 25
    // at scale 1.25, stays 25, and returns to 20 when switched off.
    if (base_ <= 0.0f) base_ = t->fontSize;
    t->fontSize = LargeText(engine()) ? base_ * scale : base_;
}

void ApplyComfortTexts(Engine& engine) {
    for (const auto& o : engine.objects()) {
        if (o->destroying()) continue;
        for (ComfortText* c : o->GetComponents<ComfortText>()) c->Apply();
    }
}

}  // namespace rw
