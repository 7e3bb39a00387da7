/*
 * Turns backdrops, images and texts into canvas calls, and registers their fields and operations
 * with the component reflection. An Image is drawn as one rectangle when it is whole and
 * unmirrored; otherwise FillShape builds triangles in a unit square with y up, and Draw maps them
 * through the placement to the surface, where y runs down. A Text keeps its last layout and
 * rebuilds it only when something the layout depends on has changed, so drawing and the other
 * callers of Layout share one result.
 */
#include "platform/ui/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/ui/ui_system.h"

namespace rw::ui {

RW_COMPONENT(Graphic) {
    RW_FIELD(color);
    RW_FIELD(raycastTarget);
    RW_OP(SetAlpha);
}

RW_COMPONENT_BASE(Backdrop, Graphic) {}

RW_COMPONENT_BASE(Image, Graphic) {
    RW_FIELD(sprite).NameOf(kSpriteNames);
    RW_FIELD(fillMethod);
    RW_FIELD(fillAmount);
    RW_FIELD(fillOrigin);
    RW_FIELD(fillClockwise);
    RW_FIELD(preserveAspect);
    RW_OP(SetSprite);
    RW_OP(SetFillAmount);
    RW_OP(SetNativeSize);
}

RW_COMPONENT_BASE(Text, Graphic) {
    RW_FIELD(text);
    RW_FIELD(fontSize);
    RW_FIELD(alignment);
    RW_FIELD(richText);
    RW_FIELD(wrap);
    RW_FIELD(lineSpacing);
    RW_OP(SetText);
}

// ---- fill shapes ---------------------------------------------------------------------------------

namespace {

// Two triangles that share the diagonal from a to b, with a as the lower left corner and b as the
// upper right.
void Quad(std::vector<FillVertex>& out, glm::vec2 a, glm::vec2 b) {
    out.push_back({{a.x, a.y}});
    out.push_back({{b.x, a.y}});
    out.push_back({{b.x, b.y}});
    out.push_back({{a.x, a.y}});
    out.push_back({{b.x, b.y}});
    out.push_back({{a.x, b.y}});
}

// Where a ray from the centre at `angle` (radians, counter-clockwise from +x) leaves the unit square.
glm::vec2 Edge(float angle) {
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    // Dividing by the larger component puts the point on the nearest side: at 45 degrees both are
    // about 0.707, so t is about 0.707 and the point is the corner (1, 1). The larger component of
    // a unit vector is at least about 0.707, so this never divides by zero.
    const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::clamp(glm::vec2(0.5f) + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

}  // namespace

std::vector<FillVertex> FillShape(FillMethod method, float amount, int origin, bool clockwise) {
    std::vector<FillVertex> out;
    // A NaN would pass through std::clamp, so every amount that is not finite counts as 0,
    // infinity included.
    const float a = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
    // Decided before the test for an empty amount, because None shows the full square whatever the
    // amount is.
    if (method == FillMethod::None) {
        Quad(out, {0.0f, 0.0f}, {1.0f, 1.0f});
        return out;
    }
    if (a <= 0.0f) return out;
    switch (method) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the right and every other value from the left: an amount of 0.25
            // with origin 1 covers x from 0.75 to 1.
            if (origin == 1)
                Quad(out, {1.0f - a, 0.0f}, {1.0f, 1.0f});
            else
                Quad(out, {0.0f, 0.0f}, {a, 1.0f});
            break;
        case FillMethod::Vertical:
            if (origin == 1)
                Quad(out, {0.0f, 1.0f - a}, {1.0f, 1.0f});
            else
                Quad(out, {0.0f, 0.0f}, {1.0f, a});
            break;
        case FillMethod::Radial: {
            constexpr float kPi = 3.14159265358979f;
            static const std::array<float, 4> kStart = {-kPi / 2, 0.0f, kPi / 2,
                                                        kPi};  // bottom, right, top, left
            const float start = kStart[static_cast<std::size_t>(std::clamp(origin, 0, 3))];
            const float dir = clockwise ? -1.0f : 1.0f;
            const float sweep = a * 2.0f * kPi;
            // Sweep offsets where the edge turns a corner, so the fan follows the square exactly.
            std::vector<float> cuts = {0.0f};
            for (int k = 0; k < 4; ++k) {
                const float corner = kPi / 4 + k * kPi / 2;
                // How far the sweep turns before it meets this corner. Clockwise from the top (90
                // degrees), the corner at 45 lies 45 degrees on, while the one at 135 gives -45
                // and wraps to 315.
                float off = std::fmod(dir * (corner - start), 2.0f * kPi);
                if (off < 0.0f) off += 2.0f * kPi;
                // A corner at the very start or end of the sweep would only add a triangle without
                // area.
                if (off > 1e-6f && off < sweep - 1e-6f) cuts.push_back(off);
            }
            // The corners were visited counter-clockwise from 45 degrees, not in sweep order.
            // Sorted, neighbouring cuts bound one triangle each: half a turn clockwise from the
            // top gives 0, 45, 135, 180 and so three triangles.
            std::sort(cuts.begin(), cuts.end());
            cuts.push_back(sweep);
            for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
                out.push_back({{0.5f, 0.5f}});
                out.push_back({Edge(start + dir * cuts[i])});
                out.push_back({Edge(start + dir * cuts[i + 1])});
            }
            break;
        }
        case FillMethod::None:
            break;
    }
    return out;
}

float ShapeArea(const std::vector<FillVertex>& tris) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const glm::vec2 u = tris[i + 1].p - tris[i].p;
        const glm::vec2 v = tris[i + 2].p - tris[i].p;
        // The absolute value makes the winding irrelevant, which matters because clockwise and
        // counter-clockwise fans wind opposite ways.
        area += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return area;
}

// ---- Image ---------------------------------------------------------------------------------------

glm::vec2 Image::SpritePixelSize() const {
    const SpriteAsset* s = FindSprite(engine().data(), sprite);
    return s ? glm::vec2(s->width, s->height) : glm::vec2(0.0f);
}

void Image::SetNativeSize() {
    const glm::vec2 px = SpritePixelSize();
    // Without a sprite the rectangle keeps the size it has.
    if (px.x <= 0.0f) return;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->SetSize(px);
}

UiRect Backdrop::Cover(const UiPlacement& /*placement*/) const {
    return {{0.0f, 0.0f}, UiOf(engine()).surfaceSize};
}

void Backdrop::Draw(rw::Canvas& canvas, const UiPlacement& placement) {
    const UiRect r = Cover(placement);
    canvas.FillRect({r.min.x, r.min.y, r.size().x, r.size().y}, DrawColor());
}

void Image::Draw(rw::Canvas& canvas, const UiPlacement& placement) {
    const glm::vec4 c = DrawColor();
    if (c.a <= 0.0f) return;
    UiPlacement p = placement;
    if (preserveAspect) {
        const glm::vec2 px = SpritePixelSize();
        const glm::vec2 size = p.local.size();
        if (px.x > 0.0f && px.y > 0.0f && size.x > 0.0f && size.y > 0.0f) {
            // The smaller ratio lets the whole sprite fit: 100 x 50 in a 200 x 200 box gives
            // min(2, 4) = 2, so 200 x 100 around the same centre.
            const float k = std::min(size.x / px.x, size.y / px.y);
            const glm::vec2 fit = px * k;
            const glm::vec2 centre = p.local.center();
            p.local = {centre - fit * 0.5f, centre + fit * 0.5f};
        }
    }
    // SurfaceRect orders its corners and so loses a mirroring; a flipped image has to take the
    // triangle path even when it is full.
    const bool plain = !p.flipX() && !p.flipY() && (fillMethod == FillMethod::None || fillAmount >= 1.0f);
    if (plain) {
        const UiRect r = p.SurfaceRect();
        canvas.Image({r.min.x, r.min.y, r.size().x, r.size().y}, sprite, c);
        return;
    }
    const auto shape = FillShape(fillMethod, fillAmount, fillOrigin, fillClockwise);
    if (shape.empty()) return;
    std::vector<DrawVertex> verts;
    verts.reserve(shape.size());
    const glm::vec2 size = p.local.size();
    for (const auto& v : shape) {
        DrawVertex d;
        d.pos = p.SurfacePoint(p.local.min + size * v.p);
        d.uv = {v.p.x, 1.0f - v.p.y};  // sprite regions run top to bottom
        d.colour = c;
        verts.push_back(d);
    }
    canvas.Triangles(sprite, verts);
}

// ---- Text ----------------------------------------------------------------------------------------

const TextLayout& Text::Layout(const UiPlacement& placement, const TextMetrics& metrics) {
    Key k;
    // The size follows the vertical scale alone, without its sign, so a mirrored text still gets a
    // positive size.
    k.size = fontSize * std::abs(placement.scale.y);
    k.color = DrawColor();
    k.box = placement.SurfaceRect();
    k.anchor = alignment;
    k.rich = richText;
    k.wrap = wrap;
    k.spacing = lineSpacing;
    // Metrics are told apart by address, not by content.
    k.metrics = &metrics;
    // The returned reference is to the cached layout, so its content changes with the next call
    // that finds a different key.
    if (cached_ && k.SameLook(key_) && text == key_.text) return layout_;
    k.text = text;
    layout_ = LayoutText(ParseRichText(k.text, k.size, k.color, k.rich), k.box, k.anchor, k.wrap, k.spacing,
                         metrics);
    key_ = std::move(k);
    cached_ = true;
    return layout_;
}

void Text::Draw(rw::Canvas& canvas, const UiPlacement& placement) {
    // Leaves before Layout, so an empty or fully transparent text costs no layout.
    if (text.empty() || DrawColor().a <= 0.0f) return;
    for (const auto& r : Layout(placement).runs)
        if (!r.run.text.empty() && r.run.color.a > 0.0f)
            canvas.Text(r.topLeft, r.run.text, r.run.size, r.run.color);
}

}  // namespace rw::ui

namespace rw {
RW_ENUM_NAMES(ui::FillMethod, "fill method", "None", "Horizontal", "Vertical", "Radial");
}  // namespace rw
