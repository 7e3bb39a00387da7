// The drawing engine of one Engine: each DrawPhase it steps trails and particles, collects every
// active world drawable, sorts them (layer, order, stable tie-break) and converts them through
// the main camera into the frame's draw list. The canvas (UI) follows. Works headless.
//
// Installed on every engine by InstallEngineSystems.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/render/canvas.h"
#include "platform/render/draw_list.h"

namespace rw {

class RenderSystem final : public System {
  public:
    explicit RenderSystem(Engine& engine);
    void DrawPhase() override;  // steps trails (after LateUpdate) and particles, then draws

    // The world part of this frame (built in DrawPhase).
    const DrawList& world() const { return world_; }
    Canvas& canvas() { return canvas_; }
    // The canvas items of the current frame (empty if the UI drew nothing this frame).
    const DrawList& canvasItems();
    // Builds the world list now (tests; the back ends use the one built in DrawPhase).
    void BuildWorld();

  private:
    void Walk(bool tick);  // tick: step trails and particles on the way

    Engine& engine_;
    DrawList world_;
    Canvas canvas_;
    std::uint64_t sequence_ = 0;
    std::vector<float> depth_;
    std::vector<std::uint32_t> order_;
    std::vector<DrawItem> sorted_;
    std::vector<std::shared_ptr<const Image>> keep_;  // text pictures of this frame
};

}  // namespace rw
