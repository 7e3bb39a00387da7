// Per-frame cost of enemy logic and physics in the arena for 10, 50 and 200 brutes that walk in
// from both sides, queue behind each other and strike at the hero. Drawing is left out: the time
// counted is that of the physics steps, the first frames, the enemies' work, their routines and
// their animators (the engine's own phase clocks), not the late and drawing phases. The second
// benchmark puts every skill on a wave of 50: all ten are cast again whenever their cooldowns allow,
// so missiles, beams, chains, clouds and blasts are alive and touching the foes while the frames
// count; it also tells the worst frame, the one where a shock's chain strikes the whole wave.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/systems.h"
#include "enemies/arena_director.h"
#include "enemies/enemy.h"
#include "game_data.h"
#include "hero/player.h"
#include "platform/data.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "skills/skill.h"

namespace rw {

namespace {
using bench::GameData;

constexpr float kFrame = 1.0f / 60.0f;

EngineConfig ArenaConfig() {
    EngineConfig c;
    c.data = GameData();
    return c;
}

// The arena after its first frame, on a long floor so the far ends of the lines stand on ground too.
void StartArena(Engine& engine) {
    InstallSystems(engine);
    engine.StartScene(engine.data().SceneIndex("arena"));
    engine.Frame(kFrame);
    GameObject* floor = engine.CreateObject("LongGround");
    floor->tag = "Ground";
    floor->layer = 8;
    floor->transform.SetPosition({0.0f, -4.0f, 0.0f});
    floor->AddComponent<BoxShape>()->size = {400.0f, 1.0f};
}

double LogicMs(const Engine& e) {
    const auto& ms = e.phaseMilliseconds();
    double sum = 0.0;
    for (FramePhase p : {FramePhase::Fixed, FramePhase::Start, FramePhase::Update, FramePhase::Routines,
                         FramePhase::Animation})
        sum += ms[static_cast<std::size_t>(p)];
    return sum;
}
}  // namespace

static void BM_EnemiesFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine(ArenaConfig());
    StartArena(engine);
    Player* hero = engine.FindObjectOfType<Player>();
    ArenaDirector* arena = engine.FindObjectOfType<ArenaDirector>();
    for (int i = 0; i < n; ++i) {
        GameObject* body = arena->Summon(0);
        const float side = (i % 2) ? 1.0f : -1.0f;
        body->transform.SetPosition({side * (1.6f + 0.95f * static_cast<float>(i / 2)), -3.5f, 0.0f});
    }
    // Let the lines form: the nearest strike, the rest walk and queue.
    for (int i = 0; i < 240; ++i) {
        hero->curHealth = hero->maxHealth = 1e9f;
        engine.input.BeginFrame();
        engine.Frame(kFrame);
    }
    for (auto _ : state) {
        hero->curHealth = 1e9f;
        engine.input.BeginFrame();
        engine.Frame(kFrame);
        state.SetIterationTime(LogicMs(engine) / 1000.0);
    }
    int walking = 0, attacking = 0, queued = 0;
    for (Enemy* e : engine.FindObjectsOfType<Enemy>()) {
        walking += e->moving ? 1 : 0;
        attacking += e->attacking ? 1 : 0;
        queued += (e->touchingEnemy && !e->otherEnemyInverseToPlayer) ? 1 : 0;
    }
    state.counters["walking"] = walking;
    state.counters["attacking"] = attacking;
    state.counters["queued"] = queued;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EnemiesFrame)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

static void BM_EnemiesFrameWithSkills(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine(ArenaConfig());
    StartArena(engine);
    Player* hero = engine.FindObjectOfType<Player>();
    hero->magicDamage = 40;
    ArenaDirector* arena = engine.FindObjectOfType<ArenaDirector>();
    // Packed close, so the whole wave stands within the shock's reach of the middle.
    std::vector<Enemy*> foes;
    for (int i = 0; i < n; ++i) {
        GameObject* body = arena->Summon(0);
        const float side = (i % 2) ? 1.0f : -1.0f;
        body->transform.SetPosition({side * (1.6f + 0.3f * static_cast<float>(i / 2)), -3.5f, 0.0f});
        foes.push_back(body->GetComponent<Enemy>());
    }
    // Each skill is cast again as soon as its own cooldown allows, as a hero with all ten in
    // slots and mana to spare would; the hero turns about every second.
    std::vector<float> ready(hero->skills.size(), 0.0f);
    int frame = 0;
    auto step = [&] {
        hero->curHealth = hero->maxHealth = 1e9f;
        for (Enemy* e : foes) e->health = e->totalHealth = 1000000000;
        const float now = static_cast<float>(frame) * kFrame;
        hero->facingRight = (frame / 60) % 2 == 0;
        for (std::size_t k = 0; k < hero->skills.size(); ++k) {
            if (now < ready[k]) continue;
            GameObject* cast = engine.Instantiate(hero->skills[k], hero->transform().position(),
                                                  hero->transform().rotation(), &hero->gameObject());
            const Skill* sk = cast ? cast->GetComponent<Skill>() : nullptr;
            ready[k] = now + (sk ? sk->cd : 1.0f);
        }
        ++frame;
        engine.input.BeginFrame();
        engine.Frame(kFrame);
    };
    for (int i = 0; i < 240; ++i) step();
    double worst = 0.0;
    for (auto _ : state) {
        step();
        const double ms = LogicMs(engine);
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["components"] = static_cast<double>(engine.FindObjectsOfType<Component>().size());
    state.counters["worst_us"] = worst * 1000.0;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EnemiesFrameWithSkills)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace rw
