// The save record against a store that fails: a read that fails is not "no record", a failed
// save is shown to the player once, and a record changed on disk is noticed by its check.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "core/general_game_manager.h"
#include "core/save_helper.h"
#include "core/save_manager.h"
#include "platform/ui/graphics.h"
#include "test_support.h"

namespace rw {
namespace {

// A store in memory whose reads or writes fail while asked to.
class FlakyStore final : public SettingsStore {
  public:
    mutable int failReads = 0;  // the next this many reads fail (-1: every one)
    bool failWrites = false;
    MemorySettings kept;

    bool HasKey(const std::string& key) const override { return Get(key).has_value(); }
    std::optional<std::string> Get(const std::string& key) const override {
        std::string v;
        return Read(key, v) == ReadStatus::Found ? std::optional<std::string>(v) : std::nullopt;
    }
    ReadStatus Read(const std::string& key, std::string& value) const override {
        if (failReads != 0) {
            if (failReads > 0) --failReads;
            return ReadStatus::Failed;
        }
        return kept.Read(key, value);
    }
    bool Set(const std::string& key, const std::string& value) override {
        return !failWrites && kept.Set(key, value);
    }
    bool SetAll(const std::vector<std::pair<std::string, std::string>>& values) override {
        return !failWrites && kept.SetAll(values);
    }
    bool Delete(const std::string& key) override { return !failWrites && kept.Delete(key); }
    bool DeleteAll() override { return !failWrites && kept.DeleteAll(); }
    std::vector<std::pair<std::string, std::string>> All() const override { return kept.All(); }
};

using test::GameData;

struct SaveReliability : ::testing::Test {
    FlakyStore store;
    std::unique_ptr<test::TestGame> game;
    std::string log;

    SaveState Record(const std::string& name, int gold) {
        SaveState s;
        s.name = name;
        s.totalGold = gold;
        s.firstTime = false;
        s.diedOnce = true;
        return s;
    }
    // The value and check the game itself would store for `s`.
    void StoreWithCheck(const SaveState& s) {
        const std::string v = *Helper::WriteStored(s);
        store.kept.SetAll({{"save", v}, {"save.check", Helper::Check(v)}});
    }
    void Start(int frames = 2) {
        game = std::make_unique<test::TestGame>(GameData(), 1, &store);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(game->engine->StartScene(game->engine->data().SceneIndex("village")));
        game->Frames(frames);
        log = testing::internal::GetCapturedStderr();
    }
    SaveManager& saves() { return *SaveManager::Instance(); }
    std::string NoticeText() {
        const ui::Text* t = saves().noticeText.get();
        return t ? t->text : "(no text)";
    }
};

TEST_F(SaveReliability, AReadThatFailsForAMomentIsTriedAgain) {
    StoreWithCheck(Record("Ana", 1234));
    store.failReads = 2;
    Start();
    EXPECT_FALSE(saves().storeUnreadable());
    EXPECT_EQ(GeneralGameManager::gmmInstance->totalGold, 1234);
    EXPECT_FALSE(saves().noticeShown()) << log;
}

TEST_F(SaveReliability, AStoreThatCannotBeReadIsNeverWrittenOver) {
    StoreWithCheck(Record("Ana", 1234));
    const auto before = store.kept.All();
    store.failReads = -1;
    Start();
    EXPECT_TRUE(saves().storeUnreadable());
    EXPECT_TRUE(saves().noticeShown());
    EXPECT_EQ(NoticeText(), "Your saved progress could not be read. It is left untouched: restart the game.");
    EXPECT_NE(log.find("will not save over it"), std::string::npos) << log;
    // The store answers again, but what the game holds is a new record: it must not replace Ana's.
    store.failReads = 0;
    GeneralGameManager::gmmInstance->Save();
    EXPECT_FALSE(saves().Save());
    EXPECT_EQ(store.kept.All(), before);
}

TEST_F(SaveReliability, AFailedSaveIsShownOnceAndAgainOnlyAfterOneGotThrough) {
    Start();
    ASSERT_FALSE(saves().noticeShown());
    store.failWrites = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saves().Save());
    EXPECT_TRUE(saves().noticeShown());
    EXPECT_EQ(NoticeText(), "Your progress could not be saved.");
    // The notice goes down by itself, and more failed saves neither bring it back nor log again.
    game->Frames(static_cast<int>(SaveManager::kNoticeSeconds * 60) + 2);
    EXPECT_FALSE(saves().noticeShown());
    EXPECT_FALSE(saves().Save());
    EXPECT_FALSE(saves().Save());
    EXPECT_FALSE(saves().noticeShown());
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    // A save that gets through ends the run of failures; the next failure is told again.
    store.failWrites = false;
    EXPECT_TRUE(saves().Save());
    store.failWrites = true;
    GeneralGameManager::gmmInstance->systemLanguage = 1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saves().Save());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(saves().noticeShown());
    EXPECT_EQ(NoticeText(), "Não foi possível guardar o progresso.");
}

TEST_F(SaveReliability, ARecordIsLoadedOnlyWhenItsCheckMatchesOrItHasNone) {
    // The game's own record, checked.
    StoreWithCheck(Record("Ana", 10));
    Start();
    EXPECT_EQ(GeneralGameManager::gmmInstance->name, "Ana");
    EXPECT_TRUE(Helper::CheckMatches(store.kept.GetString("save"), store.kept.GetString("save.check")))
        << "a save writes the check with the record";

    // A record changed on disk (here: another whole record under the old check) is kept aside.
    game.reset();
    const std::string changed = *Helper::WriteStored(Record("Bob", 999999));
    store.kept.Set("save", changed);
    Start();
    EXPECT_EQ(GeneralGameManager::gmmInstance->totalGold, 0) << "the changed record is not loaded";
    EXPECT_EQ(store.kept.GetString("save.unreadable"), changed);
    EXPECT_NE(log.find("does not match its check"), std::string::npos) << log;

    // A record without a check, as older builds left it, loads.
    game.reset();
    store.kept.DeleteAll();
    store.kept.Set("save", *Helper::WriteStored(Record("Cid", 42)));
    Start();
    EXPECT_EQ(GeneralGameManager::gmmInstance->name, "Cid");
    EXPECT_EQ(GeneralGameManager::gmmInstance->totalGold, 42);
}

// An older build, one that writes no check, played after this one: its record loads as one
// without a check, and nothing it left misleads the next start.
TEST(SaveDowngrade, ARecordAnOlderBuildWroteAfterThisOneLoads) {
    const std::string path = test::TempDir("save-downgrade") + "/settings.db";
    auto play = [&path](const std::function<void(GeneralGameManager&)>& act) {
        std::string error;
        auto store = SqliteSettings::Open(path, error);
        ASSERT_TRUE(store) << error;
        test::TestGame game(GameData(), 1, store.get());
        ASSERT_TRUE(game.engine->StartScene(game.engine->data().SceneIndex("village")));
        game.Frames(2);
        act(*GeneralGameManager::gmmInstance);
        store->Flush();
    };
    play([](GeneralGameManager& gm) {
        gm.name = "Ana";
        gm.Save();
    });
    SaveState older;
    older.name = "Ana";
    older.totalGold = 4321;
    older.firstTime = false;
    const std::string olderValue = *Helper::WriteStored(older);
    {
        // The older build's own statement, on the record alone.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db,
                               "INSERT INTO settings (key, value) VALUES ('save', ?1) ON CONFLICT(key) DO "
                               "UPDATE SET value = excluded.value",
                               -1, &st, nullptr),
            SQLITE_OK);
        sqlite3_bind_text(st, 1, olderValue.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    testing::internal::CaptureStderr();
    play([](GeneralGameManager& gm) {
        EXPECT_EQ(gm.totalGold, 4321) << "the older build's progress is loaded, not kept aside";
        gm.Save();
    });
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("cannot be read"), std::string::npos) << log;
    std::string error;
    auto store = SqliteSettings::Open(path, error);
    ASSERT_TRUE(store) << error;
    EXPECT_FALSE(store->HasKey(SaveManager::kUnreadableKey));
    EXPECT_TRUE(Helper::CheckMatches(store->GetString("save"), store->GetString("save.check")))
        << "checked again by this build's save";
}

TEST_F(SaveReliability, AWarningAboutASavedFieldIsPrintedOnce) {
    // The record is read at the store's creation and again on the game state's first frame.
    std::string text = Helper::Serialize(Record("Ana", 5));
    const std::string gold = "<totalGold>5</totalGold>";
    text.replace(text.find(gold), gold.size(), "<totalGold>lots</totalGold>");
    store.kept.Set("save", *Helper::Encrypt(text));
    Start();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("totalGold"), std::string::npos) << log;
}

// Every bit of a real stored value, flipped: with its check none loads as a changed record.
TEST(SaveBitFlips, EveryFlippedBitIsNoticed) {
    SaveState s;
    s.name = "Jo\xc3\xa3o the Brave";
    s.totalGold = 123456;
    s.highestWave = 37;
    const std::string value = *Helper::WriteStored(s);
    const std::string check = Helper::Check(value);
    const std::string text = Helper::Serialize(s);
    int decodedWithoutCheck = 0;
    for (std::size_t bit = 0; bit < value.size() * 8; ++bit) {
        std::string flipped = value;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        ASSERT_FALSE(Helper::CheckMatches(flipped, check)) << "bit " << bit;
        const SaveRead r = Helper::ReadStored(flipped);
        if (r.state && Helper::Serialize(*r.state) != text) ++decodedWithoutCheck;
    }
    // Without the check some flips would load with a garbled field: the check is what catches them.
    RecordProperty("flips", static_cast<int>(value.size() * 8));
    RecordProperty("changedButDecoded", decodedWithoutCheck);
}

}  // namespace
}  // namespace rw
