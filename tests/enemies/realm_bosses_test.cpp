// The bosses of realms 3 to 9 fight as one of the three boss behaviours, each with the strength
// its template gives it rather than that of the boss it fights like.
#include <gtest/gtest.h>

#include <string>

#include "enemies/boss_slime.h"
#include "enemies/undead_boss.h"
#include "enemy_world.h"

namespace rw {
namespace {

using test::EnemyWorld;

TEST(RealmBosses, EachKeepsItsOwnStrengthOnTheBehaviourItBorrows) {
    struct Case {
        const char* name;
        int baseHealth;  // before the wave's scaling: three quarters in the first wave
        float moveSpeed;
    };
    for (const Case& c : {Case{"enemies/boss_realm3", 130, 2.1f}, Case{"enemies/boss_realm5", 150, 2.2f},
                          Case{"enemies/boss_realm6", 165, 2.2f}, Case{"enemies/boss_realm8", 185, 2.4f},
                          Case{"enemies/countess", 100, 2.0f}, Case{"enemies/slime_king", 100, 2.0f}}) {
        SCOPED_TRACE(c.name);
        EnemyWorld w;
        w.PlaceHero(-8.0f);
        std::vector<TemplateRef>& foes = w.arena().foes;
        foes.push_back(TemplateRef{c.name, w.engine().data().FindTemplate(c.name)});
        Enemy& boss = w.Bring(c.name, 6.0f);
        EXPECT_TRUE(dynamic_cast<UndeadBoss*>(&boss) || dynamic_cast<BossSlime*>(&boss));
        EXPECT_EQ(boss.totalHealth, c.baseHealth * 3 / 4);
        EXPECT_FLOAT_EQ(boss.moveSpeed, c.moveSpeed);
    }
}

}  // namespace
}  // namespace rw
