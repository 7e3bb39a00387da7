// Attribute and equipment values along the experience curve, their level-ups and saves, and the
// developer keys.
#include <gtest/gtest.h>

#include "hero_world.h"

namespace rw {
namespace {

using test::HeroWorld;
using test::WorldOptions;

// Expected results when all eight levels equal `level`. `plain` is shared by mValue, dValue and
// sValue, which come out the same at each level listed.
struct ValueRow {
    int level;
    int aValue, plain, eValue, sword, bow, health;
};

TEST(HeroValues, AttributeAndEquipmentValuesFollowTheCurve) {
    const ValueRow rows[] = {
        {1, 3, 1, 20, 2, 2, 5},      {2, 7, 5, 25, 7, 6, 18},       {3, 11, 9, 30, 12, 10, 32},
        {5, 22, 20, 43, 25, 21, 63}, {10, 58, 56, 86, 66, 52, 165}, {20, 200, 198, 262, 218, 167, 547},
    };
    for (const ValueRow& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        WorldOptions o;
        o.gameState = true;
        // The levels have to be in the options, because the HeroWorld constructor copies them into
        // the game state before it starts the scene. That is why each row builds a world of its
        // own.
        o.levels = {r.level, r.level, r.level, r.level, r.level, r.level, r.level, r.level};
        HeroWorld w(o);
        const PlayerStats& s = w.stats();
        const PlayerEquipment& e = w.equipment();
        EXPECT_EQ(s.aValue, r.aValue);
        EXPECT_EQ(s.mValue, r.plain);
        EXPECT_EQ(s.dValue, r.plain);
        EXPECT_EQ(s.sValue, r.plain);
        EXPECT_EQ(s.eValue, r.eValue);
        EXPECT_EQ(e.swordDamage, r.sword);
        EXPECT_EQ(e.bowDamage, r.bow);
        EXPECT_EQ(e.healthValue, r.health);
        // The hero takes them on its first frame.
        EXPECT_EQ(w.hero().attack, r.aValue);
        EXPECT_EQ(w.hero().bowD, r.bow);
        // Maximum health adds the equipment value to the attribute value: 5 + 20 = 25 at level 1,
        // 547 + 262 = 809 at level 20.
        EXPECT_FLOAT_EQ(w.hero().maxHealth, static_cast<float>(r.health + r.eValue));
    }
}

// The default options put attributes at level 1 and equipment at level 0, so the 20 health is the
// level 1 eValue with nothing added by equipment.
TEST(HeroValues, StartingHeroAndLevelZeroItems) {
    HeroWorld w({.gameState = true});
    EXPECT_EQ(w.equipment().swordDamage, 0);
    EXPECT_EQ(w.equipment().bowDamage, 0);
    EXPECT_EQ(w.equipment().healthValue, 0);
    EXPECT_FLOAT_EQ(w.hero().curHealth, 20.0f);
    EXPECT_FLOAT_EQ(w.hero().curMana, 100.0f);
    EXPECT_EQ(w.hero().maxPotions, 5);
}

// The arguments are the type, then the level. The level 2 results equal the level 2 row of the
// curve test.
TEST(HeroValues, LevelValueFormulaByType) {
    HeroWorld w;
    const PlayerStats& s = w.stats();
    const PlayerEquipment& e = w.equipment();
    // Strength and vitality have their own formulas; any other type takes the plain one.
    EXPECT_EQ(s.GetLevelValue(0, 2), 7);
    EXPECT_EQ(s.GetLevelValue(2, 2), 25);
    EXPECT_EQ(s.GetLevelValue(4, 2), 5);
    EXPECT_EQ(s.GetLevelValue(7, 2), 5);
    EXPECT_EQ(s.GetLevelValue(1, -3), 0);  // never negative
    EXPECT_EQ(e.GetLevelValue(0, 2), 7);
    EXPECT_EQ(e.GetLevelValue(1, 2), 6);
    EXPECT_EQ(e.GetLevelValue(2, 2), 18);
    EXPECT_EQ(e.GetLevelValue(5, 2), 18);
    EXPECT_EQ(e.GetLevelValue(0, -1), 0);
}

TEST(HeroValues, LevelUpsRaiseTheGameStateAndSaveWithoutRecomputing) {
    HeroWorld w({.gameState = true});
    PlayerStats& s = w.stats();
    PlayerEquipment& e = w.equipment();
    // With the settings emptied first, the "save" key found below must have been written by the
    // level-up.
    w.engine().settings().DeleteAll();
    s.IncreaseAttack();
    EXPECT_EQ(w.gm->atk, 2);
    EXPECT_EQ(s.attack, 2);
    EXPECT_EQ(s.aValue, 3);  // callers recompute
    EXPECT_TRUE(w.engine().settings().HasKey("save"));
    e.LevelUpBow();
    EXPECT_EQ(w.gm->bowLevel, 1);
    EXPECT_EQ(e.bowLevel, 1);
    // Bow level 1 is worth 2 damage, but the old value stays until CalculateValues runs.
    EXPECT_EQ(e.bowDamage, 0);
    e.CalculateValues();
    EXPECT_EQ(e.bowDamage, 2);
}

TEST(HeroValues, DeveloperKeysOnlyInDeveloperBuilds) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "developer build" : "player build");
        HeroWorld w({.gameState = true, .dev = dev});
        w.Down(Key::S);
        w.Down(Key::E);
        // Attributes start at 1 and equipment at 0, so one level up reads as 2 and 1.
        const int up = dev ? 1 : 0;
        EXPECT_EQ(w.gm->atk, 1 + up);
        EXPECT_EQ(w.gm->mag, 1 + up);
        EXPECT_EQ(w.gm->end, 1 + up);
        EXPECT_EQ(w.gm->dex, 1 + up);
        EXPECT_EQ(w.gm->spe, 1 + up);
        EXPECT_EQ(w.gm->swordLevel, up);
        EXPECT_EQ(w.gm->healthLevel, up);
        EXPECT_EQ(w.gm->bowLevel, up);
        // The keys also recompute the values, which IncreaseAttack alone does not: attack level 2
        // gives 7, sword level 1 gives 2.
        EXPECT_EQ(w.stats().aValue, dev ? 7 : 3);
        EXPECT_EQ(w.equipment().swordDamage, dev ? 2 : 0);
    }
}

}  // namespace
}  // namespace rw
