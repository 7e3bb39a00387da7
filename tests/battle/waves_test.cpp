// The wave sequencer and the wave release on the battle scene: the realm a run starts in, the
// release times with and without a skipped countdown, the records in both modes, the music for
// the boss, the boss outcome, the hero's death by build, and the end of a run with its gold, held at the
// largest int.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/game.h"
#include "battle_world.h"
#include "core/save_helper.h"
#include "platform/ui/controls.h"

namespace rw {
namespace {

using test::BattleOptions;
using test::BattleWorld;
using test::Foe;
using test::Realm;

TEST(Waves, ARunStartsAtTheFirstWaveOfTheRealmOfItsEnterWave) {
    BattleOptions o;
    o.realms = {Realm{}, Realm{{Foe{}}}};
    o.enterWave = 15;
    BattleWorld w(o);
    w.Frames(2);
    EXPECT_EQ(w.level().circles, 1);
    EXPECT_EQ(w.level().actualWaveNumber, 1);
    EXPECT_EQ(w.ui().waveNumber, 11);
    EXPECT_EQ(w.gm->circles, 1);  // the game state's realm is raised to the run's
    EXPECT_EQ(w.level().wn.size(), 10u);
    EXPECT_EQ(w.foes().size(), 1u);
}

// A foe with a wait time of 2 s: at its time in the first wave; 5 s later in a wave that follows
// a countdown, unless the countdown is skipped.
TEST(Waves, ReleaseTimesFollowTheWaitTimePlusTheCountdownUnlessSkipped) {
    for (const bool skip : {false, true}) {
        BattleOptions o;
        o.realms = {Realm{{Foe{0, 2.0f}}, {Foe{1, 2.0f}}}};
        BattleWorld w(o);
        w.Frames(1);
        Enemy* first = w.foes().at(0);
        w.Seconds(1.9f);
        EXPECT_FALSE(first->created);
        w.Seconds(0.2f);
        EXPECT_TRUE(first->created);
        // Let in at the spawn point (it has walked a few steps since).
        EXPECT_NEAR(first->transform().position().x, w.Find("RightSpawn")->transform.position().x, 0.5);

        first->TakeDamage(1000000, glm::vec2(0.0f));
        w.Frames(1);  // cleared: the second wave is live at once, the countdown runs
        ASSERT_EQ(w.level().w, 1);
        EXPECT_TRUE(w.level().countingDown);
        Enemy* second = w.foes().at(0);
        if (skip) {
            w.engine().FindByPath("HUD")->GetComponent<UIManager>()->SkipWait();
            w.Seconds(1.9f);
            EXPECT_FALSE(second->created);
            w.Seconds(0.2f);
            EXPECT_TRUE(second->created) << "skipped";
        } else {
            w.Seconds(6.9f);
            EXPECT_FALSE(second->created);
            w.Seconds(0.2f);
            EXPECT_TRUE(second->created) << "not skipped";
        }
        EXPECT_NEAR(second->transform().position().x, w.Find("LeftSpawn")->transform.position().x, 0.5);
    }
}

TEST(Waves, TheEnemiesLeftCountDropsAsFoesDieAndTheWaveIsClearedWhenNoneIsLeft) {
    BattleOptions o;
    o.realms = {Realm{{Foe{0, 0.0f}, Foe{1, 0.0f}}}};
    BattleWorld w(o);
    w.Frames(2);
    ASSERT_NE(w.wave(), nullptr);
    EXPECT_EQ(w.wave()->enemies.size(), 2u);
    EXPECT_EQ(w.ui().remainingEnemiesText->text, "2 ENEMIES LEFT");
    w.foes().at(0)->TakeDamage(1000000, glm::vec2(0.0f));
    w.Frames(2);
    EXPECT_EQ(w.level().w, 0);
    EXPECT_EQ(w.wave()->enemies.size(), 1u);
    EXPECT_EQ(w.ui().remainingEnemiesText->text, "1 ENEMY LEFT");
    w.KillRunningWave();
    w.Frames(1);
    EXPECT_EQ(w.level().w, 1);
    EXPECT_TRUE(w.level().countingDown);
    EXPECT_EQ(w.gm->highestWave, 1);
}

TEST(Waves, RecordsOfTheTenthWaveInNormalAndAbyssMode) {
    for (const int mode : {0, 1}) {
        BattleOptions o;
        o.highestWave = 9;
        o.gameMode = mode;
        o.defeated1Boss = true;  // the boss is one beaten before: the run goes on
        o.nBossesDefeated = 1;
        // The abyss goes round the realms again: a waiting foe in realm 1 holds the run there.
        o.realms = {Realm{}, Realm{{Foe{0, 100.0f}}}};
        BattleWorld w(o);
        w.Frames(30);  // empty waves clear one after the other
        EXPECT_EQ(w.level().circles, 1);
        if (mode == 0) {
            EXPECT_EQ(w.gm->portalLevel, 10);
            EXPECT_EQ(w.gm->highestWave, 10);
            EXPECT_EQ(w.gm->highestAbyssWave, 0);
        } else {
            EXPECT_EQ(w.gm->portalLevel, 0);
            EXPECT_EQ(w.gm->highestWave, 9);
            EXPECT_EQ(w.gm->highestAbyssWave, 10);
        }
        EXPECT_FALSE(w.Shown("HUD/EndPanel"));
        EXPECT_FLOAT_EQ(w.engine().time.timeScale, 1.0f);
    }
}

TEST(Waves, TheBossThemePlaysFromTheNinthClearToTheBossClear) {
    BattleOptions o;
    // Waves 1 to 8 empty (cleared at once), wave 9 a foe that waits, then the boss wave.
    o.realms = {Realm{{}, {}, {}, {}, {}, {}, {}, {}, {Foe{0, 1000.0f}}, {Foe{}}}};
    BattleWorld w(o);
    w.Frames(1);
    EXPECT_TRUE(w.Playing("battleBGM"));  // a battle started without the village starts its music
    w.Frames(20);
    ASSERT_EQ(w.level().actualWaveNumber, 9);
    EXPECT_TRUE(w.Playing("battleBGM"));  // not a wave early
    EXPECT_FALSE(w.Playing("bossBGM"));
    w.KillRunningWave();
    w.Frames(20);
    ASSERT_EQ(w.level().actualWaveNumber, 10);
    EXPECT_TRUE(w.Playing("bossBGM"));
    EXPECT_FALSE(w.Playing("battleBGM"));
    w.KillRunningWave();
    w.Frames(1);
    EXPECT_TRUE(w.Playing("battleBGM"));
    EXPECT_FALSE(w.Playing("bossBGM"));
}

// The boss outcome, case by case, in the order the cases are tried. A boss beaten before lets the
// run go on into the next realm; with no realm after it, the run ends at the end panel.
TEST(Waves, BossOutcomeTable) {
    struct Case {
        const char* what;
        int realm;
        bool defeated1, defeated10;
        int bosses;
        bool realmAfter;  // a realm follows the boss's, with a foe that is in no hurry
        int dialogue, skill, highest, circles, bossesAfter;
        bool endPanel;
        bool countdown = true;  // the countdown to a next wave runs behind the panel
    };
    const Case cases[] = {
        {"first boss, first time", 0, false, false, 0, false, 7, 100, 10, 1, 1, true},
        {"first boss beaten before", 0, true, false, 1, true, 100, 100, 0, 1, 1, false},
        {"realm 3 with 3 bosses", 3, true, false, 3, false, 100, 3, 40, 4, 4, true},
        {"realm 3 with 5 bosses (beaten before)", 3, true, false, 5, true, 100, 100, 0, 4, 5, false},
        {"tenth boss, first time", 9, true, false, 9, false, 8, 100, 100, 10, 10, true},
        {"tenth boss with the flag set", 9, true, true, 9, false, 100, 9, 100, 10, 10, true},
        {"tenth boss beaten before, nothing after it", 9, true, true, 10, false, 100, 100, 0, 10, 10, true,
         false},
        // Past the tenth realm there is no skill to ask for; the rest of the case holds.
        {"realm 10, a new boss", 10, true, true, 10, false, 100, 100, 110, 11, 11, true},
    };
    for (const Case& c : cases) {
        BattleOptions o;
        o.realms.assign(static_cast<std::size_t>(c.realm + 1), Realm{});
        if (c.realmAfter) o.realms.push_back(Realm{{Foe{0, 100.0f}}});
        o.enterWave = c.realm * 10;
        o.defeated1Boss = c.defeated1;
        o.defeated10Boss = c.defeated10;
        o.nBossesDefeated = c.bosses;
        o.highestWave = c.realm * 10;
        BattleWorld w(o);
        w.Frames(25);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(w.gm->dialogueToPlay, c.dialogue);
        EXPECT_EQ(w.gm->skillToUnlock, c.skill);
        if (c.highest > 0) {
            EXPECT_EQ(w.gm->highestWave, c.highest);
        }
        EXPECT_EQ(w.gm->circles, c.circles);
        EXPECT_EQ(w.gm->nBossesDefeated, c.bossesAfter);
        EXPECT_EQ(w.Shown("HUD/EndPanel"), c.endPanel);
        EXPECT_FLOAT_EQ(w.engine().time.timeScale, c.endPanel ? 0.0f : 1.0f);
        EXPECT_EQ(w.level().countingDown, c.countdown);
        // The next realm's first wave runs, or nothing more runs.
        EXPECT_EQ(w.level().GetCurrentWaveObject() != nullptr, c.realmAfter);
    }
}

TEST(Waves, DeathShowsTheDeathPanelOnceOnTheTouchBuildAndTheEndPanelOtherwise) {
    for (const bool touch : {true, false}) {
        BattleOptions o;
        o.touch = touch;
        o.realms = {Realm{{Foe{0, 100.0f}}}};
        BattleWorld w(o);
        w.Frames(2);
        w.hero().curHealth = 0.0f;
        w.Frames(2);
        SCOPED_TRACE(touch ? "touch" : "desktop");
        EXPECT_FLOAT_EQ(w.engine().time.timeScale, 0.0f);
        EXPECT_TRUE(w.ui().dead);
        EXPECT_EQ(w.Shown("HUD/DeathPanel"), touch);
        EXPECT_EQ(w.Shown("HUD/EndPanel"), !touch);
        if (!touch) continue;
        w.ui().WatchAdToRevive();
        w.Frames(2);
        EXPECT_FALSE(w.hero().dead);
        EXPECT_FLOAT_EQ(w.engine().time.timeScale, 1.0f);
        w.hero().curHealth = 0.0f;
        w.Frames(2);
        EXPECT_FALSE(w.Shown("HUD/DeathPanel"));
        EXPECT_TRUE(w.Shown("HUD/EndPanel"));  // the second death of the run
    }
}

TEST(Waves, DeveloperKeysClearTheWaveAndSwitchToAbyssOnlyInDeveloperBuilds) {
    for (const bool dev : {false, true}) {
        BattleOptions o;
        o.dev = dev;
        o.realms = {Realm{{Foe{0, 100.0f}}, {Foe{0, 100.0f}}}};
        BattleWorld w(o);
        w.gm->isDevBuild = dev;
        w.Frames(2);
        w.Tap(Key::K);
        w.Frames(1);
        EXPECT_EQ(w.level().w, dev ? 1 : 0);
        w.Tap(Key::M);
        EXPECT_EQ(w.level().gameMode, dev ? 1 : 0);
    }
}

// Leaving carries the gold and the potions into the game state and the save record, and the
// village loads; a run left from the pause no longer leaves the game state paused.
TEST(Waves, LeavingTheRunCarriesGoldAndPotionsIntoTheRecordAndLoadsTheVillage) {
    BattleOptions o;
    o.totalGold = 100;
    BattleWorld w(o);
    w.Frames(2);
    w.ui().playerGold = 1250;
    w.hero().potions = 2;
    w.ui().SetPause();
    w.ui().WatchAdForReward();  // doubles the gold and leaves
    w.Frames(1);
    EXPECT_EQ(w.gm->totalGold, 100 + 2500);
    EXPECT_EQ(w.gm->potions, 2);
    EXPECT_EQ(w.gm->lastScene, scenes::kBattle);
    EXPECT_FALSE(w.gm->paused);
    EXPECT_EQ(SaveManager::Instance()->state.totalGold, 2600);
    EXPECT_EQ(SaveManager::Instance()->state.potions, 2);
    w.Frames(1);
    EXPECT_EQ(w.engine().activeSceneIndex(), scenes::kVillage);
    EXPECT_FLOAT_EQ(w.engine().time.timeScale, 1.0f);
}

// Counters that grow in play stop at the largest int instead of wrapping to a negative number:
// the gold a run brings home (doubled or not) in the game state, the record and the stored text,
// and the run's gold on the HUD.
TEST(Waves, GoldBroughtHomeStopsAtTheLargestIntInsteadOfWrapping) {
    constexpr int kMost = std::numeric_limits<int>::max();
    struct Case {
        int owned, run;
        bool doubled;
        int home;
    } cases[] = {{2147483000, 1000, false, kMost},
                 {100, 1500000000, true, kMost},
                 {kMost, kMost, true, kMost},
                 {100, 1250, true, 2600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned << " + " << c.run << (c.doubled ? " doubled" : ""));
        BattleOptions o;
        o.totalGold = c.owned;
        BattleWorld w(o);
        w.Frames(2);
        w.ui().playerGold = c.run;
        w.ui().showedGold = static_cast<float>(c.run);  // the counter has rolled up to it
        w.Frames(1);
        EXPECT_EQ(w.ui().goldText->text, GeneralGameManager::SimplifiedValue(c.run));
        if (c.doubled) {
            w.ui().WatchAdForReward();
        } else {
            w.ui().LeaveLevel();
        }
        w.Frames(1);
        EXPECT_EQ(w.gm->totalGold, c.home);
        EXPECT_EQ(SaveManager::Instance()->state.totalGold, c.home);
        const std::string stored = Helper::Serialize(SaveManager::Instance()->state);
        EXPECT_NE(stored.find("<totalGold>" + std::to_string(c.home) + "</totalGold>"), std::string::npos);
    }
}

// Closing the game mid-run keeps what leaving by the pause would: the run's gold and the potions
// left, stored at once, and only once however the run then ends.
TEST(Waves, ClosingTheGameMidRunKeepsTheRunsGoldAndPotions) {
    for (const bool leftFirst : {false, true}) {
        SCOPED_TRACE(leftFirst ? "left by the pause, then closed" : "closed mid-run");
        BattleOptions o;
        o.totalGold = 100;
        o.potions = 4;
        BattleWorld w(o);
        w.Frames(2);
        w.ui().playerGold = 70;
        w.hero().potions = 1;
        w.hero().mpPotions = 2;
        if (leftFirst) {
            w.ui().LeaveLevel();
            w.Frames(1);  // the run has handed in its gold; the village loads at the end of the frame
        }
        KeepProgressOnClose(w.engine());
        KeepProgressOnClose(w.engine());
        EXPECT_EQ(w.gm->totalGold, 170);
        const SaveRead stored = Helper::ReadStored(w.game->settings.GetString(SaveManager::kSaveKey));
        ASSERT_TRUE(stored.state) << stored.error;
        EXPECT_EQ(stored.state->totalGold, 170);
        EXPECT_EQ(stored.state->potions, 1);
        EXPECT_EQ(stored.state->mpPotions, 2);
    }
}

}  // namespace
}  // namespace rw
