// The realm backgrounds of the shipped battle scene: every realm its own place in parallax layers,
// and the abyss showing, darkened, the place of the realm its waves come from.
#include <gtest/gtest.h>

#include <set>

#include "battle/scenary_manager.h"
#include "battle_world.h"
#include "platform/render/sprite_renderer.h"

namespace rw {
namespace {

using test::BattleOptions;
using test::BattleWorld;
using test::Foe;
using test::Realm;

std::vector<SpriteRenderer*> Sprites(const GameObject& g) {
    std::vector<SpriteRenderer*> out;
    g.GetComponentsInChildren(out, true);
    return out;
}

TEST(Scenery, EveryRealmIsAPlaceOfItsOwnInParallaxLayers) {
    BattleWorld w;
    w.Frames(1);
    const ScenaryManager& s = *w.engine().FindObjectOfType<ScenaryManager>();
    ASSERT_EQ(s.Scenaries.size(), 12u);
    std::set<std::string> seen;
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(testing::Message() << "realm " << r);
        const GameObject* realm = s.Scenaries[r].get();
        ASSERT_NE(realm, nullptr);
        std::vector<RealmLayer*> layers;
        realm->GetComponentsInChildren(layers, true);
        EXPECT_GE(layers.size(), 3u) << "a sky, far and near layer sliding at depths of their own";
        const auto sprites = Sprites(*realm);
        EXPECT_GE(sprites.size(), 5u);
        for (const SpriteRenderer* sr : sprites) {
            EXPECT_FALSE(sr->sprite.empty());
            // Two copies of one drifting layer share their picture; no realm borrows another's.
            if (sr->gameObject().name.back() == 'B') continue;
            EXPECT_TRUE(seen.insert(sr->sprite).second) << sr->sprite << " is another realm's";
        }
    }
}

// Every layer that makes a realm's place (all but the drifting clouds) spans the whole view with
// room for the hit shake, wherever the hero stands on the field and so wherever parallax moves it.
TEST(Scenery, EveryLayerCoversTheWholeViewWhereverTheHeroStands) {
    BattleWorld w;
    w.Frames(1);
    const Camera* cam = Camera::Main(w.engine());
    ASSERT_NE(cam, nullptr);
    const float halfView = cam->orthographicSize * 16.0f / 9.0f + 0.2f;  // and the shake's reach
    const float camX = cam->transform().position().x;
    const float heroX = w.hero().transform().position().x;
    const float fieldEdge = 10.5f;  // the spawn points: the hero never stands beyond them
    const ScenaryManager& s = *w.engine().FindObjectOfType<ScenaryManager>();
    for (int r = 0; r < 10; ++r) {
        GameObject* realm = s.Scenaries[r].get();
        ASSERT_NE(realm, nullptr);
        realm->SetActive(true);
        for (const SpriteRenderer* sr : Sprites(*realm)) {
            const RealmLayer* layer = sr->gameObject().GetComponent<RealmLayer>();
            if (layer && layer->wrapWidth > 0.0f) continue;  // a cloud
            const SpriteAsset* art = FindSprite(w.engine().data(), sr->sprite);
            ASSERT_NE(art, nullptr) << sr->sprite;
            const float width = art->WorldSize().x * std::abs(sr->transform().lossyScale().x);
            const float follow = layer ? layer->follow : 0.0f;
            for (float x : {-fieldEdge, 0.0f, fieldEdge}) {
                const float centre = sr->transform().position().x - (x - heroX) * follow;
                const float left = centre - art->pivot.x * width, right = left + width;
                EXPECT_LE(left, camX - halfView) << "realm " << r << " " << sr->sprite << " hero at " << x;
                EXPECT_GE(right, camX + halfView) << "realm " << r << " " << sr->sprite << " hero at " << x;
            }
        }
    }
}

// Three authored realms: abyss realm 4 is made from realm 1's waves and realm 5 from realm 2's,
// so the abyss background shows those places, tinted, one at a time.
TEST(Scenery, TheAbyssShowsThePlaceOfTheRealmItIsMadeFromDarkened) {
    BattleOptions o;
    o.gameMode = 1;
    o.enterWave = 40;
    o.realms = {Realm{{Foe{0, 1000.0f}}}, Realm{{Foe{0, 1000.0f}}}, Realm{{Foe{0, 1000.0f}}}};
    BattleWorld w(o);
    w.Frames(2);
    ASSERT_TRUE(w.Shown("Scenery/Abyss"));
    const AbyssScenery& a = *w.engine().FindObjectOfType<AbyssScenery>();
    ASSERT_EQ(a.looks.size(), 10u);
    const auto shownOnly = [&](int look) {
        for (int i = 0; i < 10; ++i) EXPECT_EQ(a.looks[i]->activeSelf(), i == look) << "look " << i;
    };
    shownOnly(1);
    w.level().circles = 5;
    w.Frames(1);
    shownOnly(2);

    const auto own = Sprites(*w.Find("Scenery/Realm2"));
    const auto dark = Sprites(*a.looks[2].get());
    ASSERT_EQ(own.size(), dark.size());
    for (std::size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(own[i]->sprite, dark[i]->sprite);
        EXPECT_EQ(dark[i]->color, own[i]->color * a.tint);
    }
    EXPECT_LT(a.tint.r + a.tint.g + a.tint.b, 3.0f) << "darker than the realm itself";
}

}  // namespace
}  // namespace rw
