// Enemy missiles, blasts, drops and damage numbers: the arrow's fall at two frame rates and its way
// through the ground, the magic missile aimed at where the hero stood, blasts growing and fading, a
// hatched foe's facing and empty drops, gold with the desktop factor, potions with a full bag and
// with room, the kicks and the counter form of damage numbers.
#include <gtest/gtest.h>

#include "enemies/blasts.h"
#include "enemies/damage_text.h"
#include "enemies/drop.h"
#include "enemies/missiles.h"
#include "enemy_world.h"
#include "platform/render/text_mesh.h"

namespace rw {
namespace {

using test::EnemyWorld;

// Looks the template up in the game data the arena already runs on, so a test can spawn by name or
// hand the reference to a component as its projectile. A name that isn't found is not checked
// here.
TemplateRef Template(EnemyWorld& w, const char* name) {
    return TemplateRef{name, w.engine().data().FindTemplate(name)};
}

// Both cases last one second, so the sideways distance is the same 10 units, from x -20 to -10.
// The fall is not the same: 2.10 over 60 frames but 1.10 over 30, because it builds up by frame.
// The expected fall therefore belongs to its frame rate, and changing dt or frames means working
// out a new figure.
TEST(EnemyArrowFlight, TheFallGrowsWithTimeAliveAtAnyFrameRate) {
    struct Case {
        float dt;
        int frames;
        float fallen;
    } cases[] = {{1.0f / 60.0f, 60, 2.10f}, {1.0f / 30.0f, 30, 1.10f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        EnemyWorld w;
        GameObject* go = w.engine().CreateObject("Arrow");
        go->transform.SetPosition(glm::vec3(-20.0f, 20.0f, 0.0f));  // far from the hero and the ground
        w.engine().CreateObject("Picture", go);
        auto* arrow = go->AddComponent<EnemyArrow>();
        arrow->speed = 10.0f;
        arrow->dir = glm::vec2(1.0f, 0.0f);
        w.Frames(1, c.dt);  // its first frame: set up, and the first step
        // One step has already been taken, so the rest is frames - 1: 1 + 59 makes the 60 steps
        // that the expected distances count on.
        w.Frames(c.frames - 1, c.dt);
        EXPECT_NEAR(go->transform.position().x, -10.0f, 1e-3f);
        EXPECT_NEAR(20.0f - go->transform.position().y, c.fallen, 0.01f);
        // Its picture points along the flight, downward.
        EXPECT_LT(go->Child(0)->transform.EulerZ(), 0.0f);
    }
}

// The two waits bracket the five seconds: still there at 4.9, gone at 5.1. It flies left from x
// -30, out of the way of the hero and the foes.
TEST(EnemyArrowFlight, AnArrowMeetingNothingIsGoneAfterFiveSeconds) {
    EnemyWorld w;
    GameObject* go = w.engine().CreateObject("Arrow");
    go->transform.SetPosition(glm::vec3(-30.0f, 0.0f, 0.0f));
    go->AddComponent<EnemyArrow>()->dir = glm::vec2(-1.0f, 0.0f);
    // The Ref turns false once the object is destroyed, while the raw pointer would be left
    // dangling, so the checks for its end go through the Ref.
    const Ref<GameObject> arrow(go);
    w.Seconds(4.9f);
    EXPECT_TRUE(arrow);
    w.Seconds(0.2f);
    EXPECT_FALSE(arrow);
}

TEST(EnemyArrowFlight, AnArrowPassesThroughTheGroundUnseenAndIsGoneAfterFiveSeconds) {
    // It keeps its flight and its fall below the field; where it met the ground its splinters
    // fly at its tip, which leads the way on a left-flying arrow as on a right-flying one.
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        EnemyWorld w;
        // With the hero at the arrow's back it can't be hit on the way, which is what the full
        // health at the end of the loop relies on.
        w.PlaceHero(-8.0f * side);  // behind it
        GameObject* go =
            w.engine().Instantiate(Template(w, "enemies/enemy_arrow"), glm::vec3(0.0f, -2.5f, 0.0f));
        go->GetComponent<EnemyArrow>()->dir = glm::vec2(side, 0.0f);
        const Ref<GameObject> arrow(go);
        GameObject* burst = nullptr;
        float metAt = 0.0f;  // the arrow's x when it met the ground
        // Runs until the burst turns up, with 120 frames as a limit so that an arrow that never
        // meets the ground fails the assert below instead of looping for ever.
        for (int f = 0; f < 120 && !burst; ++f) {
            // Taken before the frame that makes the burst, so the distance measured below also
            // holds up to one frame of flight.
            metAt = arrow->transform.position().x;
            w.Frames(1);
            burst = w.engine().Find("ArrowBurst");
        }
        ASSERT_NE(burst, nullptr);
        // Multiplying by side makes forward positive in both directions, so one pair of limits
        // serves the left-flying and the right-flying arrow.
        const float ahead = (burst->transform.position().x - metAt) * side;
        EXPECT_GT(ahead, 0.2f) << "the splinters fly at the tip, ahead of the arrow";
        EXPECT_LT(ahead, 0.8f);
        w.Seconds(2.0f);
        ASSERT_TRUE(arrow);
        EXPECT_LT(arrow->transform.position().y, EnemyWorld::kGroundY - 2.0f);
        EXPECT_FALSE(arrow->Child(0)->activeInHierarchy()) << "nothing of it is drawn over the ground";
        // 2.0 + 2.9 is only 4.9 seconds; the flight before it met the ground supplies the rest of
        // the five.
        w.Seconds(2.9f);
        EXPECT_FALSE(arrow);
        EXPECT_EQ(w.hero().curHealth, w.hero().maxHealth);
    }
}

TEST(MagicMissile, FliesAtWhereTheHeroStoodWhenTheCircleAppeared) {
    EnemyWorld w;
    w.PlaceHero(-4.0f);
    // A copy by value: it must keep the old place when the hero is moved further down.
    const glm::vec3 stood = w.hero().transform().position();
    GameObject* circle = w.engine().CreateObject("Circle");
    circle->transform.SetPosition(glm::vec3(4.0f, 0.0f, 0.0f));
    w.engine().CreateObject("Spawn", circle);
    auto* mc = circle->AddComponent<MagicCircle>();
    mc->projectile = Template(w, "enemies/bolt");
    mc->dmg = 4;
    mc->speed = 2.0f;
    // The circle needs this frame to set itself up and note where the hero stands. Moving the hero
    // before it would make the new place the target.
    w.Frames(1);
    w.PlaceHero(3.0f);  // the hero moves before the circle fires
    // Called directly, so the shot doesn't depend on the timing of an animation.
    mc->ShootProjectile();
    auto missiles = w.engine().FindObjectsOfType<Projectile>();
    ASSERT_EQ(missiles.size(), 1u);
    Projectile& m = *missiles[0];
    EXPECT_TRUE(m.notDir);
    EXPECT_EQ(m.dmg, 4);
    const glm::vec3 from = m.transform().position();
    const glm::vec3 aim = glm::normalize(stood - from);
    const glm::vec3 heading = m.transform().right();
    // The dot product of two unit vectors is 1 only when they point the same way, so a missile
    // turned towards the hero's new place at x 3 would fall short of it.
    EXPECT_NEAR(glm::dot(aim, heading), 1.0f, 1e-4f);
    // The circle spins, and once it fades it shrinks away.
    const float turned = circle->transform.LocalEulerZ();
    w.Frames(6);
    EXPECT_NE(circle->transform.LocalEulerZ(), turned);
}

// The sign of the x scale is the facing: -5 looks left and is gone one frame after Fade, while 5
// looks right, survives that frame and needs up to half a second more.
TEST(MagicMissile, ALeftFacingCircleGoesOnItsFirstFadingFrameARightFacingOneAfterHalfASecond) {
    for (float sx : {-5.0f, 5.0f}) {
        SCOPED_TRACE(sx);
        EnemyWorld w;
        GameObject* circle = w.engine().CreateObject("Circle");
        circle->transform.SetLocalScale(glm::vec3(sx, 5.0f, 5.0f));
        auto* mc = circle->AddComponent<MagicCircle>();
        const Ref<GameObject> held(circle);
        w.Frames(1);
        mc->Fade();
        w.Frames(1);
        if (sx < 0.0f) {
            EXPECT_FALSE(held);
        } else {
            EXPECT_TRUE(held);
            w.Seconds(0.5f);
            EXPECT_FALSE(held);
        }
    }
}

// Nothing here calls ShootProjectile or Fade: the template's animation has to do both, with one
// missile out by 0.7 seconds and the circle gone by 1.7.
TEST(MagicMissile, TheCirclesOwnAnimationFiresItsMissileAndShrinksItAway) {
    EnemyWorld w;
    GameObject* circle =
        w.engine().Instantiate(Template(w, "enemies/magic_circle"), glm::vec3(3.0f, 0.0f, 0.0f));
    circle->transform.SetLocalScale(glm::vec3(5.0f));
    const Ref<GameObject> held(circle);
    w.Seconds(0.7f);
    EXPECT_EQ(w.Count<Projectile>(), 1);
    w.Seconds(1.0f);
    EXPECT_FALSE(held);
}

// The life of 10 in the first two cases is far too long to matter, so growth alone must end them.
// In the slow case growth past 2 runs at 0.2 a second, reaching only about 2.1 in the half second
// of fading, well short of 5. The last case has grow set as well, but would reach its target only
// at 0.5 seconds, after its life of 0.3 has run out.
TEST(Blasts, GrowthEndsTheBlastUnlessItSlowsAndFadesAndJustDieOnlyLivesOut) {
    struct Case {
        const char* what;
        bool grow, slowGrow, justDie;
        float life;
        float goneBy;  // seconds
        float aliveAt;
    } cases[] = {
        // 2 a second from 1 to 2: gone at 0.5 s however much life is left.
        {"fast growth", true, false, false, 10.0f, 0.55f, 0.45f},
        // Slows at 2 and fades out half a second later, before reaching its slow target.
        {"slow growth", true, true, false, 10.0f, 1.05f, 0.9f},
        // Only its life counts.
        {"just die", true, false, true, 0.3f, 0.35f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyWorld w;
        GameObject* go = w.engine().CreateObject("Blast");
        GameObject* pics = w.engine().CreateObject("Pictures", go);
        (void)pics;
        auto* b = go->AddComponent<Explosion>();
        b->grow = c.grow;
        b->slowGrow = c.slowGrow;
        b->justDie = c.justDie;
        b->life = c.life;
        b->scaleRate = 2.0f;
        b->targetScale = 2.0f;
        b->slowRate = 0.2f;
        b->slowTarget = 5.0f;
        const Ref<GameObject> held(go);
        w.Seconds(c.aliveAt);
        EXPECT_TRUE(held);
        // goneBy counts from the start, so only the difference is waited: 0.55 - 0.45 leaves 0.1
        // seconds.
        w.Seconds(c.goneBy - c.aliveAt);
        EXPECT_FALSE(held);
    }
}

TEST(Blasts, ASparkLivesItsLifeTime) {
    EnemyWorld w;
    GameObject* go = w.engine().Instantiate(Template(w, "enemies/hit_spark"), glm::vec3(0.0f));
    // Set before the first frame, replacing the template's own value; the checks at 0.28 and 0.33
    // seconds then close in on 0.3.
    go->GetComponent<HitEffect>()->lifeTime = 0.3f;
    const Ref<GameObject> held(go);
    w.Seconds(0.28f);
    EXPECT_TRUE(held);
    w.Seconds(0.05f);
    EXPECT_FALSE(held);
}

TEST(Hatching, AMissileFlyingLeftHatchesALeftFacingFoeThatDropsNothing) {
    EnemyWorld w;
    w.PlaceHero(-6.0f);
    GameObject* bolt = w.engine().Instantiate(Template(w, "enemies/bolt"), glm::vec3(2.0f, -2.0f, 0.0f));
    auto* m = bolt->GetComponent<Projectile>();
    m->dir = glm::vec2(-1.0f, 0.0f);
    // Hatches without a collision, and before a frame has run, so the direction set above is what
    // decides the facing.
    m->Hit();
    Enemy* hatched = nullptr;
    for (Enemy* e : w.engine().FindObjectsOfType<Enemy>()) hatched = e;
    ASSERT_NE(hatched, nullptr);
    EXPECT_FALSE(hatched->createdNormaly);
    EXPECT_FALSE(hatched->playerAtRight);
    EXPECT_FALSE(hatched->goldDrop);
    EXPECT_FALSE(hatched->potionDrop);
    w.Frames(1);
    EXPECT_FALSE(hatched->GetRigidbody()->isKinematic);  // it falls at once
    const float y = hatched->transform().position().y;
    w.Frames(10);
    EXPECT_LT(hatched->transform().position().y, y);
    hatched->TakeDamage(hatched->health, glm::vec2(0.0f));
    w.Frames(2);
    // The killing blow takes exactly its remaining health; with both drop references empty, its
    // death must leave nothing behind.
    EXPECT_EQ(w.Count<Drop>(), 0);
}

// Without touch the amount is multiplied by 1.5 and truncated: 33 gives 49.5, shown and added as
// 49. With touch it stays 33. The short form is for display only: 12000 reads +12K, yet the
// counter gets the full 12000.
TEST(Drops, GoldShowsItsAmountAndReachesTheCounterWithTheDesktopFactor) {
    struct Case {
        bool touch;
        int carried, added;
        const char* shown;
    } cases[] = {{true, 33, 33, "+33"}, {false, 33, 49, "+49"}, {true, 12000, 12000, "+12K"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EnemyWorld w(c.touch);
        GameObject* go =
            w.engine().Instantiate(Template(w, "enemies/gold_drop"), glm::vec3(0.0f, -2.0f, 0.0f));
        auto* d = go->GetComponent<Drop>();
        d->goldValue = c.carried;
        const Ref<GameObject> held(go);
        w.Seconds(1.05f);
        TextMesh* text = nullptr;
        // The scene holds other texts too, so the amount is picked out by its object's name.
        for (TextMesh* t : w.engine().FindObjectsOfType<TextMesh>())
            if (t->gameObject().name == "GoldText") text = t;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, c.shown);
        // The amount is on show before it is paid out: the counter is still 0 here and rises by
        // the time the drop is gone.
        EXPECT_EQ(w.ui().playerGold, 0);
        w.Seconds(1.1f);
        EXPECT_FALSE(held);
        EXPECT_EQ(w.ui().playerGold, c.added);
    }
}

TEST(Drops, APotionWaitsOutAFullBagAndOtherwiseHomesInFasterAndFaster) {
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "full bag" : "room in the bag");
        EnemyWorld w;
        Player& p = w.hero();
        // One below the maximum is the edge case: there is room for exactly this potion.
        p.potions = full ? p.maxPotions : p.maxPotions - 1;
        const int before = p.potions;
        const glm::vec3 at = p.transform().position() + glm::vec3(5.0f, 0.0f, 0.0f);
        GameObject* go = w.engine().Instantiate(Template(w, "enemies/potion_drop"), at);
        const Ref<GameObject> held(go);
        auto* d = go->GetComponent<Drop>();
        w.Seconds(d->lifeTime + 0.2f);
        // With a full bag it must not move towards the hero at all, and it runs out by itself
        // without changing the count.
        if (full) {
            EXPECT_FLOAT_EQ(go->transform.position().x, at.x);
            w.Seconds(5.0f);
            EXPECT_FALSE(held);
            EXPECT_EQ(p.potions, before);
        } else {
            // Read once the homing has begun, so the comparison half a second later shows that it
            // is still speeding up.
            const float speed = d->speed;
            w.Seconds(0.5f);
            EXPECT_GT(d->speed, speed);
            w.Seconds(3.0f);
            EXPECT_FALSE(held);
            EXPECT_EQ(p.potions, before + 1);
        }
    }
}

// The kicks are random, so 40 numbers are thrown in one world and checked against the limits of
// the range, not against fixed values. Only the first is marked as a parry, which gives the
// counter form one sample and the plain form the other 39.
TEST(DamageNumbers, KickedSidewaysAndUpWithinTheirRangesAndTheCounterFormOnAParry) {
    EnemyWorld w;
    const float step = w.engine().time.fixedDeltaTime;
    const float g = PhysicsWorld::Of(w.engine())->gravity().y;
    for (int i = 0; i < 40; ++i) {
        GameObject* go =
            w.engine().Instantiate(Template(w, "hero/damage_number"), glm::vec3(0.0f, 20.0f, 0.0f));
        auto* n = go->GetComponent<DamageText>();
        n->dir = glm::vec2(1.0f, 0.0f);
        n->value = 7;
        n->parry = i == 0;
        w.Frames(1);  // its first frame: the kick waits for the next physics step
        const glm::vec2 before = n->rb->velocity;
        // A frame doesn't have to contain a physics step, so up to three are run until the
        // velocity changes. Stopping at the first change keeps the measurement to a single step.
        for (int k = 0; k < 3 && n->rb->velocity == before; ++k) w.Frames(1);
        // Dividing the change by the step length turns it back into an acceleration. Gravity acted
        // in the same step, so the upward checks subtract g to leave the kick alone.
        const glm::vec2 v = (n->rb->velocity - before) / step;  // the kick over one step, and gravity
        EXPECT_GE(v.x, 10.0f - 0.5f);
        EXPECT_LE(v.x, 89.0f + 0.5f);
        EXPECT_GE(v.y - g, 120.0f - 1.0f);
        EXPECT_LE(v.y - g, 276.0f + 1.0f);
        if (i == 0) {
            EXPECT_EQ(n->tm->text, "<size=50%>COUNTER!<size=100%><br>7");
        } else {
            EXPECT_EQ(n->tm->text, "7");
        }
        w.engine().Destroy(go);
    }
}

}  // namespace
}  // namespace rw
