// The enemy record in the arena: strength by wave, a wave change healing the foe, every foe
// handed to the physics, hits (a hit of
// 0, a boss struck by the sword or a parry counter, a blast right after an arrow), the queue,
// freezing, a stuck bat, death with its gold, potions and the holder's removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "enemies/blasts.h"
#include "enemies/damage_text.h"
#include "enemies/drop.h"
#include "enemies/scaling.h"
#include "enemy_world.h"
#include "platform/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace rw {
namespace {

using test::EnemyWorld;

TEST(EnemyScaling, BaseValuesGrowWithTheCurveAndAreHeldAtTheIntRange) {
    struct Case {
        int base, xp;
        bool firstRealm;
        int want;
    } cases[] = {
        {10, 0, true, 7},        // first wave of the first realm: 10 x 0.75
        {2, 0, true, 1},         // 1.5 truncated
        {10, 1358, false, 281},  // wave 11: 10 + 13580 / 50
        {2, 1358, false, 56},
        {100, 1154, true, 1806},           // the boss of wave 10: 2408 x 0.75
        {165, 13034432, false, 43013790},  // b x X is past the 32-bit range, the result is not
        {100000, 13034432, false, INT_MAX},
        {-5, 1154, false, 0},  // nothing negative comes out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " at " + std::to_string(c.xp));
        EXPECT_EQ(ScaleByWave(c.base, c.xp, c.firstRealm), c.want);
    }
    EXPECT_EQ(GoldDropValue(10, 1154), 33);
    EXPECT_EQ(GoldDropValue(INT_MAX, 13034432), INT_MAX);
    EXPECT_EQ(GoldDropLogLine(33, 10, 1154, 10), "Drop value :33 Gold value: 10 scaling: 2 wave: 10");
    EXPECT_EQ(ScaledAmount(INT_MAX, 1.5f), INT_MAX);
}

TEST(EnemyScaling, FoesOfTheArenaScaleToTheWaveAndAWaveChangeHealsThem) {
    struct Case {
        test::Foe foe;
        int wave, health, dmg;
    } cases[] = {
        {test::kBrute, 1, 7, 1},
        {test::kBrute, 11, 281, 56},
        {test::kAingrass, 10, 1806, 54},  // 3 + 3462 / 50 = 72, x 0.75
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        EnemyWorld w;
        w.Wave(c.wave);
        Enemy& e = w.Bring(c.foe, 4.0f);
        EXPECT_EQ(e.health, c.health);
        EXPECT_EQ(e.totalHealth, c.health);
        EXPECT_EQ(e.dmg, c.dmg);
    }
    // Alive through a wave change: rescaled from its base values, at full health.
    EnemyWorld w;
    Enemy& e = w.Bring(test::kBrute, 4.0f);
    e.TakeDamage(3, glm::vec2(0.0f));
    EXPECT_EQ(e.health, 4);
    w.Wave(2);  // X = 83: 10 + 830 / 50 = 26, and 2 + 166 / 50 = 5, each x 0.75
    EXPECT_EQ(e.health, 19);
    EXPECT_EQ(e.totalHealth, 19);
    EXPECT_EQ(e.dmg, 3);
}

TEST(EnemyArena, EveryFoeIsHandedToThePhysicsAfterItsOwnSetUpAsAWaveHandsIt) {
    // Ranged, fast and boss foes make their bodies kinematic as they set up; brought in before
    // that, they would stay so, pass through each other and never be pushed.
    EnemyWorld w;
    const std::size_t n = w.arena().foes.size();
    ASSERT_GE(n, 10u);
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(w.arena().foes[i].name);
        GameObject* body = w.arena().Summon(static_cast<int>(i));
        ASSERT_NE(body, nullptr);
        w.Frames(2);
        const Body* rb = body->GetComponent<Body>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FALSE(rb->isKinematic);
        w.arena().Clear();
        w.Frames(1);
    }
}

TEST(EnemyHits, AHitOfNothingCountsAsOneAndShowsOne) {
    EnemyWorld w;
    Enemy& e = w.Bring(test::kBrute, 4.0f);
    const int before = e.health;
    const int combo = w.ui().combo;
    e.TakeDamage(0, glm::vec2(0.0f));
    EXPECT_EQ(e.health, before - 1);
    EXPECT_EQ(w.ui().combo, combo + 1);
    auto numbers = w.engine().FindObjectsOfType<DamageText>();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->value, 1);
    w.Frames(1);
    EXPECT_EQ(numbers[0]->gameObject().GetComponentInChildren<TextMesh>()->text, "1");
    EXPECT_EQ(numbers[0]->gameObject().GetComponentInChildren<TextMesh>()->color, glm::vec4(1.0f));
}

TEST(EnemyHits, ABossShrugsOffTheSwordButAParryCounterMakesItFlinch) {
    EnemyWorld w;
    w.Wave(5);
    w.PlaceHero(-4.0f);
    Enemy& boss = w.Bring(test::kAingrass, 0.0f);
    boss.GetRigidbody()->SetKinematic(true);  // it stays where it stands while the hero is away
    boss.moveSpeed = 0.0f;
    w.Frames(1);
    const float x = boss.transform().position().x;
    // A sword-like hit: damage, number, red flash, but no flinch and no push.
    boss.TakeDamage(10, glm::vec2(-0.25f, 0.0f));
    EXPECT_EQ(boss.health, boss.totalHealth - 10);
    EXPECT_FALSE(boss.canTakeDamage);
    EXPECT_TRUE(boss.canMove);
    w.Frames(1);
    EXPECT_NE(boss.anim->state, "Damage");
    EXPECT_FLOAT_EQ(boss.transform().position().x, x);
    // It can be hit again a tenth of a second later.
    w.Seconds(0.12f);
    EXPECT_TRUE(boss.canTakeDamage);
    // A parry counter: it flinches, the number shows the counter form, and the flag is spent.
    boss.GetRigidbody()->SetKinematic(false);
    boss.dmgFromParry = true;
    boss.TakeDamage(3, glm::vec2(0.3f, 0.0f));
    EXPECT_FALSE(boss.dmgFromParry);
    auto numbers = w.engine().FindObjectsOfType<DamageText>();
    ASSERT_FALSE(numbers.empty());
    EXPECT_TRUE(numbers.back()->parry);
    float pushed = 0.0f;
    for (int i = 0; i < 3; ++i) {
        w.Frames(1);
        pushed = std::max(pushed, boss.GetRigidbody()->velocity.x);
    }
    EXPECT_EQ(boss.anim->state, "Damage");
    EXPECT_GT(pushed, 0.0f);
}

TEST(EnemyHits, ABlastRightAfterAnArrowDoesNothingAndOneLaterHits) {
    for (float since : {0.02f, 0.06f}) {
        SCOPED_TRACE(since);
        EnemyWorld w;
        w.PlaceHero(-6.0f);
        Enemy& e = w.Bring(test::kBrute, 3.0f);
        e.GetRigidbody()->SetKinematic(true);
        e.hitByArrowXSecondsAgo = since;
        const int before = e.health;
        GameObject* blast = w.engine().CreateObject("Blast");
        blast->transform.SetPosition(e.transform().position() + glm::vec3(0.0f, 0.9f, 0.0f));
        auto* shape = blast->AddComponent<CircleShape>();
        shape->isTrigger = true;
        blast->AddComponent<Explosion>()->dmg = 2;
        w.Frames(2);
        EXPECT_EQ(e.health, since < 0.05f ? before : before - 2);
    }
}

TEST(EnemyQueue, AListedFoeOnTheHerosSideHoldsTheWalkerBackUntilItStandsBehind) {
    EnemyWorld w;
    w.PlaceHero(7.0f);
    Enemy& walker = w.Bring(test::kBrute, -2.0f);
    Enemy& other = w.Bring(test::kBrute, 0.0f);
    other.GetRigidbody()->SetKinematic(true);
    other.moveSpeed = 0.0f;
    walker.touchingEnemy = true;
    walker.collidingEnemies.emplace_back(&other.gameObject());
    w.Frames(2);
    EXPECT_FALSE(walker.otherEnemyInverseToPlayer);
    const float held = walker.transform().position().x;
    w.Frames(10);
    EXPECT_FLOAT_EQ(walker.transform().position().x, held);
    EXPECT_FALSE(walker.moving);
    // All listed foes behind it: it walks again.
    other.transform().SetPosition(glm::vec3(-5.0f, EnemyWorld::kGroundY, 0.0f));
    w.Frames(10);
    EXPECT_TRUE(walker.otherEnemyInverseToPlayer);
    EXPECT_GT(walker.transform().position().x, held);
    // The listed foe gone: it holds nobody back any more, and the touching mark goes with it.
    w.engine().Destroy(other.gameObject().parent());
    w.Frames(5);
    EXPECT_TRUE(walker.collidingEnemies.empty());
    EXPECT_FALSE(walker.touchingEnemy);
    EXPECT_TRUE(walker.moving);
}

// A foe waiting behind another of its kind walks on once the one in front fell or was removed;
// two fast foes that bumped into each other never wait for each other.
TEST(EnemyQueue, NoFoeWaitsBehindOneThatFellWasRemovedOrNeverQueues) {
    enum class End { Killed, Removed, Released };
    struct Case {
        const char* name;
        test::Foe foe;
        End end;
    } cases[] = {
        {"brute in front killed", test::kBrute, End::Killed},
        {"brute in front removed", test::kBrute, End::Removed},
        {"bat in front let go", test::kBat, End::Released},
        {"imp in front let go", test::kImp, End::Released},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyWorld w;
        w.PlaceHero(-7.0f);
        Enemy& front = w.Bring(c.foe, -1.0f);
        const float speed = front.moveSpeed;
        front.moveSpeed = 0.0f;
        Enemy& back = w.Bring(c.foe, 1.0f);
        for (Enemy* e : {&front, &back}) e->RemoveKinematic();  // as the spawner lets them in
        w.Seconds(1.5f);                                        // the one behind walks up to the one in front
        const float held = back.transform().position().x;
        ASSERT_LT(held, 0.5f);
        ASSERT_GT(held, front.transform().position().x);
        switch (c.end) {
            case End::Killed:
                front.TakeDamage(1000000, glm::vec2(0.0f));
                break;
            case End::Removed:
                w.engine().Destroy(front.gameObject().parent());
                break;
            case End::Released:
                front.moveSpeed = speed;
                break;
        }
        w.Seconds(3.0f);
        EXPECT_LT(back.transform().position().x, held - 1.0f);
        if (c.end == End::Released) {
            EXPECT_LT(front.transform().position().x, -2.0f);
        }
    }
}

TEST(EnemyFreeze, AFrozenFoeNeitherWalksNorCountsDownAndThawsAfterItsTime) {
    EnemyWorld w;
    w.PlaceHero(-6.0f);
    Enemy& e = w.Bring(test::kBrute, 4.0f);
    w.Frames(5);
    e.frozen = true;
    e.firstfreezeHit = false;
    w.Frames(1);
    const float x = e.transform().position().x;
    const float cd = e.atkCD;
    w.Seconds(e.ifreeze - 0.5f);
    EXPECT_TRUE(e.frozen);
    EXPECT_FLOAT_EQ(e.transform().position().x, x);
    EXPECT_FLOAT_EQ(e.atkCD, cd);
    EXPECT_TRUE(e.sr->flatTint);
    w.Seconds(0.6f);
    EXPECT_FALSE(e.frozen);
    EXPECT_TRUE(e.firstfreezeHit);
    w.Frames(5);
    EXPECT_LT(e.transform().position().x, x);
    EXPECT_FALSE(e.sr->flatTint);
}

TEST(EnemyFreeze, ABatKeptFromActingMoreThanThreeSecondsGoesBackToIdle) {
    EnemyWorld w;
    w.PlaceHero(-6.0f);
    Enemy& bat = w.Bring(test::kBat, 5.0f);
    Enemy& blocker = w.Bring(test::kBat, 4.0f);
    blocker.GetRigidbody()->SetKinematic(true);
    blocker.moveSpeed = 0.0f;
    bat.touchingEnemy = true;  // held back by the queue: it neither walks nor bites
    bat.collidingEnemies.emplace_back(&blocker.gameObject());
    bat.otherEnemyInverseToPlayer = false;
    bat.canMove = false;
    w.Seconds(2.9f);
    EXPECT_FALSE(bat.canMove);
    w.Seconds(0.3f);
    EXPECT_TRUE(bat.canMove);
    EXPECT_EQ(bat.timeStopped, 0.0f);
    EXPECT_EQ(bat.anim->state, "Idle");
}

TEST(EnemyDeath, AKilledFoeDropsItsWaveGoldLogsItAndItsHolderGoesFiveSecondsLater) {
    EnemyWorld w;
    w.Wave(10);
    w.PlaceHero(-6.0f);
    // The line of each drop is a debug line: out of the log of normal play.
    testing::internal::CaptureStderr();
    w.Bring(test::kBrute, 4.0f).TakeDamage(100000, glm::vec2(0.0f));
    w.Frames(1);
    const std::string quiet = testing::internal::GetCapturedStderr();
    EXPECT_EQ(quiet.find("Drop value"), std::string::npos) << quiet;

    SetLogVerbose(true);  // debug lines on the terminal, as --verbose shows them
    Enemy& e = w.Bring(test::kBrute, 4.0f);
    GameObject* holder = e.gameObject().parent();
    const Ref<GameObject> held(holder);
    ASSERT_EQ(holder->parent(), w.engine().Find("Foes"));
    testing::internal::CaptureStderr();
    e.TakeDamage(e.health, glm::vec2(0.0f));
    EXPECT_TRUE(e.dead);
    EXPECT_EQ(holder->parent(), nullptr);  // out of its wave
    EXPECT_EQ(e.gameObject().layer, Enemy::kDeadLayer);
    w.Frames(1);
    const std::string log = testing::internal::GetCapturedStderr();
    SetLogVerbose(false);
    EXPECT_NE(log.find("Drop value :33 Gold value: 10 scaling: 2 wave: 10"), std::string::npos) << log;
    Drop* gold = nullptr;
    for (Drop* d : w.engine().FindObjectsOfType<Drop>())
        if (d->dropType == Drop::kGold) gold = d;
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->goldValue, 33);
    w.Seconds(4.8f);
    EXPECT_TRUE(held);
    w.Seconds(0.3f);
    EXPECT_FALSE(held);
}

TEST(EnemyDeath, PotionsDropTwiceInNineDeaths) {
    // Many plain foes killed at once; the draws come from the game's seeded source, so the count
    // is fixed for a seed, and the tolerance is wide enough for any seed (over five deviations).
    constexpr int kFoes = 900;
    EnemyWorld w;
    const TemplateRef potion{"enemies/potion_drop", w.engine().data().FindTemplate("enemies/potion_drop")};
    ASSERT_TRUE(potion);
    std::vector<Enemy*> foes;
    for (int i = 0; i < kFoes; ++i) {
        GameObject* go = w.engine().CreateObject("Foe");
        auto* e = go->AddComponent<Enemy>();
        e->type = -1;
        e->health = 1;
        e->potionDrop = potion;
        foes.push_back(e);
    }
    w.Frames(1);
    for (Enemy* e : foes) e->TakeDamage(1, glm::vec2(0.0f));
    w.Frames(1);
    int potions = 0;
    for (Drop* d : w.engine().FindObjectsOfType<Drop>()) potions += d->dropType == Drop::kPotion ? 1 : 0;
    EXPECT_NEAR(potions, kFoes * 2 / 9, 65);
    // Each death dropped at most once.
    w.Frames(5);
    int again = 0;
    for (Drop* d : w.engine().FindObjectsOfType<Drop>()) again += d->dropType == Drop::kPotion ? 1 : 0;
    EXPECT_EQ(again, potions);
}

}  // namespace
}  // namespace rw
