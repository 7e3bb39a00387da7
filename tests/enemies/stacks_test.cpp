// Foes keep to the ground line and the hero does not rest on foes: put on a head, or entering on
// top of each other at one edge, they slide off to the ground, where each can reach the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemy_world.h"
#include "platform/physics/physics.h"

namespace rw {
namespace {

using test::EnemyWorld;

constexpr float kOnTheGround = 0.05f;

TEST(Stacks, AFoeOnAnothersHeadSlidesOffToTheGround) {
    struct Case {
        test::Foe below, above;
    } cases[] = {{test::kBrute, test::kBrute}, {test::kBrute, test::kBat}, {test::kBat, test::kImp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.above << " on " << c.below);
        EnemyWorld w;
        w.PlaceHero(-7.0f);
        Enemy& under = w.Bring(c.below, 2.0f);
        under.moveSpeed = 0.0f;
        w.Frames(10);
        Enemy& on = w.Bring(c.above, 2.05f);
        on.RemoveKinematic();
        on.moveSpeed = 0.0f;
        on.transform().SetPosition(glm::vec3(2.05f, EnemyWorld::kGroundY + 2.0f, 0.0f));
        w.Seconds(2.0f);
        EXPECT_NEAR(on.transform().position().y, EnemyWorld::kGroundY, kOnTheGround);
        EXPECT_NEAR(under.transform().position().y, EnemyWorld::kGroundY, kOnTheGround);
    }
}

// Let in one after another at the same point (skeletons a unit higher) while the first still
// stands there.
TEST(Stacks, FoesEnteringAtOneEdgeStandSideBySide) {
    for (const char* kind : {"enemies/brute", "enemies/skeleton"}) {
        SCOPED_TRACE(kind);
        EnemyWorld w;
        w.PlaceHero(-7.0f);
        std::vector<Enemy*> foes;
        for (int i = 0; i < 4; ++i) {
            Enemy& e = w.Bring(kind, 6.0f);
            if (i == 0) e.moveSpeed = 0.0f;
            e.RemoveKinematic();
            e.transform().SetPosition(e.AdaptSpawnPos(glm::vec3(6.0f, EnemyWorld::kGroundY + 1.0f, 0.0f)));
            foes.push_back(&e);
            w.Seconds(0.3f);
        }
        w.Seconds(3.0f);
        for (Enemy* e : foes) EXPECT_NEAR(e->transform().position().y, EnemyWorld::kGroundY, kOnTheGround);
    }
}

// Put on a foe's head (thrown there, or carried), the hero slides off to the ground and stands.
TEST(Stacks, TheHeroDoesNotRestOnAFoe) {
    for (const test::Foe foe : {test::kBrute, test::kBat}) {
        SCOPED_TRACE(foe);
        EnemyWorld w;
        Enemy& e = w.Bring(foe, 2.0f);
        e.RemoveKinematic();
        e.moveSpeed = 0.0f;
        w.Frames(30);
        Player& h = w.hero();
        h.transform().SetPosition(glm::vec3(2.1f, EnemyWorld::kGroundY + 2.2f, 0.0f));
        h.onAir = true;
        w.Seconds(1.5f);
        EXPECT_NEAR(h.transform().position().y, EnemyWorld::kGroundY, kOnTheGround);
        EXPECT_FALSE(h.onAir);
        EXPECT_GT(std::abs(h.transform().position().x - e.transform().position().x), 0.8f);
    }
}

// A low foe that follows him (a bat keeps to the hero's height and rushes after him) must not
// walk back in under the hero as he slides off its back: it carried him along the field, in the
// air where no key of his answers, for as long as it lived. Also when he comes down from a lift
// right over it. The longest stretch in the air is measured over a few seconds.
TEST(Stacks, AFoeThatFollowsTheHeroDoesNotCarryHimOff) {
    for (const float height : {1.4f, 2.5f}) {
        SCOPED_TRACE(testing::Message() << "put " << height << " above the ground");
        EnemyWorld w;
        Enemy& bat = w.Bring(test::kBat, 2.0f);
        bat.RemoveKinematic();
        bat.atkCD = 100.0f;  // it only walks: its bite lifts him again, which is fair play
        w.Frames(30);
        Player& h = w.hero();
        h.transform().SetPosition(
            glm::vec3(bat.transform().position().x + 0.1f, EnemyWorld::kGroundY + height, 0.0f));
        h.onAir = true;
        float air = 0.0f, longest = 0.0f;
        for (int i = 0; i < 240; ++i) {
            w.Frames(1);
            air = h.onAir ? air + EnemyWorld::kDt : 0.0f;
            longest = std::max(longest, air);
        }
        EXPECT_LT(longest, 2.0f) << "the longest stretch in the air";
        EXPECT_FALSE(h.onAir);
        EXPECT_NEAR(h.transform().position().y, EnemyWorld::kGroundY, kOnTheGround);
    }
}

}  // namespace
}  // namespace rw
