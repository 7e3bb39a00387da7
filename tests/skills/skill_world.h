// The arena for the skills' tests: the hero with chosen slots and values, foes brought in with a
// known health, and skills cast through the slots or copied in directly.
#pragma once

#include <string>

#include "../enemies/enemy_world.h"
#include "hero/player_movement.h"
#include "skills/arrow_volley.h"
#include "skills/electric_shock.h"
#include "skills/energy_shield.h"
#include "skills/fire_vortex.h"
#include "skills/freezing_fog.h"
#include "skills/goddess_blessing.h"
#include "skills/homing_skill.h"
#include "skills/lunar_wave.h"
#include "skills/runic_mine.h"
#include "skills/skill.h"
#include "skills/skill_slots.h"
#include "skills/sword_rain.h"

namespace rw::test {

class SkillWorld : public EnemyWorld {
  public:
    static constexpr int kHealth = 100000;

    SkillWorld() {
        // Slots are given by hand; the arena's practice stand would hand out its own.
        for (GameObject* go : engine().FindGameObjectsWithTag("Untagged"))
            if (go->name == "SkillPractice") go->SetActive(false);
        PlaceHero(0.0f);
    }

    // Values the skills read from the hero.
    void Hero(int magic, int bow = 0, bool blessed = false) {
        hero().magicDamage = magic;
        hero().bowD = bow;
        hero().blessingActive = blessed;
    }
    void Slots(int a, int b = SkillSlots::kEmpty, int c = SkillSlots::kEmpty) {
        hero().skillsID = {a, b, c};
        hero().s2unlocked = hero().s3unlocked = true;
        SkillSlots::SetUp(hero());
    }
    // A foe standing still at x with plenty of health.
    Enemy& Foe(float x, Foe f = kBrute) {
        Enemy& e = Bring(f, x);
        e.health = e.totalHealth = kHealth;
        e.canMove = false;
        return e;
    }
    int Lost(const Enemy& e) const { return kHealth - e.health; }

    // The skill template of id `id` copied under the hero, as a cast makes it.
    GameObject* Copy(int id) {
        const Transform& t = hero().transform();
        return engine().Instantiate(hero().skills[static_cast<std::size_t>(id)], t.position(), t.rotation(),
                                    &hero().gameObject());
    }
    template <class T>
    T* Copied(int id) {
        GameObject* go = Copy(id);
        return go ? go->GetComponent<T>() : nullptr;
    }
    void Press(int slot, bool on) {
        PlayerMovement& m = *engine().FindObjectOfType<PlayerMovement>();
        (slot == 0 ? m.s1Pressed : slot == 1 ? m.s2Pressed : m.s3Pressed) = on;
    }
    // Holds slot `slot` for one frame and lets go.
    void Cast(int slot) {
        Press(slot, true);
        Frames(1);
        Press(slot, false);
    }
};

// Skill ids of the game's templates.
enum SkillId {
    kVolley = 0,
    kRain = 1,
    kHoming = 2,
    kShock = 3,
    kVortex = 4,
    kFog = 5,
    kLunar = 6,
    kMine = 7,
    kShield = 8,
    kBlessing = 9
};

}  // namespace rw::test
