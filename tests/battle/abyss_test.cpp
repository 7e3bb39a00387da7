// The abyss goes on past the authored realms: its realm index goes round them again, while a
// normal run still stops after the last one.
#include <gtest/gtest.h>

#include "battle_world.h"
#include "platform/ui/graphics.h"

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

// Past the authored realms the abyss is made of them: the source realm's waves, each joined by
// foes of the partner realm's same wave, one more each time round, the partner moving on.
TEST(Abyss, RealmsPastTheAuthoredOnesMixTwoRealmsMoreEachTimeRound) {
    struct Case {
        int realm, count, mode, source, partner, extra;
    };
    const Case cases[] = {
        {3, 10, 1, 3, -1, 0},   {9, 10, 0, 9, -1, 0}, {10, 10, 0, -1, -1, 0}, {10, 10, 1, 0, 1, 1},
        {12, 10, 1, 2, 3, 1},   {19, 10, 1, 9, 0, 1}, {23, 10, 1, 3, 5, 2},   {99, 10, 1, 9, 8, 9},
        {100, 10, 1, 0, 1, 10}, {5, 1, 1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "realm " << c.realm << " of " << c.count << ", mode " << c.mode);
        const LevelManager::Makeup m = LevelManager::RealmMakeup(c.realm, c.count, c.mode);
        EXPECT_EQ(m.source, c.source);
        EXPECT_EQ(m.partner, c.partner);
        EXPECT_EQ(m.extra, c.extra);
        if (m.partner >= 0) {
            EXPECT_NE(m.partner, m.source) << "a realm is not mixed with itself";
        }
    }
}

// Two authored realms told apart by their foe count (one a wave, then two). An abyss run cleared
// wave by wave with the developer key K keeps finding waves well past realm 12; past the authored
// realms each wave holds its own realm's foes and as many of the other's as the round (capped by
// the other's count), the boss wave its own foes alone.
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
        const std::size_t own = realm % 2 == 0 ? 1 : 2, other = 3 - own;
        const std::size_t joined = realm < 2 ? 0 : std::min<std::size_t>(realm / 2, other);
        for (int wave = 0; wave < LevelManager::kWavesPerRealm; ++wave) {
            SCOPED_TRACE(testing::Message() << "realm " << realm << ", wave " << wave + 1);
            ASSERT_EQ(w.level().circles, realm);
            ASSERT_EQ(w.level().w, wave);
            ASSERT_NE(w.level().GetCurrentWaveObject(), nullptr);
            EXPECT_EQ(w.foes().size(), own + (wave == 9 ? 0 : joined));
            w.Tap(Key::K);
        }
    }
    EXPECT_EQ(w.level().circles, 14);
    EXPECT_EQ(w.gm->highestAbyssWave, 140);
    EXPECT_FALSE(w.Shown("HUD/EndPanel"));
}

// Far into the abyss: entered at wave 991 with the game's ten realms' worth of authored ones, the
// run plays waves 991 to 1,000 and goes on into realm 100, never short of a wave; the joined foes
// come in at the other edge from where their own realm sends them.
TEST(Abyss, WavesNineHundredNinetyOneToOneThousandTenAllPlay) {
    BattleOptions o;
    o.dev = true;
    o.gameMode = 1;
    o.enterWave = 990;
    o.defeated1Boss = o.defeated10Boss = true;
    o.nBossesDefeated = 1000;
    o.realms.assign(10, Realm(10, {Foe{0, 100.0f}}));
    o.realms[8] = Realm(10, {Foe{1, 100.0f}, Foe{1, 100.0f}, Foe{1, 100.0f}});  // realm 99's partner
    BattleWorld w(o);
    w.gm->isDevBuild = true;
    w.Frames(2);
    for (int n = 991; n <= 1010; ++n) {
        SCOPED_TRACE(testing::Message() << "wave " << n);
        ASSERT_EQ(w.level().AbsoluteWave(), n);
        ASSERT_NE(w.level().GetCurrentWaveObject(), nullptr);
        const auto foes = w.foes();
        if (n <= 999) {  // realm 99: realm 9's foe and all three of realm 8's, from the right
            ASSERT_EQ(foes.size(), 4u);
            for (std::size_t i = 1; i < foes.size(); ++i) EXPECT_EQ(foes[i]->side, 0);
        } else if (n % 10 == 0) {
            EXPECT_EQ(foes.size(), 1u);  // the boss waves stay their own
        } else {
            EXPECT_EQ(foes.size(), 2u);  // realm 100: realm 0's foe and realm 1's
        }
        w.Tap(Key::K);
    }
    EXPECT_EQ(w.gm->highestAbyssWave, 1010);
}

// The boss panel names the boss of the realm whose waves are played: an abyss realm's boss bears
// the name of the authored realm it is made from; a normal run past the authored realms names none.
TEST(Abyss, TheBossPanelNamesTheBossOfTheRealmTheWavesComeFrom) {
    struct Case {
        int realm, mode, language;
        const char* name;
    };
    const Case cases[] = {
        {1, 0, 0, "Undead Countess"}, {10, 0, 0, ""},      {10, 1, 0, "Aingrass, the Ancient Gatekeeper"},
        {12, 1, 0, "Slime King"},     {12, 1, 1, "Bagra"}, {99, 1, 1, "Fragmento do Deus Negro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "realm " << c.realm << ", mode " << c.mode << ", language " << c.language);
        BattleOptions o;
        o.gameMode = c.mode;
        o.realms.assign(10, Realm(10, {Foe{0, 1000.0f}}));
        BattleWorld w(o);
        w.gm->systemLanguage = c.language;
        w.Frames(1);
        w.level().circles = c.realm;
        w.level().w = 9;  // the boss wave
        w.Frames(1);
        w.ui().SkipWait();
        w.Frames(1);
        ASSERT_TRUE(w.Shown("HUD/BossPanel"));
        EXPECT_EQ(w.ui().bossName->text, c.name);
    }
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
