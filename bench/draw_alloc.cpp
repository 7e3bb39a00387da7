// Allocations of the per-frame draw path in the game's own scenes: building the world's draw list
// and the UI's (every system's draw phase) and replaying both on SDL's software renderer, frame
// after frame once the first frames have filled the caches. Reported per frame ("allocs"); the
// path is meant to allocate nothing once it is warm; what is left is a label laid out again when
// its text or look changes (the story's lines as they are typed out). The village is started from
// a save past the story (on a fresh one its first frame sends a new player into the story). The
// time is the whole frame's (engine frame, lists, replay).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "core/save_helper.h"
#include "core/save_state.h"
#include "core/systems.h"
#include "platform/data.h"
#include "platform/engine.h"
#include "platform/render/text.h"
#include "platform/sdl/sdl_draw.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

// Every allocation of the process goes through here; only those made while counting are counted.
// (The compiler cannot see that these new and delete are a pair.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Two seconds of play: every animation of an idle scene has come round once.
constexpr int kWarmFrames = 120;

// Systems at both ends of the list: the draw phases of everything between them are counted.
struct CountFrom final : rw::System {
    void DrawPhase() override { counting = true; }
};
struct CountTo final : rw::System {
    void DrawPhase() override { counting = false; }
};

struct Scene {
    rw::MemorySettings settings;
    std::unique_ptr<rw::Engine> engine;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<rw::SdlDrawer> drawer;

    Scene(const std::string& name, bool pastStory) {
        if (pastStory) {
            // The story seen and the villagers met: the village stays the village.
            rw::SaveState record;
            record.firstTime = false;
            record.enteredPortal = true;
            record.diedOnce = true;
            record.talkWithShop = record.talkWithSmith = record.talkWithSage = true;
            settings.Set("save", *rw::Helper::WriteStored(record));
        }
        auto data = std::make_shared<rw::DataSet>();
        rw::DataErrors errors;
        data->Load(std::string(RW_SOURCE_DIR) + "/data", errors);
        std::string error;
        rw::InitFonts(error);
        rw::EngineConfig c;
        c.data = data;
        c.settings = &settings;
        c.seed = 1;
        engine = std::make_unique<rw::Engine>(c);
        engine->AddSystem<CountFrom>();
        rw::InstallSystems(*engine);
        engine->AddSystem<CountTo>();
        engine->StartScene(data->SceneIndex(name), &error);
        // The size of the measured window (1088 x 612), as tools/measure opens it.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1088, 612, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        rw::SdlDrawer::SetCanvasSize(renderer);
        drawer = std::make_unique<rw::SdlDrawer>(renderer);
        for (int i = 0; i < kWarmFrames; ++i) Frame();  // the first frames fill the caches
    }
    ~Scene() {
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Frame() {
        engine->input.BeginFrame();
        engine->Frame(1.0f / 60.0f);
        counting = true;
        drawer->DrawEngine(*engine);
        counting = false;
        SDL_RenderFlush(renderer);  // the software renderer draws what was queued
    }
};

void BM_DrawPathAllocations(benchmark::State& state, const char* scene, bool pastStory) {
    Scene s(scene, pastStory);
    allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        s.Frame();
        ++frames;
    }
    state.counters["allocs"] = static_cast<double>(allocations.load()) / static_cast<double>(frames);
}
BENCHMARK_CAPTURE(BM_DrawPathAllocations, practice, "practice", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPathAllocations, village, "village", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPathAllocations, story, "story", false)->Unit(benchmark::kMillisecond);

}  // namespace
