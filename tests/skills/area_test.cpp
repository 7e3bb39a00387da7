// The area skills: the shock's chain damage and its limits, the vortex's place, the fog's full and
// half hits, the lunar wave's place, travel and damage, the mine's place, the energy shield and
// the blessing.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/damage_text.h"
#include "platform/render/effects.h"
#include "platform/render/sprite_renderer.h"
#include "skill_world.h"

namespace rw {
namespace {

using test::SkillWorld;

// The chain only starts after the beam, so the clock is checked on both sides: nothing at about
// 1.9 s, one tick by 2.1 s and a second tick one second later. The foes are marked electrocuted by
// hand, because the beam points away and can't mark them itself.
TEST(ElectricShock, TheChainHitsEveryElectrocutedEnemyOncePerEnemyEachSecond) {
    struct Case {
        bool blessed;
        int enemies;
        int magic;
        // What one foe loses in a tick is the number of chained foes times magic, tripled when
        // blessed: 3 x 20 = 60, and 3 x 20 x 3 = 180. A lone foe still takes its own 20. With
        // magic 0 each share counts as 1, so three foes make 3.
        int perTick;
    } cases[] = {{false, 3, 20, 60}, {true, 3, 20, 180}, {false, 1, 20, 20}, {false, 3, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perTick);
        SkillWorld w;
        w.Hero(c.magic, 0, c.blessed);
        w.hero().facingRight = false;  // the beam runs away from the foes
        std::vector<Enemy*> foes;
        for (int k = 0; k < c.enemies; ++k) {
            Enemy& e = w.Foe(2.0f + 2.0f * static_cast<float>(k));
            e.electrocuted = true;
            foes.push_back(&e);
        }
        auto* shock = w.Copied<ElectricShock>(test::kShock);
        w.Frames(1);
        // The chain must ignore the multiplier: the expected 60 is 3 x 20, and a tick that used
        // this 5 would take 300.
        shock->multiplier = 5.0f;
        w.Seconds(1.9f);
        for (Enemy* e : foes) EXPECT_EQ(w.Lost(*e), 0);
        w.Seconds(0.2f);
        for (Enemy* e : foes) EXPECT_EQ(w.Lost(*e), c.perTick);
        // One number a foe shows the tick's whole damage.
        EXPECT_EQ(w.Count<DamageText>(), c.enemies);
        // The links join neighbours only.
        EXPECT_EQ(w.Count<LineController>() > 0, c.enemies > 1);
        w.Seconds(1.0f);
        for (Enemy* e : foes) EXPECT_EQ(w.Lost(*e), 2 * c.perTick);
    }
}

// Being electrocuted isn't enough to be chained: this foe carries the mark but stands too far out.
// The beam flies left, away from it, so any loss could only come from the chain.
TEST(ElectricShock, AnEnemyOutsideTheMiddleIsNotChainedAndTheHeadStopsAtTheEdge) {
    SkillWorld w;
    w.Hero(20);
    w.hero().facingRight = false;
    Enemy& out = w.Foe(14.0f);
    out.electrocuted = true;
    auto* shock = w.Copied<ElectricShock>(test::kShock);
    w.Seconds(2.5f);
    // The foe may have moved during the 2.5 s, so its place is checked first. Had it come into the
    // middle, the zero loss below would say nothing about the limit.
    ASSERT_GT(out.transform().position().x, 9.0f);
    EXPECT_EQ(w.Lost(out), 0);
    EXPECT_GE(shock->end->transform.position().x, -20.0f);
    EXPECT_NEAR(shock->end->transform.position().x, -20.0f, 1e-3f);
    // After the beam the hero is free again.
    EXPECT_TRUE(w.hero().canUseSkills);
    EXPECT_TRUE(w.hero().canMove);
}

TEST(ElectricShock, TheBeamMarksWhatItTouches) {
    SkillWorld w;
    w.Hero(20);
    w.hero().facingRight = true;
    Enemy& e = w.Foe(4.0f);
    w.Copy(test::kShock);
    // 0.6 s is well before the chain's first tick at about 2 s, so the loss below comes from the
    // beam's touch alone.
    w.Seconds(0.6f);
    EXPECT_TRUE(e.electrocuted);
    EXPECT_EQ(w.Lost(e), 20);  // one touch: 1 x 20
}

TEST(ElectricShock, ABlessedShocksLinesAreDrawnOneAndAHalfWide) {
    for (bool blessed : {false, true}) {
        SCOPED_TRACE(blessed);
        SkillWorld w;
        w.Hero(20, 0, blessed);
        w.hero().facingRight = false;
        for (float x : {2.0f, 4.0f}) w.Foe(x).electrocuted = true;
        w.Copy(test::kShock);
        // The beam's holder and segments while it runs, then the first tick's link.
        std::size_t seen = 0, links = 0;
        // 130 frames are a little over 2 s at 60 a second, just long enough to go past the first
        // tick. A shorter loop would see the beam's lines but no link.
        for (int f = 0; f < 130; ++f) {
            w.Frames(1);
            for (LineController* lc : w.engine().FindObjectsOfType<LineController>()) {
                if (!lc->lr) continue;  // made this frame, set up on its first
                ++seen;
                // Only a line joining foes has e1 set, which tells the links from the beam's own
                // lines.
                if (lc->e1) ++links;
                if (blessed) {
                    EXPECT_FLOAT_EQ(lc->lr->startWidth, 1.5f);
                    EXPECT_FLOAT_EQ(lc->lr->endWidth, 1.5f);
                } else {
                    EXPECT_LT(lc->lr->startWidth, 1.0f);  // the template's own
                }
            }
        }
        // The width checks sit inside the loop and would pass if no line ever appeared. These two
        // counts make sure that both beam lines and links were measured.
        EXPECT_GT(seen, 100u);
        EXPECT_GT(links, 0u);
    }
}

TEST(SkillPoses, TheVolleyAndTheCastPlayTheirWindUpActionAndFollowThrough) {
    // The pictures the hero shows while a skill runs, each new one once, in order.
    struct Case {
        int skill;
        float seconds;
        std::vector<std::string> first;  // the opening pictures
        std::string last;                // the last before the pose ends ("": a held light, any)
    } cases[] = {{test::kVolley, 2.0f, {"hero/volley_0", "hero/volley", "hero/volley_1"}, "hero/volley_2"},
                 {test::kShock, 1.5f, {"hero/cast_0", "hero/cast", "hero/cast_1"}, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        SkillWorld w;
        w.Hero(10);
        w.Copy(c.skill);
        std::vector<std::string> seen;
        bool ended = false;
        for (int f = 0; f < static_cast<int>(c.seconds * 60.0f); ++f) {
            w.Frames(1);
            const std::string& now = w.hero().sr->sprite;
            const bool posing = now.rfind(c.first[0].substr(0, 9), 0) == 0;  // "hero/voll" or "hero/cast"
            if (!posing) {
                // Once a pose has been seen, the first other picture ends it for good. Pictures of
                // a later pose are then not recorded, so the last entry stays the last picture of
                // the first pose.
                ended = ended || !seen.empty();
                continue;
            }
            if (!ended && (seen.empty() || seen.back() != now)) seen.push_back(now);
        }
        // This has to stop the test when it fails, since the next line copies the first three
        // entries and would run past the end of a shorter list.
        ASSERT_GE(seen.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3), c.first);
        if (!c.last.empty()) {
            EXPECT_EQ(seen.back(), c.last);
        }
        EXPECT_TRUE(ended) << "the pose gives way when the skill is over";
    }
}

TEST(FireVortex, ItStandsHalfAUnitAheadAndStaysWhenTheHeroMoves) {
    for (bool right : {false, true}) {
        SkillWorld w;
        w.hero().facingRight = right;
        GameObject* v = w.Copy(test::kVortex);
        w.Frames(1);
        // The place is remembered before the hero moves to 3, so the later check compares with the
        // spot of the cast and not with the hero.
        const float x = v->transform.position().x;
        EXPECT_NEAR(x, right ? 0.5f : -0.5f, 1e-3f);
        w.PlaceHero(3.0f);
        EXPECT_NEAR(v->transform.position().x, x, 1e-3f);
        w.Seconds(3.0f);  // the animation's end removes it
        EXPECT_EQ(w.Count<FireVortex>(), 0);
    }
}

TEST(FireVortex, AFoeInsideAtTheCastIsBurntLikeOneThatWalksIn) {
    // 3 x magic 20, once per contact; blessed 1.5 times that.
    struct Case {
        float foeX;  // where the foe stands when the vortex is cast
        bool blessed;
        int lost;
    } cases[] = {{0.5f, false, 60}, {0.5f, true, 90}, {4.0f, false, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.foeX << (c.blessed ? " blessed" : ""));
        SkillWorld w;
        w.Hero(20, 0, c.blessed);
        w.hero().facingRight = true;
        Enemy& e = w.Foe(c.foeX);
        w.Copy(test::kVortex);
        w.Frames(2);
        // The case at 4.0 is the foe that walks in: it must be unhurt outside, then it is put at
        // 0.5, where the vortex stands, at its own height. The other cases start there.
        if (c.foeX > 1.0f) {
            EXPECT_EQ(w.Lost(e), 0);
            e.transform().SetPosition(glm::vec3(0.5f, e.transform().position().y, 0.0f));
        }
        // The foe stays inside for the whole half second, yet the loss must still be that of a
        // single contact.
        w.Seconds(0.5f);
        EXPECT_EQ(w.Lost(e), c.lost);
    }
}

TEST(FreezingFog, FullOnTheFirstTouchHalfOnTheNextFullAgainAfterAThaw) {
    SkillWorld w;
    w.Hero(20);
    Enemy& e = w.Foe(2.0f);
    w.Copy(test::kFog);
    w.Seconds(0.5f);
    EXPECT_TRUE(e.frozen);
    EXPECT_EQ(w.Lost(e), 40);  // 2 x 20
    w.Seconds(1.5f);
    w.Copy(test::kFog);
    w.Seconds(0.5f);
    EXPECT_EQ(w.Lost(e), 60);  // half: 2 x 0.5 x 20
    e.firstfreezeHit = true;   // as a thaw leaves it
    w.Seconds(1.5f);
    w.Copy(test::kFog);
    w.Seconds(0.5f);
    // The loss is a running total over the three fogs: 40 + 20 + 40. Without the flag set above,
    // the third would count as another half hit and end at 80.
    EXPECT_EQ(w.Lost(e), 100);
}

TEST(FreezingFog, AFoeInsideAtTheCastIsFrozenAtFullStrength) {
    SkillWorld w;
    w.Hero(20);
    Enemy& e = w.Foe(0.3f);
    w.Copy(test::kFog);
    w.Seconds(0.3f);
    EXPECT_TRUE(e.frozen);
    EXPECT_EQ(w.Lost(e), 40);  // 2 x 20
}

TEST(FreezingFog, ABlessedFogTouchesEverythingInsideAgainEveryHalfSecond) {
    SkillWorld w;
    w.Hero(20, 0, true);
    Enemy& e = w.Foe(1.0f);
    w.Copy(test::kFog);
    // 1.58 s ends just after the touch at 1.5 s and well before the one at 2 s, so exactly four
    // touches count. The blessing adds touches, not strength: the first is still 2 x 20.
    w.Seconds(1.58f);
    // The first touch at once, then again from 0.5 s every half second: 40 + 20 + 20 + 20.
    EXPECT_EQ(w.Lost(e), 100);
}

TEST(LunarWave, ItWaitsBesideTheHeroUnseenThenTravelsTowardTheFacing) {
    SkillWorld w;
    w.hero().facingRight = false;
    auto* wave = w.Copied<LunarWave>(test::kLunar);
    w.Frames(1);
    EXPECT_FLOAT_EQ(wave->transform().localScale.x, 5.0f);
    // Its crescent is drawn for an even scale: set out five times wide, it stands five times tall.
    EXPECT_FLOAT_EQ(wave->transform().localScale.y, 5.0f);
    EXPECT_NEAR(wave->transform().position().x, -1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(wave->sr->color.a, 0.0f);
    EXPECT_TRUE(w.hero().lunarWave);
    const float x = wave->transform().position().x;
    wave->SetMoveTrue();
    w.Frames(10);
    // The hero faces left, so travelling means a falling x, by more than one unit in ten frames.
    EXPECT_LT(wave->transform().position().x, x - 1.0f);
    EXPECT_FLOAT_EQ(wave->sr->color.a, 1.0f);
}

TEST(LunarWave, TheHeroSlashReleasesItAndAnUnreleasedWaveGoesAfterFiveSeconds) {
    SkillWorld w;
    w.Slots(test::kLunar);
    w.Cast(0);
    // Nothing here calls SetMoveTrue: the wave cast from the slot must be set moving by the hero
    // within this second.
    w.Seconds(1.0f);
    auto waves = w.engine().FindObjectsOfType<LunarWave>();
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_TRUE(waves[0]->move);
    EXPECT_FALSE(w.hero().lunarWave);

    auto* still = w.Copied<LunarWave>(test::kLunar);
    w.Frames(1);
    // Both the hero's flag and the wave's own are cleared, so that the release of the first wave
    // can't send this one off too.
    w.hero().lunarWaveMove = false;
    still->move = false;
    // The wave is destroyed during the wait, so it is watched through a Ref, which turns false
    // then; the plain pointer must not be used after that.
    const Ref<GameObject> alive(&still->gameObject());
    w.Seconds(4.9f);
    EXPECT_TRUE(alive);
    w.Seconds(0.2f);
    EXPECT_FALSE(alive);
}

TEST(LunarWave, DamageMixesMagicWithTheSword) {
    for (bool blessed : {false, true}) {
        SkillWorld w;
        w.Hero(10, 0, blessed);
        w.hero().attack = 20;
        w.hero().swordAttack = 12;
        w.hero().facingRight = true;
        Enemy& e = w.Foe(3.0f);
        auto* wave = w.Copied<LunarWave>(test::kLunar);
        w.Frames(1);
        wave->multiplier = 2.0f;
        wave->flickTime = -100.0f;  // one touch only
        wave->SetMoveTrue();
        w.Seconds(0.6f);
        // The blessing is worth half as much again: 74 x 1.5 = 111. The multiplier is fixed at 2
        // above, so neither number depends on the skill's data.
        EXPECT_EQ(w.Lost(e), blessed ? 111 : 74);
    }
}

TEST(RunicMine, ItLiesBehindTheHeroAndBurstsUnderTheFirstEnemy) {
    SkillWorld w;
    w.Hero(10);
    w.hero().facingRight = true;
    GameObject* m = w.Copy(test::kMine);
    w.Frames(1);
    EXPECT_NEAR(m->transform.position().x, -0.15f, 1e-4f);
    // Without a parent the mine stays where it was laid when the hero walks on.
    EXPECT_EQ(m->parent(), nullptr);
    Enemy& e = w.Foe(-0.15f);
    w.Frames(3);
    EXPECT_EQ(w.Count<RunicMine>(), 0);
    // 4 x 10 x (0.95 to 1.05).
    EXPECT_GE(w.Lost(e), 38);
    EXPECT_LE(w.Lost(e), 42);
}

TEST(RunicMine, AFoeOnTheSpotAtTheCastSetsItOffAtFullStrength) {
    SkillWorld w;
    w.Hero(10);
    w.hero().facingRight = true;
    // The foe is there before the mine, 0.15 from where it will lie, so the mine must notice a foe
    // it already touches and not just one that arrives.
    Enemy& e = w.Foe(0.0f);
    w.Copy(test::kMine);
    w.Frames(3);
    EXPECT_EQ(w.Count<RunicMine>(), 0);
    EXPECT_GE(w.Lost(e), 38);
    EXPECT_LE(w.Lost(e), 42);
}

TEST(EnergyShield, ItTakesTheHitsUntilSpentAndCracksOnTheWay) {
    for (bool blessed : {false, true}) {
        SCOPED_TRACE(blessed);
        SkillWorld w;
        w.hero().maxHealth = w.hero().curHealth = 100.0f;
        w.hero().blessingActive = blessed;
        auto* shield = w.Copied<EnergyShield>(test::kShield);
        w.Frames(1);
        EXPECT_TRUE(w.hero().barrier);
        const float full = blessed ? 150.0f : 100.0f;
        EXPECT_FLOAT_EQ(shield->maxHealth, full);
        // Damage is a whole number, so a blessed quarter of 37.5 is rounded up to 38. Rounded
        // down, 37 would leave 113 of 150, still above three quarters, and the first crack might
        // not show.
        const int quarter = static_cast<int>(std::ceil(full * 0.25f));
        w.hero().TakeDamage(quarter, glm::vec2(1.0f, 0.0f));
        w.Frames(1);
        EXPECT_EQ(shield->sr->sprite, shield->cracksprite[0]);
        w.hero().TakeDamage(quarter, glm::vec2(1.0f, 0.0f));
        w.Frames(1);
        EXPECT_EQ(shield->sr->sprite, shield->cracksprite[1]);
        EXPECT_FLOAT_EQ(w.hero().curHealth, 100.0f);
        // This uses up the rest: 25 + 25 + 50 = 100 plain, and 38 + 38 + 75 = 151 against 150
        // blessed. The one point too many must not reach the hero, whose health is still 100
        // below.
        w.hero().TakeDamage(static_cast<int>(full * 0.5f), glm::vec2(1.0f, 0.0f));
        w.Frames(2);
        EXPECT_FALSE(w.hero().barrier);
        EXPECT_EQ(w.Count<EnergyShield>(), 0);
        EXPECT_FLOAT_EQ(w.hero().curHealth, 100.0f);
    }
}

TEST(EnergyShield, ItFadesAfterTenSeconds) {
    SkillWorld w;
    w.Copy(test::kShield);
    // The two waits put the end between 9.9 and 10.1 s. No hit lands, so time alone removes the
    // shield.
    w.Seconds(9.9f);
    EXPECT_TRUE(w.hero().barrier);
    w.Seconds(0.2f);
    EXPECT_FALSE(w.hero().barrier);
}

TEST(GoddessBlessing, FillsManaThenDrainsItAndEndsAtNone) {
    SkillWorld w;
    w.Slots(test::kBlessing, test::kVolley);
    w.Cast(0);
    w.Frames(1);
    EXPECT_TRUE(w.hero().blessingActive);
    // The blessing drains one mana a second, so one frame after the cast the full 100 is short by
    // just that frame's time.
    EXPECT_NEAR(w.hero().curMana, 100.0f - w.kDt, 0.05f);  // the cost came back
    w.Seconds(10.0f);
    EXPECT_NEAR(w.hero().curMana, 90.0f, 0.3f);
    // Another skill's cost shortens it; at 0 it ends at once.
    w.Cast(1);
    // The volley costs 30, paid from the same mana that keeps the blessing going, so 90 falls to
    // 60 and half a minute of blessing is lost.
    EXPECT_NEAR(w.hero().curMana, 60.0f, 0.3f);
    // 0.01 is less than one frame's drain of about 0.017, so the bar empties on the next frame and
    // the blessing has to end.
    w.hero().curMana = 0.01f;
    w.Frames(2);
    EXPECT_FALSE(w.hero().blessingActive);
    EXPECT_EQ(w.Count<GoddessBlessing>(), 0);
}

TEST(GoddessBlessing, SwordHitsGiveNoManaWhileItLasts) {
    // The same three-swing chain on a foe, with and without the blessing: plain, each hit gives
    // mana; blessed, the bar only drains.
    for (bool blessed : {false, true}) {
        SCOPED_TRACE(blessed);
        SkillWorld w;
        w.hero().attack = 1;
        w.hero().facingRight = true;
        w.Foe(0.9f);
        if (blessed) {
            w.Slots(test::kBlessing);
            w.Cast(0);
            w.Frames(1);
            ASSERT_TRUE(w.hero().blessingActive);
        }
        w.Seconds(0.3f);
        // Set after the blessing has filled the bar, so both runs start from 50 with room to rise
        // or fall.
        w.hero().curMana = 50.0f;
        for (int swing = 0; swing < 3; ++swing) {
            w.Hold(Key::Z, 3);
            // A short gap after the first two swings lets the next press carry on the chain; the
            // longer wait after the third gives it time to land.
            w.Frames(swing == 2 ? 30 : 6);
        }
        if (blessed) {
            EXPECT_TRUE(w.hero().blessingActive);
            // The swings take under a second, so the drain is less than one point. Mana from the
            // hits would outweigh it and leave the bar above 50.
            EXPECT_LT(w.hero().curMana, 50.0f);
        } else {
            EXPECT_GE(w.hero().curMana, 60.0f);
        }
    }
}

}  // namespace
}  // namespace rw
