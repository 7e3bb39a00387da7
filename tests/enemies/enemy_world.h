// A running arena for the enemies' tests: the real game data, the arena scene with the hero, the
// sequencer's wave number and the foes of the arena brought in as the battle brings them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "enemies/arena_director.h"
#include "enemies/enemy.h"
#include "game_world.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"

namespace rw::test {

// The arena's foes, by their key.
enum Foe { kBrute = 0, kCaster = 1, kBat = 2, kImp = 3, kAingrass = 4 };

class EnemyWorld : public GameWorld {
  public:
    static constexpr float kGroundY = -3.5f;

    explicit EnemyWorld(bool touch = false, std::uint64_t seed = 1) : GameWorld(GameData(), seed, touch) {
        EXPECT_TRUE(engine().StartScene(engine().data().SceneIndex("arena")));
        Frames(1);
    }

    ArenaDirector& arena() { return *engine().FindObjectOfType<ArenaDirector>(); }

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
};

}  // namespace rw::test
