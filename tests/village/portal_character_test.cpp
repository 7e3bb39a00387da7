// The portal's wave choice, prices and starts, and the character panel: slot offers and
// purchases, moving skills between slots, the damage lines and the unlock announcement.
#include <gtest/gtest.h>

#include "hero/player_stats.h"
#include "platform/render/canvas.h"
#include "platform/render/text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "skills/skill.h"
#include "village_world.h"

namespace rw {
namespace {

// With no realm cleared the list holds one entry, so the first and the last realm are both wave 1
// and the four arrows must leave the choice and its zero fee alone. A frame runs after the press,
// before the fee and the labels are read.
TEST(Portal, WaveChoiceWithNoRealmCleared) {
    test::Village v;
    StartUI& ui = v.ui();
    EXPECT_EQ(ui.waveToEnter, 1);
    for (const char* b : {"Lowest Wave", "Previous Wave", "Next Wave", "Highest Wave"}) {
        v.ui().OpenEnter();
        ASSERT_TRUE(v.Click(b));
        v.Frames(1);
        EXPECT_EQ(ui.waveToEnter, 1) << b;
        EXPECT_EQ(ui.enterCost, 0) << b;
    }
    EXPECT_EQ(ui.wNumber->text, "1");
    EXPECT_EQ(ui.goldToEnter->text, "0");
}

// Realm n begins at wave 10n + 1 and costs 1000n gold: three circles give wave 31, one step back
// gives 21, which is realm 2 at 2000, and the lowest is wave 1.
TEST(Portal, WaveChoiceWithThreeRealms) {
    SaveState record = test::VillageRecord();
    record.circles = 3;
    test::Village v(record);
    StartUI& ui = v.ui();
    EXPECT_EQ(ui.waveToEnter, 31) << "a visit starts at the highest realm reached";
    // Already at the top, so the step must stop there and not wrap round to wave 1. The step down
    // from wave 1 below checks the other end.
    ui.IncreaseWave();
    EXPECT_EQ(ui.waveToEnter, 31);
    ui.DecreaseWave();
    v.Frames(1);
    EXPECT_EQ(ui.waveToEnter, 21);
    EXPECT_EQ(ui.enterCost, 2000);
    ui.DecreaseToLowestWave();
    EXPECT_EQ(ui.waveToEnter, 1);
    ui.DecreaseWave();
    EXPECT_EQ(ui.waveToEnter, 1);
    ui.IncreaseToHighestWave();
    EXPECT_EQ(ui.waveToEnter, 31);
}

// The arrows at the ends of the list of realms, and the entry with too little gold, look unusable
// and say why when pressed.
TEST(Portal, TheEndsOfTheRealmListAndTheFeeAreRefusedAloud) {
    SaveState record = test::VillageRecord();
    record.circles = 1;
    // One gold short of the 1000 that wave 11 costs, so the refusal has to work out the
    // difference: 1000 - 999 = 1.
    record.totalGold = 999;
    test::Village v(record);
    v.ui().OpenEnter();
    v.Frames(1);
    // The flag is separate from a button being disabled: a refused button still takes the press,
    // and answers it with the reason.
    const auto refused = [&v](const char* b) { return v.Object(b)->GetComponent<ui::Button>()->refused; };
    ASSERT_EQ(v.ui().waveToEnter, 11);
    EXPECT_TRUE(refused("Next Wave"));
    EXPECT_TRUE(refused("Highest Wave"));
    EXPECT_FALSE(refused("Previous Wave"));
    EXPECT_TRUE(refused("ButtonEnter")) << "realm 1 costs 1000";
    // Click must succeed here although the arrow is refused. The press sets the message and leaves
    // the wave at 11.
    ASSERT_TRUE(v.Click("Next Wave"));
    EXPECT_EQ(v.Refusal(), "No realm beyond this one yet: beat its guardian first.");
    EXPECT_EQ(v.ui().waveToEnter, 11);
    ASSERT_TRUE(v.Click("ButtonEnter"));
    EXPECT_EQ(v.Refusal(), "Not enough gold: 1 more needed.");
    EXPECT_EQ(v.engine().activeSceneName(), "village");
    ASSERT_TRUE(v.Click("Previous Wave"));
    // The refused flags are read again only after a frame has followed the change of wave.
    v.Frames(1);
    EXPECT_EQ(v.ui().waveToEnter, 1);
    EXPECT_TRUE(refused("Lowest Wave"));
    EXPECT_TRUE(refused("Previous Wave"));
    EXPECT_FALSE(refused("Next Wave"));
    EXPECT_FALSE(refused("ButtonEnter")) << "the first realm is free";
    // The language is switched with the panel open, and the next refusal must already speak it.
    // The choice stands at wave 1, so the press on Lowest Wave is refused.
    v.gm().systemLanguage = 1;
    ASSERT_TRUE(v.Click("Lowest Wave"));
    EXPECT_EQ(v.Refusal(), "Este é o primeiro reino.");
}

TEST(Portal, AnUnusableArrowsLabelGreysWithIt) {
    std::string error;
    // Drawing the label needs real fonts. Where they cannot be loaded the test is skipped with the
    // reason and does not fail.
    if (!InitFonts(error)) GTEST_SKIP() << error;
    SaveState record = test::VillageRecord();
    record.circles = 1;
    test::Village v(record);
    v.ui().OpenEnter();
    v.Frames(1);
    ASSERT_EQ(v.ui().waveToEnter, 11);  // the last realm: "Next Wave" is refused, "Previous Wave" is not
    // Draws one button's label by itself and returns the colour of the item added last, which is
    // why it is read straight after Draw. The placement check is an EXPECT because a fatal ASSERT
    // cannot be used in a function that returns a value.
    const auto drawn = [&v](const char* button) {
        GameObject* label = v.Object(button)->Child(0);
        auto* text = label->GetComponent<ui::Text>();
        ui::UiPlacement p;
        EXPECT_TRUE(ui::PlacementOf(*label, p));
        Canvas& canvas = CanvasOf(v.engine());
        text->Draw(canvas, p);
        return canvas.Current().items.back().colour;  // the label over its shadow
    };
    const glm::vec4 usable = drawn("Previous Wave");
    const glm::vec4 greyed = drawn("Next Wave");
    EXPECT_EQ(usable, v.Object("Previous Wave")->Child(0)->GetComponent<ui::Text>()->color);
    // Equal red, green and blue make it a grey, and the lower alpha makes it fainter. The exact
    // shade is left free.
    EXPECT_FLOAT_EQ(greyed.r, greyed.g);
    EXPECT_FLOAT_EQ(greyed.g, greyed.b);
    EXPECT_LT(greyed.a, usable.a);
}

// The abyss starts at the beginning of the block of a hundred that holds the best wave, and never
// before 101: 250 gives 201, 1234 gives 1201, and 0 is raised to 101.
TEST(Portal, AbyssStartWaveAndLock) {
    const std::pair<int, int> starts[] = {{0, 101},   {101, 101}, {102, 101},
                                          {199, 101}, {250, 201}, {1234, 1201}};
    for (const auto& [best, start] : starts) EXPECT_EQ(StartUI::AbyssStartWave(best), start) << best;
    // The two sides of the limit: 99 is still locked, 100 is open. The record goes in through the
    // constructor, so each case builds its own village.
    for (const auto& [wave, locked] : {std::pair{99, true}, std::pair{100, false}}) {
        SaveState record = test::VillageRecord();
        record.highestWave = wave;
        test::Village v(record);
        v.ui().OpenEnter();
        v.Frames(1);
        EXPECT_EQ(v.Shown("Canvas/Portal Panel/Abyss/Abyss Lock"), locked) << wave;
        EXPECT_EQ(v.Click("Enter Abyss"), !locked) << wave << ": the lock covers the button";
    }
}

// Two circles select wave 21, whose fee is 2000. The hero has exactly that, so an equal amount
// must be enough and leave 0.
TEST(Portal, ANormalStartPaysAndLeavesForTheLoadingScreen) {
    SaveState record = test::VillageRecord();
    record.circles = 2;
    record.totalGold = 2000;
    // Set beforehand so that the false expected below can only come from the start itself.
    record.buyedTeleport = true;
    test::Village v(record);
    v.ui().OpenEnter();
    v.Frames(1);
    EXPECT_EQ(v.ui().waveToEnter, 21);
    ASSERT_TRUE(v.Click("ButtonEnter"));
    v.Frames(1);
    EXPECT_EQ(v.gm().totalGold, 0);
    EXPECT_EQ(v.gm().enterWave, 21);
    EXPECT_EQ(v.gm().gameMode, 0);
    EXPECT_EQ(v.gm().lastScene, 1);
    EXPECT_FALSE(v.gm().buyedTeleport);
    EXPECT_EQ(v.engine().activeSceneName(), "loading");
    EXPECT_EQ(v.Stored().totalGold, 0) << "the fee is stored as it is paid: a closed run keeps it paid";
}

// One gold below the fee of 2000. StartGame is called directly, past the button, so the refusal
// must come from the method and not just from how the button looks.
TEST(Portal, TooLittleGoldStaysInTheVillage) {
    SaveState record = test::VillageRecord();
    record.circles = 2;
    record.totalGold = 1999;
    test::Village v(record);
    v.ui().OpenEnter();
    v.Frames(1);
    v.ui().StartGame();
    v.Frames(1);
    EXPECT_EQ(v.gm().totalGold, 1999);
    EXPECT_EQ(v.engine().activeSceneName(), "village");
}

// A highest wave of 100 is just enough to open the abyss, and a best of 250 starts it at 201. The
// 7 gold would not pay any realm's fee and must remain untouched.
TEST(Portal, TheAbyssStartsAtItsBlockForFree) {
    SaveState record = test::VillageRecord();
    record.highestWave = 100;
    record.highestAbyssWave = 250;
    record.totalGold = 7;
    test::Village v(record);
    v.Frames(1);
    v.ui().StartAbyss();
    v.Frames(1);
    EXPECT_EQ(v.gm().gameMode, 1);
    EXPECT_EQ(v.gm().enterWave, 201);
    EXPECT_EQ(v.gm().totalGold, 7);
    EXPECT_EQ(v.engine().activeSceneName(), "loading");
}

TEST(Character, TheSecondSlotIsOfferedAndBought) {
    SaveState record = test::VillageRecord();
    record.totalGold = 1000;
    test::Village v(record);
    StartUI& ui = v.ui();
    ui.OpenCharacter();
    // Slots count from 0, so this is the second. Choosing a locked slot opens its offer instead of
    // selecting it.
    ui.SetSelectedSkillSlot(1);
    EXPECT_TRUE(v.Shown("Canvas/Character Panel/Buy Slot"));
    EXPECT_EQ(ui.cSlot->text, "1000 GOLD");
    EXPECT_EQ(ui.dSlot->text, "Second skill slot");
    EXPECT_EQ(ui.selectedSkillSlot, 0) << "an offer keeps the selection";
    ui.SetSelectedSkillSlot(2);
    EXPECT_EQ(ui.sCost, 1000) << "the third slot is not offered before the second";
    ASSERT_TRUE(v.Click("Buy Slot Button"));
    EXPECT_EQ(v.gm().totalGold, 0);
    EXPECT_TRUE(v.gm().s2unlocked);
    EXPECT_FALSE(v.Shown("Canvas/Character Panel/Buy Slot"));
    EXPECT_TRUE(v.Stored().s2unlocked);
    // The purchase and the closed offer show at once, but the lock drawn on the slot is checked
    // after a frame.
    v.Frames(1);
    EXPECT_FALSE(v.Shown("Canvas/Character Panel/Slots/Slot 1/Lock"));
    ui.SetSelectedSkillSlot(2);
    EXPECT_EQ(ui.cSlot->text, "10000 GOLD");
    // The first purchase left 0 gold against a price of 10000, so the call must change nothing.
    ui.BuySlot();
    EXPECT_FALSE(v.gm().s3unlocked) << "too little gold";
}

// 10 marks an empty slot. Skill 3 starts in slot 0 and is then chosen for slot 1, so the list goes
// from {3, 10, 10} to {10, 3, 10}: the old slot is emptied in the same step.
TEST(Character, ASkillMovesBetweenSlotsAndIsNeverInTwo) {
    SaveState record = test::VillageRecord();
    record.s2unlocked = true;
    record.equippedSkill1 = 3;
    test::Village v(record);
    StartUI& ui = v.ui();
    ui.OpenCharacter();
    v.Frames(1);
    ui.SetSelectedSkillSlot(1);
    EXPECT_EQ(ui.selectedSkillSlot, 1);
    ui.SetSelSkill(3);
    EXPECT_EQ(v.gm().equippedSkillsID, (std::vector<int>{10, 3, 10}));
    ui.SetSelSkill(3);
    EXPECT_EQ(v.gm().equippedSkillsID, (std::vector<int>{10, 3, 10}))
        << "the same skill again changes nothing";
    v.Frames(1);
    const auto icon = [&v](const std::string& slot) {
        return v.Object("Canvas/Character Panel/Slots/" + slot + "/Icon")->GetComponent<ui::Image>()->sprite;
    };
    EXPECT_EQ(icon("Slot 0"), "ui/skill_empty");
    EXPECT_EQ(icon("Slot 1"), "skills/icon_3");
    // The record numbers its slots from 1, so equippedSkill2 is index 1 of equippedSkillsID.
    EXPECT_EQ(v.Stored().equippedSkill2, 3);
    EXPECT_EQ(v.Stored().equippedSkill1, 10);
}

TEST(Character, DamageLines) {
    test::Village v;
    StartUI& ui = v.ui();
    ASSERT_TRUE(ui.stats && ui.equip);
    // A row holds the skill's own fields, then the hero's stats and weapon damage, then the
    // language and the expected line.
    struct Case {
        int type, formula;
        float multiplier;
        int minHits, maxHits, mValue, aValue, swordDamage, bowDamage, language;
        const char* line;
    };
    // Damage per hit is worked out first and then multiplied by the hits: 10 * 1.5 = 15, and 2 to
    // 4 hits give 30~60. Formula 2 adds the sword: (7 + 3) * 2 = 20, up to 60 for three hits.
    // Equal hit counts give one number, a result below 1 becomes 1, and types 1 and 2 show no
    // damage whatever their formula.
    const Case cases[] = {
        {0, 1, 1.0f, 1, 1, 10, 0, 0, 0, 0, "Damage: 1"},  // 0.75 truncates to 0 and is raised to 1
        {0, 1, 2.0f, 1, 12, 100, 0, 0, 40, 0, "Damage: 18~216"},
        {0, 0, 1.5f, 2, 4, 10, 0, 0, 0, 0, "Damage: 30~60"},
        {0, 0, 0.0f, 1, 1, 10, 0, 0, 0, 0, "Damage: 1"},
        {0, 2, 2.0f, 1, 3, 0, 7, 3, 0, 0, "Damage: 20~60"},
        {0, 3, 1.0f, 1, 2, 25, 0, 0, 0, 0, "Damage: 25 per hit"},  // a chain with no upper end
        {0, 4, 1.0f, 1, 1, 5, 0, 0, 0, 0, "Damage: 25"},
        {0, 0, 1000.0f, 1, 1, 20'000, 0, 0, 0, 0, "Damage: 20M"},
        {1, 0, 1.0f, 1, 1, 10, 0, 0, 0, 0, "Damage: None"},
        {2, 0, 1.0f, 1, 1, 10, 0, 0, 0, 1, "Dano: Nenhum"},
        {0, 4, 1.0f, 1, 1, 5, 0, 0, 0, 1, "Dano: 25"},
        {0, 3, 1.0f, 1, 2, 25, 0, 0, 0, 1, "Dano: 25 por acerto"},
    };
    for (const Case& c : cases) {
        Skill s;
        s.type = c.type;
        s.damageFormula = c.formula;
        s.multiplier = c.multiplier;
        s.minHits = c.minHits;
        s.maxHits = c.maxHits;
        // The values are written straight into the village's components and no frame runs before
        // DamageLine, so nothing can recompute them in between.
        ui.stats->mValue = c.mValue;
        ui.stats->aValue = c.aValue;
        ui.equip->swordDamage = c.swordDamage;
        ui.equip->bowDamage = c.bowDamage;
        EXPECT_EQ(ui.DamageLine(s, c.language), c.line) << "formula " << c.formula << " type " << c.type;
    }
}

TEST(Character, TheDescriptionOfTheFirstSkillSaysDamageFromTheStart) {
    SaveState record = test::VillageRecord();
    record.equippedSkill1 = 0;
    test::Village v(record);
    v.Frames(1);
    StartUI& ui = v.ui();
    EXPECT_TRUE(ui.hasSetDescription);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the prefix and leaves the number free.
    EXPECT_EQ(ui.descriptionTexts[2]->text.rfind("Damage: ", 0), 0u);
    EXPECT_EQ(ui.descriptionTexts[3]->text, "Cost: " + std::to_string(v.gm().skills[0]->cost) + " MP");
    ui.SetLanguage(1);
    ui.SetEquippedSkillDesc();
    EXPECT_EQ(ui.descriptionTexts[2]->text.rfind("Dano: ", 0), 0u);
    EXPECT_EQ(ui.descriptionTexts[1]->text, "Tipo: Ofensivo");
}

TEST(Character, UnlockingASkillInPortuguese) {
    SaveState record = test::VillageRecord();
    record.systemLanguage = 1;
    test::Village v(record, {.touch = true});
    v.Frames(1);
    ASSERT_EQ(v.gm().systemLanguage, 1);
    // Locked by hand, so that finding it open afterwards is the work of UnlockSkill.
    v.gm().skills[4]->locked = true;
    v.ui().UnlockSkill(4);
    EXPECT_EQ(v.ui().skillUnlockText->text, "VÓRTICE DE FOGO");
    EXPECT_FALSE(v.gm().skills[4]->locked);
    EXPECT_TRUE(v.Shown("Canvas/Skill Unlock Panel"));
    // While the announcement is up the buttons behind it must not answer. The shop button, checked
    // last, shows that closing it gives them back.
    int usable = 0;
    ui::ForEachButton(v.engine(), false, [&](ui::Button& b) { usable += b.IsInteractable() ? 1 : 0; });
    EXPECT_EQ(usable, 1) << "only the announcement's button";
    ASSERT_TRUE(v.Click("Unlock OK"));
    EXPECT_FALSE(v.Shown("Canvas/Skill Unlock Panel"));
    EXPECT_TRUE(v.ui().shopButton->IsInteractable());
}

// At a highest wave of 19 skill 0 is open and skill 1 is not. The button and the lock icon are
// checked together because they must agree.
TEST(Character, LocksFollowTheRecordOnTheTouchBuild) {
    SaveState record = test::VillageRecord();
    record.highestWave = 19;
    test::Village v(record, {.touch = true});
    v.ui().OpenCharacter();
    v.Frames(1);
    EXPECT_TRUE(v.ui().skills[0]->GetComponent<ui::Button>()->IsInteractable());
    EXPECT_FALSE(v.ui().skills[1]->GetComponent<ui::Button>()->IsInteractable());
    EXPECT_TRUE(v.Shown("Canvas/Character Panel/Skills/Skill 1/Lock Icon"));
    EXPECT_FALSE(v.Shown("Canvas/Character Panel/Skills/Skill 0/Lock Icon"));
}

// The wait gets shorter as speed rises and is shown with one decimal.
TEST(Character, StatTextsOfTheAttackWait) {
    for (const auto& [speed, text] : {std::pair{1, "0.3 s"}, std::pair{50, "0.2 s"}}) {
        SaveState record = test::VillageRecord();
        record.spe = speed;
        test::Village v(record);
        v.Frames(1);
        EXPECT_EQ(v.ui().statTexts[8]->text, text) << speed;
    }
}

}  // namespace
}  // namespace rw
