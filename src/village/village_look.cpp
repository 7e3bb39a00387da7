/*
 * Draws the skinned boxes and shadowed text, keeps labels in the current language and shifts
 * scenery with the camera. SkinFrame and ShadowText take their state from a Selectable, on the
 * same object for a frame and on the direct parent for a label, so a disabled button greys
 * together with its text. Both scale their pixel sizes by the placement they are given.
 * LocalizedText and ParallaxLayer draw nothing themselves: one sets the text of a neighbouring
 * Text, the other moves its transform.
 */
#include "village/village_look.h"

#include <algorithm>

#include "core/general_game_manager.h"
#include "platform/engine.h"
#include "platform/render/canvas.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/controls.h"

namespace rw {

RW_COMPONENT_BASE(SkinFrame, ui::Graphic) {
    RW_FIELD(focused);
    RW_FIELD(pixel);
    RW_FIELD(outline);
    RW_FIELD(hoverRim);
    RW_FIELD(bevel);
}

RW_COMPONENT_BASE(ShadowText, ui::Text) {
    RW_FIELD(shadowColor);
    RW_FIELD(shadowOffset);
}

RW_COMPONENT(LocalizedText) {
    RW_FIELD(en);
    RW_FIELD(pt);
    RW_FIELD(enTouch);
    RW_FIELD(ptTouch);
}

RW_COMPONENT(ParallaxLayer) {
    RW_FIELD(factor);
}

namespace {

// Moves each channel the given share of the way to white and keeps the alpha: 0.5 lightened by
// 0.28 becomes 0.5 + 0.5 * 0.28 = 0.64. Darker moves toward black in the same way, giving 0.36.
glm::vec4 Lighter(glm::vec4 c, float by) {
    return {c.r + (1.0f - c.r) * by, c.g + (1.0f - c.g) * by, c.b + (1.0f - c.b) * by, c.a};
}
glm::vec4 Darker(glm::vec4 c, float by) {
    return {c.r * (1.0f - by), c.g * (1.0f - by), c.b * (1.0f - by), c.a};
}
glm::vec4 Grey(glm::vec4 c) {
    // The weights add up to 1, so white stays white and greys keep their brightness; pure red
    // becomes 0.3.
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {l, l, l, c.a};
}

// The rim of a box with its four corner pixels cut, the way the skin draws every box: four strips,
// so a frame with a clear fill (a selection mark) is only its rim.
void Rim(rw::Canvas& canvas, const Rect& r, float px, const glm::vec4& c) {
    // A box no thicker than two rims has no interior, and the strips would get a zero or negative
    // length, so it is filled solid.
    if (r.w <= 2.0f * px || r.h <= 2.0f * px) {
        canvas.FillRect(r, c);
        return;
    }
    canvas.FillRect({r.x + px, r.y, r.w - 2.0f * px, px}, c);
    canvas.FillRect({r.x + px, r.y + r.h - px, r.w - 2.0f * px, px}, c);
    // The side strips start below the top strip and end above the bottom one. Nothing overlaps,
    // which matters for a translucent rim, where doubled paint would show.
    canvas.FillRect({r.x, r.y + px, px, r.h - 2.0f * px}, c);
    canvas.FillRect({r.x + r.w - px, r.y + px, px, r.h - 2.0f * px}, c);
}

}  // namespace

void SkinFrame::Draw(rw::Canvas& canvas, const ui::UiPlacement& placement) {
    const ui::UiRect s = placement.SurfaceRect();
    // A skin pixel does not get thinner than one unit: 4 at scale 0.1 gives 0.4 and is raised to
    // 1. The absolute value keeps a mirrored placement from giving a negative size.
    const float px = std::max(1.0f, pixel * std::abs(placement.scale.y));
    Rect r{s.min.x, s.min.y, s.size().x, s.size().y};
    if (r.w <= 0.0f || r.h <= 0.0f) return;

    glm::vec4 fill = DrawColor();
    glm::vec4 rim = outline;
    bool pressed = false;
    if (const auto* button = gameObject().GetComponent<ui::Selectable>()) {
        auto state = button->state();
        // Keyboard focus replaces just the normal look, so a focused button still shows when it is
        // pressed or disabled.
        if (focused && state == ui::Selectable::State::Normal) state = ui::Selectable::State::Highlighted;
        switch (state) {
            case ui::Selectable::State::Highlighted:
                rim = hoverRim;
                fill = Lighter(fill, 0.12f);
                break;
            case ui::Selectable::State::Pressed:
                rim = hoverRim;
                pressed = true;
                break;
            case ui::Selectable::State::Disabled:
                fill = Grey(fill);
                break;
            case ui::Selectable::State::Normal:
                break;
        }
    }
    // The rim fades with the frame (a blinking highlight, a greyed button), not with the fill: a frame
    // with a clear fill is just its rim.
    rim.a *= tint.a * fade;
    Rim(canvas, r, px, rim);
    const Rect inner{r.x + px, r.y + px, r.w - 2.0f * px, r.h - 2.0f * px};
    // Ends here for a clear fill, and for a box so small that Rim has already filled it whole.
    if (inner.w <= 0.0f || inner.h <= 0.0f || fill.a <= 0.0f) return;
    canvas.FillRect(inner, fill);
    // Taken from the fill after the state has changed it, so the bevel of a hovered or greyed
    // button matches its face.
    const glm::vec4 light = Lighter(fill, bevel);
    const glm::vec4 shade = Darker(fill, bevel);
    const Rect top{inner.x, inner.y, inner.w, px};
    const Rect bottom{inner.x, inner.y + inner.h - px, inner.w, px};
    canvas.FillRect(top, pressed ? shade : light);
    canvas.FillRect(bottom, pressed ? light : shade);
}

namespace {

// A button's own label greys with it: a bright label on a greyed button reads as usable.
bool OnUnusableButton(const GameObject& label) {
    // Looks at the direct parent alone; a label nested deeper inside a button keeps its colours.
    const GameObject* owner = label.parent();
    const auto* button = owner ? owner->GetComponent<ui::Selectable>() : nullptr;
    return button && button->state() == ui::Selectable::State::Disabled;
}

glm::vec4 Unusable(glm::vec4 c) {
    glm::vec4 g = Grey(c);
    g.a *= 0.6f;
    return g;
}

}  // namespace

void ShadowText::Draw(rw::Canvas& canvas, const ui::UiPlacement& placement) {
    if (text.empty() || DrawColor().a <= 0.0f) return;
    const float off = shadowOffset * std::abs(placement.scale.y);
    const auto& layout = Layout(placement);
    const bool greyed = OnUnusableButton(gameObject());
    // Shadows of the whole text go first, so the shadow of one run can't darken the letters of its
    // neighbour.
    for (const auto& r : layout.runs) {
        if (r.run.text.empty() || r.run.color.a <= 0.0f) continue;
        glm::vec4 shade = shadowColor;
        // The shadow fades with its run. A greyed opaque run has alpha 0.6, so the default shadow
        // drops from 0.85 to 0.51.
        shade.a *= greyed ? Unusable(r.run.color).a : r.run.color.a;
        // Scales the offset by the run's size relative to the label's: at scale 1 with offset 3
        // and font size 40, a run of size 20 gets 1.5. The lower limit of 1 prevents a division by
        // zero.
        const float scaled = off * r.run.size / std::max(1.0f, fontSize * std::abs(placement.scale.y));
        canvas.Text(r.topLeft + glm::vec2(scaled, scaled), r.run.text, r.run.size, shade);
    }
    for (const auto& r : layout.runs)
        if (!r.run.text.empty() && r.run.color.a > 0.0f)
            canvas.Text(r.topLeft, r.run.text, r.run.size, greyed ? Unusable(r.run.color) : r.run.color);
}

int LocalizedText::Language() const {
    return GeneralGameManager::TextLanguage(engine());
}

// Also as it is shown: a panel opened this frame is drawn before its first Update.
void LocalizedText::OnEnable() {
    Update();
}

void LocalizedText::Update() {
    const int language = Language();
    // `shown_` starts at -1, so the first call sets the text. Afterwards, new strings put into the
    // fields are not shown until the language changes.
    if (language == shown_) return;
    auto* label = gameObject().GetComponent<ui::Text>();
    // Leaves before `shown_` is updated, so the label is tried again on the next call.
    if (!label) return;
    const bool touch = engine().touchBuild;
    // The touch wording falls back separately for each language, so one may be given without the
    // other.
    const std::string& english = touch && !enTouch.empty() ? enTouch : en;
    const std::string& portuguese = touch && !ptTouch.empty() ? ptTouch : pt;
    label->SetText(language == 1 ? portuguese : english);
    shown_ = language;
}

void ParallaxLayer::Start() {
    home_ = transform().localPosition;
}

void ParallaxLayer::LateUpdate() {
    const Camera* camera = Camera::Main(engine());
    if (!camera) return;
    const glm::vec3 eye = camera->transform().position();
    // Starts from the stored home position instead of the current one, so the shifts don't add up
    // from frame to frame. With the camera at x 10 and a factor of 0.25 the layer is moved by 7.5.
    glm::vec3 p = home_;
    p.x += eye.x * (1.0f - factor);
    transform().SetLocalPosition(p);
}

}  // namespace rw
