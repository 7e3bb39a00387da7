// The base behaviours in the arena: a melee foe's reach, a ranged foe's range and its missiles
// (also when the queue holds it back), and the boss's choice of attacks and its beam.
#include <gtest/gtest.h>

#include <string>

#include "enemies/missiles.h"
#include "enemy_world.h"

namespace rw {
namespace {

using test::EnemyWorld;

TEST(MeleeBehaviour, TouchingTheHeroOrFlinchingItStartsNoAttack) {
    {
        // Bodies keep the two apart, so the closeness is set as the frame's work would find it.
        EnemyWorld w;
        Enemy& e = w.Bring(test::kBrute, 3.0f);
        e.atkCD = 0.0f;
        // BehaviourMelee is called directly, so it reads the distance set here. With the cooldown
        // at zero only closeness can hold the blow back: 0.2 is too close, 0.5 is not.
        e.dis = 0.2f;
        e.BehaviourMelee();
        EXPECT_FALSE(e.attacking);
        e.dis = 0.5f;
        e.BehaviourMelee();
        EXPECT_TRUE(e.attacking);
    }
    {
        EnemyWorld w;
        w.PlaceHero(-5.0f);
        Enemy& e = w.Bring(test::kBrute, 3.0f);
        w.Frames(2);
        // The hero is about 8 away, outside atkDist, so a free brute would walk toward him and
        // change x. Standing still must come from the flinch.
        e.anim->Play("Damage");
        const float x = e.transform().position().x;
        w.Frames(5);
        EXPECT_GT(e.dis, e.atkDist);
        EXPECT_FALSE(e.attacking);
        EXPECT_NEAR(e.transform().position().x, x, 1e-4f);
    }
}

TEST(MeleeBehaviour, WithinReachItStrikesWithAnArmedParryableBlow) {
    EnemyWorld w;
    w.PlaceHero(0.0f);
    Enemy& e = w.Bring(test::kBrute, 1.2f);
    e.atkCD = 0.0f;
    bool parryable = false, armed = false;
    // Either flag may drop again before the loop ends, so each is latched once seen.
    for (int i = 0; i < 60; ++i) {
        w.Frames(1);
        parryable = parryable || e.parryable;
        armed = armed || e.createdAttack;
    }
    EXPECT_TRUE(armed);
    EXPECT_TRUE(parryable);
    EXPECT_EQ(e.atkObj.get(), e.attackObj.get());
    EXPECT_LT(w.hero().curHealth, w.hero().maxHealth);  // the blow landed on the unshielded hero
}

TEST(MeleeBehaviour, ABlowCanBeParriedOnlyWhileTheFoeIsInAnAttackState) {
    // A parry window left open by a blow that was broken off closes on the foe's next frame.
    for (const char* state : {"Attack", "Idle"}) {
        SCOPED_TRACE(state);
        EnemyWorld w;
        w.PlaceHero(-6.0f);
        Enemy& e = w.Bring(test::kBrute, 6.0f);
        // Twelve units from the hero and unable to move, it is kept from a blow of its own, so the
        // state played and the window opened by hand decide the result.
        e.canMove = false;
        e.anim->Play(state);
        e.ParryWindowStart();
        w.Frames(1);
        EXPECT_EQ(e.parryable, std::string(state) == "Attack");
    }
}

TEST(RangedBehaviour, OutsideTheInnerFieldItWalksOnAndHeldByTheQueueItFiresWhereItStands) {
    {
        EnemyWorld w;
        w.PlaceHero(3.0f);
        Enemy& e = w.Bring(test::kCaster, 7.5f);
        e.GetRigidbody()->SetKinematic(true);
        const float x = e.transform().position().x;
        // It starts 4.5 from the hero and comes within atkDist in this time, yet it goes on
        // walking and through 1.4 s in all fires nothing.
        w.Seconds(0.5f);
        EXPECT_LT(e.dis, e.atkDist);
        EXPECT_LT(e.transform().position().x, x);  // walking in
        w.Seconds(0.9f);
        EXPECT_EQ(w.Count<Projectile>(), 0);
    }
    {
        EnemyWorld w;
        w.PlaceHero(-8.0f);
        Enemy& e = w.Bring(test::kCaster, 6.5f);
        e.GetRigidbody()->SetKinematic(true);
        Enemy& blocker = w.Bring(test::kCaster, 5.6f);
        blocker.GetRigidbody()->SetKinematic(true);
        // The blocker stands still with its missile cooldown far off, so the single missile
        // counted below comes from the foe behind it.
        blocker.moveSpeed = 0.0f;
        blocker.projectileCD = 100.0f;
        e.touchingEnemy = true;  // a foe of its kind stands in its way
        e.collidingEnemies.emplace_back(&blocker.gameObject());
        e.otherEnemyInverseToPlayer = false;
        const float x = e.transform().position().x;
        // The caster is 14.5 from the hero, beyond atkDist, so this shot comes from being held in
        // the queue and not from having walked into range.
        w.Seconds(2.0f);
        EXPECT_GT(e.dis, e.atkDist);
        EXPECT_FLOAT_EQ(e.transform().position().x, x);
        auto missiles = w.engine().FindObjectsOfType<Projectile>();
        ASSERT_EQ(missiles.size(), 1u);
        EXPECT_EQ(missiles[0]->dir, glm::vec2(-1.0f, 0.0f));
        EXPECT_EQ(missiles[0]->dmg, e.dmg);
        // A left-facing caster's missile is mirrored with it, five times its size.
        EXPECT_EQ(missiles[0]->transform().localScale, glm::vec3(-5.0f, 5.0f, 5.0f));
    }
}

TEST(BossBehaviour, AtFullHealthTheFirstAttackAndBelowHalfTheSecondThreeTimesInFive) {
    struct Case {
        float share;
        int firstAttacks;  // of 200 choices, expected
    } cases[] = {{1.0f, 200}, {0.4f, 80}, {0.6f, 120}};
    // The 0.4 row expects two first attacks in five, 80 of 200, and the 0.6 row three in five,
    // 120.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        EnemyWorld w;
        w.PlaceHero(0.0f);
        Enemy& boss = w.Bring(test::kAingrass, 1.5f);
        boss.GetRigidbody()->SetKinematic(true);
        boss.health = static_cast<int>(boss.totalHealth * c.share);
        int first = 0;
        // Each round puts back the flags, timers and distance, so that every choice is made from
        // the same state.
        for (int i = 0; i < 200; ++i) {
            boss.attacking = boss.attack2 = false;
            boss.atkCD = 0.0f;
            boss.attackTime = boss.inicialAtkTime;
            boss.dis = 1.5f;
            boss.BehaviourBoss();
            first += boss.attacking ? 1 : 0;
            // Exactly one of the two must be set: both or neither fails.
            EXPECT_NE(boss.attacking, boss.attack2);
        }
        // At full health the tolerance of 0 asks for all 200. The other rows are random with a
        // standard deviation near 7, so a margin of 40 leaves chance almost no room to fail them.
        EXPECT_NEAR(first, c.firstAttacks, c.share >= 0.8f ? 0 : 40);
    }
}

TEST(BossBehaviour, TheSpecialComesOnlyWhenWornDownOneTryInThreeEveryFiveSeconds) {
    EnemyWorld w;
    w.PlaceHero(-8.0f);
    Enemy& boss = w.Bring(test::kAingrass, 6.0f);
    boss.GetRigidbody()->SetKinematic(true);
    boss.moveSpeed = 0.0f;
    // The cooldown runs out at full health and still no special comes, so it is her health that
    // holds it back.
    w.Seconds(3.0f);
    EXPECT_FALSE(boss.specialAttack);
    EXPECT_LE(boss.specialCooldown, 0.0f);
    boss.health = boss.totalHealth * 3 / 10;
    int tries = 0, hits = 0;
    for (int i = 0; i < 600; ++i) {
        boss.specialAttack = false;
        boss.specialCooldown = 0.0f;
        boss.dis = 5.0f;
        boss.BehaviourBoss();
        ++tries;
        hits += boss.specialAttack ? 1 : 0;
        // A failed try sets a wait of 5 s, a successful one 10 s.
        EXPECT_FLOAT_EQ(boss.specialCooldown, boss.specialAttack ? 10.0f : 5.0f);
    }
    // One in three of 600 is 200, and the margin of 60 is about five standard deviations.
    EXPECT_NEAR(hits, tries / 3, 60);
}

TEST(BossBehaviour, TheBeamBurnsOncePerTenthOfASecondUnlessTheShieldFacesIt) {
    struct Case {
        const char* what;
        bool defending, facingBoss;
        bool hurt;
    } cases[] = {{"open", false, true, true},
                 {"shield toward it", true, true, false},
                 {"shield turned away", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyWorld w;
        w.PlaceHero(-1.0f);
        Player& p = w.hero();
        // Enough health to outlast the beam, so that the loss can be read as a plain difference.
        p.maxHealth = p.curHealth = 1000.0f;
        Enemy& boss = w.Bring(test::kAingrass, -6.5f);
        boss.GetRigidbody()->SetKinematic(true);
        boss.moveSpeed = 0.0f;
        // Ordinary attacks are kept off, so the health lost is the beam's doing.
        boss.atkCD = 100.0f;
        w.Frames(2);
        boss.special = true;
        for (int i = 0; i < 60; ++i) {
            p.defending = c.defending;
            p.facingRight = !c.facingBoss;  // the boss stands on the left
            p.canMove = false;              // the shield stays as set
            w.Frames(1);
        }
        const float lost = 1000.0f - p.curHealth;
        if (c.hurt) {
            EXPECT_GE(lost, 8.0f);
            EXPECT_LE(lost, 11.0f);
        } else {
            EXPECT_EQ(lost, 0.0f);
        }
        // The beam must be lit in the shielded case too, or a loss of zero would prove nothing
        // about the shield.
        EXPECT_TRUE(boss.laser->activeSelf());
        boss.special = false;
        w.Frames(1);
        EXPECT_FALSE(boss.laser->activeSelf());
        // The width is back at its starting value one frame after the beam ends, so the next beam
        // does not begin at the width this one reached.
        EXPECT_FLOAT_EQ(boss.curWidth, boss.inicialWidth);
        p.onAir = true;
        w.Frames(1);
        EXPECT_FALSE(p.onAir);  // cleared every frame while the beam is off
    }
}

}  // namespace
}  // namespace rw
