// A realm's boss beaten once more lets the run go on into the next realm. Its fall clears what is
// left of its own wave (the minions it called), and nothing of the realm that comes next: the
// foes of that realm's first wave were struck down with it, or stood up with no health at all,
// where only a stray blow would end them and a wave waited on foes no hit was aimed at.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/enemy.h"
#include "game_world.h"

namespace rw {
namespace {

struct Battle : test::GameWorld {
    explicit Battle(int realm) : GameWorld(GameData()) {
        ComeFromTheVillage();
        gm->lastScene = scenes::kVillage;
        gm->enterWave = realm * LevelManager::kWavesPerRealm + 1;
        gm->highestWave = (realm + 2) * LevelManager::kWavesPerRealm;  // this boss beaten before
        gm->nBossesDefeated = realm + 2;
        gm->defeated1Boss = true;
        gm->potions = 3;
        EXPECT_TRUE(engine().StartScene(scenes::kBattle));
        Frames(2);
    }
    std::vector<Enemy*> Foes() {
        std::vector<Enemy*> out;
        if (GameObject* w = level().GetCurrentWaveObject())
            for (GameObject* holder : w->children())
                if (GameObject* body = holder->Child(0))
                    if (Enemy* e = body->GetComponent<Enemy>()) out.push_back(e);
        return out;
    }
    // Every foe of the running wave falls as soon as it has come on (its health set for the wave),
    // until the run is at `wave` of realm `circles`.
    void PlayTo(int circles, int wave) {
        for (int i = 0; i < 60 * 600; ++i) {
            LevelManager& lm = level();
            if (lm.circles == circles && lm.actualWaveNumber == wave) return;
            lm.skipWait = true;
            for (Enemy* e : Foes())
                if (e->lvManager && !e->dead && e->health > 0) e->TakeDamage(1 << 30, glm::vec2(0.0f));
            hero().curHealth = hero().maxHealth;
            Frames(1);
        }
        ADD_FAILURE() << "realm " << circles << " wave " << wave << " never came";
    }
};

TEST(BossAftermath, TheNextRealmsFirstWaveComesOnWhole) {
    for (const int realm : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(testing::Message() << "the boss of realm " << realm);
        Battle run(realm);
        run.PlayTo(realm + 1, 1);
        run.Seconds(4.0f);  // the boss's body lies a while; the next wave's foes come in
        const std::vector<Enemy*> foes = run.Foes();
        ASSERT_FALSE(foes.empty());
        for (const Enemy* e : foes) {
            EXPECT_FALSE(e->dead);
            EXPECT_GT(e->health, 0);
            EXPECT_EQ(e->health, e->totalHealth) << "untouched, it has its full health";
        }
    }
}

}  // namespace
}  // namespace rw
