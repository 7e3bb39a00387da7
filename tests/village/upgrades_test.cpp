// The Sage's training and the Smith's refinement: prices along the curve, the row texts, the
// purchase with its markers, too little gold, and the previews of the next level.
#include <gtest/gtest.h>

#include "core/level.h"
#include "hero/player_stats.h"
#include "platform/render/effects.h"
#include "village/upgrade_manager.h"
#include "village_world.h"

namespace rw {
namespace {

UpgradeManager& Upgrades(test::Village& v) {
    UpgradeManager* u = v.engine().FindObjectOfType<UpgradeManager>();
    EXPECT_NE(u, nullptr);
    return *u;
}

TEST(Upgrades, PricesFollowTheCurve) {
    test::Village v;
    const UpgradeManager& u = Upgrades(v);
    // The expected prices are worked out from a curve built here, independent of the manager's
    // own.
    const Level curve(1, nullptr);
    for (int level : {0, 1, 2, 10, 50, 99, 100, 500}) {
        // The experience is divided by 25 in whole numbers, dropping the remainder, before 5 per
        // level is added. Equipment costs 5 more than an attribute at the same level, which keeps
        // its price above zero at level 0.
        const int attribute = curve.GetXPForLevel(level) / 25 + 5 * level;
        EXPECT_EQ(u.AttributePrice(level), attribute) << level;
        EXPECT_EQ(u.EquipmentPrice(level), attribute + 5) << level;
    }
    // The loop takes its expectations from the curve itself, so these literals pin the start of
    // it. At level 1 the price is 5 * 1 plus a curve share of 0, which means the experience for
    // level 1 must stay below 25.
    EXPECT_EQ(u.AttributePrice(1), 5);
    EXPECT_EQ(u.EquipmentPrice(0), 5);
    EXPECT_EQ(u.EquipmentPrice(1), 10);
}

TEST(Upgrades, ANewGameShowsPriceFiveOnEveryRow) {
    test::Village v;
    v.ui().OpenSage();
    v.Frames(1);
    const UpgradeManager& u = Upgrades(v);
    // Attributes start at level 1 and equipment at level 0, and both come to 5: AttributePrice(1)
    // is 0 + 5, and EquipmentPrice(0) is 0 + 5.
    EXPECT_EQ(u.values, (std::vector<int>{5, 5, 5, 5, 5}));
    EXPECT_EQ(u.eValues, (std::vector<int>{5, 5, 5}));
    const auto text = [&v](const std::string& path) {
        return v.Object(path)->GetComponent<ui::Text>()->text;
    };
    EXPECT_EQ(text("Canvas/Sage Panel/STR Row/Info/Level"), "1");
    EXPECT_EQ(text("Canvas/Sage Panel/STR Row/Info/Price"), "5");
    // Only the Sage's panel was opened, so this also checks that the Smith's rows get their texts
    // while their panel is hidden.
    EXPECT_EQ(text("Canvas/Smith Panel/Bow Row/Info/Level/Text"), "+0");
    EXPECT_EQ(text("Canvas/Smith Panel/Bow Row/Info/Price"), "5");
}

TEST(Upgrades, RaisingWithExactlyThePriceMarksAndSavesThePaidLevel) {
    SaveState record = test::VillageRecord();
    // The gold equals the price, the edge at which a purchase must still go through: 5 - 5 leaves
    // 0.
    record.totalGold = 5;
    test::Village v(record);
    v.ui().OpenSage();
    v.Frames(1);
    ASSERT_TRUE(v.Click("Canvas/Sage Panel/STR Row/Raise"));
    EXPECT_EQ(v.gm().totalGold, 0);
    EXPECT_EQ(v.gm().atk, 2);
    // The markers are looked up right after the click, with no frame in between, so they must be
    // created during the purchase itself.
    ASSERT_TRUE(v.Object("Plus One"));
    GameObject* minus = v.Object("Minus Gold");
    ASSERT_TRUE(minus);
    EXPECT_EQ(minus->GetComponent<ui::Text>()->text, "-5");
    // The record written by the level-up holds the level and the gold without its price.
    const SaveState stored = v.Stored();
    EXPECT_EQ(stored.atk, 2);
    EXPECT_EQ(stored.totalGold, 0);
}

TEST(Upgrades, RefiningSavesTheLevelWithItsPricePaid) {
    SaveState record = test::VillageRecord();
    // The first refinement costs EquipmentPrice(0) = 5, so 15 - 5 leaves the 10 gold expected in
    // the save. Gold left over makes a save written before the payment show up as 15.
    record.totalGold = 15;
    test::Village v(record);
    v.ui().OpenSmith();
    v.Frames(1);
    ASSERT_TRUE(v.Click("Canvas/Smith Panel/Sword Row/Refine"));
    EXPECT_EQ(v.gm().swordLevel, 1);
    EXPECT_EQ(v.Stored().swordLevel, 1);
    EXPECT_EQ(v.Stored().totalGold, 10);
    v.Frames(1);
    EXPECT_EQ(Upgrades(v).eValues[0], 10) << "the next price from the next frame";
}

TEST(Upgrades, FourGoldDoesNothingAnywhere) {
    SaveState record = test::VillageRecord();
    // One gold less than 5, the lowest price on any row of a new game.
    record.totalGold = 4;
    test::Village v(record);
    v.ui().OpenSage();
    v.Frames(1);
    UpgradeManager& u = Upgrades(v);
    // The methods are called directly through member pointers, past the buttons, so each one has
    // to refuse the purchase by itself.
    for (auto op : {&UpgradeManager::IncreaseSTR, &UpgradeManager::IncreaseINT, &UpgradeManager::IncreaseVIT,
                    &UpgradeManager::IncreaseDEX, &UpgradeManager::IncreaseAGI, &UpgradeManager::RefineSword,
                    &UpgradeManager::RefineBow, &UpgradeManager::RefineArmor})
        (u.*op)();
    EXPECT_EQ(v.gm().totalGold, 4);
    // Five attributes at level 1 add up to 5 and three pieces of equipment at level 0 add up to 0,
    // so a single level gained anywhere changes a sum.
    EXPECT_EQ(v.gm().atk + v.gm().mag + v.gm().end + v.gm().dex + v.gm().spe, 5);
    EXPECT_EQ(v.gm().swordLevel + v.gm().bowLevel + v.gm().healthLevel, 0);
    EXPECT_FALSE(v.Object("Plus One"));
    EXPECT_FALSE(v.Object("Minus Gold"));
    EXPECT_FALSE(v.Object("Forge Sparks")->GetComponent<ParticleSystem>()->isPlaying());
}

TEST(Upgrades, SelectingARowShowsItsInfo) {
    test::Village v;
    v.ui().OpenSmith();
    v.Frames(1);
    ASSERT_TRUE(v.Click("Canvas/Smith Panel/Bow Row/Info/Select"));
    EXPECT_EQ(v.ui().smithDialogue->text,
              "Your bow. Refining it will increase the damage dealt by your arrows.");
    v.ui().OpenSage();
    v.Frames(1);
    ASSERT_TRUE(v.Click("Canvas/Sage Panel/AGI Row/Select"));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the beginning of the text.
    EXPECT_EQ(v.ui().sageDialogue->text.rfind("Agility.", 0), 0u);
}

TEST(Upgrades, DexterityPreviewInSeconds) {
    // The expected tails follow (dex - 1) / 50: 26 gives 25 / 50 = 0.5 and 51 gives 50 / 50 = 1.
    // Level 1 gives no reduction at all.
    const std::pair<int, const char*> cases[] = {{1, "0 s"}, {26, "0.5 s"}, {51, "1 s"}};
    for (const auto& [dex, tail] : cases) {
        SaveState record = test::VillageRecord();
        record.dex = dex;
        // Each case needs its own village because the dexterity is taken from the record it is
        // started with.
        test::Village v(record);
        v.Frames(1);
        const std::string& text = v.ui().dexStatsInfo->text;
        ASSERT_GE(text.size(), std::string(tail).size());
        EXPECT_EQ(text.substr(text.size() - std::string(tail).size()), tail) << dex << ": " << text;
        EXPECT_EQ(v.Shown("Canvas/Sage Panel/DEX Row/Up"), false) << "hidden with its panel";
    }
}

TEST(Upgrades, PreviewsInBothLanguages) {
    test::Village v;
    v.Frames(1);
    EXPECT_EQ(v.ui().swordStatsInfo->text.rfind("<size=60%> DAMAGE INCREASE <size=100%><br>", 0), 0u);
    EXPECT_NE(v.ui().swordStatsInfo->text.find("ACTUAL TOTAL"), std::string::npos);
    // Language 1 gives the Portuguese texts. A frame has to pass after the switch before the
    // previews are read again.
    v.ui().SetLanguage(1);
    v.Frames(1);
    EXPECT_EQ(v.ui().armorStatsInfo->text.rfind("<size=60%> AUMENTO DE SAÚDE <size=100%><br>", 0), 0u);
    EXPECT_NE(v.ui().vitStatsInfo->text.find("<br><size=75%> TOTAL "), std::string::npos);
}

}  // namespace
}  // namespace rw
