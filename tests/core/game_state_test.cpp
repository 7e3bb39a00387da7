// The game state and the save store in a running engine: start-up, scene entry, the record's
// trip through the stored settings, damaged values, developer keys.
#include <gtest/gtest.h>

#include <climits>
#include <type_traits>

#include "core/counters.h"
#include "core/general_game_manager.h"
#include "core/save_helper.h"
#include "core/save_manager.h"
#include "skills/skill.h"
#include "test_support.h"

namespace rw {
namespace {

// The tests reach these scenes through the scenes:: constants, so the order of the names has to
// agree with those constants. Putting a new name in the middle would send StartScene and LoadScene
// to the wrong scene.
constexpr const char* kScenes =
    R"({"format": 1, "scenes": ["start", "village", "battle", "loading", "story"]})";
// A scene without objects creates no manager of its own, so a game state or save store found after
// entering one has survived from the village.
constexpr const char* kEmpty = R"({"format": 1, "objects": []})";
// Scene data says touch build (0) on purpose: the build's own flag decides.
constexpr const char* kVillage = R"({"format": 1, "objects": [
    {"name": "SaveStore", "components": [{"type": "SaveManager"}]},
    {"name": "GameManager", "components": [{"type": "GeneralGameManager", "buildPlatform": 0, "mainManager": true}]}]})";

// Builds the whole data set in memory. With mainManager false it patches a copy of the village
// text: 19 is the length of the searched text, from the opening quote of the key to the end of
// true. The spelling there must match kVillage exactly, because a failed find hands replace a
// position past the end, which throws.
std::shared_ptr<DataSet> Data(bool mainManager = true) {
    std::string village = kVillage;
    if (!mainManager) village.replace(village.find("\"mainManager\": true"), 19, "\"mainManager\": false");
    return test::MakeData({{"scenes.json", kScenes},
                           {"scenes/start.json", kEmpty},
                           {"scenes/village.json", village},
                           {"scenes/battle.json", kEmpty},
                           {"scenes/loading.json", kEmpty},
                           {"scenes/story.json", kEmpty}});
}

// The defaults describe a desktop player build on an English device, so a test names only what
// differs from that.
struct Options {
    bool dev = false;
    bool touch = false;
    std::string deviceLanguage = "English";
    bool windowed = false;  // started with --windowed
};

// Tests that need several starts assign a new game within one test. The old game is destroyed by
// that assignment, before the next StartScene creates managers, so the static instances then
// belong to the new engine. Each new game also brings its own settings, so nothing stored in an
// earlier round is seen.
struct GameState : ::testing::Test {
    std::unique_ptr<test::TestGame> game;

    Engine& engine() { return *game->engine; }
    SettingsStore& store() { return game->settings; }
    // Reads the static instance without a check, so it may be used only once StartScene has
    // created the village's manager. References kept from it end with the game.
    GeneralGameManager& gm() { return *GeneralGameManager::gmmInstance; }

    // Writes with the game's own writer, so the value has the form the start-up reads. A game must
    // exist first, because the settings belong to it, and the record must be in place before the
    // first frame if that frame is to load it.
    void Store(const SaveState& s) { store().Set("save", *Helper::WriteStored(s)); }
    // An unreadable record is noted as a failure but still yields a default state, so the test can
    // go on and report its other checks.
    SaveState Stored() {
        const SaveRead r = Helper::ReadStored(store().GetString("save"));
        EXPECT_TRUE(r.state) << r.error;
        return r.state.value_or(SaveState{});
    }
    // Builds the village (creation and first scene entry), without running a frame.
    void Open(const Options& o = {}) {
        game = std::make_unique<test::TestGame>(Data());
        // The build flags and device values are set before the scene starts, because the managers
        // already act on them while they are created: the platform test reads the results without
        // running a frame.
        engine().devBuild = o.dev;
        engine().touchBuild = o.touch;
        engine().device.keepWindowed = o.windowed;
        engine().device.SetDeviceLanguage(o.deviceLanguage);
        ASSERT_TRUE(engine().StartScene(scenes::kVillage));
        ASSERT_NE(GeneralGameManager::gmmInstance, nullptr);
        ASSERT_NE(SaveManager::Instance(), nullptr);
    }
    void Frames(int n) { game->Frames(n); }
    void Press(Key k) { game->Tap(k); }
};

// The portal is marked as entered in every record made here, so a test can see the start-up take
// it back: a false afterwards cannot have come from the stored value.
SaveState Record(bool firstTime, bool diedOnce, bool defeated1Boss) {
    SaveState s;
    s.firstTime = firstTime;
    s.diedOnce = diedOnce;
    s.defeated1Boss = defeated1Boss;
    s.enteredPortal = true;
    return s;
}

TEST_F(GameState, FirstFrameSendsAPlayerWhoHasNotFinishedTheStoryIntoIt) {
    struct Case {
        const char* what;
        std::optional<SaveState> stored;  // none: a fresh install
        bool deleteBeforeFirstFrame;
        int scene;
        bool firstTime;
        bool enteredPortal;
    };
    // What counts is not firstTime alone. A record with firstTime false but neither a death nor
    // the first boss is put back to the start of the story: firstTime becomes true and
    // enteredPortal false. With either of the two set, the same record stays in the village with
    // both values as stored.
    const Case cases[] = {
        {"fresh install", std::nullopt, false, scenes::kStory, true, false},
        {"no save key at the first frame", std::nullopt, true, scenes::kStory, true, false},
        {"story still to complete", Record(true, false, false), false, scenes::kStory, true, true},
        {"left before dying or the first boss", Record(false, false, false), false, scenes::kStory, true,
         false},
        {"died once", Record(false, true, false), false, scenes::kVillage, false, true},
        {"beat the first boss", Record(false, false, true), false, scenes::kVillage, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = std::make_unique<test::TestGame>(Data());
        if (c.stored) Store(*c.stored);
        ASSERT_TRUE(engine().StartScene(scenes::kVillage));
        EXPECT_TRUE(store().HasKey("save")) << "the store leaves a record behind at its creation";
        // Creating the store has just written a record, so the missing key can only be produced
        // here, between creation and the first frame.
        if (c.deleteBeforeFirstFrame) store().DeleteAll();
        // The first frame loads the record. The active scene is checked after one more, when a
        // scene change asked for during loading has taken place.
        Frames(1);
        EXPECT_TRUE(gm().hasLoaded);
        Frames(1);
        EXPECT_EQ(engine().activeSceneIndex(), c.scene);
        EXPECT_EQ(gm().firstTime, c.firstTime);
        EXPECT_EQ(gm().enteredPortal, c.enteredPortal);
        if (c.scene == scenes::kStory) {
            EXPECT_EQ(gm().lastScene, scenes::kVillage);
        }
        ASSERT_TRUE(store().HasKey("save"));
        // The corrected value must be in the stored record too, not only in memory, or the next
        // start would decide from the old one.
        EXPECT_EQ(Stored().firstTime, c.firstTime);
    }
}

TEST_F(GameState, LanguageComesFromTheDeviceOnlyWithoutARecord) {
    Open({.deviceLanguage = "Portuguese"});
    Frames(1);
    EXPECT_EQ(gm().systemLanguage, 0) << "a record was there: its locale, English";
    // The start-up stores the device's language with the new record (the next scene entry then
    // follows the build: English on the desktop, the selected locale on the touch build).
    Open({.deviceLanguage = "Portuguese"});
    // Open leaves a record behind, which would make the start-up take its locale. Deleting it
    // before the first frame is what brings the device's language into play.
    store().DeleteAll();
    Frames(1);
    EXPECT_EQ(Stored().systemLanguage, 1);
    Open({.deviceLanguage = "Unknown"});
    store().DeleteAll();
    Frames(1);
    EXPECT_EQ(Stored().systemLanguage, 0) << "an unknown language leaves it as it was";
}

TEST_F(GameState, LoadCopiesTheRecordAndClampsThePotionBag) {
    // Five is a floor, not a ceiling: 3 becomes 5 while 7 stays 7. The INT_MIN round also carries
    // the damaged skill ids: 42 and -1 both load as 10, giving 2, 10, 10, where the other rounds
    // give 2, 10, 7.
    for (const auto& [stored, loaded] : {std::pair{3, 5}, {5, 5}, {7, 7}, {INT_MIN, 5}}) {
        SaveState s = Record(false, true, false);
        s.maxPotions = stored;
        s.name = "Ana";
        s.totalGold = 4321;
        s.equippedSkill1 = 2;
        s.equippedSkill2 = stored == INT_MIN ? 42 : 10;  // no skill has id 42: an empty slot
        s.equippedSkill3 = stored == INT_MIN ? -1 : 7;
        s.controlType = 1;
        s.sfxMuted = true;
        s.systemLanguage = 1;
        game = std::make_unique<test::TestGame>(Data());
        Store(s);
        ASSERT_TRUE(engine().StartScene(scenes::kVillage));
        Frames(1);
        EXPECT_EQ(gm().maxPotions, loaded) << stored;
        EXPECT_EQ(gm().name, "Ana");
        EXPECT_EQ(gm().totalGold, 4321);
        EXPECT_EQ(gm().equippedSkillsID, (std::vector<int>{2, 10, stored == INT_MIN ? 10 : 7}));
        EXPECT_EQ(gm().controlType, 1);
        EXPECT_TRUE(gm().sfxMuted);
        EXPECT_EQ(engine().device.SelectedLocale(), 1) << "the record's language selects the locale";
    }
}

// Every value of the record, each away from its default, goes into the game state and comes back
// out unchanged: a value added to the record that Load or Save forgets fails here.
TEST_F(GameState, EveryValueOfTheRecordComesBackThroughTheGameState) {
    SaveState s;
    int k = 0;
    // The visitor hands over each field's name and a pointer to its member, so a field newly added
    // to the record is covered here without touching the test.
    ForEachSaveField([&](const char* name, auto member) {
        auto& v = s.*member;
        using T = std::decay_t<decltype(v)>;
        const std::string field = name;
        // Counted before the skip below, so each field has a number of its own. Ints with the same
        // default thus get different values, and two fields swapped in Load or Save show up: at
        // default 0, the fourth field becomes 14 and the fifth 15.
        ++k;
        if (field == "isDevBuild" || field == "paused") return;  // never written by the game
        if constexpr (std::is_same_v<T, bool>) {
            v = !v;
        } else if constexpr (std::is_same_v<T, int>) {
            // The rfind from position 0 tests for a prefix. The last digit of the name serves as
            // the id, so equippedSkill2 holds 2. The general formula could give an id that no
            // skill has, which loads as the empty slot 10 and would not come back unchanged.
            if (field.rfind("equippedSkill", 0) == 0)
                v = field.back() - '0';  // a skill id, 1 to 3
            else if (field == "systemLanguage" || field == "controlType")
                v = 1;
            else
                v += 10 + k;
        } else {
            // Whatever is neither bool nor int is taken for text, so a field of another number
            // type does not compile until it gets a branch of its own.
            v = "Ana";
        }
    });
    game = std::make_unique<test::TestGame>(Data());
    Store(s);
    ASSERT_TRUE(engine().StartScene(scenes::kVillage));
    Frames(1);
    ASSERT_NE(SaveManager::Instance(), nullptr);
    SaveManager::Instance()->state = SaveState{};  // what Save writes must all come from the game state
    gm().Save();
    const SaveState back = Stored();
    // Compares every field, including the two left at their defaults above, and names the one that
    // differs.
    ForEachSaveField([&](const char* name, auto member) { EXPECT_EQ(back.*member, s.*member) << name; });
}

// The bag's level starts at 1 in a new record as in the game state, so the first bigger bag is
// never free; a record written when a new record began at 0 reads as level 1.
TEST_F(GameState, TheBagLevelOfANewOrOldRecordIsAtLeastOne) {
    Open();
    Frames(1);
    EXPECT_EQ(gm().bagLevel, 1) << "a first start, with no record";
    EXPECT_EQ(Stored().bagLevel, 1);
    // Only the level below the floor is raised: 0 loads as 1, while 1 and 4 load as they are.
    for (const auto& [stored, loaded] : {std::pair{0, 1}, {1, 1}, {4, 4}}) {
        SaveState s = Record(false, true, false);
        s.bagLevel = stored;
        game = std::make_unique<test::TestGame>(Data());
        Store(s);
        ASSERT_TRUE(engine().StartScene(scenes::kVillage));
        Frames(1);
        EXPECT_EQ(gm().bagLevel, loaded) << stored;
    }
}

TEST_F(GameState, SaveWritesTheStateIntoTheStoredRecord) {
    Open();
    Frames(1);
    gm().totalGold = 999;
    gm().atk = 4;
    gm().equippedSkillsID = {1, 2};  // a short list leaves the missing slot empty
    gm().name = "";
    // Both flags are raised on purpose: the stored record must still hold false, which shows that
    // Save does not carry over the state of the running session.
    gm().isDevBuild = true;
    gm().paused = true;
    gm().Save();
    const SaveState s = Stored();
    EXPECT_EQ(s.totalGold, 999);
    EXPECT_EQ(s.atk, 4);
    EXPECT_EQ(s.equippedSkill1, 1);
    EXPECT_EQ(s.equippedSkill2, 2);
    EXPECT_EQ(s.equippedSkill3, 10);
    EXPECT_FALSE(s.name) << "an empty name is stored as no name";
    EXPECT_FALSE(s.isDevBuild);
    EXPECT_FALSE(s.paused);
}

TEST_F(GameState, AnUnreadableSaveIsKeptAsideAndTheGameStartsFresh) {
    game = std::make_unique<test::TestGame>(Data());
    store().Set("save", "this is not what the game wrote");
    // The plain name for kept values is already taken, so the new damaged value has to go to the
    // next one, ending in 2, and the older value must survive.
    store().Set("save.unreadable", "an older damaged value");
    // Capturing starts before the scene does, as the report may come during creation. The count of
    // line breaks below covers everything written to stderr, so an unrelated message fails the
    // test as well.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(engine().StartScene(scenes::kVillage));
    Frames(2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store().GetString("save.unreadable"), "an older damaged value");
    EXPECT_EQ(store().GetString("save.unreadable.2"), "this is not what the game wrote");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("save.unreadable.2"), std::string::npos) << log;
    EXPECT_EQ(engine().activeSceneIndex(), scenes::kStory);
    gm().Save();
    EXPECT_TRUE(Helper::ReadStored(store().GetString("save")).state) << "the next save is a readable record";
    EXPECT_EQ(store().GetString("save.unreadable.2"), "this is not what the game wrote");
}

TEST_F(GameState, DeveloperDeleteKeyWorksOnlyInDeveloperBuilds) {
    for (const bool dev : {false, true}) {
        Open({.dev = dev});
        Frames(1);
        EXPECT_EQ(gm().isDevBuild, dev);
        // A key that has nothing to do with the save shows how far the developer key reaches: it
        // empties the whole store, not just the record.
        store().Set("other", "x");
        SaveManager::Instance()->state.totalGold = 77;
        Press(Key::Delete);
        EXPECT_EQ(store().HasKey("save"), !dev);
        EXPECT_EQ(store().HasKey("other"), !dev);
        EXPECT_EQ(SaveManager::Instance()->state.totalGold, 77) << "the record in memory stays";
    }
}

TEST_F(GameState, TheBuildFlagDecidesThePlatformAndTheTouchBuildTakesTheLocale) {
    Open();
    EXPECT_EQ(gm().buildPlatform, 1);
    EXPECT_FALSE(engine().device.requestedFullscreen);
    Open({.touch = true});
    EXPECT_EQ(gm().buildPlatform, 0);
    EXPECT_TRUE(engine().device.requestedFullscreen);
    EXPECT_EQ(engine().device.requestedWidth, 1920);
    EXPECT_EQ(engine().device.requestedHeight, 1080);
    // A player who asked for a window keeps it on the touch build too.
    Open({.touch = true, .windowed = true});
    EXPECT_FALSE(engine().device.requestedFullscreen);
    Open({.touch = true});
    // The scene entry follows the selected locale on the touch build, English on the desktop.
    Frames(1);
    // Selected after the start-up is over, so the language found below can only have been picked
    // up on entering the battle.
    engine().device.SelectLocale(1);
    engine().LoadScene(scenes::kBattle);
    Frames(1);
    EXPECT_EQ(gm().systemLanguage, 1);
}

TEST_F(GameState, ItSurvivesSceneChangesAndASecondCopyDiscardsItself) {
    Open();
    SaveState s = Record(false, true, false);
    // Replaces the record written at creation before the first frame reads it. The death in it
    // keeps the player in the village; otherwise the start-up would move on to the story.
    Store(s);
    Frames(1);
    GeneralGameManager* first = &gm();
    SaveManager* store0 = SaveManager::Instance();
    first->totalGold = 5;
    engine().LoadScene(scenes::kBattle);
    Frames(1);
    // The village data holds both managers again, so this second entry creates a copy of each
    // beside the survivors. The copies must go, and the pointers taken above must still be the
    // current instances.
    engine().LoadScene(scenes::kVillage);
    Frames(2);
    EXPECT_EQ(&gm(), first);
    EXPECT_EQ(SaveManager::Instance(), store0);
    EXPECT_EQ(engine().FindObjectsOfType<GeneralGameManager>().size(), 1u);
    EXPECT_EQ(engine().FindObjectsOfType<SaveManager>().size(), 1u);
    EXPECT_EQ(gm().totalGold, 5) << "the state is not reset by the copy";
}

TEST_F(GameState, ReturningFromABattleSavesAndKeepsARequestTheSceneCannotPlay) {
    // Only the main manager runs the steps after the language update and the pause reset.
    for (const bool mainManager : {true, false}) {
        SCOPED_TRACE(mainManager ? "main manager" : "not the main manager");
        game = std::make_unique<test::TestGame>(Data(mainManager));
        Store(Record(false, true, false));
        ASSERT_TRUE(engine().StartScene(scenes::kVillage));
        Frames(1);
        gm().paused = true;
        // Changed in memory only, so the stored record shows whether the scene entry saved: 1200
        // for the main manager, 0 for the other. The pause reset is expected of both.
        gm().totalGold = 1200;
        gm().lastScene = scenes::kBattle;
        gm().dialogueToPlay = 7;
        engine().LoadScene(scenes::kVillage);
        Frames(1);
        EXPECT_FALSE(gm().paused);
        EXPECT_EQ(Stored().totalGold, mainManager ? 1200 : 0);
        EXPECT_EQ(gm().dialogueToPlay, 7) << "no conversation table here: the request waits";
    }
}

TEST(GameStateRules, ConversationStartedAtSceneEntry) {
    struct Case {
        int lastScene;
        bool diedOnce;
        int dialogueToPlay;
        int expected;
    };
    // A result of -1 means that no conversation starts. After a battle without a death the result
    // is 1, unless 7 is requested. Request 8 counts only once the player has died: with a death it
    // gives 8, without one it falls back to 1. Request 3 is honoured on coming from the village,
    // while 5 is dropped in both of its rows.
    const Case cases[] = {
        {scenes::kBattle, false, 100, 1}, {scenes::kBattle, false, 7, 7}, {scenes::kBattle, true, 100, -1},
        {scenes::kBattle, true, 8, 8},    {scenes::kBattle, false, 8, 1}, {scenes::kVillage, false, 100, -1},
        {scenes::kVillage, true, 3, 3},   {scenes::kStory, false, 5, -1}, {scenes::kBattle, true, 5, -1},
    };
    // One object serves all rows, which works because each row sets all three inputs the table
    // varies.
    GeneralGameManager gm;
    for (const Case& c : cases) {
        gm.lastScene = c.lastScene;
        gm.diedOnce = c.diedOnce;
        gm.dialogueToPlay = c.dialogueToPlay;
        EXPECT_EQ(gm.PendingConversation(), c.expected)
            << "lastScene " << c.lastScene << " diedOnce " << c.diedOnce << " dialogueToPlay "
            << c.dialogueToPlay;
    }
}

TEST(GameStateRules, SimplifiedValue) {
    // Shortening starts at 10000 for K and at 10000000 for M, and cuts instead of rounding: 12345
    // gives 12K, and 9999999 stays 9999K, not 10M. Negative values are never shortened, as -20000
    // shows.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},          {9999, "9999"},    {10000, "10K"},     {12345, "12K"}, {9999999, "9999K"},
        {10000000, "10M"}, {12345678, "12M"}, {INT_MAX, "2147M"}, {-5, "-5"},     {-20000, "-20000"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(GeneralGameManager::SimplifiedValue(value), text) << value;
}

TEST(GameStateRules, CountersStopAtTheIntLimitsInsteadOfWrapping) {
    // Waves are realms x 10 + the wave; gold is added and doubled; the HUD rolls a float count.
    EXPECT_EQ(AddCapped(MulCapped(INT_MAX / 10 + 1, 10), 3), INT_MAX);
    // The true sum is 2147484000, which is 353 above the largest int.
    EXPECT_EQ(AddCapped(2147483000, 1000), INT_MAX);
    EXPECT_EQ(AddCapped(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(MulCapped(1500000000, 2), INT_MAX);
    EXPECT_EQ(MulCapped(1250, 2), 2500);
    // Starts one below the limit: the first step reaches it and the second must leave it there.
    int n = INT_MAX - 1;
    Increment(n);
    Increment(n);
    EXPECT_EQ(n, INT_MAX);
    EXPECT_EQ(CappedInt(static_cast<float>(INT_MAX)), INT_MAX);  // the float is 2^31, one above
    EXPECT_EQ(CappedInt(1234.9f), 1234);
}

TEST(GameStateRules, HighestWaveOpensThePortalOnlyOnFirstPassingWaveNine) {
    struct Case {
        int before, wave, portalAfter;
    };
    // The portal opens when the old record is at most nine and the new one is above it. Going from
    // 5 to 11 opens it although wave ten itself is never recorded, 0 to 9 falls short, and 12 to
    // 25 comes too late.
    for (const Case& c : {Case{9, 10, 10}, Case{0, 9, 0}, Case{12, 25, 3}, Case{5, 11, 10}}) {
        GeneralGameManager gm;
        gm.highestWave = c.before;
        // A level of 3 is neither the closed 0 nor the opened 10, so an unwanted write to the
        // portal level is visible.
        gm.portalLevel = 3;
        if (c.portalAfter == 0) gm.portalLevel = 0;
        gm.SetHightestWave(c.wave);
        EXPECT_EQ(gm.highestWave, c.wave);
        EXPECT_EQ(gm.portalLevel, c.portalAfter) << c.before << " -> " << c.wave;
    }
}

TEST(GameStateRules, StatsAndEquipsListsKeepTheirOrder) {
    GeneralGameManager gm;
    gm.atk = 1, gm.mag = 2, gm.end = 3, gm.dex = 4, gm.spe = 5;
    // The levels are numbered in a different order from the list, so a list built as health before
    // bow would give 6, 7, 8 and fail.
    gm.swordLevel = 6, gm.healthLevel = 7, gm.bowLevel = 8;
    gm.PopulateStats();
    gm.PopulateEquips();
    EXPECT_EQ(gm.Stats, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(gm.Equips, (std::vector<int>{6, 8, 7})) << "sword, bow, armour";
}

TEST(GameStateRealData, TheVillageOfTheGameLeavesAReadableRecordOnItsFirstFrame) {
    auto data = std::make_shared<DataSet>();
    DataErrors errors;
    ASSERT_TRUE(data->Load(test::GameDataDir(), errors)) << errors.Joined();
    // Nothing is stored beforehand, so the shipped village goes through a first start: it must
    // leave a record and move on to the story within the two frames.
    test::TestGame g(data);
    ASSERT_TRUE(g.engine->StartScene(data->SceneIndex("village")));
    g.Frames(2);
    const SaveRead r = Helper::ReadStored(g.settings.GetString("save"));
    ASSERT_TRUE(r.state) << r.error;
    EXPECT_TRUE(r.state->firstTime);
    EXPECT_EQ(g.engine->activeSceneName(), "story");
}

TEST(GameStateRealData, SkillRecordsOfTheVillageLockByTheWaveRecordAndStayAcrossScenes) {
    auto data = std::make_shared<DataSet>();
    DataErrors errors;
    ASSERT_TRUE(data->Load(test::GameDataDir(), errors)) << errors.Joined();
    test::TestGame g(data);
    // The touch build: on the desktop build the village menu unlocks every skill each frame.
    g.engine->touchBuild = true;
    ASSERT_TRUE(g.engine->StartScene(data->SceneIndex("village")));
    g.Frames(2);  // the start-up: a new game goes into the story
    GeneralGameManager& gm = *GeneralGameManager::gmmInstance;
    ASSERT_EQ(gm.skills.size(), 10u);
    for (const auto& skill : gm.skills) ASSERT_TRUE(skill);
    EXPECT_EQ(gm.skills[9]->sName, "Goddess' Blessing");
    EXPECT_EQ(gm.skills[9]->type, Skill::kBuffAura);
    EXPECT_EQ(gm.skills[8]->type, Skill::kDefensive);
    // Gives one character per skill in list order, L for locked and a dash for open, so a mismatch
    // shows at a glance which skill is wrong.
    const auto locks = [&gm] {
        std::string s;
        for (const auto& skill : gm.skills) s += skill->locked ? 'L' : '-';
        return s;
    };
    EXPECT_EQ(locks(), "LLLLLLLLLL") << "every scene entry locks by the record: none cleared";
    struct Case {
        int highestWave;
        bool skillsUnlocked;
        const char* locks;
    };
    // One skill opens for each full ten waves of the record, from the front of the list: 19 opens
    // one, 20 opens two, 9 none and 100 all ten. The unlock flag opens everything even at 0. The
    // last row repeats the first after two fully open ones, so skills must also be locked again.
    const Case cases[] = {
        {19, false, "-LLLLLLLLL"},  {20, false, "--LLLLLLLL"}, {9, false, "LLLLLLLLLL"},
        {100, false, "----------"}, {0, true, "----------"},   {19, false, "-LLLLLLLLL"},
    };
    for (const Case& c : cases) {
        gm.highestWave = c.highestWave;
        gm.skillsUnlocked = c.skillsUnlocked;
        gm.SetLockedSkills();
        EXPECT_EQ(locks(), c.locks) << c.highestWave << (c.skillsUnlocked ? " all unlocked" : "");
    }
    // The records are the game state's own children: a battle and a new village keep them.
    gm.highestWave = 39;
    // The record was raised to 39 without a call to SetLockedSkills, so the three open skills
    // expected below can only come from the scene entry.
    g.engine->LoadScene(data->SceneIndex("battle"));
    g.Frames(2);
    // The reference gm is used to the end of the test, so it matters that the battle kept this
    // very object and not an equal one.
    ASSERT_EQ(GeneralGameManager::gmmInstance, &gm);
    for (const auto& skill : gm.skills) ASSERT_TRUE(skill);
    EXPECT_EQ(locks(), "---LLLLLLL") << "each scene entry recomputes the locks";
    g.engine->LoadScene(data->SceneIndex("village"));
    g.Frames(2);
    // The reloaded village brings ten skills of its own; without their removal the search would
    // find twenty.
    EXPECT_EQ(g.engine->FindObjectsOfType<Skill>().size(), 10u) << "the second village's copies went";
    EXPECT_EQ(gm.skills[0]->sName, "Arrow Volley");
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// An empty stored value is as unreadable as any other: one line, and the value kept aside.
TEST_F(GameState, AnEmptyStoredSaveIsReportedAndKeptAside) {
    game = std::make_unique<test::TestGame>(Data());
    store().Set("save", "");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(engine().StartScene(scenes::kVillage));
    Frames(2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("save.unreadable"), std::string::npos) << log;
    ASSERT_TRUE(store().HasKey("save.unreadable"));
    // The fallback text would come back if the key were absent, so this tells a kept empty value
    // from a lost one.
    EXPECT_EQ(store().GetString("save.unreadable", "missing"), "");
    gm().Save();
    EXPECT_TRUE(Helper::ReadStored(store().GetString("save")).state) << "the next save is a readable record";
}

// Only an absent name goes without its element; an empty name is kept as one.
TEST_F(GameState, AnEmptyNameStaysANameThroughTheRecord) {
    struct Case {
        std::optional<std::string> stored;
        std::optional<std::string> written;
    };
    for (const Case& c : {Case{std::string(""), std::string("")}, Case{std::nullopt, std::nullopt},
                          Case{std::string("Ana"), std::string("Ana")}}) {
        game = std::make_unique<test::TestGame>(Data());
        SaveState s = Record(false, true, false);
        s.name = c.stored;
        Store(s);
        ASSERT_TRUE(engine().StartScene(scenes::kVillage));
        Frames(1);
        gm().Save();
        EXPECT_EQ(Stored().name, c.written) << c.stored.value_or("(none)");
    }
    SaveState s;
    s.name = "";
    // Checks the serializer by itself, without a game. The comparison is made on the optional and
    // not on its text, because a missing name and an empty one would otherwise look the same.
    const SaveRead back = Helper::Deserialize(Helper::Serialize(s));
    ASSERT_TRUE(back.state);
    EXPECT_EQ(back.state->name, std::optional<std::string>(""));
}

}  // namespace
}  // namespace rw
