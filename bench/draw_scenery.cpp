// What the realms' backgrounds cost: reading their art files (parsed and checked, as the game does
// at start-up), painting every backdrop picture (done once, when a layer is first drawn) and
// drawing one realm's layers on SDL's software renderer at 1920 x 1080, frame after frame (the
// argument is the realm).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_data.h"
#include "platform/data.h"
#include "platform/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/sdl/sdl_draw.h"

namespace {

namespace fs = std::filesystem;

// Every art file of the backgrounds, as (path under data/, text).
const std::vector<std::pair<std::string, std::string>>& SceneryFiles() {
    static const auto files = [] {
        std::vector<std::pair<std::string, std::string>> out;
        const fs::path root = fs::path(RW_SOURCE_DIR) / "data";
        for (const auto& e : fs::recursive_directory_iterator(root / "art")) {
            const std::string rel = fs::relative(e.path(), root).generic_string();
            if (!e.is_regular_file() || rel.find("scenery") == std::string::npos) continue;
            std::ifstream f(e.path(), std::ios::binary);
            std::ostringstream text;
            text << f.rdbuf();
            out.emplace_back(rel, text.str());
        }
        return out;
    }();
    return files;
}

std::size_t SceneryBytes() {
    std::size_t n = 0;
    for (const auto& [_, text] : SceneryFiles()) n += text.size();
    return n;
}

std::unique_ptr<rw::DataSet> ReadScenery() {
    auto data = std::make_unique<rw::DataSet>();
    rw::DataErrors errors;
    for (const auto& [path, text] : SceneryFiles()) data->AddText(path, text, errors);
    data->Finish(errors);
    if (errors.size()) std::fprintf(stderr, "draw_scenery: %s\n", errors.lines().front().c_str());
    return data;
}

void BM_SceneryRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadScenery());
    state.counters["files"] = static_cast<double>(SceneryFiles().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SceneryBytes()));
}
BENCHMARK(BM_SceneryRead)->Unit(benchmark::kMillisecond);

// Read, then every picture painted: the paint alone is this less BM_SceneryRead.
void BM_SceneryReadAndPaint(benchmark::State& state) {
    std::size_t pictures = 0;
    for (auto _ : state) {
        auto data = ReadScenery();
        std::set<const rw::Image*> painted;
        for (const auto& name : data->Names<rw::SpriteAsset>()) {
            const rw::Image* img = data->Get<rw::SpriteAsset>(name)->image.get();
            if (painted.insert(img).second) img->Ready();
        }
        pictures = painted.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["pictures"] = static_cast<double>(pictures);
}
BENCHMARK(BM_SceneryReadAndPaint)->Unit(benchmark::kMillisecond);

using rw::bench::GameData;

// One realm's layers as the battle shows them, from the realm's own template; tinted as the
// abyss darkens them when `tint` is given.
void DrawRealm(benchmark::State& state, const glm::vec4* tint) {
    rw::MemorySettings settings;
    rw::EngineConfig c;
    c.data = GameData();
    c.settings = &settings;
    rw::Engine engine(c);
    rw::InstallEngineSystems(engine);
    rw::GameObject* cam = engine.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.SetPosition({0, 0, -10});
    cam->AddComponent<rw::Camera>()->orthographicSize = 5.0f;
    const std::string realm = "scenery/realm" + std::to_string(state.range(0));
    if (!engine.Instantiate(realm, {0, 0, 0})) {
        state.SkipWithError(("no template " + realm).c_str());
        return;
    }
    if (tint)
        for (rw::SpriteRenderer* s : engine.FindObjectsOfType<rw::SpriteRenderer>()) s->color *= *tint;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    rw::SdlDrawer::SetCanvasSize(renderer);
    {
        rw::SdlDrawer drawer(renderer);
        for (int i = 0; i < 3; ++i) {  // the pictures painted and made textures
            engine.input.BeginFrame();
            engine.Frame(1.0f / 60.0f);
            drawer.DrawEngine(engine);
        }
        for (auto _ : state) {
            engine.input.BeginFrame();
            engine.Frame(1.0f / 60.0f);
            drawer.DrawEngine(engine);
        }
        state.counters["layers"] = static_cast<double>(engine.FindObjectsOfType<rw::SpriteRenderer>().size());
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
void BM_SceneryDrawRealm(benchmark::State& state) {
    DrawRealm(state, nullptr);
}
BENCHMARK(BM_SceneryDrawRealm)->Arg(1)->Arg(5)->Arg(8)->Unit(benchmark::kMillisecond);

// The abyss's look of a realm: every layer under the abyss's tint (data/scenes/battle.json).
void BM_SceneryDrawAbyss(benchmark::State& state) {
    const glm::vec4 tint(0.6f, 0.45f, 0.8f, 1.0f);
    DrawRealm(state, &tint);
}
BENCHMARK(BM_SceneryDrawAbyss)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
