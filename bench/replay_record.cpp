// What recording a battle run costs a frame: the state hash alone (taken at every checkpoint), and
// a frame of the battle with and without the recorder, with a key pressed about five times a
// second as a player would (each such frame is a checkpoint), through the game's own frame loop.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game.h"
#include "app/runner.h"
#include "platform/state_hash.h"

namespace rw {
namespace {

// A game in the battle of the first realm, its first wave walking in.
std::unique_ptr<Game> BattleGame(bool record) {
    const std::string home = std::filesystem::temp_directory_path() / "realmwave-bench-replay";
    Options o;
    o.headless = true;
    o.memoryStore = true;
    o.dataDir = home;
    o.seed = 1;
    o.seedGiven = true;
    o.script = "bench";
    if (record) o.record = home + "/bench.rwr";
    auto game = std::make_unique<Game>();
    if (game->Init(o) != 0) return nullptr;
    RunScript(
        *game, "bench",
        "scene village\nframes 3\nset GameManager:GeneralGameManager.enterWave 1\nscene battle\nframes 60\n");
    return game;
}

void BM_StateHash(benchmark::State& state) {
    auto game = BattleGame(false);
    if (!game) return state.SkipWithError("the game did not start");
    for (auto _ : state) benchmark::DoNotOptimize(StateHash(game->engine()));
    state.counters["objects"] = static_cast<double>(game->engine().objects().size());
    game->Shutdown();
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);

void BM_BattleFrame(benchmark::State& state) {
    const bool record = state.range(0) != 0;
    auto game = BattleGame(record);
    if (!game) return state.SkipWithError("the game did not start");
    long frame = 0;
    for (auto _ : state) {
        const bool press = frame % 12 == 0, release = frame % 12 == 6;
        game->Frame([&](Input& in) {
            if (press) in.SetKey(Key::RightArrow, true);
            if (release) in.SetKey(Key::RightArrow, false);
        });
        ++frame;
    }
    state.SetLabel(record ? "recording" : "not recording");
    game->Shutdown();
}
BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw
