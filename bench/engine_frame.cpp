// Per-frame cost of the engine with N objects carrying one trivial component.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace rw {

class BenchSpin : public Component {
  public:
    float angle = 0.0f;
    void Update() override { angle += engine().time.deltaTime; }
};
RW_COMPONENT(BenchSpin) {
    RW_FIELD(angle);
}

static void BM_EngineFrame(benchmark::State& state) {
    EngineConfig c;
    Engine engine(c);
    for (int i = 0; i < state.range(0); ++i)
        engine.CreateObject("o" + std::to_string(i))->AddComponent<BenchSpin>();
    // One untimed frame comes first, so work the engine does once for freshly added components
    // stays out of the measured loop.
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) {
        engine.input.BeginFrame();
        engine.Frame(1.0f / 60.0f);
    }
    // An item is one object in one frame: Arg(1000) adds 1000 per iteration, so both sizes compare
    // as objects per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace rw
