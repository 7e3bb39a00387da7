// A running practice field for the hero's tests: the real game data, the practice scene, and
// keys pressed and released between frames as a player would.
#pragma once

#include <memory>

#include "core/general_game_manager.h"
#include "core/save_manager.h"
#include "enemies/enemy.h"
#include "enemies/missiles.h"
#include "hero/player.h"
#include "hero/player_movement.h"
#include "hero/player_stats.h"
#include "hero/practice_target.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "test_support.h"

namespace rw::test {

struct WorldOptions {
    bool gameState = false;  // a game state (and save store) that came from the village
    bool touch = false;
    bool dev = false;
    int controlType = 0;
    std::vector<int> skills{10, 10, 10};
    bool s2unlocked = false;
    // Levels of the game state: atk, mag, end, dex, spe, sword, health, bow.
    std::array<int, 8> levels{1, 1, 1, 1, 1, 0, 0, 0};
};

class HeroWorld {
  public:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit HeroWorld(const WorldOptions& o = {}) {
        game = std::make_unique<TestGame>(Data());
        Engine& e = *game->engine;
        e.touchBuild = o.touch;
        e.devBuild = o.dev;
        if (o.gameState) {
            // As the village leaves them: a save store and a game state that survive the load.
            GameObject* store = e.CreateObject("SaveStore");
            store->AddComponent<SaveManager>();
            e.DontDestroyOnLoad(store);
            GameObject* go = e.CreateObject("GameManager");
            gm = go->AddComponent<GeneralGameManager>();
            gm->hasLoaded = true;
            gm->mainManager = true;
            gm->controlType = o.controlType;
            gm->equippedSkillsID = o.skills;
            gm->s2unlocked = o.s2unlocked;
            gm->atk = o.levels[0];
            gm->mag = o.levels[1];
            gm->end = o.levels[2];
            gm->dex = o.levels[3];
            gm->spe = o.levels[4];
            gm->swordLevel = o.levels[5];
            gm->healthLevel = o.levels[6];
            gm->bowLevel = o.levels[7];
        }
        EXPECT_TRUE(e.StartScene(e.data().SceneIndex("practice")));
        if (!o.gameState) controls().controlType = o.controlType;
        // The target strikes only when a test asks it to.
        target().GetComponent<PracticeTarget>()->strikes = false;
        Frames(1);
    }

    Engine& engine() { return *game->engine; }
    Player& hero() { return *engine().FindObjectOfType<Player>(); }
    PlayerMovement& controls() { return *engine().FindObjectOfType<PlayerMovement>(); }
    PlayerStats& stats() { return *engine().FindObjectOfType<PlayerStats>(); }
    PlayerEquipment& equipment() { return *engine().FindObjectOfType<PlayerEquipment>(); }
    GameObject& target() { return *engine().Find("Target"); }
    Enemy& targetEnemy() { return *target().GetComponent<Enemy>(); }
    std::string heroState() { return hero().gameObject().GetComponent<Animator>()->state; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine().input.BeginFrame();
            engine().Frame(kDt);
        }
    }
    // Goes down at the next frame and stays held.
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
    // Held for `frames` frames in all, then let go.
    void Hold(Key k, int frames) {
        Down(k);
        Frames(frames - 1);
        Up(k);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    // Places the hero (between frames, as a teleport) and lets the physics settle on the ground.
    void PlaceHero(float x) {
        hero().transform().SetPosition(glm::vec3(x, hero().transform().position().y, 0.0f));
        Frames(1);
    }
    // An enemy missile standing still at `at`: a kinematic body with a trigger box.
    Projectile& StillMissile(glm::vec3 at) {
        GameObject* m = engine().CreateObject("Missile");
        m->transform.SetPosition(at);
        m->AddComponent<Body>()->isKinematic = true;
        m->AddComponent<BoxShape>()->isTrigger = true;
        auto* missile = m->AddComponent<Projectile>();
        missile->speed = 0.0f;
        return *missile;
    }
    template <class T>
    int Count() {
        return static_cast<int>(engine().FindObjectsOfType<T>().size());
    }

    std::unique_ptr<TestGame> game;
    GeneralGameManager* gm = nullptr;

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
