// The running game the game tests drive: the real game data read once, frames stepped at 1/60 s
// unless a test says otherwise, keys pressed and released between frames as a player would, and
// the game state and save store the village leaves behind. The hero's, the enemies' and the
// battle's worlds build on it, each with its own scene.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/level_manager.h"
#include "battle/ui_manager.h"
#include "core/general_game_manager.h"
#include "core/save_manager.h"
#include "hero/player.h"
#include "test_support.h"

namespace rw::test {

class GameWorld {
  public:
    static constexpr float kDt = 1.0f / 60.0f;

    Engine& engine() { return *game->engine; }
    Player& hero() { return *engine().FindObjectOfType<Player>(); }
    UIManager& ui() { return *engine().FindObjectOfType<UIManager>(); }
    LevelManager& level() { return *engine().FindObjectOfType<LevelManager>(); }

    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            engine().input.BeginFrame();
            engine().Frame(dt);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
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
    // Down for one frame, up the next.
    void Tap(Key k) {
        Down(k);
        Up(k);
    }
    // Held for `frames` frames in all, then let go.
    void Hold(Key k, int frames) {
        Down(k);
        Frames(frames - 1);
        Up(k);
    }
    // Places the hero (between frames, as a teleport) and lets the physics settle on the ground.
    void PlaceHero(float x) {
        hero().transform().SetPosition(glm::vec3(x, hero().transform().position().y, 0.0f));
        Frames(1);
    }
    template <class T>
    int Count() {
        return static_cast<int>(engine().FindObjectsOfType<T>().size());
    }

    std::unique_ptr<TestGame> game;
    GeneralGameManager* gm = nullptr;  // set by ComeFromTheVillage

  protected:
    explicit GameWorld(std::shared_ptr<DataSet> data, std::uint64_t seed = 1, bool touch = false,
                       bool dev = false)
        : game(std::make_unique<TestGame>(std::move(data), seed)) {
        engine().touchBuild = touch;
        engine().devBuild = dev;
    }

    // As the village leaves them: a save store and a game state that survive the scene load.
    GeneralGameManager& ComeFromTheVillage() {
        GameObject* store = engine().CreateObject("SaveStore");
        store->AddComponent<SaveManager>();
        engine().DontDestroyOnLoad(store);
        GameObject* go = engine().CreateObject("GameManager");
        gm = go->AddComponent<GeneralGameManager>();
        gm->hasLoaded = true;
        gm->mainManager = true;
        return *gm;
    }

    // The game's own data, read once for the whole test program.
    static std::shared_ptr<DataSet> GameData() { return test::GameData(); }
};

}  // namespace rw::test
