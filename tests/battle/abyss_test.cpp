// The abyss goes on past the authored realms: its realm index goes round them again, while a
// normal run still stops after the last one.
#include <gtest/gtest.h>

#include "battle_world.h"

namespace rw {
namespace {

using test::BattleOptions;
using test::BattleWorld;
using test::Foe;
using test::Realm;

TEST(Abyss, RealmSlotKeepsNormalRunsInTheAuthoredRealmsAndCyclesThemInTheAbyss) {
    struct Case {
        int realm, count, mode, slot;
    };
    const Case cases[] = {
        {0, 10, 0, 0},  {9, 10, 0, 9},  {10, 10, 0, -1}, {0, 10, 1, 0},   {9, 10, 1, 9},
        {10, 10, 1, 0}, {12, 10, 1, 2}, {99, 10, 1, 9},  {-1, 10, 1, -1}, {3, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "realm " << c.realm << " of " << c.count << ", mode " << c.mode);
        EXPECT_EQ(LevelManager::RealmSlot(c.realm, c.count, c.mode), c.slot);
    }
}

// Two authored realms told apart by their foe count (one a wave, then two). An abyss run cleared
// wave by wave with the developer key K keeps finding waves well past realm 12, each realm
// playing the authored realm it cycles onto.
TEST(Abyss, ARunClearedWithTheDeveloperKeyGoesPastRealmTwelve) {
    BattleOptions o;
    o.dev = true;
    o.gameMode = 1;
    o.defeated1Boss = o.defeated10Boss = true;
    o.nBossesDefeated = 1000;  // every boss beaten before: the run goes on
    const Realm one(10, {Foe{0, 100.0f}});
    const Realm two(10, {Foe{0, 100.0f}, Foe{1, 100.0f}});
    o.realms = {one, two};
    BattleWorld w(o);
    w.gm->isDevBuild = true;
    w.Frames(2);
    for (int realm = 0; realm <= 13; ++realm) {
        for (int wave = 0; wave < LevelManager::kWavesPerRealm; ++wave) {
            SCOPED_TRACE(testing::Message() << "realm " << realm << ", wave " << wave + 1);
            ASSERT_EQ(w.level().circles, realm);
            ASSERT_EQ(w.level().w, wave);
            ASSERT_NE(w.level().GetCurrentWaveObject(), nullptr);
            EXPECT_EQ(w.foes().size(), realm % 2 == 0 ? 1u : 2u);
            w.Tap(Key::K);
        }
    }
    EXPECT_EQ(w.level().circles, 14);
    EXPECT_EQ(w.gm->highestAbyssWave, 140);
    EXPECT_FALSE(w.Shown("HUD/EndPanel"));
}

TEST(Abyss, ANormalRunEnteredPastTheAuthoredRealmsHasNoWave) {
    for (const int mode : {0, 1}) {
        BattleOptions o;
        o.gameMode = mode;
        o.enterWave = 25;
        o.realms = {Realm(10, {Foe{0, 100.0f}}), Realm(10, {Foe{0, 100.0f}})};
        BattleWorld w(o);
        w.Frames(2);
        SCOPED_TRACE(mode == 0 ? "normal" : "abyss");
        EXPECT_EQ(w.level().circles, 2);
        EXPECT_EQ(w.level().GetCurrentWaveObject() != nullptr, mode == 1);
    }
}

}  // namespace
}  // namespace rw
