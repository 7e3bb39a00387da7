// The shop: potions by the chosen quantity against the bag's room and the gold, the bag, the
// teleport, the villagers' first visits and the gold counter.
#include <gtest/gtest.h>

#include "village_world.h"

namespace rw {
namespace {

// The quantity is cut down to the room in the bag but never to the gold. With 2 of 5 potions held,
// asking for ten buys three at 20 each, so 500 gold becomes 440; with room for twenty and 180
// gold, asking for ten costs 200 and buys nothing at all, not nine.
TEST(Shop, PotionPurchasesAtTheLimits) {
    struct Case {
        const char* what;
        int potions, maxPotions, gold, quantity;
        int potionsAfter, goldAfter;
    };
    const Case cases[] = {
        {"a full bag buys nothing", 5, 5, 1000, 1, 5, 1000},
        {"exactly the price of one", 0, 5, 20, 1, 1, 0},
        {"one gold short", 0, 5, 19, 1, 0, 19},
        {"five at 20 each", 0, 5, 100, 5, 5, 0},
        {"ten, but room for three: three are bought and paid", 2, 5, 500, 10, 5, 440},
        {"ten with the gold for nine", 0, 20, 180, 10, 0, 180},
    };
    for (const Case& c : cases) {
        SaveState record = test::VillageRecord();
        record.potions = c.potions;
        record.maxPotions = c.maxPotions > 5 ? c.maxPotions : 5;
        record.totalGold = c.gold;
        test::Village v(record);
        v.gm().maxPotions = c.maxPotions;
        StartUI& ui = v.ui();
        // A quantity of 1 calls neither setter, so those cases rely on the menu starting at a
        // single potion.
        if (c.quantity == 5) ui.Set5Potions();
        if (c.quantity == 10) ui.Set10Potions();
        ui.BuyPotions();
        EXPECT_EQ(v.gm().potions, c.potionsAfter) << c.what;
        EXPECT_EQ(v.gm().totalGold, c.goldAfter) << c.what;
        // The save is read back through its stored form. In the refused cases it must still hold
        // the potions the record began with.
        EXPECT_EQ(v.Stored().potions, c.potionsAfter) << c.what << ": the purchase is saved";
        // The info text shows whether or not the purchase went through.
        EXPECT_NE(ui.shopDialogue->text.find("health potions"), std::string::npos) << c.what;
    }
}

// The offer by the Smith's door (E) can be used again the moment his first talk is over: the talk
// took every shown button from the player, the offer among them, and hid it while it was up.
TEST(Shop, EVisitsTheSmithRightAfterHisFirstTalk) {
    SaveState record = test::VillageRecord();
    // Clearing this one flag makes the next visit to the Smith a talk instead of his panel.
    record.talkWithSmith = false;
    test::Village v(record);
    v.Frames(2);
    ASSERT_TRUE(v.Shown("Canvas/Base/Smith Offer")) << "the hero starts by the forge";
    v.Tap(Key::E);
    ASSERT_TRUE(v.Shown(v.ui().dialogueBox->name)) << "the first visit is a talk";
    // Space is pressed until the box hides, so the test does not depend on how many lines the talk
    // has. The limit of 100 keeps a box that never closes from hanging the run.
    for (int i = 0; i < 100 && v.Shown(v.ui().dialogueBox->name); ++i) v.Tap(Key::Space);
    ASSERT_TRUE(v.gm().talkWithSmith);
    v.Frames(1);
    ASSERT_TRUE(v.Shown("Canvas/Base/Smith Offer"));
    EXPECT_TRUE(v.Object("Smith Offer")->GetComponent<ui::Button>()->interactable);
    v.Tap(Key::E);
    EXPECT_TRUE(v.Shown("Canvas/Smith Panel"));
}

// A purchase that cannot be made looks it, and a press on it says why: the bag full, the gold
// short, the bag at its limit, the second skill slot too dear.
TEST(Shop, RefusedPurchasesLookUnusableAndSayWhy) {
    struct Case {
        const char* what;
        int potions, gold, maxPotions;
        const char* button;
        void (StartUI::*open)();
        const char* line;
    };
    // The missing gold in each line is the price less the purse: 20 - 19 = 1 for a potion and 200
    // - 150 = 50 for the first bag. The last case has plenty of gold, so only the limit of 20,000
    // can be the reason for its refusal.
    const Case cases[] = {
        {"a full bag", 5, 1000, 5, "Canvas/Shop Panel/Health Row/Buy Potion", &StartUI::OpenShop,
         "Your bag is full. A bigger bag carries more."},
        {"a potion with 19 gold", 0, 19, 5, "Canvas/Shop Panel/Mana Row/Buy Mana", &StartUI::OpenShop,
         "Not enough gold: 1 more needed."},
        {"the bag with 150 gold", 0, 150, 5, "Canvas/Shop Panel/Bag Row/Buy Bag", &StartUI::OpenShop,
         "Not enough gold: 50 more needed."},
        {"the bag at its limit", 0, 100'000, 20'000, "Canvas/Shop Panel/Bag Row/Buy Bag", &StartUI::OpenShop,
         "The bag cannot grow any bigger."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveState record = test::VillageRecord();
        record.potions = c.potions;
        record.totalGold = c.gold;
        test::Village v(record);
        v.gm().maxPotions = c.maxPotions;
        (v.ui().*c.open)();
        // The buttons take their refused look from the game state during a frame, so one must pass
        // after the gold and the bag size are set.
        v.Frames(1);
        // Refused is not the same as greyed out: Click accepts only an interactable control, so
        // its success on the next line shows that the button still takes the press and can give
        // its reason.
        EXPECT_TRUE(v.Object(c.button)->GetComponent<ui::Button>()->refused);
        ASSERT_TRUE(v.Click(c.button));
        EXPECT_EQ(v.Refusal(), c.line);
        EXPECT_TRUE(v.Playing("refuse"));
        EXPECT_EQ(v.gm().totalGold, c.gold) << "nothing bought";
    }
    // The second skill slot's offer with too little gold.
    SaveState record = test::VillageRecord();
    // The slot costs 1000, so 999 is the largest purse that is still refused and the line must ask
    // for exactly 1 more.
    record.totalGold = 999;
    test::Village v(record);
    v.ui().OpenCharacter();
    // Slots count from 0, so 1 selects the second one, whose offer panel shows while it is locked.
    v.ui().SetSelectedSkillSlot(1);
    v.Frames(1);
    ASSERT_TRUE(v.Shown(v.ui().buySlotPanel->name));
    EXPECT_TRUE(v.ui().buySlotButton->refused);
    v.ui().BuySlot();
    EXPECT_EQ(v.Refusal(), "Not enough gold: 1 more needed.");
    EXPECT_FALSE(v.gm().s2unlocked);
}

// While the story keeps the places shut (only the portal open), E at a door says so.
TEST(Shop, EAtADoorTheStoryKeepsShutSaysWhy) {
    test::Village v;
    // Greying the menu button stands for the story's restriction. The offer at the door stays
    // visible, and E there must answer with a line instead of opening the panel.
    v.Object("Smith Button")->GetComponent<ui::Button>()->SetInteractable(false);
    v.Frames(1);
    ASSERT_TRUE(v.Shown("Canvas/Base/Smith Offer"));
    v.Tap(Key::E);
    EXPECT_EQ(v.Refusal(), "First the portal: the realms are waiting.");
    EXPECT_FALSE(v.Shown("Canvas/Smith Panel"));

    // Its greyed button in the menu bar says the same, before the first run only.
    v.Frames(200);
    // The line from the door has to be gone first, or the next check could not tell an old refusal
    // from a new one.
    ASSERT_EQ(v.Refusal(), "");
    // ClickShown is needed here because Click finds no usable control on a greyed button and would
    // fail the test.
    v.ClickShown("Canvas/Base/Menu Bar/Smith Button");
    EXPECT_EQ(v.Refusal(), "") << "past the first run a greyed button is some other restriction";
    // The default record has already died once, which counts as past the first run. Both flags
    // must be false for the button to blame the portal.
    v.gm().diedOnce = false;
    v.gm().defeated1Boss = false;
    v.Frames(1);
    v.ClickShown("Canvas/Base/Menu Bar/Smith Button");
    EXPECT_EQ(v.Refusal(), "First the portal: the realms are waiting.");
    EXPECT_FALSE(v.Shown("Canvas/Smith Panel"));
}

// Five health potions fill the starting bag of 5, yet a mana potion still fits, because each kind
// is held against the limit on its own. The price is the same 20, so 40 gold becomes 20.
TEST(Shop, ManaPotionsCountAgainstTheSameBagSeparately) {
    SaveState record = test::VillageRecord();
    record.potions = 5;
    record.totalGold = 40;
    test::Village v(record);
    v.ui().BuyMPPotions();
    EXPECT_EQ(v.gm().mpPotions, 1);
    EXPECT_EQ(v.gm().totalGold, 20);
    EXPECT_EQ(v.Stored().mpPotions, 1);
}

// The price is 200 times the level squared: 200, 800, 1800. A purse of 1000 pays for levels 1 and
// 2 exactly (1000 - 200 - 800 = 0), which leaves the third attempt without gold at level 3.
TEST(Shop, BagPricesGrowWithTheLevelAndStopAtTwentyThousand) {
    SaveState record = test::VillageRecord();
    record.totalGold = 1000;
    test::Village v(record);
    StartUI& ui = v.ui();
    EXPECT_EQ(ui.GetBagCost(1), 200);
    EXPECT_EQ(ui.GetBagCost(2), 800);
    EXPECT_EQ(ui.GetBagCost(3), 1800);
    EXPECT_EQ(ui.cBag->text, "200");
    ui.BuyBag();
    EXPECT_EQ(v.gm().maxPotions, 6);
    EXPECT_EQ(v.gm().bagLevel, 2);
    EXPECT_EQ(v.gm().totalGold, 800);
    EXPECT_TRUE(v.Object("Plus One")) << "the plus-one marker rises from the bag button";
    v.Frames(1);
    EXPECT_EQ(ui.cBag->text, "800") << "the next price shows from the next frame";
    ui.BuyBag();
    EXPECT_EQ(v.gm().totalGold, 0);
    ui.BuyBag();
    EXPECT_EQ(v.gm().bagLevel, 3) << "too little gold: nothing";

    v.gm().maxPotions = 20'000;
    // The purse is made far larger than needed so that the size limit alone can stop this
    // purchase.
    v.gm().totalGold = 100'000'000;
    ui.BuyBag();
    EXPECT_EQ(v.gm().maxPotions, 20'000);
    EXPECT_EQ(v.gm().totalGold, 100'000'000);
    EXPECT_NE(ui.shopDialogue->text.find("extra pockets"), std::string::npos);
}

TEST(Shop, TheTeleportNeedsARealmAndIsBoughtOnce) {
    SaveState record = test::VillageRecord();
    record.totalGold = 50'000;
    test::Village v(record);
    StartUI& ui = v.ui();
    ui.BuyTeleport();
    EXPECT_FALSE(v.gm().buyedTeleport) << "circles 0: nothing, even with the gold";
    v.gm().circles = 2;
    // The teleport's price is worked out during a frame, so it is read only after one has passed
    // with the new circles.
    v.Frames(1);
    EXPECT_EQ(ui.tpCost, 20'000);
    ui.BuyTeleport();
    EXPECT_TRUE(v.gm().buyedTeleport);
    EXPECT_EQ(v.gm().enterWave, 2);
    EXPECT_EQ(v.gm().totalGold, 30'000);
    ui.BuyTeleport();
    // The 30,000 left would pay for a second teleport at 20,000, so the unchanged purse shows that
    // owning it is what stops the purchase.
    EXPECT_EQ(v.gm().totalGold, 30'000) << "already bought";
    EXPECT_FALSE(v.Shown("Canvas/Shop Panel/Teleport")) << "the offer stays hidden";
}

TEST(Shop, AFirstVisitToAVillagerDoesNotOpenThePanel) {
    struct Case {
        const char* button;
        const char* panel;
        // A pointer to the flag lets one loop clear a different villager's introduction in each
        // case while the other two stay met.
        bool SaveState::*met;
    };
    const Case cases[] = {{"Shop Button", "Canvas/Shop Panel", &SaveState::talkWithShop},
                          {"Smith Button", "Canvas/Smith Panel", &SaveState::talkWithSmith},
                          {"Sage Button", "Canvas/Sage Panel", &SaveState::talkWithSage}};
    for (const Case& c : cases) {
        SaveState record = test::VillageRecord();
        record.*c.met = false;
        test::Village v(record);
        ASSERT_TRUE(v.Click(c.button));
        v.Frames(1);
        EXPECT_FALSE(v.Shown(c.panel)) << c.button << ": the introduction comes first";
        EXPECT_TRUE(v.Shown("Canvas/Base")) << c.button;

        // Both villages are alive at this point and gm() goes through one static instance, so the
        // checks below ask only this village's own engine.
        test::Village met;
        ASSERT_TRUE(met.Click(c.button));
        met.Frames(1);
        EXPECT_TRUE(met.Shown(c.panel)) << c.button << ": once met, the panel opens";
        EXPECT_FALSE(met.Shown("Canvas/Base")) << c.button;
    }
}

TEST(Shop, TheSmithsChatterChangesEvenOnAFirstVisit) {
    SaveState record = test::VillageRecord();
    record.talkWithSmith = false;
    test::Village v(record);
    // The text is blanked first, so anything found afterwards was written by OpenSmith, even
    // though a first visit does not open the panel.
    v.ui().smithDialogue->SetText("");
    v.ui().OpenSmith();
    EXPECT_FALSE(v.ui().smithDialogue->text.empty());
}

TEST(Shop, TheGoldCounterUsesTheShortForm) {
    // The short form starts at 10,000 and drops the remainder instead of rounding: 9,999,999 shows
    // as 9999K, and only 10,000,000 moves on to M.
    const std::pair<int, const char*> cases[] = {
        {9999, "9999"}, {10'000, "10K"}, {9'999'999, "9999K"}, {10'000'000, "10M"}};
    test::Village v;
    for (const auto& [gold, text] : cases) {
        v.gm().totalGold = gold;
        v.Frames(2);  // the character panel copies the counter of the frame before
        EXPECT_EQ(v.ui().curGold->text, text) << gold;
        EXPECT_EQ(v.ui().charGoldTxt->text, text) << gold;
    }
}

}  // namespace
}  // namespace rw
