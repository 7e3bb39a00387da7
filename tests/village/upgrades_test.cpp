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

// The manager belongs to the engine of the village passed in, so the reference must not be used
// after that village is gone.
UpgradeManager& Upgrades(test::Village& v) {
    UpgradeManager* u = v.engine().FindObjectOfType<UpgradeManager>();
    EXPECT_NE(u, nullptr);
    return *u;
}

// An attribute costs a twenty-fifth of the level's experience plus 5 per level, and equipment
// costs 5 more at the same level. The fixed prices at the end pin the low end by number: at level
// 1 the experience share comes to 0, which leaves 5 for an attribute and 10 for equipment.
TEST(Upgrades, PricesFollowTheCurve) {
    test::Village v;
    const UpgradeManager& u = Upgrades(v);
    const Level curve(1, nullptr);
    for (int level : {0, 1, 2, 10, 50, 99, 100, 500}) {
        const int attribute = curve.GetXPForLevel(level) / 25 + 5 * level;
        EXPECT_EQ(u.AttributePrice(level), attribute) << level;
        EXPECT_EQ(u.EquipmentPrice(level), attribute + 5) << level;
    }
    EXPECT_EQ(u.AttributePrice(1), 5);
    EXPECT_EQ(u.EquipmentPrice(0), 5);
    EXPECT_EQ(u.EquipmentPrice(1), 10);
}

// Both lists start at 5 for different reasons. Attributes begin at level 1 and cost 5 * 1, while
// equipment begins at level 0 and costs only its fixed extra 5.
TEST(Upgrades, ANewGameShowsPriceFiveOnEveryRow) {
    test::Village v;
    v.ui().OpenSage();
    v.Frames(1);
    const UpgradeManager& u = Upgrades(v);
    EXPECT_EQ(u.values, (std::vector<int>{5, 5, 5, 5, 5}));
    EXPECT_EQ(u.eValues, (std::vector<int>{5, 5, 5}));
    const auto text = [&v](const std::string& path) {
        return v.Object(path)->GetComponent<ui::Text>()->text;
    };
    EXPECT_EQ(text("Canvas/Sage Panel/STR Row/Info/Level"), "1");
    EXPECT_EQ(text("Canvas/Sage Panel/STR Row/Info/Price"), "5");
    // The Smith's rows are read while only the Sage's panel has been opened, so their texts must
    // be filled without a visit to him.
    EXPECT_EQ(text("Canvas/Smith Panel/Bow Row/Info/Level/Text"), "+0");
    EXPECT_EQ(text("Canvas/Smith Panel/Bow Row/Info/Price"), "5");
}

TEST(Upgrades, RaisingWithExactlyThePriceMarksAndSavesThePaidLevel) {
    SaveState record = test::VillageRecord();
    // Five gold is exactly the price of the first raise, which checks that a purse equal to the
    // price is enough and ends at 0.
    record.totalGold = 5;
    test::Village v(record);
    v.ui().OpenSage();
    v.Frames(1);
    ASSERT_TRUE(v.Click("Canvas/Sage Panel/STR Row/Raise"));
    EXPECT_EQ(v.gm().totalGold, 0);
    EXPECT_EQ(v.gm().atk, 2);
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
    record.totalGold = 15;
    test::Village v(record);
    v.ui().OpenSmith();
    v.Frames(1);
    ASSERT_TRUE(v.Click("Canvas/Smith Panel/Sword Row/Refine"));
    EXPECT_EQ(v.gm().swordLevel, 1);
    EXPECT_EQ(v.Stored().swordLevel, 1);
    // The first refinement costs 5 of the 15 gold, and the stored purse must already show the
    // remaining 10.
    EXPECT_EQ(v.Stored().totalGold, 10);
    v.Frames(1);
    // Index 0 is the sword. At level 1 it costs 5 + 5 = 10, and the list catches up during the
    // next frame, not inside the purchase.
    EXPECT_EQ(Upgrades(v).eValues[0], 10) << "the next price from the next frame";
}

// With 4 gold nothing can be bought: every raise and refine button looks unusable, and a press on
// one still says why, with the refusal's line and sound, and buys nothing.
TEST(Upgrades, FourGoldBuysNothingAndEveryPressSaysWhy) {
    SaveState record = test::VillageRecord();
    record.totalGold = 4;
    test::Village v(record);
    for (const char* row : {"Canvas/Sage Panel/STR Row/Raise", "Canvas/Sage Panel/AGI Row/Raise",
                            "Canvas/Smith Panel/Sword Row/Refine", "Canvas/Smith Panel/Armor Row/Refine"}) {
        SCOPED_TRACE(row);
        // Click reaches only a control that is shown, so the row's path decides which of the two
        // panels has to be open.
        std::string(row).find("Sage") != std::string::npos ? v.ui().OpenSage() : v.ui().OpenSmith();
        v.Frames(1);
        EXPECT_TRUE(v.Object(row)->GetComponent<ui::Button>()->refused);
        // No line may be left from the row before, so the refusal read after the click is known to
        // come from this press.
        EXPECT_EQ(v.Refusal(), "");
        ASSERT_TRUE(v.Click(row));
        EXPECT_EQ(v.Refusal(), "Not enough gold: 1 more needed.");
        EXPECT_TRUE(v.Playing("refuse"));
        // The seconds become frames at 60 a second, with two more so that rounding does not leave
        // the line up on the last frame.
        v.Frames(static_cast<int>(StartUI::kRefusalSeconds * 60.0f) + 2);
        EXPECT_EQ(v.Refusal(), "") << "the line goes after a while";
    }
    // One more gold reaches the price of 5, and the refused look must go within a frame without
    // the panel being opened again.
    v.gm().totalGold = 5;
    v.Frames(1);
    EXPECT_FALSE(v.Object("Canvas/Smith Panel/Sword Row/Refine")->GetComponent<ui::Button>()->refused);
    v.gm().totalGold = 4;
    // Language 1 is Portuguese; the refusal must be worded in the language set at the time of the
    // press.
    v.gm().systemLanguage = 1;
    v.Frames(1);
    ASSERT_TRUE(v.Click("Canvas/Smith Panel/Sword Row/Refine"));
    EXPECT_EQ(v.Refusal(), "Ouro insuficiente: faltam 1.");

    v.ui().OpenSage();
    v.Frames(1);
    UpgradeManager& u = Upgrades(v);
    // The purchase methods are called directly here, past the buttons, so each must check the gold
    // by itself and not rely on a button having refused.
    for (auto op : {&UpgradeManager::IncreaseSTR, &UpgradeManager::IncreaseINT, &UpgradeManager::IncreaseVIT,
                    &UpgradeManager::IncreaseDEX, &UpgradeManager::IncreaseAGI, &UpgradeManager::RefineSword,
                    &UpgradeManager::RefineBow, &UpgradeManager::RefineArmor})
        (u.*op)();
    EXPECT_EQ(v.gm().totalGold, 4);
    // Five attributes at their starting level of 1 add up to 5, so a single raise would show in
    // the sum; the three equipment levels start at 0.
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
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // first word and leaves the rest of the text free.
    EXPECT_EQ(v.ui().sageDialogue->text.rfind("Agility.", 0), 0u);
}

// Dexterity and agility say what they give and in what unit, in the one form of every preview:
// now >> next unit (+gain).
TEST(Upgrades, DexterityAndAgilityPreviewsWithTheirUnits) {
    struct Case {
        int dex, agi;
        const char* dexTail;
        const char* agiTail;
    };
    // Dexterity gives 0.02 s for each level above 1: level 26 gives 25 * 0.02 = 0.5. Agility does
    // the same up to level 49 (48 * 0.02 = 0.96) but gives a full 1 at level 50, so that one step
    // gains 0.04 instead of 0.02.
    const Case cases[] = {
        {1, 1, "0 >> 0.02 s <color=#00FF00>(+0.02)</color>", "0 >> 0.02 m/s <color=#00FF00>(+0.02)</color>"},
        {26, 49, "0.5 >> 0.52 s <color=#00FF00>(+0.02)</color>",
         "0.96 >> 1 m/s <color=#00FF00>(+0.04)</color>"},
        {51, 50, "1 >> 1.02 s <color=#00FF00>(+0.02)</color>",
         "1 >> 1.02 m/s <color=#00FF00>(+0.02)</color>"},
    };
    for (const Case& c : cases) {
        SaveState record = test::VillageRecord();
        record.dex = c.dex;
        record.spe = c.agi;
        test::Village v(record);
        v.Frames(1);
        const auto endsWith = [](const std::string& text, const std::string& tail) {
            // The length is compared first because the subtraction below would wrap around for a
            // text shorter than the tail.
            return text.size() >= tail.size() &&
                   text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
        };
        EXPECT_TRUE(endsWith(v.ui().dexStatsInfo->text, c.dexTail)) << v.ui().dexStatsInfo->text;
        EXPECT_TRUE(endsWith(v.ui().agiStatsInfo->text, c.agiTail)) << v.ui().agiStatsInfo->text;
        EXPECT_EQ(v.Shown("Canvas/Sage Panel/DEX Row/Up"), false) << "hidden with its panel";
    }
}

// The Smith's and the Sage's previews read alike: the same heading size, arrows and total line.
TEST(Upgrades, PreviewsInBothLanguagesInOneForm) {
    test::Village v;
    v.Frames(1);
    const StartUI& ui = v.ui();
    // No panel is opened in this test: the previews are written in every frame's refresh, hidden
    // or not. One text from the Smith and one from the Sage stand for the shared form.
    for (const ui::Text* t : {ui.swordStatsInfo.get(), ui.strStatsInfo.get()}) {
        EXPECT_EQ(t->text.rfind("<size=60%> DAMAGE INCREASE <size=90%><br>", 0), 0u) << t->text;
        EXPECT_NE(t->text.find(" >> "), std::string::npos) << t->text;
        EXPECT_NE(t->text.find(")</color><br><size=75%> TOTAL 3"), std::string::npos) << t->text;
    }
    EXPECT_EQ(
        ui.swordStatsInfo->text,
        "<size=60%> DAMAGE INCREASE <size=90%><br>0 >> 2 <color=#00FF00>(+2)</color><br><size=75%> TOTAL 3");
    v.ui().SetLanguage(1);
    v.Frames(1);
    for (const ui::Text* t : {ui.armorStatsInfo.get(), ui.vitStatsInfo.get()}) {
        EXPECT_EQ(t->text.rfind("<size=60%> AUMENTO DE SAÚDE <size=90%><br>", 0), 0u) << t->text;
        // This is a search inside the text, so it would also accept a longer number that begins
        // with 20.
        EXPECT_NE(t->text.find("<br><size=75%> TOTAL 20"), std::string::npos) << t->text;
    }
}

}  // namespace
}  // namespace rw
