// The frame overlay (F3, off by default): frames a second and the frame's time, drawn over
// everything; in a developer build (--dev) also the time each phase of the frame took.
#include "app/dev_overlay.h"

#include <chrono>
#include <cstdio>

#include "platform/engine.h"
#include "platform/render/canvas.h"

namespace rw {
namespace {

class DevOverlay final : public System {
  public:
    explicit DevOverlay(Engine& engine) : engine_(engine) {}

    void DrawPhase() override {
        const auto now = std::chrono::steady_clock::now();
        const double interval = std::chrono::duration<double, std::milli>(now - lastDraw_).count();
        lastDraw_ = now;
        if (engine_.input.GetKeyDown(Key::F3)) {
            shown_ = !shown_;
            frameMs_ = 0.0;
        }
        if (!shown_) return;
        // The time between two drawn frames is what the player sees, whatever the clock of the game.
        if (interval > 0.0 && interval < kLongestInterval)
            frameMs_ = frameMs_ <= 0.0 ? interval : frameMs_ + (interval - frameMs_) * kSmoothing;
        if (!engine_.devBuild) {
            DrawRate();
            return;
        }
        // Smooth the figures over about half a second so they can be read.
        const auto& ms = engine_.phaseMilliseconds();
        for (std::size_t i = 0; i < ms.size(); ++i) smooth_[i] += (ms[i] - smooth_[i]) * kSmoothing;
        Canvas& c = CanvasOf(engine_);
        const float line = Canvas::LineHeight(kFontSize);
        c.FillRect({kMargin, kMargin, kWidth, line * (static_cast<float>(ms.size()) + 1) + kMargin},
                   kBackground);
        double total = 0.0;
        auto row = [&](std::size_t i, const char* name, double value, const char* suffix) {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f ms%s", value, suffix);
            const float y = kMargin + line * static_cast<float>(i);
            c.Text({kMargin * 2, y}, name, kFontSize, kForeground);
            c.Text({kValueColumn, y}, text, kFontSize, kForeground);
        };
        for (std::size_t i = 0; i < ms.size(); ++i) {
            row(i, FramePhaseName(static_cast<FramePhase>(i)), smooth_[i], "");
            total += smooth_[i];
        }
        char objects[48];
        std::snprintf(objects, sizeof objects, ", %zu objects", engine_.objects().size());
        row(ms.size(), "frame", total, objects);
    }

  private:
    void DrawRate() {
        Canvas& c = CanvasOf(engine_);
        const float line = Canvas::LineHeight(kFontSize);
        c.FillRect({kMargin, kMargin, kRateWidth, line + kMargin}, kBackground);
        char text[64];
        std::snprintf(text, sizeof text, "%.0f fps  %.1f ms", frameMs_ > 0.0 ? 1000.0 / frameMs_ : 0.0,
                      frameMs_);
        c.Text({kMargin * 2, kMargin}, text, kFontSize, kForeground);
    }

    static constexpr float kMargin = 8.0f;
    static constexpr float kRateWidth = 250.0f;
    static constexpr double kLongestInterval = 1000.0;  // a paused or hidden window is not a frame
    static constexpr float kWidth = 460.0f;
    static constexpr float kValueColumn = 170.0f;
    static constexpr float kFontSize = 22.0f;
    static constexpr double kSmoothing = 0.05;
    static constexpr glm::vec4 kBackground{0.0f, 0.0f, 0.0f, 0.6f};
    static constexpr glm::vec4 kForeground{0.9f, 1.0f, 0.6f, 1.0f};
    Engine& engine_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point lastDraw_ = std::chrono::steady_clock::now();
    double frameMs_ = 0.0;
    std::array<double, static_cast<std::size_t>(FramePhase::Count)> smooth_{};
};

}  // namespace

// Install it after the other systems: draw phases run in the order systems were added, so a later
// one would run after this panel.
void InstallDevOverlay(Engine& engine) {
    engine.AddSystem<DevOverlay>(engine);
}

}  // namespace rw
