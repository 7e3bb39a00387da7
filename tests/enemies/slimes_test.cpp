// The slimes and the Slime King in the arena: the ball slime's side rule, a jump cut short by a
// hit, slimes that never queue, the slime's own contact rules, the king's choice of blows by
// health, the side rule of his spit and his death taking the whole field with him.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/field_bounds.h"
#include "enemies/boss_slime.h"
#include "enemies/drop.h"
#include "enemies/missiles.h"
#include "enemies/slime.h"
#include "enemy_world.h"
#include "hero/attack.h"
#include "platform/anim/animator.h"

namespace rw {
namespace {

using test::EnemyWorld;

// The arena's slimes, looked up on its list by template, as others add foes to it.
constexpr const char* kSlime = "enemies/slime";
constexpr const char* kBallSlime = "enemies/slime_shooter";
constexpr const char* kJumpingSlime = "enemies/slime_jumper";
constexpr const char* kSlimeKing = "enemies/slime_king";

// Turns a template name into its place on the arena's foe list, which is what EnemyWorld's Bring
// accepts. An unknown name is recorded as a failure, and the brute is returned so that the caller
// still has a foe to go on with; a function that returns a value can't use the assertions that end
// a test.
test::Foe Foe(EnemyWorld& w, const std::string& name) {
    const auto& foes = w.arena().foes;
    for (std::size_t i = 0; i < foes.size(); ++i)
        if (foes[i].name == name) return static_cast<test::Foe>(i);
    ADD_FAILURE() << "the arena has no " << name;
    return test::kBrute;
}
Enemy& Bring(EnemyWorld& w, const std::string& name, float x) {
    return w.Bring(Foe(w, name), x);
}

// Only for foes whose template carries a Slime; the component found is dereferenced at once. The
// same holds for AsKing below and its BossSlime.
Slime& AsSlime(Enemy& e) {
    return *e.gameObject().GetComponent<Slime>();
}
BossSlime& AsKing(Enemy& e) {
    return *e.gameObject().GetComponent<BossSlime>();
}
// Both steps are needed: a kinematic body isn't moved by forces or collisions but can still walk
// by its own speed, so the speed is cleared too.
void HoldStill(Enemy& e) {
    e.GetRigidbody()->SetKinematic(true);
    e.moveSpeed = 0.0f;
}

TEST(BallSlime, ItSpitsOnlyIfTheHeroIsStillOnTheSideItWasWhenTheAttackBegan) {
    for (const bool crosses : {false, true}) {
        SCOPED_TRACE(crosses ? "the hero crosses" : "the hero stays");
        EnemyWorld w;
        w.PlaceHero(0.0f);
        Enemy& e = Bring(w, kBallSlime, 4.0f);
        HoldStill(e);
        // Waits for the attack itself, up to two seconds, because the slime notes the hero's side
        // as it begins. Moving the hero any earlier would only change the side that is noted.
        for (int i = 0; i < 120 && !e.anim->IsState("Attack"); ++i) w.Frames(1);
        ASSERT_TRUE(e.anim->IsState("Attack"));
        EXPECT_FALSE(e.shootRight);
        // From 0 to 7 takes the hero past the slime at 4, so the side noted as left is now wrong
        // and no ball may appear.
        if (crosses) w.PlaceHero(7.0f);
        w.Seconds(0.4f);
        const auto balls = w.engine().FindObjectsOfType<Projectile>();
        if (crosses) {
            EXPECT_TRUE(balls.empty());
        } else {
            ASSERT_EQ(balls.size(), 1u);
            EXPECT_EQ(balls[0]->dir, glm::vec2(-1.0f, 0.0f));
            EXPECT_FLOAT_EQ(balls[0]->speed, 10.0f);
            EXPECT_EQ(balls[0]->dmg, e.dmg);
        }
    }
}

TEST(JumpingSlime, AHitDuringTheJumpStopsItsSidewaysFlightAtOnce) {
    // The run without a hit is the control: it shows the slime would have flown on, so standing
    // still in the other run is the hit's doing.
    for (const bool hit : {false, true}) {
        SCOPED_TRACE(hit ? "hit in the air" : "left alone");
        EnemyWorld w;
        w.PlaceHero(-1.0f);
        Enemy& e = Bring(w, kJumpingSlime, 2.0f);
        Slime& s = AsSlime(e);
        for (int i = 0; i < 180 && !s.jumping; ++i) w.Frames(1);
        ASSERT_TRUE(s.jumping);
        w.Frames(2);
        EXPECT_TRUE(s.jumped);
        EXPECT_FALSE(s.jRight);  // the direction it locked before the take-off
        if (hit) {
            e.TakeDamage(1, glm::vec2(0.0f));
            w.Frames(1);
            EXPECT_FALSE(s.jumping);
        }
        // Taken after the hit has had its frame, so the flight before it doesn't count. Over the
        // next eight frames the hit slime may drift a thousandth, while the untouched one must
        // cover more than 0.3.
        const float x = e.transform().position().x;
        w.Frames(8);
        if (hit) {
            EXPECT_NEAR(e.transform().position().x, x, 1e-3f);
        } else {
            EXPECT_LT(e.transform().position().x, x - 0.3f);  // flying on toward the hero
        }
    }
}

TEST(JumpingSlime, ItLandsOnTheGroundWhichEndsTheJump) {
    EnemyWorld w;
    w.PlaceHero(-6.0f);
    Enemy& e = Bring(w, kJumpingSlime, 3.0f);
    Slime& s = AsSlime(e);
    w.Frames(30);
    // The jump is started by hand, in the order it needs: the hero's side first, then
    // LockJumpDirection, which fixes the direction from it, then Jumping. The hero is 9 units
    // away, so the landing isn't on him.
    s.playerAtRight = false;
    s.LockJumpDirection();
    s.Jumping();
    w.Frames(2);
    EXPECT_TRUE(s.jumping);
    EXPECT_GT(e.transform().position().y, test::EnemyWorld::kGroundY + 0.5f);  // up at its jump point
    w.Seconds(1.0f);
    EXPECT_FALSE(s.jumping);
    EXPECT_FALSE(s.dealtDamage);
    EXPECT_NEAR(e.transform().position().y, test::EnemyWorld::kGroundY, 0.1f);
}

TEST(SlimeQueue, ASlimeAgainstAnotherSlimeWalksOnWhereABruteWaits) {
    struct Case {
        const char* foe;
        bool queues;
    } cases[] = {{kSlime, false}, {"enemies/brute", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.foe);
        EnemyWorld w;
        w.PlaceHero(-8.0f);
        Enemy& front = Bring(w, c.foe, 1.0f);
        HoldStill(front);
        // With no reach and no speed the front foe remains a plain obstacle between the other one
        // and the hero.
        front.atkDist = 0.0f;
        Enemy& back = Bring(w, c.foe, 2.2f);
        back.GetRigidbody()->SetKinematic(false);
        w.Seconds(2.0f);
        // The three checks belong together. The brute records its neighbour, counts as touching it
        // and stops; the slime keeps no record of the contact and so has nothing to wait for.
        EXPECT_EQ(back.touchingEnemy, c.queues);
        EXPECT_EQ(back.collidingEnemies.empty(), !c.queues);
        EXPECT_EQ(back.moving, !c.queues);
    }
}

TEST(SlimeContacts, TheBodyNeverHurtsTheHeroAndOnceItTouchedTheHeroItsBlowIsIgnored) {
    {
        // Walking into the hero with its bite held back: the body marks the touch, deals nothing.
        EnemyWorld w;
        w.PlaceHero(0.0f);
        Enemy& e = Bring(w, kSlime, 2.0f);
        // Both the running cooldown and the value it restarts from are raised, so no bite falls
        // due; with a reach of 0 the slime doesn't stop short but walks right up against the hero.
        e.attackCooldown = e.atkCD = 100.0f;
        e.atkDist = 0.0f;
        w.Seconds(2.0f);
        EXPECT_TRUE(AsSlime(e).dealtDamage);
        EXPECT_EQ(w.hero().curHealth, w.hero().maxHealth);
        EXPECT_FALSE(e.touchingGround);  // a slime's own contacts never mark the ground
    }
    for (const bool dealt : {false, true}) {
        SCOPED_TRACE(dealt ? "after a touch" : "no touch yet");
        EnemyWorld w;
        w.PlaceHero(0.0f);
        Enemy& e = Bring(w, kJumpingSlime, 3.0f);
        HoldStill(e);
        Slime& s = AsSlime(e);
        // The flag is the only difference between the two runs, so the hero's lost or kept health
        // depends on it alone.
        s.dealtDamage = dealt;
        auto* blow = e.attackObj->GetComponent<Attack>();
        blow->atkType = Attack::kEnemyMelee;
        blow->dmg = 3;
        // The blow is handed to the hero without the slime attacking, so it must be filled in here
        // as an attack would: its kind, its damage and the slime it belongs to, whose dealtDamage
        // decides whether it counts.
        blow->creator = &e.gameObject();
        Contact touch;
        touch.other = e.attackObj.get();
        w.hero().OnTriggerEnter(touch);
        EXPECT_EQ(w.hero().curHealth, dealt ? w.hero().maxHealth : w.hero().maxHealth - 3);
    }
    {
        // Only the ground ends a jump.
        EnemyWorld w;
        Enemy& e = Bring(w, kJumpingSlime, 3.0f);
        Slime& s = AsSlime(e);
        GameObject* ground = w.engine().FindWithTag("Ground");
        ASSERT_NE(ground, nullptr);
        // The jump is only declared, not flown, as the contact rule is tested alone. The same
        // contact is sent twice, first with another slime, which must leave the jump and
        // touchingEnemy as they are, then with the ground.
        s.jumping = true;
        Contact bump;
        bump.other = &Bring(w, kSlime, 5.0f).gameObject();
        s.OnCollisionEnter(bump);
        EXPECT_TRUE(s.jumping);
        EXPECT_FALSE(s.touchingEnemy);
        bump.other = ground;
        s.OnCollisionEnter(bump);
        EXPECT_FALSE(s.jumping);
    }
}

// The bump that marks a melee slime's bite as dealt lasts for that bite only: it bites again.
TEST(SlimeContacts, AMeleeSlimeThatBumpedIntoTheHeroBitesAgain) {
    EnemyWorld w;
    w.PlaceHero(0.0f);
    Enemy& e = Bring(w, kSlime, 2.0f);
    e.dmg = 1;
    int bites = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        const float before = w.hero().curHealth;
        w.Frames(1);
        if (w.hero().curHealth < before) ++bites;
        w.hero().curHealth = w.hero().maxHealth;
    }
    EXPECT_GE(bites, 3);
}

TEST(SlimeKing, BelowHalfHealthHisSecondBlowComesThreeTimesInFiveInsteadOfTwo) {
    struct Case {
        float share;
        double secondShare;  // of the blows chosen up close
    } cases[] = {{0.6f, 0.4}, {0.4f, 0.6}};
    // One share lies above half health and one below. Counting the charges, the second blow is 0.6
    // × 0.4 = 24 % of all choices in the first case and 0.6 × 0.6 = 36 % in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        EnemyWorld w(false, 7);
        w.PlaceHero(0.0f);
        BossSlime& king = AsKing(Bring(w, kSlimeKing, 2.5f));
        HoldStill(king);
        king.health = static_cast<int>(static_cast<float>(king.totalHealth) * c.share);
        int charges = 0, first = 0, second = 0;
        const int draws = 2000;
        for (int i = 0; i < draws; ++i) {
            // Each round clears what the last choice left behind, so that every call is a fresh
            // decision and not the continuation of a blow already under way.
            king.attacking = king.attack2 = king.mustAttack = false;
            king.createdAttack = false;
            king.atkCD = 0.0f;
            king.attackTime = king.inicialAtkTime;
            king.dis = 2.0f;  // within both his reach and his charge's
            king.BehaviourBoss();
            EXPECT_NE(king.attacking, king.attack2);
            // The charge has to be asked about first: it too sets one of the two attack flags, as
            // the check above requires in every round, and would otherwise be counted as an
            // ordinary blow.
            if (king.mustAttack)
                ++charges;
            else if (king.attack2)
                ++second;
            else
                ++first;
        }
        // The charge comes first, two times in five; the blows share what is left.
        EXPECT_NEAR(static_cast<double>(charges) / draws, 0.4, 0.04);
        // The charges are left out of the total, because the shares in the table are of the two
        // blows alone. About 1200 of the 2000 draws remain, enough for the 0.05 allowed.
        EXPECT_NEAR(static_cast<double>(second) / (first + second), c.secondShare, 0.05);
    }
}

TEST(SlimeKing, HisSpitFliesOnlyIfTheHeroIsStillOnTheSideItWasWhenTheSpecialBegan) {
    for (const bool crosses : {false, true}) {
        SCOPED_TRACE(crosses ? "the hero crosses" : "the hero stays");
        EnemyWorld w;
        w.PlaceHero(-6.0f);
        BossSlime& king = AsKing(Bring(w, kSlimeKing, 3.0f));
        HoldStill(king);
        king.health = king.totalHealth / 4;
        for (int i = 0; i < 600 && !king.specialAttack; ++i) {
            // Cleared before every frame, so the special is never held back by its cooldown,
            // however long the king takes to choose it.
            king.specialCooldown = 0.0f;
            w.Frames(1);
        }
        ASSERT_TRUE(king.specialAttack);
        EXPECT_FALSE(king.shootingRight);
        if (crosses) w.PlaceHero(8.0f);
        std::size_t most = 0;
        glm::vec2 dir{0.0f};
        for (int i = 0; i < 96; ++i) {
            w.Frames(1);
            const auto balls = w.engine().FindObjectsOfType<Projectile>();
            // The largest number of balls in the air at one time, watched frame by frame over 1.6
            // seconds, since a count taken at the end could miss balls that have already gone.
            most = std::max(most, balls.size());
            if (!balls.empty()) dir = balls[0]->dir;
        }
        EXPECT_EQ(most, crosses ? 0u : 3u);
        // Without a ball the direction keeps its starting zero, so it is compared only when the
        // hero stayed.
        if (!crosses) {
            EXPECT_EQ(dir, glm::vec2(-1.0f, 0.0f));
        }
    }
}

TEST(SlimeKing, WhenHeDiesEveryOtherFoeDiesInTheSameFrameAndDropsItsGold) {
    EnemyWorld w;
    w.PlaceHero(-8.0f);
    Enemy& king = Bring(w, kSlimeKing, 4.0f);
    Enemy& brute = w.Bring(test::kBrute, 0.0f);
    Enemy& slime = Bring(w, kSlime, 7.0f);
    Enemy& bat = w.Bring(test::kBat, -3.0f);
    w.Frames(2);
    king.TakeDamage(king.health, glm::vec2(0.0f));
    EXPECT_TRUE(king.dead);
    // The king is dead as soon as the damage is dealt, but the others fall only when the next
    // frame runs; this pins down that order.
    EXPECT_FALSE(brute.dead);
    w.Frames(1);
    for (Enemy* e : {&brute, &slime, &bat}) {
        EXPECT_TRUE(e->dead);
        EXPECT_EQ(e->health, 0);
    }
    EXPECT_TRUE(king.died);
    // The drops come one frame after the deaths, so they are counted only now.
    w.Frames(1);
    for (Enemy* e : {&king, &brute, &slime, &bat}) EXPECT_TRUE(e->dropped);
    int drops = 0, gold = 0;
    for (Drop* d : w.engine().FindObjectsOfType<Drop>()) {
        // Foes can leave other things than gold, which would upset both the count of four and the
        // sum.
        if (d->dropType != Drop::kGold) continue;
        ++drops;
        gold += d->goldValue;
    }
    EXPECT_EQ(drops, 4);
    // Wave 1 of the first realm: each carries its own gold, nothing on top.
    EXPECT_EQ(gold, king.goldValue + brute.goldValue + slime.goldValue + bat.goldValue);
}

// The king strikes from far (3 units). Stopping at its reach from a hero who stands at the edge of
// the view, it stayed outside the view and beat him from where none of his blows reached it: no
// realm-2 run of the bot ever got past it. It comes into the view to fight, on either side.
TEST(SlimeKing, ComesIntoTheViewToFightAHeroAtItsEdge) {
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0.0f ? "right edge" : "left edge");
        EnemyWorld w;
        const FieldBounds f = MeasureField(w.engine(), w.engine().FindWithTag("Ground"));
        ASSERT_TRUE(f.hasView);
        const float edge = side > 0.0f ? f.viewRight : -f.viewLeft;
        w.PlaceHero(side * (edge - 0.6f));
        Player& h = w.hero();
        h.maxHealth = h.curHealth = 1e9f;
        BossSlime& king = w.Bring<BossSlime>(kSlimeKing, side * (edge + 2.5f));
        king.RemoveKinematic();
        float nearest = 1e9f;  // of its middle to the field's, over the fight's first seconds
        for (int i = 0; i < 6 * 60; ++i) {
            w.Frames(1);
            nearest = std::min(nearest, std::fabs(king.transform().position().x));
        }
        EXPECT_LT(nearest, edge - 1.0f) << "the king comes inside the view";
    }
}

}  // namespace
}  // namespace rw
