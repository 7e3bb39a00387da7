// The missile skills: the volley's arrow damage (plain, blessed and piercing, at least 1), the
// hero's aim while it streams, the sword rain's count and timing, a sword's blasts, and where the
// homing orbs go.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "enemies/blasts.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "skill_world.h"

namespace rw {
namespace {

using test::SkillWorld;

TEST(ArrowVolley, ArrowsCarryTheirShareOfMagicAndBow) {
    struct Case {
        int magic, bow;
        bool blessed;
        int hit;  // what one arrow takes off the first enemy
    } cases[] = {{50, 10, false, 8}, {50, 10, true, 12}, {2, 1, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        SkillWorld w;
        w.Hero(c.magic, c.bow, c.blessed);
        w.hero().facingRight = true;
        Enemy& a = w.Foe(4.0f);
        auto* volley = w.Copied<ArrowVolley>(test::kVolley);
        ASSERT_NE(volley, nullptr);
        volley->rminAng = volley->rmaxAng = 180.0f;  // straight ahead
        w.Frames(1);
        volley->rof = 0.0f;
        w.Frames(1);
        volley->lifeTime = 0.0f;  // just the first arrow
        w.Seconds(0.5f);
        EXPECT_EQ(w.Lost(a), c.hit);
        EXPECT_EQ(w.Count<ArrowVolley>(), 0);
        EXPECT_TRUE(w.hero().canMove);
    }
}

TEST(ArrowVolley, ABlessedArrowPiercesAndHitsTheNextEnemyAsHard) {
    SkillWorld w;
    w.Hero(50, 10, true);
    w.hero().facingRight = true;
    Enemy& a = w.Foe(3.0f);
    Enemy& b = w.Foe(6.0f);
    auto* volley = w.Copied<ArrowVolley>(test::kVolley);
    volley->rminAng = volley->rmaxAng = 180.0f;
    w.Frames(1);
    volley->rof = 0.0f;
    w.Frames(1);
    volley->lifeTime = 0.0f;
    w.Seconds(0.6f);
    EXPECT_EQ(w.Lost(a), 12);
    EXPECT_EQ(w.Lost(b), 12);
}

TEST(ArrowVolley, TheHerosPoseAimsWhereTheArrowsFly) {
    // The arrows leave the bow hand at the angles of the volley's data (within a few degrees of
    // level); what the hero holds ahead of that hand (bow, arrows, sparks) is centred on its
    // height in every picture of the pose, not raised toward the sky.
    SkillWorld w;
    w.Hero(10);
    w.hero().facingRight = true;
    auto* volley = w.Copied<ArrowVolley>(test::kVolley);
    ASSERT_NE(volley, nullptr);
    const float meanRise = std::tan(glm::radians(180.0f - 0.5f * (volley->rminAng + volley->rmaxAng)));
    ASSERT_LT(std::abs(meanRise), 0.2f) << "the volley's data no longer fires near level";
    const glm::vec3 hand = w.hero().arrowSpawn.get()->transform.localPosition;
    std::set<std::string> pictures;
    for (int f = 0; f < 100; ++f) {
        w.Frames(1);
        const std::string& now = w.hero().sr->sprite;
        if (now.rfind("hero/volley", 0) == 0) pictures.insert(now);
    }
    EXPECT_EQ(pictures.size(), 4u);  // nock, draw, loose, follow-through
    for (const std::string& name : pictures) {
        SCOPED_TRACE(name);
        const SpriteAsset* s = FindSprite(w.engine().data(), name);
        ASSERT_NE(s, nullptr);
        s->image->Ready();
        float heights = 0.0f;
        int n = 0;
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x) {
                const glm::vec2 at =
                    (glm::vec2(x + 0.5f, s->height - y - 0.5f) - s->pivot * glm::vec2(s->width, s->height)) /
                    s->pixelsPerUnit;
                if (at.x <= hand.x || s->image->At(s->x + x, s->y + y)[3] == 0) continue;
                heights += at.y - meanRise * (at.x - hand.x);
                ++n;
            }
        ASSERT_GT(n, 0);
        EXPECT_NEAR(heights / static_cast<float>(n), hand.y, 2.5f / s->pixelsPerUnit);
    }
}

TEST(SwordRain, ThreeSwordsAFifthOfASecondApartOrOnePerSpawnWhenBlessed) {
    for (bool blessed : {false, true}) {
        SCOPED_TRACE(blessed);
        SkillWorld w;
        w.Hero(10, 0, blessed);
        auto* rain = w.Copied<SwordRain>(test::kRain);
        const int spawns = static_cast<int>(rain->spawns.size());
        std::vector<Ref<GameObject>> swords;  // every sword made, in order
        std::vector<int> seen;                // how many were made, frame by frame
        for (int f = 0; f < 150; ++f) {
            w.Frames(1);
            for (SwordProjectile* p : w.engine().FindObjectsOfType<SwordProjectile>()) {
                const bool known = std::any_of(swords.begin(), swords.end(), [&](const Ref<GameObject>& r) {
                    return r.get() == &p->gameObject();
                });
                if (!known) swords.emplace_back(&p->gameObject());
            }
            seen.push_back(static_cast<int>(swords.size()));
        }
        const int made = static_cast<int>(swords.size());
        EXPECT_EQ(made, blessed ? spawns : 3);
        // The first sword comes at 0.2 s, the second 0.2 s later.
        EXPECT_EQ(seen[10], 0);
        EXPECT_EQ(seen[13], 1);
        EXPECT_EQ(seen[22], 1);
        EXPECT_EQ(seen[25], 2);
        EXPECT_EQ(w.Count<SwordRain>(), 0);
    }
}

TEST(SwordRain, ASwordOnAnEnemyLeavesABlastOfHalfItsHit) {
    SkillWorld w;
    w.Hero(25);
    Enemy& e = w.Foe(3.0f);
    GameObject* s = w.engine().Instantiate(std::string("skills/sword"),
                                           e.transform().position() + glm::vec3(-1.5f, 0.6f, 0.0f));
    auto* sword = s->GetComponent<SwordProjectile>();
    sword->multiplier = 1.0f;  // 1 x 25 + 20 = 45
    sword->speed = 20.0f;
    w.Frames(1);
    std::vector<int> blasts;
    for (int f = 0; f < 30 && w.Count<SwordProjectile>() > 0; ++f) w.Frames(1);
    EXPECT_EQ(w.Count<SwordProjectile>(), 0);
    for (Explosion* x : w.engine().FindObjectsOfType<Explosion>()) blasts.push_back(x->dmg);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0], 22);
    EXPECT_GE(w.Lost(e), 45);  // the blast may add its own
}

TEST(SwordRain, EverySwordEndsEvenIfItTouchesNothing) {
    // A blessed rain's last swords keep the level flight of the template, above every foe; a plain
    // sword cast at the end of the ground dives past it. Both leave the field and are gone.
    struct Case {
        const char* what;
        bool blessed;
        float heroX;
    } cases[] = {{"a blessed rain", true, 0.0f}, {"a plain rain past the ground's end", false, 11.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkillWorld w;
        w.Hero(10, 0, c.blessed);
        w.hero().facingRight = true;
        w.PlaceHero(c.heroX);
        w.Copy(test::kRain);
        w.Seconds(2.0f);
        EXPECT_EQ(w.Count<SwordRain>(), 0);
        w.Seconds(3.0f);
        EXPECT_EQ(w.Count<SwordProjectile>(), 0);
    }
}

TEST(SwordRain, SwordsPassThroughTheHerosOwnMagicWithoutBursting) {
    // Two rains cast facing each way cross their swords in the air, and a sword may dive through a
    // blast or a vortex: none of that is a target. Bursting there once made a blast at the tip, the
    // sword met its own blast, burst again, and crossing swords fed each other a growing heap.
    SkillWorld w;
    w.Hero(25);
    const glm::vec3 air = w.hero().transform().position() + glm::vec3(0.0f, 5.0f, 0.0f);
    for (float tilt : {-40.0f, -140.0f}) {
        GameObject* s = w.engine().Instantiate(std::string("skills/sword"), air);
        s->transform.SetEulerZ(tilt);
        auto* sword = s->GetComponent<SwordProjectile>();
        sword->multiplier = 1.0f;
        sword->speed = 20.0f;
        sword->waitTime = 0.1f;
    }
    w.engine().Instantiate(std::string("skills/sword_blast"), air);
    std::size_t most = 0;
    for (int f = 0; f < 12; ++f) {
        w.Frames(1);
        most = std::max(most, w.engine().FindObjectsOfType<Explosion>().size());
    }
    EXPECT_EQ(w.Count<SwordProjectile>(), 2);  // still flying, nothing hit yet
    EXPECT_LE(most, 1u);                       // only the blast put there by hand
}

TEST(HomingOrbs, WithNoEnemyNearTheOrbsFlyToTheGroundPoints) {
    SkillWorld w;
    w.Hero(10);
    w.Foe(-9.5f);  // outside the middle of the field
    w.Copy(test::kHoming);
    auto orbs = w.engine().FindObjectsOfType<HomingProjectile>();
    ASSERT_EQ(orbs.size(), 6u);
    const float xs[] = {0, 2, -2, 4, -4, 6};
    for (std::size_t k = 0; k < orbs.size(); ++k) {
        EXPECT_FALSE(orbs[k]->hasTarget);
        EXPECT_EQ(orbs[k]->groundTarget, glm::vec3(xs[k], -2.0f, 0.0f));
    }
    w.Frames(1);
    EXPECT_EQ(w.Count<HomingSkill>(), 0);
}

TEST(HomingOrbs, OrbsCycleThroughTheEnemiesNearestFirstTenWhenBlessed) {
    for (bool blessed : {false, true}) {
        SkillWorld w;
        w.Hero(10, 0, blessed);
        Enemy& far = w.Foe(5.0f);
        Enemy& near = w.Foe(2.0f);
        w.Copy(test::kHoming);
        auto orbs = w.engine().FindObjectsOfType<HomingProjectile>();
        ASSERT_EQ(orbs.size(), blessed ? 10u : 6u);
        for (std::size_t k = 0; k < orbs.size(); ++k)
            EXPECT_EQ(orbs[k]->target.get(), k % 2 == 0 ? &near.gameObject() : &far.gameObject());
    }
}

TEST(HomingOrbs, AnOrbWhoseTargetDiesLandsAtItsLastPlace) {
    SkillWorld w;
    w.Hero(10);
    Enemy& e = w.Foe(4.0f);
    w.Copy(test::kHoming);
    w.Frames(5);
    const float x = e.transform().position().x;
    w.engine().Destroy(&e.gameObject());
    w.Frames(1);
    auto orbs = w.engine().FindObjectsOfType<HomingProjectile>();
    ASSERT_FALSE(orbs.empty());
    EXPECT_FALSE(orbs[0]->target);
    EXPECT_NEAR(orbs[0]->targetFinalPos.x, x, 1e-3f);
    EXPECT_FLOAT_EQ(orbs[0]->targetFinalPos.y, -2.2f);
}

TEST(HomingOrbs, AnOrbHitsForMagicTimesMultiplier) {
    SkillWorld w;
    w.Hero(10);
    Enemy& e = w.Foe(3.0f);
    w.Copy(test::kHoming);
    w.Seconds(3.0f);
    // Six orbs of 1.2 x 10.
    EXPECT_EQ(w.Lost(e), 6 * 12);
}

}  // namespace
}  // namespace rw
