// Drawing cost of a busy battle-sized frame at 1920 x 1080 on SDL's software renderer: 2,000
// sprites (a mix of plain, mirrored, rotated and flat-tinted), a hundred text elements and a
// particle system (the argument is the sprites' scale in percent). Reported as frames per second ("fps"):
// building the draw list, replaying it, and the whole frame (engine frame, list, replay).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "game_data.h"
#include "platform/data.h"
#include "platform/engine.h"
#include "platform/render/effects.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/sdl/sdl_draw.h"

namespace {

using rw::bench::GameData;

// A frame's worth of things to draw, on an engine of its own.
struct Field {
    rw::MemorySettings settings;
    std::unique_ptr<rw::Engine> engine;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<rw::SdlDrawer> drawer;

    explicit Field(float scale) {
        rw::EngineConfig c;
        c.data = GameData();
        c.settings = &settings;
        engine = std::make_unique<rw::Engine>(c);
        rw::InstallEngineSystems(*engine);
        std::string error;
        rw::InitFonts(error);

        rw::GameObject* cam = engine->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.SetPosition({0, 0, -10});
        cam->AddComponent<rw::Camera>()->orthographicSize = 5.0f;
        const char* looks[] = {"demo/hero", "demo/slime", "demo/coin", "demo/tree"};
        for (int i = 0; i < 2000; ++i) {
            rw::GameObject* o = engine->CreateObject("s");
            o->transform.SetPosition({-8.5f + (i % 50) * 0.35f, -4.5f + (i / 50) * 0.23f, 0});
            if (i % 7 == 0) o->transform.SetEulerZ(static_cast<float>(i % 90));
            o->transform.SetLocalScale({scale, scale, 1});
            auto* sr = o->AddComponent<rw::SpriteRenderer>();
            sr->sprite = looks[i % 4];
            sr->flipX = i % 3 == 0;
            sr->flatTint = i % 11 == 0;
            sr->sortingOrder = i % 5;
        }
        rw::GameObject* fx = engine->CreateObject("fx");
        auto* ps = fx->AddComponent<rw::ParticleSystem>();
        ps->rateOverTime = 200.0f;
        ps->lifetime = 1.5f;
        ps->startSpeed = 3.0f;
        ps->gravity = 2.0f;
        ps->Play();

        surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        rw::SdlDrawer::SetCanvasSize(renderer);
        drawer = std::make_unique<rw::SdlDrawer>(renderer);
        for (int i = 0; i < 120; ++i) Frame();  // particles reach their steady count
    }
    ~Field() {
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // The hundred text elements draw every frame, as the HUD does.
    void Frame() {
        engine->input.BeginFrame();
        engine->Frame(1.0f / 60.0f);
        rw::Canvas& canvas = rw::CanvasOf(*engine);
        for (int i = 0; i < 100; ++i)
            canvas.Text({20.0f + (i % 5) * 380.0f, 20.0f + (i / 5) * 50.0f}, "Gold " + std::to_string(i * 37),
                        32, {1, 1, 1, 1});
    }
};

// Scale 1: the art's own size (trees 1.5 x 2.5 units, heavy overdraw); 0.5: battle-crowd size.
Field& TheField(float scale) {
    static std::map<float, std::unique_ptr<Field>> fields;
    auto& f = fields[scale];
    if (!f) f = std::make_unique<Field>(scale);
    return *f;
}
float ScaleOf(const benchmark::State& state) {
    return static_cast<float>(state.range(0)) / 100.0f;
}

void BM_DrawBuildList(benchmark::State& state) {
    Field& f = TheField(ScaleOf(state));
    auto* rs = f.engine->GetSystem<rw::RenderSystem>();
    for (auto _ : state) {
        rs->BuildWorld();
        benchmark::DoNotOptimize(rs->world().items.data());
    }
    state.counters["items"] = static_cast<double>(rs->world().items.size());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawBuildList)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_DrawReplaySoftware(benchmark::State& state) {
    Field& f = TheField(ScaleOf(state));
    f.Frame();
    for (auto _ : state) f.drawer->DrawEngine(*f.engine);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawReplaySoftware)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_DrawWholeFrameSoftware(benchmark::State& state) {
    Field& f = TheField(ScaleOf(state));
    for (auto _ : state) {
        f.Frame();
        f.drawer->DrawEngine(*f.engine);
    }
    auto* rs = f.engine->GetSystem<rw::RenderSystem>();
    state.counters["world_items"] = static_cast<double>(rs->world().items.size());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawWholeFrameSoftware)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
