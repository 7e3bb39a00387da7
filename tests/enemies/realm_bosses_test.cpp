// The bosses of realms 3 to 9 fight as one of the three boss behaviours, each with the strength
// its template gives it rather than that of the boss it fights like, and with missiles in its own
// colours rather than that boss's (the stone wardens' beams leave a flare in the beam's colours).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "enemies/boss_slime.h"
#include "enemies/missiles.h"
#include "enemies/undead_boss.h"
#include "enemy_world.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"

namespace rw {
namespace {

using test::EnemyWorld;

TEST(RealmBosses, EachKeepsItsOwnStrengthOnTheBehaviourItBorrows) {
    struct Case {
        const char* name;
        int baseHealth;  // before the wave's scaling: three quarters in the first wave
        float moveSpeed;
    };
    for (const Case& c : {Case{"enemies/boss_realm3", 130, 2.1f}, Case{"enemies/boss_realm5", 150, 2.2f},
                          Case{"enemies/boss_realm6", 165, 2.2f}, Case{"enemies/boss_realm8", 185, 2.4f},
                          Case{"enemies/countess", 100, 2.0f}, Case{"enemies/slime_king", 100, 2.0f}}) {
        SCOPED_TRACE(c.name);
        EnemyWorld w;
        w.PlaceHero(-8.0f);
        std::vector<TemplateRef>& foes = w.arena().foes;
        foes.push_back(TemplateRef{c.name, w.engine().data().FindTemplate(c.name)});
        Enemy& boss = w.Bring(c.name, 6.0f);
        EXPECT_TRUE(dynamic_cast<UndeadBoss*>(&boss) || dynamic_cast<BossSlime*>(&boss));
        EXPECT_EQ(boss.totalHealth, c.baseHealth * 3 / 4);
        EXPECT_FLOAT_EQ(boss.moveSpeed, c.moveSpeed);
    }
}

// The colour most of a picture's opaque pixels have, outline and white highlights aside: what the
// eye reads as the missile's colour.
glm::u8vec4 BodyColour(const SpriteAsset& s) {
    s.image->Ready();
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const std::uint8_t* p = s.image->At(s.x + x, s.y + y);
            const int sum = p[0] + p[1] + p[2];
            if (p[3] == 0 || sum < 120 || sum == 3 * 255) continue;
            ++counts[(std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
                     p[3]];
        }
    std::uint32_t best = 0;
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) best = colour, most = n;
    return {best >> 24, (best >> 16) & 0xff, (best >> 8) & 0xff, best & 0xff};
}

// Every picture a missile and the burst it leaves draw, as copied into the world.
std::vector<const SpriteAsset*> PicturesOf(EnemyWorld& w, const TemplateRef& missile) {
    std::vector<const SpriteAsset*> out;
    std::vector<TemplateRef> copies{missile};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        GameObject* go = w.engine().Instantiate(copies[i], glm::vec3(0.0f, 20.0f, 0.0f));
        EXPECT_NE(go, nullptr) << copies[i].name;
        if (!go) continue;
        std::vector<SpriteRenderer*> renderers;
        go->GetComponentsInChildren(renderers);
        for (SpriteRenderer* r : renderers) {
            const SpriteAsset* s = FindSprite(w.engine().data(), r->sprite);
            EXPECT_NE(s, nullptr) << copies[i].name << " draws " << r->sprite;
            if (s) out.push_back(s);
        }
        if (Projectile* p = go->GetComponent<Projectile>(); p && p->explosion) copies.push_back(p->explosion);
    }
    return out;
}

TEST(RealmBosses, FireTheirMissilesInTheirOwnColours) {
    struct Case {
        const char* name;
        const char* base;
    };
    const Case cases[] = {
        {"enemies/boss_realm3", "enemies/countess"}, {"enemies/boss_realm5", "enemies/slime_king"},
        {"enemies/boss_realm6", "enemies/countess"}, {"enemies/boss_realm8", "enemies/slime_king"},
        {"enemies/boss_realm4", "enemies/aingrass"}, {"enemies/boss_realm7", "enemies/aingrass"},
        {"enemies/boss_realm9", "enemies/aingrass"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyWorld w;
        w.PlaceHero(-8.0f);
        std::vector<TemplateRef>& foes = w.arena().foes;
        for (const char* n : {c.name, c.base})
            foes.push_back(TemplateRef{n, w.engine().data().FindTemplate(n)});
        Enemy& boss = w.Bring(c.name, 6.0f);
        Enemy& base = w.Bring(c.base, 4.0f);
        std::vector<std::pair<TemplateRef, TemplateRef>> missiles;  // the boss's, its base boss's
        if (auto* b = dynamic_cast<UndeadBoss*>(&boss)) {
            auto& o = dynamic_cast<UndeadBoss&>(base);
            missiles = {{b->bloodBullet, o.bloodBullet}, {b->bloodLight, o.bloodLight}};
        } else if (auto* k = dynamic_cast<BossSlime*>(&boss)) {
            missiles = {{k->slimeBall, dynamic_cast<BossSlime&>(base).slimeBall}};
        } else {
            missiles = {{boss.laserExplosion, base.laserExplosion}};  // the beam's flare on the hero
        }
        for (const auto& [own, theirs] : missiles) {
            SCOPED_TRACE(own.name);
            ASSERT_TRUE(own && theirs);
            const std::vector<const SpriteAsset*> mine = PicturesOf(w, own);
            const std::vector<const SpriteAsset*> original = PicturesOf(w, theirs);
            ASSERT_EQ(mine.size(), original.size());  // the missile and its burst, picture for picture
            for (std::size_t i = 0; i < mine.size(); ++i) {
                EXPECT_NE(mine[i]->name, original[i]->name);
                EXPECT_NE(BodyColour(*mine[i]), BodyColour(*original[i])) << mine[i]->name;
            }
        }
    }
}

}  // namespace
}  // namespace rw
