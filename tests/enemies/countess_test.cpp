// The Undead Countess and her blood lights, in the arena.
#include <gtest/gtest.h>

#include <string>

#include "enemies/blood_light.h"
#include "enemies/drop.h"
#include "enemies/missiles.h"
#include "enemies/undead_boss.h"
#include "enemy_world.h"
#include "hero/attack.h"

namespace rw {
namespace {

using test::EnemyWorld;

// Brings her in at x; her place on the arena's list is looked up, as others add foes to it.
UndeadBoss& BringCountess(EnemyWorld& w, float x) {
    const auto& foes = w.arena().foes;
    int index = -1;
    for (std::size_t i = 0; i < foes.size(); ++i)
        if (foes[i].name == "enemies/countess") index = static_cast<int>(i);
    EXPECT_GE(index, 0) << "the arena has no countess";
    Enemy& e = w.Bring(static_cast<test::Foe>(index), x);
    auto* boss = dynamic_cast<UndeadBoss*>(&e);
    EXPECT_NE(boss, nullptr);
    return *boss;
}

TEST(UndeadBoss, SetsHerOwnValuesAndScalesThemByWave) {
    EnemyWorld w;
    w.PlaceHero(-8.0f);
    UndeadBoss& b = BringCountess(w, 6.0f);
    // 100 health and 4 damage in the first wave of the first realm: three quarters of each.
    EXPECT_EQ(b.totalHealth, 75);
    EXPECT_EQ(b.dmg, 3);
    EXPECT_FLOAT_EQ(b.moveSpeed, 2.0f);
    EXPECT_FLOAT_EQ(b.atkDist, 2.0f);
    EXPECT_FLOAT_EQ(b.atkDist2, 14.0f);
    EXPECT_FLOAT_EQ(b.rangedCooldown, 5.0f);
    EXPECT_FLOAT_EQ(b.mistCooldown, 40.0f);
    EXPECT_FLOAT_EQ(b.movePoint, 6.5f);
    EXPECT_EQ(b.enemyName, Enemies::Undead);
    EXPECT_FALSE(b.phase2);
}

TEST(UndeadBoss, OnceAtHalfHealthSheStaysInTheSecondPhaseWhenHealed) {
    EnemyWorld w;
    w.PlaceHero(-8.0f);
    UndeadBoss& b = BringCountess(w, 8.0f);
    b.moveSpeed = 0.0f;
    b.health = b.totalHealth / 2 + 1;
    w.Frames(2);
    EXPECT_FALSE(b.phase2);
    b.health = b.totalHealth / 2;
    w.Frames(1);
    EXPECT_TRUE(b.phase2);
    b.health = b.totalHealth;  // the blood lights have healed her
    w.Seconds(1.0f);
    EXPECT_TRUE(b.phase2);
}

TEST(UndeadBoss, TheMistRunsToTheFartherPointAtTwiceHerSpeedAndForTenSecondsAtMost) {
    struct Case {
        const char* what;
        float bossX, heroX;
        float speed;   // her walking speed once set up
        bool reaches;  // gets to the far point before the ten seconds are up
        float endX;    // where she is when the mist ends (with reaches: the far point, at least)
    } cases[] = {
        {"from the left, runs right", -3.0f, -0.5f, 2.0f, true, 6.5f},
        {"from the right, runs left", 3.0f, 0.5f, 2.0f, true, -6.5f},
        {"too slow: ten seconds", -3.0f, -5.5f, 0.1f, false, -3.0f + 0.2f * 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyWorld w;
        w.PlaceHero(c.heroX);
        UndeadBoss& b = BringCountess(w, c.bossX);
        // Her hero within 4 and the mist ready at once: the mist starts now.
        EXPECT_TRUE(b.mist);
        EXPECT_NEAR(b.mistCD, 40.0f, 0.1f);  // the next one in 40 s of her active time
        EXPECT_FLOAT_EQ(b.distR, std::abs(b.transform().position().x - 6.5f));
        EXPECT_FLOAT_EQ(b.distL, std::abs(b.transform().position().x + 6.5f));
        b.moveSpeed = c.speed;
        float inMist = 0.0f;
        bool wasMist = false;
        for (int i = 0; i < 60 * 15 && (b.mist || !wasMist); ++i) {
            const float x0 = b.transform().position().x;
            const bool drifting = b.anim->IsState("MistForm");  // the clip the frame's work sees
            w.Frames(1);
            if (!drifting) continue;
            wasMist = true;
            inMist += EnemyWorld::kDt;
            const float step = b.transform().position().x - x0;
            EXPECT_NEAR(std::abs(step), 2.0f * c.speed * EnemyWorld::kDt, 1e-4f);
            EXPECT_EQ(step > 0.0f, c.bossX < 0.0f);  // away from the nearer point, across the field
            EXPECT_FLOAT_EQ(b.transform().position().y, UndeadBoss::kMistHeight);  // over the hero's head
        }
        ASSERT_TRUE(wasMist);
        EXPECT_FALSE(b.mist);
        const float x = b.transform().position().x;
        if (c.reaches) {
            EXPECT_GE(std::abs(x), 6.5f);
            EXPECT_LT(std::abs(x), 6.5f + 2.0f * c.speed * EnemyWorld::kDt + 1e-4f);
            EXPECT_EQ(x > 0.0f, c.endX > 0.0f);
            EXPECT_LT(inMist, 10.0f);
        } else {
            EXPECT_NEAR(inMist, 10.0f, 2.0f * EnemyWorld::kDt);
            EXPECT_NEAR(x, c.endX, 0.05f);
        }
        // Out of the mist she comes back down to the ground.
        w.Seconds(2.0f);
        EXPECT_FALSE(b.lockY);
        EXPECT_NEAR(b.transform().position().y, EnemyWorld::kGroundY, 0.1f);
    }
}

TEST(UndeadBoss, InTheSecondPhaseEveryBlowIsDoubleAndBulletsComeThreeTimesInFive) {
    struct Case {
        bool phase2;
        int bullets;  // of 500 tries, expected
    } cases[] = {{false, 200}, {true, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase2 ? "phase 2" : "phase 1");
        EnemyWorld w;
        w.PlaceHero(-8.0f);
        UndeadBoss& b = BringCountess(w, 8.0f);
        b.moveSpeed = 0.0f;
        b.mistCD = 100.0f;
        b.specialCooldown = 100.0f;
        if (c.phase2) b.health = b.totalHealth / 2;
        // Within reach, from her stance: one blow, with the second in phase 2.
        b.atkCD = 0.0f;
        b.dis = 1.5f;
        b.BehaviourBoss();
        EXPECT_TRUE(b.attacking);
        EXPECT_EQ(b.attack2, c.phase2);
        b.attacking = b.attack2 = false;
        int shots = 0;
        for (int i = 0; i < 500; ++i) {
            b.rangedAttack = b.mustAttack = false;
            b.rangedCD = 0.0f;
            b.atkCD = 100.0f;
            b.dis = 10.0f;
            b.BehaviourBoss();
            shots += b.rangedAttack ? 1 : 0;
            // A miss tries again in half the time.
            EXPECT_FLOAT_EQ(b.rangedCD, b.rangedAttack ? 5.0f : 2.5f);
        }
        EXPECT_NEAR(shots, c.bullets, 50);
    }
}

TEST(UndeadBoss, TheHeavySecondBlowOfTheSecondPhaseStrikesForTwiceHerDamage) {
    EnemyWorld w;
    w.PlaceHero(-8.0f);
    Player& p = w.hero();
    p.maxHealth = p.curHealth = 10000.0f;
    UndeadBoss& b = BringCountess(w, 8.0f);
    b.GetRigidbody()->SetKinematic(true);
    b.mistCD = b.rangedCD = b.specialCooldown = 100.0f;
    b.transform().SetPosition(glm::vec3(1.5f, EnemyWorld::kGroundY, 0.0f));
    w.PlaceHero(0.0f);
    b.health = b.totalHealth / 2;
    b.atkCD = 0.0f;
    auto* hit = b.attackObj->GetComponent<Attack>();
    auto* shape = b.attackObj->GetComponent<Collider>();
    int first = -1, heavy = -1;
    bool cleared = false;  // the heavy blow's clip ends the double attack, and its doubling
    for (int i = 0; i < 120; ++i) {
        w.Frames(1);
        if (heavy >= 0 && !b.attack2 && b.dmgMultiplier == 1.0f) cleared = true;
        if (!shape->enabled()) continue;
        if (b.anim->IsState("Attack")) first = hit->dmg;
        if (b.anim->IsState("Attack2")) heavy = hit->dmg;
    }
    EXPECT_EQ(first, b.dmg);
    EXPECT_EQ(heavy, 2 * b.dmg);
    EXPECT_TRUE(cleared);
}

TEST(UndeadBoss, BulletsLeaveOnlyWhileTheHeroIsOnTheSideSheAimedAtAndExtraOnesInPhaseTwo) {
    EnemyWorld w;
    w.PlaceHero(-8.0f);
    UndeadBoss& b = BringCountess(w, 8.0f);
    b.moveSpeed = 0.0f;
    b.shootingRight = false;
    b.ShootBloodBullet();
    b.ShootAdditionalBullets();  // phase 1: nothing more
    w.Frames(1);
    auto bullets = w.engine().FindObjectsOfType<Projectile>();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->dir, glm::vec2(-1.0f, 0.0f));
    EXPECT_FLOAT_EQ(bullets[0]->speed, 6.0f);
    EXPECT_EQ(bullets[0]->dmg, b.dmg);
    b.shootingRight = true;  // the hero has crossed since she aimed
    b.ShootBloodBullet();
    b.phase2 = true;
    b.shootingRight = false;
    b.ShootAdditionalBullets();
    w.Frames(1);
    EXPECT_EQ(w.Count<Projectile>(), 2);
}

TEST(UndeadBoss, HerBulletFliesAtTheHerosHeightAndHitsHim) {
    EnemyWorld w;
    w.PlaceHero(-4.0f);
    Player& p = w.hero();
    p.maxHealth = p.curHealth = 100.0f;
    UndeadBoss& b = BringCountess(w, 4.0f);
    b.moveSpeed = 0.0f;
    b.rangedCD = b.mistCD = 100.0f;
    w.Frames(1);
    b.shootingRight = b.playerAtRight;
    b.ShootBloodBullet();
    w.Seconds(2.0f);
    EXPECT_FLOAT_EQ(p.curHealth, 100.0f - static_cast<float>(b.dmg));
    EXPECT_EQ(w.Count<Projectile>(), 0);
}

TEST(BloodLightHoming, TakesFivePercentWhateverGuardsTheHeroAndHealsHerOnlyOnArrival) {
    struct Case {
        const char* what;
        bool defending, blessed;
        int bossHealth;  // share of her full health in hundredths, before the heal
        float speed;     // the light's flight factor, after its first frame
        int healed;      // hundredths of her full health after the light is spent
    } cases[] = {
        {"open", false, false, 50, 1.0f, 50 + 5},
        {"shielded", true, false, 50, 1.0f, 50 + 5},
        {"blessed", false, true, 50, 1.0f, 50 + 5},
        {"never above full", false, false, 98, 1.0f, 100},
        {"too slow to arrive in 3 s", false, false, 50, 0.2f, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyWorld w;
        w.PlaceHero(-6.0f);
        Player& p = w.hero();
        p.maxHealth = p.curHealth = 1000.0f;
        UndeadBoss& b = BringCountess(w, 6.0f);
        b.GetRigidbody()->SetKinematic(true);
        b.moveSpeed = 0.0f;
        b.rangedCD = b.mistCD = b.atkCD = 100.0f;
        b.totalHealth = 100;
        b.health = c.bossHealth;
        p.defending = c.defending;
        p.blessingActive = c.blessed;
        p.canTakeDamage = !c.defending;
        const glm::vec3 at = p.transform().position();
        GameObject* go = w.engine().Instantiate("enemies/blood_light", at);
        ASSERT_NE(go, nullptr);
        auto* light = go->GetComponent<BloodLightHoming>();
        light->control = at + glm::vec3(0.0f, 2.0f, 0.0f);
        light->target = b.bloodLightTarget;
        light->hasTarget = true;
        w.Frames(1);
        EXPECT_FLOAT_EQ(p.curHealth, 950.0f);
        EXPECT_FALSE(p.dead);
        light->rnd = c.speed;
        w.Seconds(3.5f);
        EXPECT_EQ(w.Count<BloodLightHoming>(), 0);  // spent or faded, never left behind
        EXPECT_EQ(b.health, c.healed);
        EXPECT_FLOAT_EQ(p.curHealth, 950.0f);
    }
}

TEST(BloodLightHoming, ADrainNeverTakesTheHeroBelowNothing) {
    EnemyWorld w;
    w.PlaceHero(-6.0f);
    Player& p = w.hero();
    p.maxHealth = 1000.0f;
    p.curHealth = 20.0f;
    w.engine().Instantiate("enemies/blood_light", p.transform().position());
    w.Frames(2);
    EXPECT_FLOAT_EQ(p.curHealth, 0.0f);
    EXPECT_TRUE(p.dead);
}

TEST(UndeadBoss, DuringTheRiteOneLightASecondDrainsTheHero) {
    EnemyWorld w;
    w.PlaceHero(-8.0f);
    Player& p = w.hero();
    p.maxHealth = p.curHealth = 1000.0f;
    UndeadBoss& b = BringCountess(w, 8.0f);
    b.moveSpeed = 0.0f;
    b.rangedCD = b.mistCD = 100.0f;
    b.special = true;
    w.Seconds(2.5f);  // lights at 0, 1 and 2 s
    EXPECT_FLOAT_EQ(p.curHealth, 850.0f);
}

TEST(UndeadBoss, HerDeathKillsEveryFoeOfTheFieldInTheSameFrameAndEachDropsItsGold) {
    EnemyWorld w;
    w.PlaceHero(0.0f);
    Enemy& brute1 = w.Bring(test::kBrute, -5.0f);
    Enemy& brute2 = w.Bring(test::kBrute, 5.0f);
    UndeadBoss& b = BringCountess(w, 8.0f);
    b.TakeDamage(100000, glm::vec2(0.0f));
    ASSERT_TRUE(b.dead);
    EXPECT_FALSE(brute1.dead);
    w.Frames(1);
    for (Enemy* e : {&brute1, &brute2, static_cast<Enemy*>(&b)}) {
        EXPECT_TRUE(e->dead);
        EXPECT_EQ(e->health, 0);
    }
    EXPECT_TRUE(b.died);
    w.Frames(2);
    int gold = 0;
    for (Drop* d : w.engine().FindObjectsOfType<Drop>()) gold += d->dropType == Drop::kGold ? 1 : 0;
    EXPECT_EQ(gold, 3);
}

}  // namespace
}  // namespace rw
