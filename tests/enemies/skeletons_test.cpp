// The skeletons in the arena: where they climb out, when they change weapons, when the bow
// shoots (and when it holds its arrow), the queue behind another skeleton, and the mage's
// tilted circles.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "enemies/missiles.h"
#include "enemies/skeleton.h"
#include "enemies/skeleton_mage.h"
#include "enemy_world.h"

namespace rw {
namespace {

using test::EnemyWorld;
using Weapons = Skeleton::Weapons;

constexpr const char* kSkeleton = "enemies/skeleton";
constexpr const char* kArcher = "enemies/skeleton_archer";
constexpr const char* kMage = "enemies/skeleton_mage";

// The lift is checked twice: on a body the arena has just summoned, and on AdaptSpawnPos directly,
// where an entry height of 2 becomes 3 for both skeletons and stays 2 for the mage, with x and z
// passed through unchanged.
TEST(SkeletonEntry, SkeletonsClimbOutOneUnitAboveTheEntryPointAndTheMageDoesNot) {
    struct Case {
        const char* foe;
        float lift;
    };
    for (const Case& c : {Case{kSkeleton, 1.0f}, Case{kArcher, 1.0f}, Case{kMage, 0.0f}}) {
        SCOPED_TRACE(c.foe);
        EnemyWorld w;
        // Summon takes a position on the arena's foe list, so the name is looked up first; the
        // test then doesn't depend on the order in which the list is filled.
        const int index = [&] {
            for (std::size_t i = 0; i < w.arena().foes.size(); ++i)
                if (w.arena().foes[i].name == c.foe) return static_cast<int>(i);
            return -1;
        }();
        GameObject* body = w.arena().Summon(index);
        ASSERT_NE(body, nullptr);
        // Read before any frame runs, so this is the height the summoning chose and not one the
        // fall has already changed.
        const glm::vec3 at = body->transform.position();
        EXPECT_FLOAT_EQ(at.y, w.arena().groundY + c.lift);
        EXPECT_FLOAT_EQ(at.z, 0.0f);
        Enemy& e = *body->GetComponent<Enemy>();
        EXPECT_EQ(e.AdaptSpawnPos(glm::vec3(-4.0f, 2.0f, 3.0f)), glm::vec3(-4.0f, 2.0f + c.lift, 3.0f));
        // Handed to the physics after its set-up, it drops onto the ground.
        w.Seconds(1.0f);
        EXPECT_NEAR(body->transform.position().y, EnemyWorld::kGroundY, 0.05f);
    }
}

TEST(SkeletonKind, ItsCreationSetsItsValuesAndTheBlowLastsAsLongAsItsClip) {
    EnemyWorld w;  // wave 1 of the first realm: no growth, then the first realm's 0.75
    Skeleton& s = w.Bring<Skeleton>(kSkeleton, 4.0f);
    EXPECT_EQ(s.type, Enemy::kMelee);
    EXPECT_EQ(s.enemyName, Enemies::Skeleton);
    EXPECT_EQ(s.e.get(), &s);
    EXPECT_EQ(s.skeleton.get(), &s);
    EXPECT_FLOAT_EQ(s.atkDist, 2.0f);
    EXPECT_FLOAT_EQ(s.moveSpeed, 1.0f);
    EXPECT_FLOAT_EQ(s.bowRange, 10.0f);
    EXPECT_EQ(s.realHealth, 10);
    // Ten points times 0.75 is 7.5, cut down to the whole number 7. realHealth above keeps the
    // unscaled 10.
    EXPECT_EQ(s.health, 7);
    EXPECT_EQ(s.dmg, 1);
    EXPECT_FLOAT_EQ(s.atkDuration, s.anim->ClipLength("Attackv2"));
    // The line above compares two lengths that would also agree if both were zero, so this one
    // makes sure the clip really has a duration.
    EXPECT_GT(s.atkDuration, 0.0f);

    SkeletonMage& m = w.Bring<SkeletonMage>(kMage, -4.0f);
    EXPECT_EQ(m.type, Enemy::kRanged);
    EXPECT_EQ(m.enemyName, Enemies::SkeletonMage);
    EXPECT_EQ(m.skellyMage.get(), &m);
    EXPECT_FLOAT_EQ(m.atkDist, 12.0f);
    EXPECT_FLOAT_EQ(m.moveSpeed, 0.5f);
    EXPECT_FLOAT_EQ(m.baseProjectileCD, 6.0f);
    EXPECT_EQ(m.realHealth, 6);
    EXPECT_EQ(m.realDamage, 3);
}

TEST(SkeletonWeapons, TheWeaponFollowsTheDistanceOnlyWhenItMayChange) {
    struct Case {
        Weapons start;
        bool canChange;
        float dis;
        Weapons after;
    };
    // The distances fall around the two limits checked in the test above, a reach of 2 and a bow
    // range of 10: 1.5 is inside the reach, 5 lies between them and 12 is past both. The last two
    // cases repeat the first two with changing forbidden, so the starting weapon must stay.
    const Case cases[] = {
        {Weapons::bow, true, 1.5f, Weapons::sword},     // closer than the reach: the sword
        {Weapons::sword, true, 5.0f, Weapons::bow},     // between reach and bow range: the bow
        {Weapons::sword, true, 1.5f, Weapons::sword},   // already right
        {Weapons::sword, true, 12.0f, Weapons::sword},  // beyond the bow's range it walks in
        {Weapons::bow, false, 1.5f, Weapons::bow},     {Weapons::sword, false, 5.0f, Weapons::sword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << static_cast<int>(c.start) << " change " << c.canChange
                                        << " at " << c.dis);
        EnemyWorld w;
        Skeleton& s = w.Bring<Skeleton>(kSkeleton, 4.0f);
        s.weapon = c.start;
        s.canChangeWeapon = c.canChange;
        // The distance is written by hand and the behaviour called directly, with no frame in
        // between that could measure the real distance of hero and skeleton and replace it.
        s.dis = c.dis;
        s.BehaviourMelee();
        EXPECT_EQ(s.weapon, c.after);
        // This frame still fights with the weapon it had.
        EXPECT_EQ(s.usingBow, c.start == Weapons::bow);
        EXPECT_EQ(s.anim->GetBool("UsingBow"), c.start == Weapons::bow);
    }
}

// Hero and skeleton start 6 units apart, past the sword's reach of 2 and inside the bow's 10, so
// the whole chain has to run by itself: choose the bow, play the change, shoot.
TEST(SkeletonWeapons, AtRangeItPutsTheSwordAwayDrawsTheBowAndShoots) {
    EnemyWorld w;
    w.PlaceHero(-3.0f);
    Skeleton& s = w.Bring<Skeleton>(kSkeleton, 3.0f);
    s.atkCD = 0.0f;
    bool switched = false, shot = false;
    for (int i = 0; i < 180 && !shot; ++i) {
        w.Frames(1);
        // Drawing the bow is a passing state that is over by the time an arrow exists, so it is
        // noted as it happens; looking only after the loop would miss it.
        switched = switched || s.anim->IsState("DrawBow");
        shot = w.Count<EnemyArrow>() > 0;
    }
    EXPECT_TRUE(switched);
    EXPECT_TRUE(shot);
    EXPECT_EQ(s.weapon, Weapons::bow);
}

TEST(SkeletonWeapons, AHitSkeletonFlinchesWithTheWeaponInHandAndGoesBackToItsSet) {
    struct Case {
        Weapons weapon;
        const char* flinch;
        const char* standing;
        const char* walking;
    };
    for (const Case& c : {Case{Weapons::sword, "enemies/skeleton/hit_0", "Idle", "Walk"},
                          Case{Weapons::bow, "enemies/skeleton/bhit_0", "BowIdle", "BowWalk"}}) {
        SCOPED_TRACE(c.flinch);
        EnemyWorld w;
        w.PlaceHero(-7.0f);
        Skeleton& s = w.Bring<Skeleton>(kSkeleton, 4.0f);
        // This and the next lines take away every other reason to change pose: the body can't be
        // pushed, the weapon can't change, no attack comes due and there is no walking speed. Only
        // the hit is left to move the animator.
        s.GetRigidbody()->SetKinematic(true);
        s.canChangeWeapon = false;
        s.weapon = c.weapon;
        s.atkCD = 100.0f;
        s.moveSpeed = 0.0f;
        w.Seconds(1.0f);  // settled in the weapon's set
        // One point out of the seven a first-wave skeleton has, so it flinches and lives.
        s.TakeDamage(1, glm::vec2(0.0f));
        w.Frames(1);
        EXPECT_TRUE(s.anim->IsState("Damage"));
        EXPECT_EQ(s.anim->frame, c.flinch);
        w.Seconds(0.5f);
        // Standing or walking is accepted, since the point is which weapon's set it returns to. A
        // sword skeleton that came back in a bow pose would fail here.
        EXPECT_TRUE(s.anim->IsState(c.standing) || s.anim->IsState(c.walking)) << s.anim->state;
    }
}

TEST(SkeletonBow, FurtherOutThanEightAndAHalfItWalksOnAndDoesNotShoot) {
    // From x = 9 the hero is 4 units away in the first case and 11 in the second, on either side
    // of the bow range of 10. Both must hold their fire, so the 8.5 is a limit on the skeleton's
    // own place in the arena, not on its distance to the hero.
    for (const float heroX : {5.0f, -2.0f}) {  // within the bow's range, and beyond it
        SCOPED_TRACE(heroX);
        EnemyWorld w;
        w.PlaceHero(heroX);
        Skeleton& s = w.Bring<Skeleton>(kArcher, 9.0f);
        s.GetRigidbody()->SetKinematic(true);
        // With no cooldown left, a missing arrow can only come from the rule about the skeleton's
        // place.
        s.atkCD = 0.0f;
        w.Frames(20);  // a third of a second at one unit a second: still beyond 8.5
        EXPECT_LT(s.transform().position().x, 9.0f);
        EXPECT_GT(s.transform().position().x, 8.5f);
        EXPECT_TRUE(s.moving);
        EXPECT_FALSE(s.attacking);
        EXPECT_EQ(w.Count<EnemyArrow>(), 0);
    }
}

TEST(SkeletonBow, TheArrowFliesOnlyIfTheHeroIsStillOnTheSideNotedAtTheDraw) {
    for (const bool crossed : {false, true}) {
        SCOPED_TRACE(crossed);
        EnemyWorld w;
        w.PlaceHero(-2.0f);
        Skeleton& s = w.Bring<Skeleton>(kArcher, 3.0f);
        s.GetRigidbody()->SetKinematic(true);
        s.atkCD = 100.0f;  // no shot of its own
        w.Frames(1);
        // The side is noted and the arrow released by direct calls, which lets the hero be moved
        // exactly between the two. CheckArrowSide stores the side in arrowSide, and ShootArrow
        // lets the arrow go only if the hero is still there.
        s.CheckArrowSide();
        EXPECT_EQ(s.arrowSide, Skeleton::kHeroOnLeft);
        if (crossed) w.PlaceHero(6.0f);  // jumped over it while the string was drawn
        s.ShootArrow();
        w.Frames(1);
        const std::vector<EnemyArrow*> arrows = w.engine().FindObjectsOfType<EnemyArrow>();
        if (crossed) {
            EXPECT_TRUE(arrows.empty());
            continue;
        }
        // An assertion that ends the test, because the lines below read the first element and an
        // empty list has none.
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_EQ(arrows[0]->dir, glm::vec2(-1.0f, 0.0f));
        EXPECT_FLOAT_EQ(arrows[0]->speed, 10.0f);
        EXPECT_EQ(arrows[0]->dmg, s.dmg);
        // It leaves from the bow hand, on the side the skeleton faces.
        EXPECT_LT(arrows[0]->transform().position().x, 3.0f);
    }
}

TEST(SkeletonFrost, AFrozenSkeletonHoldsItsPoseAndTakesUpItsWeaponSetAgainWhenItThaws) {
    struct Case {
        const char* foe;
        const char* after;
    };
    for (const Case& c : {Case{kArcher, "BowIdle"}, Case{kMage, "Idle"}}) {
        SCOPED_TRACE(c.foe);
        EnemyWorld w;
        w.PlaceHero(-6.0f);
        Enemy& e = w.Bring(c.foe, 3.0f);
        // Both cooldowns are pushed out of the way because the loop runs an archer and a mage
        // through the same lines, and an attack just after the thaw would put either into a state
        // other than standing or walking.
        e.atkCD = 100.0f;
        e.projectileCD = 100.0f;
        w.Frames(5);
        e.frozen = true;
        w.Frames(3);
        EXPECT_TRUE(e.anim->IsState("Frozen"));
        EXPECT_TRUE(e.anim->GetBool("Frozen"));
        // A copy, since the animator goes on writing its own frame; the comparison a second later
        // needs the old value.
        const std::string pose = e.anim->frame;
        w.Seconds(1.0f);
        EXPECT_EQ(e.anim->frame, pose);
        // Three frames (0.05 s), the second above and this wait add up to ifreeze + 0.15 s, so the
        // check falls just after the frost has run out.
        w.Seconds(e.ifreeze - 0.9f);
        EXPECT_FALSE(e.frozen);
        EXPECT_TRUE(e.anim->IsState(c.after) ||
                    e.anim->IsState(std::string(c.after) == "Idle" ? "Walk" : "BowWalk"))
            << e.anim->state;
    }
}

TEST(SkeletonQueue, ASkeletonThatWalksIntoAnotherWaitsBehindIt) {
    EnemyWorld w;
    w.PlaceHero(-7.0f);
    Skeleton& front = w.Bring<Skeleton>(kSkeleton, 0.0f);
    Skeleton& back = w.Bring<Skeleton>(kSkeleton, 1.5f);
    for (Skeleton* s : {&front, &back}) {
        s->canChangeWeapon = false;  // sword in hand, so both walk at the hero
        s->weapon = Weapons::sword;
    }
    // The front skeleton becomes an obstacle in two steps. Without speed it stays where it lands,
    // and only after landing is it made kinematic, because a kinematic body no longer falls and
    // would hang where it was.
    front.moveSpeed = 0.0f;
    w.Seconds(0.5f);  // both on the ground
    front.GetRigidbody()->SetKinematic(true);
    w.Seconds(1.5f);
    EXPECT_TRUE(back.touchingEnemy);
    EXPECT_FALSE(back.otherEnemyInverseToPlayer);
    // Measured once the two already touch. At a speed of 1, a skeleton that walked on would cover
    // about a unit in the next second, against the thousandth allowed here.
    const float held = back.transform().position().x;
    w.Seconds(1.0f);
    EXPECT_NEAR(back.transform().position().x, held, 1e-3f);
    EXPECT_FALSE(back.moving);
    EXPECT_GT(back.transform().position().x, front.transform().position().x);
}

TEST(SkeletonMageCircle, TheCircleStandsAtTheSpawnPointsHeightInDepthTiltedTowardTheHero) {
    EnemyWorld w;
    w.PlaceHero(-3.0f);
    SkeletonMage& m = w.Bring<SkeletonMage>(kMage, 4.0f);
    w.Frames(1);
    // The spawn point gets a different value on each axis, so the result shows where each one
    // goes: x and y are kept, while the circle's depth of 1.5 comes from the height and not from
    // the point's own depth of 0.
    m.circleSpawn->transform.SetPosition(glm::vec3(2.0f, 1.5f, 0.0f));
    m.projectileCD = 0.0f;
    m.CreateSkeletonMagic();
    EXPECT_FLOAT_EQ(m.projectileCD, m.baseProjectileCD);
    // The cast has just set the cooldown to its base of 6 seconds, which would run out during the
    // ten seconds watched below and bring a second circle into the counts.
    m.projectileCD = 100.0f;  // no circle of its own meanwhile
    w.Frames(1);
    const std::vector<MagicCircle*> circles = w.engine().FindObjectsOfType<MagicCircle>();
    ASSERT_EQ(circles.size(), 1u);
    const Transform& t = circles[0]->transform();
    const glm::vec3 at = t.position();
    EXPECT_FLOAT_EQ(at.x, 2.0f);
    EXPECT_FLOAT_EQ(at.y, 1.5f);
    EXPECT_FLOAT_EQ(at.z, 1.5f);
    // Its forward axis points from the hero through the circle; its up stays upright.
    const glm::vec3 forward = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 away = glm::normalize(at - w.hero().transform().position());
    // Two unit vectors have a dot product of 1 only when they point the same way, so this one
    // number checks the tilt on all axes.
    EXPECT_NEAR(glm::dot(forward, away), 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(std::abs(t.localScale.x), 5.0f * std::abs(m.inicialScale.x));
    EXPECT_EQ(circles[0]->dmg, m.dmg);
    EXPECT_FLOAT_EQ(circles[0]->speed, 3.0f);
    // Even a circle whose animation never lets it fade is gone after ten seconds.
    circles[0]->gameObject().GetComponent<Animator>()->SetEnabled(false);
    // With the single frame run earlier the circle is about 9.8 seconds old after this wait and
    // about 10.1 after the next, one on each side of its ten-second life.
    w.Seconds(9.8f);
    EXPECT_EQ(w.Count<MagicCircle>(), 1);
    w.Seconds(0.3f);
    EXPECT_EQ(w.Count<MagicCircle>(), 0);
}

// Nothing is set by hand here: at 8 units the hero is inside the mage's reach of 12, and the mage
// at x = 4 is inside 8.5. The 300 frames are five seconds, less than the base cooldown of six, so
// the first cast may not wait for a full one.
TEST(SkeletonMageCircle, InTheArenaTheMageConjuresACircleThatFiresAtTheHero) {
    EnemyWorld w;
    w.PlaceHero(-4.0f);
    SkeletonMage& m = w.Bring<SkeletonMage>(kMage, 4.0f);
    m.GetRigidbody()->SetKinematic(true);
    bool circle = false, missile = false;
    for (int i = 0; i < 300 && !missile; ++i) {
        w.Frames(1);
        circle = circle || w.Count<MagicCircle>() > 0;
        missile = w.Count<Projectile>() > 0;
    }
    EXPECT_TRUE(circle);
    EXPECT_TRUE(missile);
    EXPECT_FALSE(m.moving);  // within reach and inside 8.5 it stands and casts
}

}  // namespace
}  // namespace rw
