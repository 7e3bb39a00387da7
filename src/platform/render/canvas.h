// The screen-space drawing interface for the UI: everything on the 1920 x 1080 reference canvas
// (origin top left, y down, pixels), drawn after the world, in call order, letterboxed with it.
//
//   rw::Canvas& c = rw::CanvasOf(engine);       // from any System::DrawPhase or component
//   c.FillRect({10, 10, 200, 40}, {0, 0, 0, 0.5f});
//   c.Image({10, 60, 64, 64}, "ui/coin");                       // a whole sprite
//   c.Image({10, 60, 32, 64}, "ui/bar", colour, {0, 0, 0.5f, 1}); // left half (fill amount)
//   c.Text({10, 140}, "Gold 120", 36, {1, 1, 0, 1});             // one run, top-left at the point
//   c.PushClip({0, 0, 400, 300}); ... c.PopClip();
//
// The canvas empties itself at the first call of each new frame (engine.time.frameCount), so the
// order in which systems draw does not matter beyond their own call order; draw every frame in
// DrawPhase. Text is one run of one size and colour (no tags): rich text is laid out by the
// caller from runs, measured with MeasureText / LineHeight. Regions are normalised to the sprite
// (0..1, top left = 0,0). Calls are cheap; sprite names are looked up every call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"

namespace rw {

class Engine;
class DataSet;

class Canvas {
  public:
    explicit Canvas(Engine& engine);

    void FillRect(const Rect& r, const glm::vec4& colour);
    // A sprite (or the `region` of it) stretched into `dst`; rotation in degrees, counter-clockwise
    // as the world turns (the way a UI element's z rotation reads), about the centre of `dst`.
    // An unknown or empty sprite name draws a plain rectangle of `colour`.
    void Image(const Rect& dst, const std::string& sprite, const glm::vec4& colour = glm::vec4(1.0f),
               const Rect& region = Rect{0.0f, 0.0f, 1.0f, 1.0f}, float rotation = 0.0f,
               bool flatTint = false);
    // Free triangles (radial fills): vertex uv is normalised to the sprite like `region`.
    // Empty sprite name: untextured.
    void Triangles(const std::string& sprite, const std::vector<DrawVertex>& vertices);
    // One line of text, top-left at `topLeft`; `fontSize` is the line's pixel size on the canvas.
    void Text(glm::vec2 topLeft, const std::string& utf8, float fontSize, const glm::vec4& colour);
    void PushClip(const Rect& r);  // intersects with the current clip
    void PopClip();

    // Text metrics without drawing (same font and rounding as Text).
    static glm::vec2 MeasureText(const std::string& utf8, float fontSize);
    static float LineHeight(float fontSize);

    // Back-end side: the items of the current frame (empty when nothing was drawn in it).
    const DrawList& Current();

  private:
    void Touch();
    Engine& engine_;
    DrawList list_;
    std::vector<int> clipStack_;
    std::vector<std::shared_ptr<const rw::Image>> keep_;
    std::int64_t frame_ = -1;
};

// The engine's canvas (the render system's). The render system is installed on every engine.
Canvas& CanvasOf(Engine& engine);

}  // namespace rw
