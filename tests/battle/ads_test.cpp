// Advertisements through the local advertising service: loading takes about a second, a shown
// advertisement is an overlay with a countdown and a close button, and a reward is granted only
// when the service reports it earned, never by the button itself. Also the realm backgrounds.
#include <gtest/gtest.h>

#include "battle/scenary_manager.h"
#include "battle_world.h"
#include "platform/ui/controls.h"
#include "services/admob.h"
#include "services/local_ad_provider.h"

namespace rw {
namespace {

using test::BattleOptions;
using test::BattleWorld;
using test::Foe;
using test::Realm;

struct Ads : ::testing::Test {
    std::unique_ptr<BattleWorld> w;
    Admob& admob() { return *w->engine().FindObjectOfType<Admob>(); }
    AdOverlay* overlay() { return w->engine().FindObjectOfType<AdOverlay>(); }
    void Press(const std::string& path) { w->Find(path)->GetComponent<ui::Button>()->Press(); }

    // A touch-build hero who has died once before, lying dead at the death panel.
    void DeadHero() {
        BattleOptions o;
        o.touch = true;
        o.diedOnce = true;
        o.realms = {Realm{{Foe{0, 1000.0f}}}};
        w = std::make_unique<BattleWorld>(o);
        w->Frames(1);
        w->hero().curHealth = 0.0f;
        w->Frames(2);
        ASSERT_TRUE(w->Shown("HUD/DeathPanel"));
    }
};

TEST_F(Ads, AnAdvertisementNotYetLoadedIsNotShown) {
    DeadHero();
    ASSERT_NE(admob().revivalAd, nullptr);
    EXPECT_FALSE(admob().revivalAd->IsLoaded());
    Press("HUD/DeathPanel/Frame/Revive");
    w->Frames(1);
    EXPECT_EQ(overlay(), nullptr);
    w->Seconds(1.0f);
    EXPECT_TRUE(admob().revivalAd->IsLoaded());
    EXPECT_TRUE(admob().rewardedAd->IsLoaded());
    EXPECT_TRUE(admob().IntersLoaded());
}

TEST_F(Ads, TheReviveComesOnlyFromAnAdvertisementWatchedToTheEnd) {
    DeadHero();
    w->Seconds(1.2f);
    Press("HUD/DeathPanel/Frame/Revive");
    w->Frames(1);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(overlay()->rewarded);
    EXPECT_TRUE(w->hero().dead);  // the button itself grants nothing
    // Closed early: no reward, and a fresh advertisement is requested.
    w->Seconds(2.0f);
    overlay()->Close();
    w->Frames(1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(w->hero().dead);
    EXPECT_TRUE(w->Shown("HUD/DeathPanel"));
    EXPECT_FALSE(admob().revivalAd->IsLoaded());
    // Watched to the end, in real time while the battle's time stands still.
    w->Seconds(1.2f);
    Press("HUD/DeathPanel/Frame/Revive");
    w->Frames(1);
    ASSERT_NE(overlay(), nullptr);
    w->Seconds(5.1f);
    EXPECT_TRUE(overlay()->finished);
    EXPECT_EQ(overlay()->countdownText->text, "Reward earned");
    EXPECT_TRUE(w->hero().dead);
    Press("AdOverlay/Card/Close");
    w->Frames(1);
    EXPECT_FALSE(w->hero().dead);
    EXPECT_FLOAT_EQ(w->hero().curHealth, w->hero().maxHealth);
    EXPECT_FALSE(w->Shown("HUD/DeathPanel"));
    EXPECT_FLOAT_EQ(w->engine().time.timeScale, 1.0f);
}

TEST_F(Ads, DoubleGoldThroughTheAdvertisementEndsTheRunWithTwiceTheGold) {
    BattleOptions o;
    o.touch = true;
    // Past the first fall: a new player's control instructions would open as the first banner ends.
    o.diedOnce = true;
    o.totalGold = 10;
    o.realms = {Realm{{Foe{0, 1000.0f}}}};
    w = std::make_unique<BattleWorld>(o);
    w->Frames(1);
    w->ui().GiveUp();
    w->Seconds(1.2f);
    for (const char* offer : {"WatchGoldAd", "DoubleGoldText", "ExtraGold"})
        EXPECT_FALSE(w->Shown(std::string("HUD/EndPanel/Frame/") + offer)) << offer << ": no gold to double";
    w->ui().playerGold = 1250;
    w->Frames(1);
    EXPECT_TRUE(w->Shown("HUD/EndPanel/Frame/ExtraGold"));
    Press("HUD/EndPanel/Frame/WatchGoldAd");
    w->Seconds(5.1f);
    EXPECT_FALSE(w->ui().leave);
    Press("AdOverlay/Card/Close");
    w->Frames(2);
    EXPECT_EQ(w->gm->totalGold, 10 + 2500);
    EXPECT_EQ(w->engine().activeSceneIndex(), scenes::kVillage);
}

TEST_F(Ads, TheOverlaySpeaksThePlayersLanguage) {
    DeadHero();
    w->gm->systemLanguage = 1;
    w->Seconds(1.2f);
    Press("HUD/DeathPanel/Frame/Revive");
    w->Frames(1);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(w->Find("AdOverlay/Card/Sponsor")->GetComponent<ui::Text>()->text, "AN\u00daNCIO");
    EXPECT_EQ(w->Find("AdOverlay/Card/Title")->GetComponent<ui::Text>()->text,
              "A forja do Ferreiro: l\u00e2mina afiada para todo her\u00f3i!");
    EXPECT_EQ(overlay()->countdownText->text, "Recompensa em 5");
    w->Seconds(5.1f);
    EXPECT_EQ(overlay()->countdownText->text, "Recompensa ganha");
}

TEST_F(Ads, TheDesktopBuildHidesTheOffers) {
    BattleOptions o;
    o.realms = {Realm{{Foe{0, 1000.0f}}}};
    w = std::make_unique<BattleWorld>(o);
    w->Frames(1);
    w->ui().GiveUp();
    w->Frames(1);
    EXPECT_TRUE(w->Shown("HUD/EndPanel"));
    EXPECT_FALSE(w->Shown("HUD/EndPanel/Frame/WatchGoldAd"));
    EXPECT_FALSE(w->Shown("HUD/EndPanel/Frame/DoubleGoldText"));
    EXPECT_FALSE(w->Shown("HUD/EndPanel/Frame/ExtraGold")) << "the offer's figure goes with it";
    EXPECT_TRUE(w->Shown("HUD/EndPanel/Frame/Leave"));
}

// Realm backgrounds: the current realm's entry alone, the abyss entry in abyss mode, and an object
// standing for two entries stays shown.
TEST(Scenery, OneBackgroundShownForTheRealmOrTheAbyss) {
    BattleOptions o;
    o.realms = {Realm{}, Realm{}, Realm{{Foe{0, 1000.0f}}}};
    o.enterWave = 20;
    BattleWorld w(o);
    w.Frames(2);
    ScenaryManager& s = *w.engine().FindObjectOfType<ScenaryManager>();
    for (int i = 0; i < static_cast<int>(s.Scenaries.size()); ++i)
        EXPECT_EQ(s.Scenaries[i]->activeSelf(), s.Scenaries[i] == s.Scenaries[2]) << i;
    w.gm->gameMode = 1;
    w.Frames(1);
    EXPECT_EQ(s.n, ScenaryManager::kAbyssScenary);
    EXPECT_TRUE(s.Scenaries[11]->activeSelf());
    EXPECT_FALSE(s.Scenaries[2]->activeSelf());
    w.gm->gameMode = 0;
    s.Scenaries[3] = s.Scenaries[4];
    w.level().circles = 4;
    w.Frames(1);
    EXPECT_TRUE(s.Scenaries[4]->activeSelf());
    EXPECT_FALSE(s.Scenaries[2]->activeSelf());
}

}  // namespace
}  // namespace rw
