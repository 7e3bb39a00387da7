// The battle HUD and its panels on the battle scene: potions, the countdown display, the combo
// text, the boss bar, pause, the return question, revive, the new-record mark, the gold counter.
#include <gtest/gtest.h>

#include "battle_world.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "village/keyboard_nav.h"

namespace rw {
namespace {

using test::BattleOptions;
using test::BattleWorld;
using test::Foe;
using test::Realm;

// Two waves, each with a foe due to enter only after 1000 s, so the run holds still in its first
// wave for as long as these tests last. The second wave gives a countdown somewhere to lead once
// the first foe is struck down.
BattleOptions Waiting() {
    BattleOptions o;
    o.realms = {Realm{{Foe{0, 1000.0f}}, {Foe{0, 1000.0f}}}};
    return o;
}

TEST(Hud, PotionSelectorWrapsBothWays) {
    BattleWorld w(Waiting());
    w.Frames(1);
    UIManager& ui = w.ui();
    // Going left first gives 2, and from there right leads to 1. Two more steps right land on 1
    // again, so the selector holds two kinds and goes round.
    ui.PotionLeft();
    EXPECT_EQ(ui.equippedPotion, 2);
    ui.PotionRight();
    EXPECT_EQ(ui.equippedPotion, 1);
    ui.PotionRight();
    ui.PotionRight();
    EXPECT_EQ(ui.equippedPotion, 1);
    // The selector changes the number at once, while the picture is checked after a frame has
    // redrawn the panel. Kind 1 shows potionSprite and kind 2 mPotionSprite.
    w.Frames(1);
    EXPECT_EQ(ui.potionImage->sprite, ui.potionSprite);
    ui.PotionRight();
    w.Frames(1);
    EXPECT_EQ(ui.potionImage->sprite, ui.mPotionSprite);
}

TEST(Hud, AHealthPotionHealsAFifthOrWhatIsMissingAndShowsTheAmount) {
    struct Case {
        float health;
        int potions;
        float after;
        const char* number;  // nullptr: nothing drunk, no cooldown
    };
    // With a maximum of 100, a hero at 50 gains 15, while one at 90 gains just the 10 he lacks,
    // and the number shown is what was really gained. Full health or an empty bag drinks nothing.
    const Case cases[] = {
        {90, 3, 100, "10"}, {50, 3, 65, "15"}, {100, 3, 100, nullptr}, {50, 0, 50, nullptr}};
    for (const Case& c : cases) {
        BattleWorld w(Waiting());
        w.Frames(1);
        Player& p = w.hero();
        p.maxHealth = 100.0f;
        p.curHealth = c.health;
        p.potions = c.potions;
        w.ui().UsePotion();
        SCOPED_TRACE(c.health);
        EXPECT_FLOAT_EQ(p.curHealth, c.after);
        // A refused potion must cost nothing: no cooldown starts and the count stays as it was,
        // even with three left in the bag.
        if (!c.number) {
            EXPECT_LE(w.ui().potionTimer, 0.0f);
            EXPECT_EQ(p.potions, c.potions);
            continue;
        }
        EXPECT_FLOAT_EQ(w.ui().potionTimer, 1.0f);
        EXPECT_EQ(p.potions, c.potions - 1);
        const TextMesh* n = p.healPop->GetComponentInChildren<TextMesh>();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->text, c.number);
        // The cooldown shows on the potion panel, in whole seconds rounded up.
        w.Frames(1);
        EXPECT_EQ(w.Find("HUD/PotionPanel/CooldownText")->GetComponent<ui::Text>()->text, "1");
        // Health is dropped so that a second potion would have something to heal. One frame has
        // passed of the one-second cooldown, so health staying at 10 shows that the timer refused
        // it.
        p.curHealth = 10.0f;
        w.ui().UsePotion();
        EXPECT_FLOAT_EQ(p.curHealth, 10.0f);  // still cooling down
    }
}

TEST(Hud, CountdownShowsWholeSecondsRoundedUpAndHidesTheWaveLabels) {
    BattleWorld w(Waiting());
    w.Frames(1);
    // The wave's only foe is struck down although it has not come in yet. That ends the wave and
    // starts the countdown to the second.
    w.foes().at(0)->TakeDamage(1000000, glm::vec2(0.0f));
    w.Frames(1);
    LevelManager& lm = w.level();
    ASSERT_TRUE(lm.countingDown);
    for (const auto& [left, shown] : {std::pair{4.2f, "5"}, std::pair{0.3f, "1"}}) {
        // The frame that follows takes one step off the timer before the text is read, so that
        // step is added beforehand: 4.2 s are left when it is drawn, shown as 5, and 0.3 s are
        // shown as 1.
        lm.waveWaitTimer = left + BattleWorld::kDt;
        w.Frames(1);
        EXPECT_EQ(w.ui().waveCountdownText->text, shown);
    }
    EXPECT_TRUE(w.Shown("HUD/WaveInfo/NextInText"));
    EXPECT_FALSE(w.Shown("HUD/WaveInfo/WaveNumberText"));
    EXPECT_TRUE(w.ui().skipButton->interactable);
    // The loop left 0.3 s on the timer, so half a second runs the countdown out without a skip.
    w.Seconds(0.5f);
    EXPECT_FALSE(lm.countingDown);
    EXPECT_TRUE(w.Shown("HUD/WaveInfo/WaveNumberText"));
    EXPECT_FALSE(w.ui().skipButton->interactable);
    EXPECT_EQ(w.ui().waveNumberText->text, "WAVE 2");
    EXPECT_TRUE(w.Shown("HUD/WaveChangeText"));  // the banner of the new wave
}

TEST(Hud, ReturnSkipsTheCountdownOnlyWhileItRuns) {
    BattleWorld w(Waiting());
    w.Frames(1);
    // A foe is still alive and no countdown runs, so this press must leave no skip behind that
    // would swallow the next countdown.
    w.Tap(Key::Return);
    EXPECT_FALSE(w.level().skipWait);
    w.foes().at(0)->TakeDamage(1000000, glm::vec2(0.0f));
    w.Frames(1);
    w.Tap(Key::Return);
    EXPECT_FALSE(w.level().countingDown);
    // The skip is passed on to the wave's own manager. It is read through wave(), which looks up
    // the current wave afresh after the countdown has ended.
    EXPECT_TRUE(w.wave()->skipWait);
}

TEST(Hud, ComboText) {
    BattleWorld w(Waiting());
    w.Frames(1);
    // With no combo the text is a single space, not an empty string.
    EXPECT_EQ(w.ui().comboText->text, " ");
    for (int i = 0; i < 12; ++i) w.ui().AddToCombo();
    w.Frames(1);
    EXPECT_EQ(w.ui().comboText->text, "12<size=30%> HIT<size=100%>");
    // No further hit comes in this time, so the combo lapses to zero by itself.
    w.Seconds(5.1f);
    EXPECT_EQ(w.ui().combo, 0);
}

// The boss bar comes 5 s into the boss wave, or at once when the countdown before it is skipped.
TEST(Hud, BossBarFiveSecondsIntoTheBossWaveOrAtOnceAfterASkip) {
    for (const bool skip : {false, true}) {
        BattleOptions o;
        // Eight empty waves clear themselves, and the foe in the ninth holds the run there. Level
        // index w counts from 0, so 8 is the ninth wave, while actualWaveNumber counts from 1 and
        // reads 10 at the boss wave.
        o.realms = {Realm{{}, {}, {}, {}, {}, {}, {}, {}, {Foe{0, 1000.0f}}, {Foe{0, 1000.0f}}}};
        BattleWorld w(o);
        w.Frames(20);
        ASSERT_EQ(w.level().w, 8);
        w.KillRunningWave();
        w.Frames(2);
        ASSERT_EQ(w.level().actualWaveNumber, 10);
        SCOPED_TRACE(skip ? "skipped" : "waited");
        if (skip) {
            w.ui().SkipWait();
            w.Frames(1);
            EXPECT_TRUE(w.Shown("HUD/BossPanel"));
        } else {
            // The time is counted from two frames after the ninth wave fell. The bar is still
            // hidden after 4.8 s and there after 5.1 s, which pins its coming to about five
            // seconds.
            w.Seconds(4.8f);
            EXPECT_FALSE(w.Shown("HUD/BossPanel"));
            w.Seconds(0.3f);
            EXPECT_TRUE(w.Shown("HUD/BossPanel"));
        }
        EXPECT_EQ(w.ui().bossName->text, "Aingrass, the Ancient Gatekeeper");
        Enemy* boss = w.foes().at(0);
        // Health is a whole number, so half of an odd total falls just short of one half. The
        // tolerance on the bar's fill leaves room for that.
        boss->health = boss->totalHealth / 2;
        w.Frames(1);
        EXPECT_NEAR(w.ui().bossHealth->fillAmount, 0.5f, 0.05f);
    }
}

TEST(Hud, PausingTwiceResumesAndHidesThePanels) {
    BattleWorld w(Waiting());
    w.Frames(1);
    w.Tap(Key::P);
    // Being paused is kept in four places: the time scale, the UI, the hero and the game state.
    // They have to change together, or one of them goes on acting while the others stand still.
    EXPECT_FLOAT_EQ(w.engine().time.timeScale, 0.0f);
    EXPECT_TRUE(w.ui().paused);
    EXPECT_TRUE(w.hero().paused);
    EXPECT_TRUE(w.gm->paused);
    EXPECT_TRUE(w.Shown("HUD/PausedPanel"));
    w.ui().OpenReturnPanel();
    w.Frames(1);
    EXPECT_TRUE(w.Shown("HUD/ConfirmReturnPanel"));
    // Space resumes as P does, even with the return question open on top, and closes both panels
    // in one press.
    w.Tap(Key::Space);
    EXPECT_FLOAT_EQ(w.engine().time.timeScale, 1.0f);
    EXPECT_FALSE(w.gm->paused);
    EXPECT_FALSE(w.Shown("HUD/PausedPanel"));
    EXPECT_FALSE(w.Shown("HUD/ConfirmReturnPanel"));
}

TEST(Hud, ThePanelsOfARunArePlayedWithKeysOrAControllerAlone) {
    BattleWorld w(Waiting());
    w.Frames(1);
    w.Tap(Key::P);
    ASSERT_TRUE(w.Shown("HUD/PausedPanel"));
    // Mashed in the fight: a press the moment the panel opens presses nothing.
    w.Tap(Key::Confirm);
    EXPECT_TRUE(w.Shown("HUD/PausedPanel"));
    EXPECT_FALSE(w.Shown("HUD/ConfirmReturnPanel"));
    // Game time stands still during a pause, yet this wait is enough for the panel to accept
    // presses, so the guard against mashed keys must not run on scaled time. Each panel change
    // below is followed by the same wait.
    w.Seconds(0.6f);
    auto* nav = w.Find("Panel Keys")->GetComponent<KeyboardNavigator>();
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(nav->focused(), nullptr);
    EXPECT_EQ(nav->focused()->gameObject().name, "Resume");
    EXPECT_TRUE(nav->focused()->focused) << "the highlight is drawn on the button";
    w.Tap(Key::DownArrow);
    EXPECT_EQ(nav->focused()->gameObject().name, "ReturnButton");
    w.Tap(Key::Confirm);  // the controller's A: the return question
    EXPECT_TRUE(w.Shown("HUD/ConfirmReturnPanel"));
    w.Seconds(0.6f);
    w.Tap(Key::Cancel);  // B: no, back to the pause panel
    EXPECT_FALSE(w.Shown("HUD/ConfirmReturnPanel"));
    EXPECT_TRUE(w.Shown("HUD/PausedPanel"));
    w.Seconds(0.6f);
    w.Tap(Key::Cancel);  // B again: back to the fight
    EXPECT_FALSE(w.Shown("HUD/PausedPanel"));
    EXPECT_FLOAT_EQ(w.engine().time.timeScale, 1.0f);
}

TEST(Hud, TheKeyHintsNameThePlayersOwnKeys) {
    BattleWorld w(Waiting());
    w.Frames(1);
    auto hint = [&](const std::string& path) { return w.Find(path)->GetComponent<ui::Text>()->text; };
    EXPECT_EQ(hint("HUD/Desk/Sword/Label"), "Z");
    EXPECT_EQ(hint("HUD/Desk/Left/Label"), "<");
    // Bind takes the game's own key first and the player's key second. The three cover a letter,
    // an arrow whose hint is a sign, and a digit key whose hint is the bare digit. The labels
    // follow on the next frame.
    w.engine().keyBindings.Bind(Key::Z, Key::J);
    w.engine().keyBindings.Bind(Key::LeftArrow, Key::Q);
    w.engine().keyBindings.Bind(Key::W, Key::Alpha1);
    w.Frames(1);
    EXPECT_EQ(hint("HUD/Desk/Sword/Label"), "J");
    EXPECT_EQ(hint("HUD/Desk/Left/Label"), "Q");
    EXPECT_EQ(hint("HUD/PotionPanel/KeyHint"), "1");
    w.engine().keyBindings.Reset();
    w.Frames(1);
    EXPECT_EQ(hint("HUD/Desk/Sword/Label"), "Z");
}

// The first run keeps the pause shut (the tutorial): a press on it answers with the refusal sound.
TEST(Hud, AButtonTheRunHoldsShutAnswersAPressWithTheRefusalSound) {
    BattleWorld w(Waiting());
    w.Frames(1);
    ui::Button* pause = w.Find("HUD/PauseButton")->GetComponent<ui::Button>();
    ASSERT_FALSE(pause->IsInteractable()) << "the first run";
    ui::UiPlacement p;
    ASSERT_TRUE(ui::PlacementOf(pause->gameObject(), p));
    // The press goes through the UI's own routing at the button's centre, down and then up,
    // because calling the pause directly would pass by the shut button. Just the button is shut:
    // the P key pauses this same run in the tests above.
    for (auto kind : {PointerEvent::Kind::Down, PointerEvent::Kind::Up}) {
        PointerEvent e;
        e.kind = kind;
        e.canvas = p.SurfaceRect().center();
        ui::UiOf(w.engine()).Route(e);
    }
    EXPECT_TRUE(w.Playing("refuse"));
    EXPECT_FALSE(w.Shown("HUD/PausedPanel"));
}

TEST(Hud, TheReturnQuestionEndsTheRunAtTheEndPanelOnBothBuilds) {
    // Confirmed, the run is over: its results and the way home, never the death panel (whose revive
    // would heal a living hero and add a potion behind the pause panel), and no key resumes it.
    for (const bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        BattleOptions o = Waiting();
        o.touch = touch;
        o.totalGold = 100;
        BattleWorld w(o);
        w.Frames(1);
        // The run's 40 gold is added to the 100 brought from the village, making 140 on leaving,
        // and the two potions left replace the three he set out with. Both are read from gm, which
        // carries them across the scene change.
        w.ui().playerGold = 40;
        w.hero().potions = 2;
        w.ui().SetPause();
        w.ui().OpenReturnPanel();
        w.ui().ConfirmReturn();
        w.Frames(1);
        EXPECT_FALSE(w.Shown("HUD/ConfirmReturnPanel"));
        EXPECT_FALSE(w.Shown("HUD/DeathPanel"));
        EXPECT_TRUE(w.Shown("HUD/EndPanel"));
        // The double-gold offer is the touch build's.
        EXPECT_EQ(w.Shown("HUD/EndPanel/Frame/WatchGoldAd"), touch);
        for (int i = 0; i < 2; ++i) w.Tap(Key::P);
        EXPECT_FLOAT_EQ(w.engine().time.timeScale, 0.0f);
        w.ui().LeaveLevel();
        w.Frames(2);
        EXPECT_EQ(w.engine().activeSceneIndex(), scenes::kVillage);
        EXPECT_EQ(w.gm->totalGold, 140);
        EXPECT_EQ(w.gm->potions, 2);
    }
}

TEST(Hud, ReviveGivesFullHealthAndOnePotionUpToTheBag) {
    // The bag is set to hold five: three potions become four, and a full bag stays at five. The
    // revive needs the touch build and an earlier death, since a first run keeps it shut.
    for (const auto& [before, after] : {std::pair{3, 4}, std::pair{5, 5}}) {
        BattleOptions o = Waiting();
        o.touch = true;
        o.diedOnce = true;
        o.potions = before;
        BattleWorld w(o);
        w.Frames(1);
        w.hero().maxPotions = 5;
        w.hero().curHealth = 0.0f;
        w.Frames(2);
        ASSERT_TRUE(w.Shown("HUD/DeathPanel"));
        w.ui().WatchAdToRevive();
        w.Frames(1);
        EXPECT_EQ(w.hero().potions, after);
        EXPECT_FLOAT_EQ(w.hero().curHealth, w.hero().maxHealth);
        EXPECT_FALSE(w.Shown("HUD/DeathPanel"));
    }
}

TEST(Hud, AShutReviveSaysWhyInPlaceOfTheOffer) {
    // The first run keeps the revive shut: the panel says so (in the player's language) rather than
    // offering an advertisement its greyed button cannot show.
    struct Case {
        bool diedOnce;
        int language;
        const char* line;
    };
    for (const Case& c :
         {Case{false, 0, "There is no rising again from this first fall"},
          Case{false, 1, "Desta primeira queda não há como se levantar"}, Case{true, 0, nullptr}}) {
        SCOPED_TRACE(c.line ? c.line : "revive open");
        BattleOptions o = Waiting();
        o.touch = true;
        o.diedOnce = c.diedOnce;
        BattleWorld w(o);
        // The language is set before the first frame, so the death panel is filled in with it
        // already in force.
        w.gm->systemLanguage = c.language;
        w.Frames(1);
        w.hero().curHealth = 0.0f;
        w.Frames(2);
        ASSERT_TRUE(w.Shown("HUD/DeathPanel"));
        const bool shut = c.line != nullptr;
        EXPECT_EQ(w.ui().watchAdReviveButton->IsInteractable(), !shut);
        EXPECT_EQ(w.Shown("HUD/DeathPanel/Frame/Offer"), !shut);
        ASSERT_EQ(w.Shown("HUD/DeathPanel/Frame/ReviveLocked"), shut);
        if (shut) {
            const auto* text = w.Find("HUD/DeathPanel/Frame/ReviveLocked")->GetComponent<ui::Text>();
            // Searching backwards from position 0 can match nowhere but at the start, so this asks
            // that the text begins with the line. More may follow it.
            EXPECT_EQ(text->text.rfind(c.line, 0), 0u) << text->text;
        }
    }
}

TEST(Hud, NewRecordMarkOnlyForAWaveClearedPastTheRecord) {
    BattleOptions o;
    o.realms = {Realm{}, Realm{{Foe{0, 1000.0f}}, {Foe{0, 1000.0f}}, {Foe{0, 1000.0f}}}};
    // Entering with 10 starts the run at wave 11, the first of the second realm. With a record of
    // 11, clearing wave 11 merely equals it, and clearing wave 12 is the first to pass it.
    o.enterWave = 10;
    o.highestWave = 11;
    o.defeated1Boss = true;
    o.dev = true;
    BattleWorld w(o);
    w.gm->isDevBuild = true;
    w.Frames(1);
    w.ui().GiveUp();  // the end panel, to see the mark
    w.Frames(1);
    EXPECT_FALSE(w.Shown("HUD/EndPanel/Frame/RecordText"));
    w.Tap(Key::K);  // wave 11 cleared: the record only equalled
    w.Frames(2);
    ASSERT_EQ(w.ui().waveNumber, 12);
    EXPECT_EQ(w.ui().endWaveText->text, "WAVE: 12");
    EXPECT_FALSE(w.Shown("HUD/EndPanel/Frame/RecordText")) << "reaching wave 12 beats nothing yet";
    w.Tap(Key::K);  // wave 12 cleared: past the record
    w.Frames(2);
    EXPECT_TRUE(w.Shown("HUD/EndPanel/Frame/RecordText"));
}

TEST(Hud, DyingInTheFirstWaveAgainIsNoRecord) {
    // The end panel reads wave 1, which is more than a record of 0, yet no wave was cleared. The
    // mark must go by waves cleared, not by the wave reached.
    for (const int record : {0, 3}) {
        BattleOptions o;
        o.realms = {Realm{{Foe{0, 1000.0f}}}};
        o.highestWave = record;
        BattleWorld w(o);
        w.Frames(1);
        w.hero().curHealth = 0.0f;
        w.Frames(3);
        ASSERT_TRUE(w.Shown("HUD/EndPanel")) << record;
        EXPECT_EQ(w.ui().endWaveText->text, "WAVE: 1");
        EXPECT_FALSE(w.Shown("HUD/EndPanel/Frame/RecordText")) << "record " << record;
    }
}

TEST(Hud, GoldCountsUpToTheRunsGoldAndPulsesTheCoin) {
    BattleWorld w(Waiting());
    w.Frames(1);
    w.ui().playerGold = 50;
    // Ten frames are a sixth of a second, which catches the count on its way, with the coin still
    // swollen.
    w.Frames(10);
    EXPECT_GT(w.ui().showedGold, 0.0f);
    EXPECT_LT(w.ui().showedGold, 50.0f);
    EXPECT_GT(w.Find("HUD/GoldPanel/Coin")->GetComponent<ui::RectTransform>()->sizeDelta.x,
              w.ui().origSize.x);
    w.Seconds(3.0f);
    EXPECT_FLOAT_EQ(w.ui().showedGold, 50.0f);
    EXPECT_EQ(w.ui().goldText->text, "50");
    // The size is compared exactly, so the pulse has to end on the original size itself and not
    // merely come close to it.
    EXPECT_EQ(w.Find("HUD/GoldPanel/Coin")->GetComponent<ui::RectTransform>()->sizeDelta, w.ui().origSize);
}

TEST(Hud, WithPortugueseChosenEveryLabelOfTheBattleIsPortugueseOnBothBuilds) {
    for (const bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        BattleOptions o = Waiting();
        o.touch = touch;
        BattleWorld w(o);
        w.gm->systemLanguage = 1;
        w.Frames(2);
        EXPECT_EQ(w.ui().waveNumberText->text, "ONDA 1");
        // Portuguese tells one from many, here and in the combo below, where GOLPE becomes GOLPES
        // at two. The end panel's labels are checked while that panel is still closed, so they too
        // must be kept up to date.
        EXPECT_EQ(w.ui().remainingEnemiesText->text, "1 INIMIGO RESTANTE");
        EXPECT_EQ(w.ui().endWaveText->text, "ONDA: 1");
        EXPECT_EQ(w.ui().endGoldText->text, "OURO: 0");
        w.ui().AddToCombo();
        w.Frames(1);
        EXPECT_EQ(w.ui().comboText->text, "1<size=30%> GOLPE<size=100%>");
        w.ui().AddToCombo();
        w.Frames(1);
        EXPECT_EQ(w.ui().comboText->text, "2<size=30%> GOLPES<size=100%>");
        // The pause panel is in Portuguese from the first frame it is drawn.
        w.ui().SetPause();
        w.Frames(1);
        ASSERT_TRUE(w.Shown("HUD/PausedPanel"));
        bool found = false;
        std::vector<ui::Text*> texts;
        w.Find("HUD/PausedPanel")->GetComponentsInChildren<ui::Text>(texts);
        // Both checks are needed: no text may still be English, and at least one must be the
        // Portuguese title, since a panel without any text would pass the first alone.
        for (ui::Text* t : texts) {
            EXPECT_NE(t->text, "PAUSED");
            found = found || t->text == "PAUSADO";
        }
        EXPECT_TRUE(found);
    }
}

TEST(Hud, TheUnfinishedRealmNoticeShowsOnlyPastTheAuthoredRealmsOfANormalRun) {
    // The notice needs all three: a wave past the authored realms, game mode 0 and no dev build.
    // Each of the other cases changes one of these from the case that shows it. With two realms of
    // ten waves, 11 falls in realm 1 and 21 in realm 2, which has no waves of its own.
    struct Case {
        int enterWave;
        int gameMode;
        bool dev;
        bool shown;
    };
    // Two authored realms: realm 1 is finished, realm 2 is past them.
    for (const Case& c : {Case{11, 0, false, false}, Case{21, 0, false, true}, Case{21, 0, true, false},
                          Case{21, 1, false, false}}) {
        SCOPED_TRACE(c.enterWave * 10 + c.gameMode);
        BattleOptions o;
        o.realms = {Realm{{Foe{0, 1000.0f}}}, Realm{{Foe{0, 1000.0f}}}};
        o.enterWave = c.enterWave;
        o.gameMode = c.gameMode;
        o.dev = c.dev;
        BattleWorld w(o);
        w.gm->isDevBuild = c.dev;
        w.Frames(2);
        EXPECT_EQ(w.Shown("HUD/UnderDevelopmentPanel"), c.shown);
    }
}

}  // namespace
}  // namespace rw
