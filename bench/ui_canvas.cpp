// The UI's per-frame cost on a busy screen: 100 rich-text labels, 200 images (a quarter of them
// radial fills), 50 buttons, with pointer moves routed every frame, laid out and drawn into the
// canvas draw list (no window: the list is what the back end replays).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/text.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace rw;

// Adds the rect before the caller attaches any graphic; fields other than position and size keep
// their defaults.
ui::RectTransform* Place(GameObject* go, glm::vec2 pos, glm::vec2 size) {
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

void BM_UiFrame(benchmark::State& state) {
    std::string error;
    InitFonts(error);
    EngineConfig config;
    Engine engine(config);
    InstallEngineSystems(engine);
    GameObject* root = engine.CreateObject("Canvas");
    root->AddComponent<ui::Canvas>();
    for (int i = 0; i < 200; ++i) {
        GameObject* go = engine.CreateObject("Image " + std::to_string(i), root);
        // Twenty columns by ten rows, 90 units apart: image 0 is placed at (-860, -420) and image
        // 199 at (850, 390), so the 80-unit squares leave gaps of 10.
        Place(go, {(i % 20) * 90.0f - 860.0f, (i / 20) * 90.0f - 420.0f}, {80, 80});
        auto* img = go->AddComponent<ui::Image>();
        img->sprite = "builtin/square";
        if (i % 4 == 0) {
            img->fillMethod = ui::FillMethod::Radial;
            // The fills run from 0.3 at i = 0 to 0.692 at i = 196, so no two radial shapes are
            // alike.
            img->fillAmount = 0.3f + 0.002f * i;
        }
    }
    for (int i = 0; i < 100; ++i) {
        GameObject* go = engine.CreateObject("Label " + std::to_string(i), root);
        Place(go, {(i % 10) * 180.0f - 810.0f, (i / 10) * 90.0f - 400.0f}, {170, 80});
        auto* t = go->AddComponent<ui::Text>();
        // The number gives each label its own string, from 0 to 3663, and the tags put size
        // changes, a line break and a colour into every layout.
        t->text = std::to_string(i * 37) + "<size=50%> HIT<size=100%><br><color=#ffd700>GOLD</color>";
        t->fontSize = 28;
        t->alignment = ui::TextAnchor::MiddleCenter;
    }
    for (int i = 0; i < 50; ++i) {
        GameObject* go = engine.CreateObject("Button " + std::to_string(i), root);
        // Five rows of ten, from y = 480 to y = 360 in steps of 30, which leaves 4 units between
        // buttons 26 high.
        Place(go, {(i % 10) * 180.0f - 810.0f, 480.0f - (i / 10) * 30.0f}, {160, 26});
        go->AddComponent<ui::Image>();
        go->AddComponent<ui::Button>();
    }
    int frame = 0;
    for (auto _ : state) {
        engine.input.BeginFrame();
        // Steps of 37 wrap at 1920 (frame 51 gives 1887, frame 52 gives 4), so the pointer really
        // changes place every frame.
        const float x = static_cast<float>((frame * 37) % 1920);
        engine.input.PushPointer({PointerEvent::Kind::Move, {x, 540.0f}, 0});
        engine.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(engine.GetSystem<RenderSystem>()->canvasItems().items.size());
        ++frame;
    }
    // The length of the last frame's list, not a sum over the iterations.
    state.counters["canvasItems"] =
        static_cast<double>(engine.GetSystem<RenderSystem>()->canvasItems().items.size());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
