// A running practice field for the hero's tests: the real game data, the practice scene, and
// keys pressed and released between frames as a player would.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "enemies/enemy.h"
#include "enemies/missiles.h"
#include "game_world.h"
#include "hero/player.h"
#include "hero/player_movement.h"
#include "hero/player_stats.h"
#include "hero/practice_target.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"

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

class HeroWorld : public GameWorld {
  public:
    explicit HeroWorld(const WorldOptions& o = {}) : GameWorld(GameData(), 1, o.touch, o.dev) {
        Engine& e = engine();
        if (o.gameState) {
            ComeFromTheVillage();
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

    PlayerMovement& controls() { return *engine().FindObjectOfType<PlayerMovement>(); }
    PlayerStats& stats() { return *engine().FindObjectOfType<PlayerStats>(); }
    PlayerEquipment& equipment() { return *engine().FindObjectOfType<PlayerEquipment>(); }
    GameObject& target() { return *engine().Find("Target"); }
    Enemy& targetEnemy() { return *target().GetComponent<Enemy>(); }
    std::string heroState() { return hero().gameObject().GetComponent<Animator>()->state; }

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
};

}  // namespace rw::test
