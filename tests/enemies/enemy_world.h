// A running arena for the enemies' tests: the real game data, the arena scene with the hero, the
// sequencer's wave number and the foes of the arena brought in as the battle brings them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/level_manager.h"
#include "battle/ui_manager.h"
#include "enemies/arena_director.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "test_support.h"

namespace rw::test {

// The arena's foes, by their key.
enum Foe { kBrute = 0, kCaster = 1, kBat = 2, kImp = 3, kAingrass = 4 };

class EnemyWorld {
  public:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr float kGroundY = -3.5f;

    explicit EnemyWorld(bool touch = false, std::uint64_t seed = 1) {
        game = std::make_unique<TestGame>(Data(), seed);
        engine().touchBuild = touch;
        EXPECT_TRUE(engine().StartScene(engine().data().SceneIndex("arena")));
        Frames(1);
    }

    Engine& engine() { return *game->engine; }
    Player& hero() { return *engine().FindObjectOfType<Player>(); }
    ArenaDirector& arena() { return *engine().FindObjectOfType<ArenaDirector>(); }
    UIManager& ui() { return *engine().FindObjectOfType<UIManager>(); }
    LevelManager& level() { return *engine().FindObjectOfType<LevelManager>(); }

    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            engine().input.BeginFrame();
            engine().Frame(dt);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    void Down(Key k) {
        engine().input.BeginFrame();
        engine().input.SetKey(k, true);
        engine().Frame(kDt);
    }
    void Up(Key k) {
        engine().input.BeginFrame();
        engine().input.SetKey(k, false);
        engine().Frame(kDt);
    }
    void Tap(Key k) {
        Down(k);
        Up(k);
    }

    void Wave(int n) {
        arena().SetWave(n);
        Frames(1);
    }
    // Brings foe `f` in at `x` on the ground (set up on the next frame).
    Enemy& Bring(Foe f, float x) {
        GameObject* body = arena().Summon(f);
        EXPECT_NE(body, nullptr);
        body->transform.SetPosition(glm::vec3(x, kGroundY, 0.0f));
        Frames(1);
        return *body->GetComponent<Enemy>();
    }
    // The arena's foe of template `name` ("enemies/skeleton"), brought in at `x` like the others.
    template <class T = Enemy>
    T& Bring(const std::string& name, float x) {
        const std::vector<TemplateRef>& foes = arena().foes;
        int index = -1;
        for (std::size_t i = 0; i < foes.size(); ++i)
            if (foes[i].name == name) index = static_cast<int>(i);
        EXPECT_GE(index, 0) << name << " is not one of the arena's foes";
        T* foe = dynamic_cast<T*>(&Bring(static_cast<Foe>(index), x));
        EXPECT_NE(foe, nullptr);
        return *foe;
    }
    void PlaceHero(float x) {
        hero().transform().SetPosition(glm::vec3(x, hero().transform().position().y, 0.0f));
        Frames(1);
    }
    template <class T>
    int Count() {
        return static_cast<int>(engine().FindObjectsOfType<T>().size());
    }

    std::unique_ptr<TestGame> game;

  private:
    static std::shared_ptr<DataSet> Data() {
        static std::shared_ptr<DataSet> data = [] {
            auto d = std::make_shared<DataSet>();
            DataErrors errors;
            d->Load(GameDataDir(), errors);
            EXPECT_TRUE(errors.empty()) << errors.Joined();
            return d;
        }();
        return data;
    }
};

}  // namespace rw::test
