// The sword combo and charged slash, the bow's draw levels and arrows, played with the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/camera_shake.h"
#include "enemies/missiles.h"
#include "hero/arrow.h"
#include "hero/attack.h"
#include "hero_world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/graphics.h"

namespace rw {
namespace {

using test::HeroWorld;
using test::WorldOptions;

HeroWorld WithDexterity(int dex) {
    WorldOptions o;
    o.gameState = true;
    o.levels[3] = dex;
    return HeroWorld(o);
}

// The arrow of one draw of `frames` frames, or of a draw held until the bow fires by itself
// (frames 0; `heldFor` then tells how long that took).
const Arrow* Draw(HeroWorld& w, int frames, float* heldFor = nullptr) {
    w.Seconds(0.3f);  // the bow's first delay
    if (frames > 0) {
        w.Hold(Key::X, frames);
    } else {
        w.Down(Key::X);
        int held = 1;
        while (w.Count<Arrow>() == 0 && held < 400) {
            w.Frames(1);
            ++held;
        }
        if (heldFor) *heldFor = static_cast<float>(held) * HeroWorld::kDt;
    }
    auto arrows = w.engine().FindObjectsOfType<Arrow>();
    return arrows.size() == 1 ? arrows[0] : nullptr;
}

TEST(HeroBow, DrawThresholdsShortenWithDexterity) {
    struct Row {
        int dex;
        float level2, level3;
    };
    for (const Row r : {Row{1, 0.5f, 3.0f}, Row{16, 0.2f, 2.7f}, Row{101, 0.2f, 1.5f}}) {
        SCOPED_TRACE(r.dex);
        const int level2Frames = static_cast<int>(r.level2 / HeroWorld::kDt + 0.5f);
        {
            HeroWorld w = WithDexterity(r.dex);
            EXPECT_NEAR(w.hero().level2HoldTime, r.level2, 1e-5);
            EXPECT_NEAR(w.hero().level3HoldTime, r.level3, 1e-5);
            const Arrow* a = Draw(w, level2Frames - 2);
            ASSERT_NE(a, nullptr);
            EXPECT_FLOAT_EQ(a->speed, 5.0f);  // weak up to the level-2 time
        }
        {
            HeroWorld w = WithDexterity(r.dex);
            const Arrow* a = Draw(w, level2Frames + 2);
            ASSERT_NE(a, nullptr);
            EXPECT_FLOAT_EQ(a->speed, 7.0f);  // normal past it
        }
        {
            HeroWorld w = WithDexterity(r.dex);
            float heldFor = 0.0f;
            const Arrow* a = Draw(w, 0, &heldFor);
            ASSERT_NE(a, nullptr);
            EXPECT_FLOAT_EQ(a->speed, 10.0f);  // full, fired at the level-3 time
            EXPECT_NEAR(heldFor, r.level3, 1.5f * HeroWorld::kDt);
        }
    }
}

TEST(HeroBow, DrawLevelsDecideSpeedDamageAndDelay) {
    struct Row {
        const char* name;
        float hold;
        float speed;
        int dmg;  // arrowDmg is 3 at the start: no bow level, dexterity value 1
        float delay;
        int lvl;
    };
    const Row rows[] = {
        {"weak", 0.3f, 5.0f, 1, 0.5f, 0},
        {"normal", 1.0f, 7.0f, 3, 1.0f, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        HeroWorld w;
        w.Seconds(0.3f);  // the bow's first delay
        w.Hold(Key::X, static_cast<int>(r.hold / HeroWorld::kDt));
        auto arrows = w.engine().FindObjectsOfType<Arrow>();
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_FLOAT_EQ(arrows[0]->speed, r.speed);
        EXPECT_EQ(arrows[0]->dmg, r.dmg);
        EXPECT_EQ(arrows[0]->lvl, r.lvl);
        EXPECT_EQ(arrows[0]->dir, glm::vec2(1.0f, 0.0f));
        EXPECT_LT(arrows[0]->transform().localScale.x, 0.0f);  // mirrored to fly right
        EXPECT_NEAR(w.hero().arrowCD, r.delay, 2 * HeroWorld::kDt);
        EXPECT_FLOAT_EQ(w.hero().holdTimer, 0.0f);
    }
}

TEST(HeroBow, ATapFiresNothingAndSetsNoDelay) {
    HeroWorld w;
    w.Seconds(0.3f);
    w.Hold(Key::X, 5);  // under 0.1 s
    EXPECT_EQ(w.Count<Arrow>(), 0);
    EXPECT_LE(w.hero().arrowCD, 0.0f);
    EXPECT_FLOAT_EQ(w.hero().holdTimer, 0.0f);
}

TEST(HeroBow, AFullDrawFiresByItselfAndFacingLeftFliesLeft) {
    HeroWorld w;
    w.Hold(Key::LeftArrow, 1);
    w.Seconds(0.3f);
    w.Down(Key::X);
    w.Seconds(3.1f);
    auto arrows = w.engine().FindObjectsOfType<Arrow>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_FLOAT_EQ(arrows[0]->speed, 10.0f);
    EXPECT_EQ(arrows[0]->dmg, 18);
    EXPECT_EQ(arrows[0]->lvl, 3);
    EXPECT_EQ(arrows[0]->dir, glm::vec2(-1.0f, 0.0f));
    EXPECT_TRUE(w.controls().bPressed);  // still held
}

TEST(HeroBow, TheBowButtonShowsTheDrawLevel) {
    HeroWorld w;
    Player& p = w.hero();
    w.Seconds(0.3f);
    GameObject* bow = p.bowButtonM.get();
    // Before any shot the first delay shows as a full overlay; the charge fills are defined.
    HeroWorld fresh;
    GameObject* freshBow = fresh.hero().bowButtonM.get();
    EXPECT_TRUE(freshBow->Child(1)->activeSelf());
    EXPECT_FLOAT_EQ(freshBow->Child(1)->GetComponent<ui::Image>()->fillAmount, 1.0f);
    for (std::size_t c : {2u, 3u})
        EXPECT_FALSE(std::isnan(freshBow->Child(c)->GetComponent<ui::Image>()->fillAmount));
    w.Down(Key::X);
    w.Seconds(0.3f);
    EXPECT_TRUE(bow->Child(2)->activeSelf());
    EXPECT_FALSE(bow->Child(3)->activeSelf());
    EXPECT_NEAR(bow->Child(2)->GetComponent<ui::Image>()->fillAmount, p.holdTimer / 0.5f, 0.05f);
    w.Seconds(0.5f);
    EXPECT_FALSE(bow->Child(2)->activeSelf());
    EXPECT_TRUE(bow->Child(3)->activeSelf());
    w.Up(Key::X);
    w.Frames(1);
    // The re-use overlay runs down from full.
    EXPECT_TRUE(bow->Child(1)->activeSelf());
    EXPECT_NEAR(bow->Child(1)->GetComponent<ui::Image>()->fillAmount, p.arrowCD / p.curArrCd, 1e-5);
}

TEST(HeroBow, AFullArrowLeavesItsBlastOnTheTarget) {
    HeroWorld w;
    w.PlaceHero(-1.0f);
    w.Seconds(0.3f);
    w.Down(Key::X);
    w.Seconds(3.0f);
    w.Seconds(0.5f);
    EXPECT_EQ(w.targetEnemy().health, 1000 - 18);
    auto blasts = w.engine().FindObjectsOfType<Explosion>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->dmg, 18);
    EXPECT_EQ(w.Count<Arrow>(), 0);
}

TEST(HeroBow, BlessedShotsAreAlwaysFullWithAShortDelay) {
    WorldOptions o;
    o.gameState = true;
    o.dev = true;
    HeroWorld w(o);
    w.Hold(Key::H, 1);  // the developer blessing
    ASSERT_TRUE(w.hero().blessingActive);
    w.Seconds(0.3f);
    w.Hold(Key::X, 12);
    auto arrows = w.engine().FindObjectsOfType<Arrow>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->lvl, 3);
    EXPECT_NEAR(w.hero().arrowCD, 0.3f, 2 * HeroWorld::kDt);
}

TEST(HeroBow, ArrowsBreakMissilesAndOnlyFullArrowsFlyOn) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "weak");
        HeroWorld w;
        w.hero().blessingActive = full;
        w.target().SetActive(false);
        w.PlaceHero(-6.0f);
        w.StillMissile(glm::vec3(-3.0f, w.hero().arrowSpawn->transform.position().y, 0.0f));
        w.Seconds(0.3f);
        w.Hold(Key::X, 20);
        w.Seconds(0.8f);
        EXPECT_EQ(w.engine().Find("Missile"), nullptr);
        EXPECT_EQ(w.Count<Arrow>(), full ? 1 : 0);
    }
}

TEST(HeroBow, ArrowsThatMeetNothingLeaveTheField) {
    HeroWorld w;
    w.target().SetActive(false);
    w.Seconds(0.3f);
    w.Hold(Key::X, 20);
    ASSERT_EQ(w.Count<Arrow>(), 1);
    w.Seconds(3.0f);
    EXPECT_EQ(w.Count<Arrow>(), 0);  // past the field's edge
    // One that stays on the field goes after five seconds of flight.
    w.Seconds(0.5f);
    w.Hold(Key::X, 20);
    ASSERT_EQ(w.Count<Arrow>(), 1);
    w.engine().FindObjectsOfType<Arrow>()[0]->speed = 0.0f;
    w.Seconds(4.6f);
    EXPECT_EQ(w.Count<Arrow>(), 1);
    w.Seconds(0.5f);
    EXPECT_EQ(w.Count<Arrow>(), 0);
}

// Plays a three-swing chain, each press inside the previous swing's combo window, and returns
// what each swing took from the target.
std::vector<int> ComboDamage(HeroWorld& w, int attack) {
    w.PlaceHero(0.6f);
    w.hero().attack = attack;
    std::vector<int> dealt;
    int before = w.targetEnemy().health;
    auto measure = [&] {
        dealt.push_back(before - w.targetEnemy().health);
        before = w.targetEnemy().health;
    };
    w.Hold(Key::Z, 3);
    w.Frames(5);
    w.Hold(Key::Z, 3);
    w.Frames(6);
    measure();
    w.Frames(11);
    w.Hold(Key::Z, 3);
    w.Frames(4);
    measure();
    w.Frames(30);
    measure();
    return dealt;
}

TEST(HeroSword, ThreeSwingChainWithTheLastAtOneAndAHalf) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        HeroWorld w;
        w.game->engine->random.Seed(seed);
        const std::vector<int> dealt = ComboDamage(w, 10);
        // 10 + 1..4 for the plain swings; 1.5 times that, truncated, for the third.
        EXPECT_GE(dealt[0], 11);
        EXPECT_LE(dealt[0], 14);
        EXPECT_GE(dealt[1], 11);
        EXPECT_LE(dealt[1], 14);
        EXPECT_GE(dealt[2], 16);
        EXPECT_LE(dealt[2], 21);
        EXPECT_EQ(w.targetEnemy().health, 1000 - dealt[0] - dealt[1] - dealt[2]);
    }
}

TEST(HeroSword, BlessedSwingsHitHarderAndGainNoMana) {
    HeroWorld w;
    w.hero().blessingActive = true;
    w.hero().curMana = 50.0f;
    const std::vector<int> dealt = ComboDamage(w, 10);
    EXPECT_GE(dealt[0], 16);
    EXPECT_LE(dealt[0], 21);
    EXPECT_GE(dealt[2], 24);
    EXPECT_LE(dealt[2], 31);
    EXPECT_FLOAT_EQ(w.hero().curMana, 50.0f);
}

TEST(HeroSword, SwordHitsGainMana) {
    HeroWorld w;
    w.hero().curMana = 50.0f;
    w.Seconds(0.3f);  // mana is gained at most every 0.2 s, counted from the first frame
    ComboDamage(w, 3);
    EXPECT_FLOAT_EQ(w.hero().curMana, 65.0f);
}

TEST(HeroSword, ASingleSwingEndsAndStartsTheReuseDelay) {
    HeroWorld w;
    Player& p = w.hero();
    w.Hold(Key::Z, 2);
    EXPECT_TRUE(p.attacking);
    EXPECT_EQ(w.heroState(), "MeleeAttack");
    w.Frames(30);
    EXPECT_FALSE(p.attacking);
    EXPECT_EQ(w.heroState(), "Idle");
    // Pressing again at once is refused until the delay runs out.
    w.Frames(2);
    w.Hold(Key::Z, 2);
    EXPECT_FALSE(p.attacking);
    w.Seconds(0.5f);
    w.Hold(Key::Z, 2);
    EXPECT_TRUE(p.attacking);
}

TEST(HeroSword, TheSwordArmsOnTheFirstFrameAndItsShapeIsOnOnlyWhileTheBladeSwings) {
    HeroWorld w;
    Player& p = w.hero();
    Attack& sword = *p.attackObj->GetComponent<Attack>();
    BoxShape& blade = *p.attackObj->GetComponent<BoxShape>();
    sword.atkType = 5;  // whatever it held before
    EXPECT_FALSE(blade.enabled());
    w.Down(Key::Z);
    EXPECT_TRUE(p.createdAttack);
    EXPECT_EQ(sword.atkType, Attack::kHeroSword);
    EXPECT_FLOAT_EQ(sword.lifeTime, p.attackCooldown);
    std::vector<bool> on;
    for (int i = 0; i < 30; ++i) {
        w.Frames(1);
        on.push_back(blade.enabled());
    }
    const auto first = std::find(on.begin(), on.end(), true);
    ASSERT_NE(first, on.end());
    const auto last = std::find(first, on.end(), false);
    // On for the swing's middle stretch (0.1 s to 0.25 s of the clip), off before and after.
    EXPECT_GE(first - on.begin(), 4);
    EXPECT_NEAR(static_cast<float>(last - first) * HeroWorld::kDt, 0.15f, 2 * HeroWorld::kDt);
    EXPECT_EQ(std::find(last, on.end(), true), on.end());
}

TEST(HeroSword, HitObjectsOfTypeTwoAndUpOrNegativeRemoveThemselves) {
    struct Row {
        int atkType;
        bool stays;
    };
    for (const Row r : {Row{-1, false}, Row{0, true}, Row{1, true}, Row{2, false}, Row{7, false}}) {
        SCOPED_TRACE(r.atkType);
        HeroWorld w;
        GameObject* go = w.engine().CreateObject("Blow");
        auto* a = go->AddComponent<Attack>();
        a->atkType = r.atkType;
        a->lifeTime = 0.2f;
        w.Seconds(0.15f);
        EXPECT_NE(w.engine().Find("Blow"), nullptr);
        w.Seconds(0.1f);
        EXPECT_EQ(w.engine().Find("Blow") != nullptr, r.stays);
    }
}

TEST(HeroSword, OnlyTheSwordReportsTheSwordDamage) {
    WorldOptions o;
    o.gameState = true;
    o.levels[5] = 2;  // sword level 2: 7
    HeroWorld w(o);
    Attack& sword = *w.hero().attackObj->GetComponent<Attack>();
    EXPECT_EQ(sword.GetDamage(), 7);
    EXPECT_EQ(sword.dmg, 7);
    sword.atkType = Attack::kEnemyMelee;
    EXPECT_EQ(sword.GetDamage(), 0);
}

TEST(HeroSword, AHeldButtonChargesTheSlashAfterTheFirstSwing) {
    HeroWorld w;
    Player& p = w.hero();
    SpriteRenderer& sr = *p.sr;
    w.Down(Key::Z);
    EXPECT_TRUE(p.attacking);
    bool flashed = false;
    for (int i = 0; i < 120 && !flashed; ++i) {
        w.Frames(1);
        flashed = sr.flatTint;
    }
    EXPECT_TRUE(flashed);  // white flash at half a second of holding after the swing
    EXPECT_FALSE(p.attacking);
    EXPECT_GE(p.attackHoldTimer, 0.5f);
    // The sword button fills over the half second; the charge glow is on.
    GameObject* fill = p.atkButtonM->Child(1);
    EXPECT_TRUE(fill->activeSelf());
    EXPECT_GT(fill->GetComponent<ui::Image>()->fillAmount, 0.9f);
    EXPECT_TRUE(p.holdEffect->activeSelf());
    w.Frames(8);
    EXPECT_FALSE(sr.flatTint);
    w.Up(Key::Z);
    EXPECT_TRUE(p.attacking);
    EXPECT_FALSE(p.canMove);

    EXPECT_NEAR(p.attackTime, p.attackCooldown * 5.0f, HeroWorld::kDt);
    w.Frames(1);
    EXPECT_EQ(w.heroState(), "ChargedSlash");
    EXPECT_FALSE(fill->activeSelf());
    EXPECT_FALSE(p.holdEffect->activeSelf());
    w.Seconds(1.0f);
    EXPECT_TRUE(p.canMove);  // given back at the end of the slash
    w.Seconds(1.5f);
    EXPECT_FALSE(p.attacking);
}
// The charged slash holds the hero's feet until its swing is done, at any agility: a quick hero's
// slash ends (his attack time is short) before its clip would have freed them, and he stood rooted
// until a foe struck him, which far-off archers never did.
TEST(HeroSword, TheChargedSlashGivesTheFeetBackAtAnyAgility) {
    for (const int agility : {1, 100, 150, 240}) {
        SCOPED_TRACE(testing::Message() << "agility " << agility);
        HeroWorld w;
        Player& p = w.hero();
        p.stats->speed = agility;
        w.Frames(1);
        w.Down(Key::Z);
        w.Seconds(1.3f);  // a swing, then the charge
        w.Up(Key::Z);
        EXPECT_FALSE(p.canMove);  // held while the slash plays
        w.Seconds(2.5f);          // the slowest slash has ended
        EXPECT_TRUE(p.canMove);
        const float x = p.transform().position().x;
        w.Down(Key::LeftArrow);
        w.Seconds(0.5f);
        w.Up(Key::LeftArrow);
        EXPECT_LT(p.transform().position().x, x - 0.5f) << "he walks again";
    }
}

// The charged slash jolts the picture for a moment: only the drawing moves (the camera's transform,
// the hero and game time run exactly as without it), and the stored setting turns it off.
TEST(HeroSword, TheChargedSlashShakesThePictureOnly) {
    struct Run {
        float most = 0.0f;  // the largest shake seen
        float last = 0.0f;  // the shake at the end
        glm::vec3 camera{0.0f};
        glm::vec3 hero{0.0f};
        double time = 0.0;
    };
    auto play = [](bool shakeOn) {
        HeroWorld w;
        if (!shakeOn) w.game->settings.Set(kCameraShakeSetting, "0");
        Camera* cam = Camera::Main(w.engine());
        EXPECT_NE(cam, nullptr);
        Run r;
        if (!cam) return r;
        w.Down(Key::Z);
        w.Frames(70);
        w.Up(Key::Z);
        EXPECT_NEAR(w.hero().attackTime, w.hero().attackCooldown * 5.0f, HeroWorld::kDt);  // the slash
        for (int i = 0; i < 60; ++i) {
            w.Frames(1);
            r.most = std::max(r.most, glm::length(cam->ShakeOffset()));
        }
        r.last = glm::length(cam->ShakeOffset());
        r.camera = cam->transform().position();
        r.hero = w.hero().transform().position();
        r.time = w.engine().time.time;
        return r;
    };
    const Run on = play(true), off = play(false);
    EXPECT_GT(on.most, 0.02f);
    EXPECT_LT(on.most, 0.2f);  // a few pixels of the art
    EXPECT_EQ(on.last, 0.0f);  // over within a second
    EXPECT_EQ(off.most, 0.0f);
    EXPECT_EQ(on.camera, off.camera);
    EXPECT_EQ(on.hero, off.hero);
    EXPECT_EQ(on.time, off.time);
}

}  // namespace
}  // namespace rw
