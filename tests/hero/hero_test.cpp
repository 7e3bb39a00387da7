// The hero in its practice field: walking and facing, speed from agility, the shield and its
// parry window, enemy blows and missiles, damage, knock-back, the barrier, mana and the scene entry.
#include <gtest/gtest.h>

#include "battle/ui_manager.h"
#include "enemies/damage_text.h"
#include "enemies/missiles.h"
#include "hero_world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/graphics.h"

namespace rw {
namespace {

using test::HeroWorld;
using test::WorldOptions;

// Hold covers 30 walking frames and then the release, so at speed 3 the hero covers 30 * 3 / 60 =
// 1.5 units. With both keys down the movement cancels, but the facing still settles to the right.
TEST(Hero, WalksAndFacesAndHoldingBothDirectionsStaysFacingRight) {
    HeroWorld w;
    Player& p = w.hero();
    const float x0 = p.transform().position().x;
    w.Hold(Key::LeftArrow, 30);
    EXPECT_FALSE(p.facingRight);
    EXPECT_LT(p.transform().localScale.x, 0.0f);
    EXPECT_NEAR(p.transform().position().x, x0 - 30 * p.moveSpeed * HeroWorld::kDt, 1e-3);

    w.Down(Key::LeftArrow);
    // Taken after one frame of walking left alone, so that step is not counted against the
    // standstill that follows.
    const float x1 = p.transform().position().x;
    w.Down(Key::RightArrow);
    w.Frames(10);
    EXPECT_NEAR(p.transform().position().x, x1, 1e-4);
    EXPECT_TRUE(p.facingRight);
    EXPECT_GT(p.transform().localScale.x, 0.0f);
}

TEST(Hero, SpeedAndSwingFromAgility) {
    struct Row {
        int agility;
        float speed, swing;
    };
    // Base speed 3 and swing 0.45 s in the hero's data; level 49 counts 48, level 50 counts 50.
    for (const Row r : {Row{1, 3.0f, 0.45f}, Row{49, 3.96f, 0.354f}, Row{50, 4.0f, 0.35f}}) {
        SCOPED_TRACE(r.agility);
        WorldOptions o;
        o.gameState = true;
        o.levels[4] = r.agility;
        HeroWorld w(o);
        EXPECT_NEAR(w.hero().moveSpeed, r.speed, 1e-5);
        EXPECT_NEAR(w.hero().attackCooldown, r.swing, 1e-5);
        const float x = w.hero().transform().position().x;
        // Half a second of walking, so the distance is half the speed: 1.98 units at agility 49.
        w.Hold(Key::RightArrow, 30);
        EXPECT_NEAR(w.hero().transform().position().x - x, r.speed * 30 * HeroWorld::kDt, 1e-3);
        w.Down(Key::Z);
        EXPECT_NEAR(w.hero().attackTime, r.swing - HeroWorld::kDt, 1e-5);  // less this frame's share
    }
}

// The raise opens the parry window, which closes by itself while the shield stays up. Letting go
// starts the wait, and the shield cannot rise again until that has run out.
TEST(Hero, ShieldParriesForItsFirstTenthAndWaitsASecondAfterLettingGo) {
    HeroWorld w;
    Player& p = w.hero();
    w.Down(Key::C);
    EXPECT_TRUE(p.defending);
    EXPECT_TRUE(p.parry);
    w.Frames(6);  // 0.1 s raised
    EXPECT_TRUE(p.defending);
    EXPECT_FALSE(p.parry);
    EXPECT_TRUE(w.hero().shieldObj->activeSelf());
    EXPECT_FLOAT_EQ(p.moveSpeed, 1.5f);  // halved behind the shield

    w.Up(Key::C);
    EXPECT_FALSE(p.canDefend);
    w.Frames(1);
    // The shield button's overlay counts the second down (read out before this frame's count).
    GameObject* overlay = p.shieldButtonM->Child(1);
    EXPECT_TRUE(overlay->activeSelf());
    // The wait is one second long, so the seconds left serve directly as the share of the overlay
    // to fill.
    EXPECT_NEAR(overlay->GetComponent<ui::Image>()->fillAmount, p.defendTime + HeroWorld::kDt, 1e-5);
    // This press stays down through the wait, and the shield then rises from the held key without
    // a new press. About 63 frames have passed since letting go by the check below, so the raise
    // is a few frames old and its six-frame parry window is still open.
    w.Down(Key::C);
    EXPECT_FALSE(p.defending);  // too soon
    w.Seconds(1.0f);
    EXPECT_TRUE(p.defending);
    EXPECT_TRUE(p.parry);  // a new raise opens a new window
}

// The target strikes with its own blow (damage 2); the hero stands where it reaches. In the grace
// after a lifting blow an open blow passes over him; the shield and the parry keep their rules.
struct Blow {
    const char* name;
    bool grace;
    bool shield;
    bool faceTarget;
    int parryFrames;  // frames the shield is up before the blow
    float heroHealth;
    int targetHealth;
    bool pushed;            // the hero moves away: knocked back or sent back by the block
    bool parryable = true;  // the foe's blow is within its parry window
};

TEST(Hero, EnemyBlowsAgainstShieldAndParryAlsoInTheGrace) {
    const Blow blows[] = {
        {"open", false, false, true, 0, 18.0f, 1000, true},
        {"blocked from the front", false, true, true, 20, 20.0f, 1000, true},
        {"from behind through the shield", false, true, false, 20, 18.0f, 1000, true},
        {"parried", false, true, true, 2, 20.0f, 998, false},
        {"open in the grace", true, false, true, 0, 20.0f, 1000, false},
        {"blocked from the front in the grace", true, true, true, 20, 20.0f, 1000, true},
        {"parried in the grace", true, true, true, 2, 20.0f, 998, false},
        {"a parry against a blow past its window is a block", false, true, true, 2, 20.0f, 1000, true, false},
    };
    for (const Blow& b : blows) {
        SCOPED_TRACE(b.name);
        HeroWorld w;
        Player& p = w.hero();
        w.PlaceHero(1.0f);
        if (!b.faceTarget) w.Hold(Key::LeftArrow, 1);
        if (b.shield) {
            w.Down(Key::C);
            w.Frames(b.parryFrames - 1);
        }
        if (b.grace) p.StartGrace(1.0f);
        const float x = p.transform().position().x;
        w.target().GetComponent<PracticeTarget>()->Strike();
        if (!b.parryable) w.targetEnemy().ParryWindowEnd();
        w.Frames(2);
        EXPECT_FLOAT_EQ(p.curHealth, b.heroHealth);
        EXPECT_EQ(w.targetEnemy().health, b.targetHealth);
        w.Frames(3);
        if (b.pushed) {
            EXPECT_LT(p.transform().position().x, x - 0.01f);
        } else {
            EXPECT_NEAR(p.transform().position().x, x, 1e-3);
        }
        if (b.targetHealth < 1000) {
            EXPECT_FALSE(w.targetEnemy().dmgFromParry);  // cleared at the end of the hit
            EXPECT_NE(w.engine().Find("CounterEffect"), nullptr);
            w.Seconds(1.1f);
            EXPECT_EQ(w.engine().Find("CounterEffect"), nullptr);
        }
    }
}

// Missiles keep their rule in the grace too.
TEST(Hero, AMissileHitsAlsoInTheGrace) {
    HeroWorld w;
    Player& p = w.hero();
    p.StartGrace(1.0f);
    Projectile& m = w.StillMissile(p.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    m.dir = glm::vec2(-1.0f, 0.0f);
    m.dmg = 3;
    w.Frames(3);
    EXPECT_FLOAT_EQ(p.curHealth, 17.0f);
}

// A lifting blow's grace holds while the hero is in the air and a little after he lands; he
// blinks meanwhile and shows his own colour again after.
TEST(Hero, ALiftingBlowsGraceHoldsInTheAirAndShortlyAfterLandingWithABlink) {
    HeroWorld w;
    Player& p = w.hero();
    w.Frames(5);  // standing on the ground
    p.TakeDamage(1, glm::vec2(-1.0f, 0.0f));
    bool dimmed = false;
    int frames = 0;
    while (p.onAir && frames < 120) {
        w.Frames(1);
        ++frames;
        EXPECT_TRUE(p.InGrace());
        dimmed = dimmed || p.sr->color.a < p.spriteColor.a;
    }
    ASSERT_FALSE(p.onAir);
    EXPECT_TRUE(dimmed);
    EXPECT_TRUE(p.InGrace());
    w.Seconds(Player::kLandedGrace + 0.05f);
    EXPECT_FALSE(p.InGrace());
    EXPECT_EQ(p.sr->color, p.spriteColor);
}

// The form without lift (a boss's laser) pushes with the clamped knock-back only.
TEST(Hero, KnockBackIsClampedSideways) {
    struct Row {
        glm::vec2 dir;
        glm::vec2 force;
    };
    // The sideways part is clamped to between -1 and 1 and then scaled by 100: 3 gives 100, -3
    // gives -100 and 0.5 stays in range and gives 50. A vertical force of 0 in a row means the
    // vertical speed is not checked.
    for (const Row r : {Row{{3, 0}, {100, 0}}, Row{{-3, 0.5f}, {-100, 0}}, Row{{0.5f, 1}, {50, 100}}}) {
        SCOPED_TRACE(r.dir.x);
        HeroWorld w;
        Player& p = w.hero();
        Body& rb = *p.rb;
        // Gravity, drag and any speed left over are taken away, so the velocity read later comes
        // from the knock-back alone.
        rb.gravityScale = 0.0f;
        rb.drag = 0.0f;
        rb.velocity = glm::vec2(0.0f);
        // The form without lift: only the knock-back acts.
        p.TakeDamage(1, r.dir, false);
        w.Frames(2);
        const float step = w.engine().time.fixedDeltaTime;
        // The expected speed is the force acting for a single physics step, even though two frames
        // pass. A push repeated on each step would overshoot it.
        EXPECT_NEAR(rb.velocity.x, r.force.x * step, 0.05f);
        if (r.force.y > 0.0f) {
            EXPECT_NEAR(rb.velocity.y, r.force.y * step, 0.05f);
        }
        EXPECT_FALSE(p.onAir);
    }
}

TEST(Hero, DamageNumbersAppearOnTheSideTheBlowCameFrom) {
    struct Row {
        bool faceRight;
        glm::vec2 dir;
        const char* point;
        float numberDirX;
    };
    // The direction is the way the blow travels, so -1 came from the right. Facing left mirrors
    // the hero, which is why the point depends on both: a blow from the right uses RDamagePop when
    // he faces right and LDamagePop when he faces left.
    const Row rows[] = {{true, {-1, 0}, "RDamagePop", -1.0f},
                        {true, {1, 0}, "LDamagePop", -1.0f},
                        {false, {-1, 0}, "LDamagePop", -1.0f},
                        {false, {1, 0}, "RDamagePop", -1.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.point) + (r.faceRight ? " facing right" : " facing left"));
        HeroWorld w;
        Player& p = w.hero();
        if (!r.faceRight) w.Hold(Key::LeftArrow, 1);
        // Looked up after the turn, since both the step and the mirroring move the points.
        const glm::vec3 at =
            (std::string(r.point) == "RDamagePop" ? p.rDamagePop : p.lDamagePop)->transform.position();
        p.TakeDamage(1, r.dir, false);
        // No frame is stepped after the damage, so the number is still where it appeared and can
        // be compared with the point.
        auto numbers = w.engine().FindObjectsOfType<DamageText>();
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_NEAR(numbers[0]->transform().position().x, at.x, 1e-4);
        EXPECT_FLOAT_EQ(numbers[0]->dir.x, r.numberDirX);
        EXPECT_EQ(numbers[0]->value, 1);
    }
}

// A missile with notDir unset is stopped only by a shield facing against its flight: one flying
// right needs the hero to face left. With notDir set, a raised shield stops it whichever way he
// faces. A hit costs 4, from 20 to 16.
TEST(Hero, MissilesAreBlockedByAShieldFacingThem) {
    struct Row {
        const char* name;
        glm::vec2 dir;
        bool notDir;
        bool shield;
        bool faceRight;
        bool hurts;
    };
    const Row rows[] = {
        {"from the left, no shield", {1, 0}, false, false, true, true},
        {"from the left, shield facing left", {1, 0}, false, true, false, false},
        {"from the left, shield facing right", {1, 0}, false, true, true, true},
        {"from the right, shield facing right", {-1, 0}, false, true, true, false},
        {"aimed, any shield", {1, 0}, true, true, true, false},
        {"aimed, shield facing away", {-1, 0}, true, true, false, false},
        {"aimed, no shield", {0.6f, -0.8f}, true, false, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        HeroWorld w;
        Player& p = w.hero();
        w.PlaceHero(-4.0f);
        if (!r.faceRight) w.Hold(Key::LeftArrow, 1);
        if (r.shield) w.Down(Key::C);
        // The missile is put on the hero himself, so it needs no flight to touch him and dir
        // merely says where it came from. Its fields are filled in before the next frame, when the
        // contact is worked out.
        Projectile& missile = w.StillMissile(p.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
        missile.dir = r.dir;
        missile.notDir = r.notDir;
        missile.dmg = 4;
        w.Frames(3);
        EXPECT_FLOAT_EQ(p.curHealth, r.hurts ? 16.0f : 20.0f);
        EXPECT_EQ(w.engine().Find("Missile"), nullptr);  // burst either way
    }
}

// While skills are barred the missile neither hurts nor bursts. It must still exist afterwards,
// whereas a blocked missile is gone just like one that hit.
TEST(Hero, MissilesPassThroughTheHeroWhileSkillsAreBarred) {
    HeroWorld w;
    Player& p = w.hero();
    p.SetCanSkillFalse();  // as a skill's animation does
    w.StillMissile(p.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f)).dmg = 4;
    w.Frames(3);
    EXPECT_FLOAT_EQ(p.curHealth, 20.0f);
    EXPECT_NE(w.engine().Find("Missile"), nullptr);
}

TEST(Hero, AVolleyStartedWhileBlessedBecomesTheBlessedVolley) {
    HeroWorld w;
    Player& p = w.hero();
    p.blessingActive = true;
    p.SetArrowVolleyTrue();
    // The swap to the blessed volley happens in the hero's frame and not inside
    // SetArrowVolleyTrue, so one frame has to pass before the flags are read.
    w.Frames(1);
    EXPECT_FALSE(p.arrowVolley);
    EXPECT_TRUE(p.blessedArrowVolley);
    p.SetArrowVolleyTrue();  // a blessed volley stays one
    // Read without a frame in between: the call itself leaves arrowVolley off while a blessed
    // volley is running.
    EXPECT_FALSE(p.arrowVolley);
    // One call ends either kind of volley, so whoever stops it need not know which one it became.
    p.SetArrowVolleyFalse();
    EXPECT_FALSE(p.blessedArrowVolley);
}

TEST(Hero, ManaFromSwordHitsAtMostEveryFifthOfASecondAndNotWhileBlessed) {
    HeroWorld w;
    Player& p = w.hero();
    p.curMana = 50.0f;
    // The 0.2 s limit also counts from the start of the scene, so without this wait the first gain
    // would be refused too.
    w.Seconds(0.25f);
    p.GainMana();
    // Comes in the same instant as the first call and is dropped, so one gain of 5 is counted and
    // not two.
    p.GainMana();
    EXPECT_FLOAT_EQ(p.curMana, 55.0f);
    // Lets the limit run out again, so the blessing is the one thing left that can refuse the next
    // gain.
    w.Seconds(0.25f);
    p.blessingActive = true;
    p.GainMana();
    EXPECT_FLOAT_EQ(p.curMana, 55.0f);
}

TEST(Hero, AHitFlashesRedForATenthOfASecond) {
    HeroWorld w;
    Player& p = w.hero();
    w.PlaceHero(1.0f);
    w.target().GetComponent<PracticeTarget>()->Strike();
    w.Frames(2);
    ASSERT_LT(p.curHealth, 20.0f);
    EXPECT_EQ(p.sr->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    w.Seconds(0.12f);
    // Its own colour again; the grace after the lifting blow blinks it (its alpha) meanwhile.
    EXPECT_EQ(glm::vec3(p.sr->color), glm::vec3(p.spriteColor));
}

// The flash runs in phases driven by the frames: the parent object grows, then the lights fade,
// and at the end they are switched off and the size is put back. The whole of it is over within 24
// frames, or 0.4 s.
TEST(Hero, TheCastFlashGrowsThenFadesThenGoes) {
    HeroWorld w;
    Player& p = w.hero();
    const glm::vec4 c{0.2f, 0.4f, 1.0f, 1.0f};
    const glm::vec3 size = p.effectsParent->transform.localScale;
    p.ShowLightEffect(c);
    EXPECT_EQ(p.lightEffects[0]->color, glm::vec4(1.0f));  // the white core
    EXPECT_EQ(p.lightEffects[1]->color, c);
    for (const auto& light : p.lightEffects) EXPECT_TRUE(light->gameObject().activeSelf());
    w.Frames(3);
    EXPECT_TRUE(p.growLEffect);
    // Growth is 20 units of scale a second, so three frames add 20 * 3 / 60 = 1. Depth is left as
    // it was.
    EXPECT_NEAR(p.effectsParent->transform.localScale.x, size.x + 20.0f * 3 * HeroWorld::kDt, 1e-4);
    EXPECT_FLOAT_EQ(p.effectsParent->transform.localScale.z, size.z);
    w.Seconds(0.2f);
    EXPECT_TRUE(p.fadeLEffect);
    EXPECT_LT(p.lightEffects[1]->color.a, 1.0f);
    w.Seconds(0.15f);
    // The size must come back exactly, or each later flash would start larger than the one before.
    EXPECT_EQ(p.effectsParent->transform.localScale, p.eParentInicialSize);
    for (const auto& light : p.lightEffects) EXPECT_FALSE(light->gameObject().activeSelf());
}

TEST(Hero, InfiniteManaRisesAndIsClampedAtTheNextFrame) {
    HeroWorld w;
    Player& p = w.hero();
    p.curMana = 10.0f;
    w.engine().FindObjectOfType<UIManager>()->InfiniteMana();  // the developer switch
    ASSERT_TRUE(p.infiniteMana);
    w.Frames(6);
    // Mana rises by 100 a second, so six frames take it from 10 to 20.
    EXPECT_NEAR(p.curMana, 10.0f + 100.0f * 6 * HeroWorld::kDt, 1e-3);
    w.Seconds(1.0f);
    // Above the maximum between frames, back at it in the next frame's clamp.
    EXPECT_GT(p.curMana, 100.0f);
    // The overshoot is at most one frame's gain, 100 / 60 or about 1.67. Code that reads mana
    // between frames must allow for a value slightly above the maximum.
    EXPECT_LT(p.curMana, 100.0f + 100.0f * HeroWorld::kDt + 1e-3f);
}

// The skills keep the order of their slots, and each slot's lock is carried over on its own: only
// the second is unlocked here, so the third stays locked. A touch build enters as platform 0.
TEST(Hero, SceneEntryGivesTheEquippedSkillsAndTheBuild) {
    WorldOptions o;
    o.gameState = true;
    o.touch = true;
    o.skills = {3, 10, 5};
    o.s2unlocked = true;
    HeroWorld w(o);
    EXPECT_EQ(w.hero().skillsID, (std::vector<int>{3, 10, 5}));
    EXPECT_TRUE(w.hero().s2unlocked);
    EXPECT_FALSE(w.hero().s3unlocked);
    EXPECT_EQ(w.hero().platform, 0);
}

// Pausing holds the hero still even with a direction key down, and it also disables the touch
// buttons' pointer triggers.
TEST(Hero, PausedHeroStandsStillAndTouchButtonsStopListening) {
    HeroWorld w({.touch = true});
    Player& p = w.hero();
    p.paused = true;
    const float x = p.transform().position().x;
    w.Hold(Key::RightArrow, 10);
    EXPECT_FLOAT_EQ(p.transform().position().x, x);
    auto* left = w.controls().GameplayButtons[0]->GetComponent<ui::PointerTrigger>();
    EXPECT_FALSE(left->enabled());
    p.paused = false;
    // The triggers are switched in the frame update, so clearing the flag needs one frame to take
    // effect.
    w.Frames(1);
    EXPECT_TRUE(left->enabled());
}

TEST(Hero, KeyWDrinksTheSelectedPotion) {
    HeroWorld w;
    Player& p = w.hero();
    p.potions = 1;
    p.curHealth = 10.0f;
    w.Down(Key::W);
    EXPECT_FLOAT_EQ(p.curHealth, 13.0f);  // 15 % of 20
    EXPECT_EQ(p.potions, 0);
    GameObject* number = p.healPop->FindChild("HealNumber");
    ASSERT_NE(number, nullptr);
    // The number under healPop shows the amount healed, 3, and not the new health of 13.
    EXPECT_EQ(number->GetComponent<TextMesh>()->text, "3");
    w.Up(Key::W);
    w.Seconds(1.1f);
    w.Down(Key::W);  // none left
    EXPECT_FLOAT_EQ(p.curHealth, 13.0f);
}

TEST(Hero, KeyHTogglesTheBlessingOnlyInDeveloperBuilds) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "developer build" : "player build");
        test::WorldOptions o;
        o.gameState = true;
        o.dev = dev;
        HeroWorld w(o);
        w.Down(Key::H);
        EXPECT_EQ(w.hero().blessingActive, dev);
        // The blessing flag flips in the frame of the key press, but the aura is checked a frame
        // later, to give it time to follow.
        w.Frames(1);
        EXPECT_EQ(w.hero().Auras->activeSelf(), dev);
    }
}

}  // namespace
}  // namespace rw
