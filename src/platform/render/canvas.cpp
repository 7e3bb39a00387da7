/*
 * Turns UI drawing calls into DrawItems appended to one DrawList, which Current() hands to the
 * back end. Each drawing or clip call runs Touch() first, so the first one in a new frame drops
 * what the last frame left. Clip rectangles live in the list and items name them by index;
 * clipStack_ holds the indices still open, the innermost last.
 */
#include "platform/render/canvas.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/text.h"

namespace rw {

namespace {
constexpr std::size_t kItemsReserved = 1024;
}

Canvas::Canvas(Engine& engine) : engine_(engine) {
    // Room for a full screen of UI from the start: drawing grows nothing while the game runs.
    list_.Reserve(kItemsReserved);
    clipStack_.reserve(kItemsReserved / 16);
    keep_.reserve(kItemsReserved / 4);
}

void Canvas::Touch() {
    // frame_ starts at -1, so frame 0 also counts as new.
    if (frame_ == engine_.time.frameCount) return;
    frame_ = engine_.time.frameCount;
    list_.Clear();
    // Open clips end with the frame: their indices would point into the clips just cleared.
    clipStack_.clear();
    keep_.clear();
}

const DrawList& Canvas::Current() {
    Touch();
    return list_;
}

void Canvas::FillRect(const Rect& r, const glm::vec4& colour) {
    Touch();
    DrawItem it;
    it.colour = colour;
    it.dst = r;
    it.clip = clipStack_.empty() ? -1 : clipStack_.back();
    it.source = "canvas";
    list_.items.push_back(it);
}

void Canvas::Image(const Rect& dst, const std::string& sprite, const glm::vec4& colour, const Rect& region,
                   float rotation, bool flatTint) {
    Touch();
    const SpriteAsset* s = FindSprite(engine_.data(), sprite);
    DrawItem it;
    it.colour = colour;
    it.dst = dst;
    it.rotation = -rotation;  // the canvas is y-down: a counter-clockwise turn is negative on screen
    it.flatTint = flatTint;
    it.clip = clipStack_.empty() ? -1 : clipStack_.back();
    it.source = "canvas";
    if (s) {
        it.image = s->image.get();
        // Region fractions become image pixels: a sprite at x 32, 64 wide, with region x 0.5 and w
        // 0.5 gives src x 64 and w 32.
        it.src = {s->x + region.x * s->width, s->y + region.y * s->height, region.w * s->width,
                  region.h * s->height};
    }
    list_.items.push_back(it);
}

void Canvas::Triangles(const std::string& sprite, const std::vector<DrawVertex>& vertices) {
    Touch();
    if (vertices.size() < 3) return;
    const SpriteAsset* s = FindSprite(engine_.data(), sprite);
    DrawItem it;
    it.kind = DrawItem::Kind::Triangles;
    it.image = s ? s->image.get() : nullptr;
    it.clip = clipStack_.empty() ? -1 : clipStack_.back();
    it.source = "canvas";
    // Taken before the loop appends, so it is the index of this call's first vertex.
    it.firstVertex = static_cast<std::uint32_t>(list_.vertices.size());
    // Leftover vertices that make no full triangle are dropped: 7 become 6.
    it.vertexCount = static_cast<std::uint32_t>(vertices.size() / 3 * 3);
    for (std::size_t i = 0; i < it.vertexCount; ++i) {
        DrawVertex v = vertices[i];
        if (s) {  // sprite-relative uv -> image uv
            v.uv = {(s->x + v.uv.x * s->width) / s->image->width,
                    (s->y + v.uv.y * s->height) / s->image->height};
        }
        list_.vertices.push_back(v);
    }
    list_.items.push_back(it);
}

void Canvas::Text(glm::vec2 topLeft, const std::string& utf8, float fontSize, const glm::vec4& colour) {
    Touch();
    auto img = TextImage(utf8, fontSize);
    if (!img) return;
    keep_.push_back(img);  // the cache may drop it before the frame is shown
    DrawItem it;
    it.image = img.get();
    it.colour = colour;
    // src covers the whole image and dst has the same size, so text is not scaled on the canvas.
    it.src = {0.0f, 0.0f, static_cast<float>(img->width), static_cast<float>(img->height)};
    it.dst = {topLeft.x, topLeft.y, it.src.w, it.src.h};
    it.clip = clipStack_.empty() ? -1 : clipStack_.back();
    it.source = "canvas-text";
    list_.items.push_back(it);
}

void Canvas::PushClip(const Rect& r) {
    Touch();
    Rect c = r;
    if (!clipStack_.empty()) {
        // p refers into list_.clips, so it must be finished with before the push_back below, which
        // may move the storage.
        const Rect& p = list_.clips[clipStack_.back()];
        const float x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
        const float x1 = std::min(c.x + c.w, p.x + p.w), y1 = std::min(c.y + c.h, p.y + p.h);
        // Clips that do not overlap get size zero, not a negative one: spans 0..100 and 150..200
        // give x 150, w 0.
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    list_.clips.push_back(c);
    clipStack_.push_back(static_cast<int>(list_.clips.size()) - 1);
}

void Canvas::PopClip() {
    Touch();
    // Only the stack shrinks; the rectangle stays in list_.clips because recorded items still
    // index it. A pop with nothing open is ignored.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

glm::vec2 Canvas::MeasureText(const std::string& utf8, float fontSize) {
    // Without rw:: the name would find this member again and recurse.
    return rw::MeasureText(utf8, fontSize);
}
float Canvas::LineHeight(float fontSize) {
    return TextLineHeight(fontSize);
}

Canvas& CanvasOf(Engine& engine) {
    return engine.RequireSystem<RenderSystem>("drawing").canvas();
}

}  // namespace rw
