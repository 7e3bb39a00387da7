// A running village on the game's real data, started from a chosen save record, for the village
// tests: the menu, the upgrade rows and the game state as the player meets them.
#pragma once

#include <memory>
#include <string>

#include "core/general_game_manager.h"
#include "core/save_helper.h"
#include "core/save_state.h"
#include "platform/engine.h"
#include "test_support.h"
#include "village/start_ui.h"

namespace rw::test {

// A record that stays in the village: the story is done and the villagers have been met.
inline SaveState VillageRecord() {
    SaveState s;
    s.name = "Ana";
    s.firstTime = false;
    s.enteredPortal = true;
    s.diedOnce = true;
    s.talkWithShop = s.talkWithSmith = s.talkWithSage = true;
    return s;
}

struct VillageOptions {
    bool touch = false;
    bool dev = false;
};

struct Village {
    explicit Village(const SaveState& record = VillageRecord(), VillageOptions o = {});

    Engine& engine() { return *game->engine; }
    GeneralGameManager& gm() { return *GeneralGameManager::gmmInstance; }
    StartUI& ui();
    SaveState Stored();
    void Frames(int n = 1) { game->Frames(n); }
    // Presses a key for one frame.
    void Tap(Key k);
    // A shown, usable button or toggle by object name, clicked as the pointer would.
    bool Click(const std::string& name);
    // A click at the centre of a shown object, usable or not (a greyed button's refusal).
    void ClickShown(const std::string& path);
    GameObject* Object(const std::string& pathOrName);
    bool Shown(const std::string& pathOrName);
    // The line a refused press shows, or "" while none is up.
    std::string Refusal();
    bool Playing(const std::string& sound);

    std::unique_ptr<TestGame> game;
};

}  // namespace rw::test
