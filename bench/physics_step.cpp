// One physics step of a busy battle: dynamic bodies falling on and sliding along the ground
// while triggers (hit objects, missiles moved by code, pick-up zones) sweep through them.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/physics/physics.h"

namespace rw {

static void BM_PhysicsStep(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    const int triggers = static_cast<int>(state.range(1));
    EngineConfig c;
    Engine engine(c);
    InstallEngineSystems(engine);
    PhysicsWorld& world = *PhysicsWorld::Of(engine);

    GameObject* ground = engine.CreateObject("Ground");
    ground->transform.SetPosition({0.0f, -4.5f, 0.0f});
    ground->AddComponent<BoxShape>()->size = {200.0f, 1.0f};
    for (int i = 0; i < bodies; ++i) {
        GameObject* go = engine.CreateObject("Enemy");
        go->transform.SetPosition(
            {-90.0f + 0.9f * static_cast<float>(i), -3.0f + 0.5f * static_cast<float>(i % 4), 0.0f});
        auto* b = go->AddComponent<Body>();
        b->fixedRotation = true;
        b->velocity = {(i % 2) ? 1.0f : -1.0f, 0.0f};
        go->AddComponent<BoxShape>()->size = {0.6f, 0.9f};
    }
    // Half the triggers sit still (no body), half ride kinematic bodies moved by code each step.
    std::vector<GameObject*> movers;
    for (int i = 0; i < triggers; ++i) {
        GameObject* go = engine.CreateObject("Trigger");
        go->transform.SetPosition(
            {-90.0f + 0.45f * static_cast<float>(i), -3.5f + static_cast<float>(i % 3), 0.0f});
        if (i % 2) {
            go->AddComponent<Body>()->isKinematic = true;
            movers.push_back(go);
        }
        auto* s = go->AddComponent<CircleShape>();
        s->isTrigger = true;
        s->radius = 0.3f;
    }
    const float dt = engine.time.fixedDeltaTime;
    world.FixedStep(dt);
    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.05f;
        for (GameObject* m : movers) m->transform.Translate({phase > 2.0f ? -0.05f : 0.05f, 0.0f, 0.0f});
        if (phase > 4.0f) phase = 0.0f;
        world.FixedStep(dt);
    }
    state.counters["contacts"] = static_cast<double>(world.ContactCount());
}
BENCHMARK(BM_PhysicsStep)->Args({200, 400})->Unit(benchmark::kMicrosecond);

}  // namespace rw
