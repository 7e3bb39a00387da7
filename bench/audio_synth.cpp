// Sound start-up and mixing costs: synthesising each of the game's clips from its recipe, all of
// them in a row (what a run pays for the sounds it plays), and mixing a busy moment of voices.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/data.h"
#include "platform/engine.h"

namespace {

// A fresh load of the game's data (with the tests' sample scene): its clips not synthesised yet.
std::shared_ptr<rw::DataSet> LoadGameData() {
    auto d = std::make_shared<rw::DataSet>();
    rw::DataErrors errors;
    d->Load({std::string(RW_SOURCE_DIR) + "/data", std::string(RW_SOURCE_DIR) + "/tests/fixtures/sample"},
            errors);
    return d;
}

// One load shared by the benchmarks that only read it.
std::shared_ptr<rw::DataSet> GameData() {
    static const std::shared_ptr<rw::DataSet> data = LoadGameData();
    return data;
}

// An engine with every system installed, on the given data.
std::unique_ptr<rw::Engine> GameEngine(std::shared_ptr<rw::DataSet> data) {
    rw::EngineConfig config;
    config.data = std::move(data);
    auto engine = std::make_unique<rw::Engine>(config);
    rw::InstallEngineSystems(*engine);
    return engine;
}

void BM_SynthesiseClip(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto d = LoadGameData();
        const rw::AudioClip* c = d->Get<rw::AudioClip>(name);
        state.ResumeTiming();
        if (c) benchmark::DoNotOptimize(c->Samples().data());
    }
}

void BM_SynthesiseAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto d = LoadGameData();
        state.ResumeTiming();
        for (const auto& n : d->Names<rw::AudioClip>())
            benchmark::DoNotOptimize(d->Get<rw::AudioClip>(n)->Samples().data());
    }
}
BENCHMARK(BM_SynthesiseAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a headless run waits for on the demo scene's first frame: building the scene and making
// the village music, which it starts at once.
void BM_FirstFrameWithMusic(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto data = LoadGameData();
        auto engine = GameEngine(data);
        state.ResumeTiming();
        engine->StartScene(data->SceneIndex("sample"));
        engine->Frame(1.0f / 60.0f);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameWithMusic)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same first frame with a sound device (SDL's disk driver stands in for one): the catalogue
// has handed its clips to the mixer's workers, so the music starts without waiting for them.
void BM_FirstFrameWithDevice(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    for (auto _ : state) {
        state.PauseTiming();
        const auto data = LoadGameData();
        auto engine = GameEngine(data);
        std::string error;
        if (!engine->GetSystem<rw::AudioMixer>()->OpenDevice(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        engine->StartScene(data->SceneIndex("sample"));
        engine->Frame(1.0f / 60.0f);
        state.PauseTiming();
        engine.reset();  // waits for the workers
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameWithDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// With a sound device the catalogue hands every clip to the mixer's workers at its first frame:
// the time until all of them are ready.
void BM_AllClipsOnWorkers(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto data = LoadGameData();
        rw::EngineConfig config;
        config.data = data;
        rw::Engine engine(config);
        std::vector<const rw::AudioClip*> clips;
        for (const auto& n : data->Names<rw::AudioClip>()) clips.push_back(data->Get<rw::AudioClip>(n));
        state.ResumeTiming();
        {
            rw::AudioMixer mixer(engine);
            mixer.PrepareInBackground(clips);
            for (const rw::AudioClip* c : clips)
                while (!c->prepared()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
}
BENCHMARK(BM_AllClipsOnWorkers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Three music voices and 29 effects at once, 512 frames a call (one device callback).
void BM_MixBusy(benchmark::State& state) {
    auto data = GameData();
    rw::EngineConfig config;
    config.data = data;
    rw::Engine engine(config);
    rw::AudioMixer mixer(engine);
    const auto names = data->Names<rw::AudioClip>();
    for (int i = 0; i < 32; ++i) {
        const rw::VoiceId v = mixer.CreateVoice();
        mixer.SetClip(v, data->Get<rw::AudioClip>(names[static_cast<std::size_t>(i) % names.size()]));
        mixer.SetLoop(v, true);
        mixer.SetPitch(v, 0.9f + 0.01f * i);
        mixer.Play(v);
    }
    std::vector<float> out(1024);
    for (auto _ : state) {
        mixer.Render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixBusy);

const int registered = [] {
    for (const char* n : {"VillageBGM", "battleBGM", "bossBGM", "electric", "SageUp", "fire"})
        benchmark::RegisterBenchmark(
            (std::string("BM_SynthesiseClip/") + n).c_str(),
            [name = std::string(n)](benchmark::State& s) { BM_SynthesiseClip(s, name); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return 0;
}();

}  // namespace
