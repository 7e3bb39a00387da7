// The stored settings: durable, transactional, and clear about stores it cannot open.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "test_support.h"

namespace rw {
namespace {

// The first store lives in an inner block, so it is destroyed before the second Open; what is read
// afterwards came through the file and not from the first object's memory.
TEST(SettingsTest, ValuesSurviveReopeningAndDeleteAllEmptiesTheStore) {
    const std::string dir = test::TempDir("settings-reopen");
    std::string error;
    {
        auto s = SqliteSettings::Open(dir + "/settings.db", error);
        ASSERT_TRUE(s) << error;
        EXPECT_FALSE(s->HasKey("save"));
        EXPECT_TRUE(s->Set("save", "abc"));
        EXPECT_TRUE(s->Set("save", "abcd"));
        EXPECT_TRUE(s->SetInt("volume", -80));
        // The explicit length 6 counts J, o, a zero byte, the two bytes of one UTF-8 letter, and
        // o. Built without it, the string would end at the zero byte, and the test would no longer
        // show that stored text keeps embedded zeros.
        EXPECT_TRUE(s->Set("name", std::string("Jo\0\xc3\xa3o", 6)));
    }
    auto s = SqliteSettings::Open(dir + "/settings.db", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->GetString("save"), "abcd");
    EXPECT_EQ(s->GetInt("volume"), -80);
    EXPECT_EQ(s->GetString("name"), std::string("Jo\0\xc3\xa3o", 6));
    EXPECT_EQ(s->GetInt("save", 7), 7) << "text where a number belongs gives the fallback";
    EXPECT_TRUE(s->DeleteAll());
    EXPECT_TRUE(s->All().empty());
    EXPECT_FALSE(s->HasKey("save"));
}

TEST(SettingsTest, AKilledWriterLeavesTheLastCommittedValueReadable) {
    const std::string dir = test::TempDir("settings-kill");
    const std::string path = dir + "/settings.db";
    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            std::string error;
            auto s = SqliteSettings::Open(path, error);
            if (!s) _exit(3);
            for (int i = 0;; ++i) {
                const std::string v =
                    "round" + std::to_string(round) + "-" + std::to_string(i) + std::string(2000, 'x');
                if (!s->Set("save", v)) _exit(4);
                // The store writes in the background: once it is idle and says the write was
                // stored, tell the parent which value is committed, then keep writing until killed.
                s->Flush();
                const auto results = s->TakeWriteResults();
                if (results.size() != 1 || !results[0].stored) _exit(6);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(5);
            }
        }
        close(fds[1]);
        int last = -1, got = 0;
        const int wantAtLeast = 3 + round % 7;
        while (got < wantAtLeast && read(fds[0], &last, sizeof last) == sizeof last) ++got;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own in round " << round;
        std::string error;
        auto s = SqliteSettings::Open(path, error);
        ASSERT_TRUE(s) << error;
        const std::string v = s->GetString("save");
        const std::string prefix = "round" + std::to_string(round) + "-";
        ASSERT_EQ(v.rfind(prefix, 0), 0u) << "round " << round << " read " << v.substr(0, 20);
        const int seen = std::stoi(v.substr(prefix.size()));
        EXPECT_GE(seen, last) << "a committed write was lost";
        EXPECT_EQ(v.size(), prefix.size() + std::to_string(seen).size() + 2000) << "a torn value";
    }
}

TEST(SettingsTest, AStoreThatCannotBeOpenedSaysWhichAndWhy) {
    const std::string dir = test::TempDir("settings-bad");
    {
        std::ofstream f(dir + "/notadb.db");
        f << std::string(4096, 'z');
    }
    std::string error;
    EXPECT_FALSE(SqliteSettings::Open(dir + "/notadb.db", error));
    EXPECT_NE(error.find(dir + "/notadb.db"), std::string::npos) << error;
    EXPECT_NE(error.find("not a database"), std::string::npos) << error;

    if (geteuid() != 0) {  // root writes anywhere; the folder check below still runs
        // Mode 0500 leaves the folder readable but not writable, so the new database file cannot
        // be created. The checks up to the second chmod are non-fatal, so the write permission is
        // restored even when one fails.
        ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
        error.clear();
        EXPECT_FALSE(SqliteSettings::Open(dir + "/new.db", error));
        EXPECT_NE(error.find(dir + "/new.db"), std::string::npos) << error;
        chmod(dir.c_str(), 0700);
    }
    error.clear();
    // The parent of the wanted folder is a regular file, which stops root as well.
    EXPECT_FALSE(EnsureFolder(dir + "/notadb.db/sub", error));
    EXPECT_NE(error.find(dir + "/notadb.db/sub"), std::string::npos) << error;
}

// Another holder of the store's lock makes a write wait, but on the store's own thread: the
// caller goes on at once, reads what it wrote, and learns later that the write failed.
TEST(SettingsTest, AWriteBehindAnotherHoldersLockNeverHoldsUpTheCaller) {
    const std::string dir = test::TempDir("settings-locked");
    const std::string path = dir + "/settings.db";
    std::string error;
    auto s = SqliteSettings::Open(path, error);
    ASSERT_TRUE(s) << error;
    ASSERT_TRUE(s->WritesLater());
    ASSERT_TRUE(s->Set("save", "first"));
    s->Flush();
    ASSERT_EQ(s->TakeWriteResults().size(), 1u);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(s->SetAll({{"save", "second"}, {"save.check", "c2"}}));
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(1)) << "the caller waited";
    EXPECT_EQ(s->GetString("save"), "second") << "reads see what was written";
    s->Flush();
    const auto results = s->TakeWriteResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].stored);
    EXPECT_EQ(results[0].keys, (std::vector<std::string>{"save", "save.check"}));
    EXPECT_EQ(s->GetString("save"), "first") << "after the failure, reads see what is stored";
    EXPECT_FALSE(s->HasKey("save.check")) << "neither of the two was stored";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// A clock that never really sleeps: every wait for the lock is counted and moves it on. Frozen,
// it keeps every write waiting until the thread that froze it looks at it (the close does).
struct CountingClock final : StoreClock {
    mutable std::atomic<double> now{0.0};
    mutable std::atomic<int> waits{0};
    mutable std::atomic<bool> frozen{false};
    std::thread::id freezer;
    void Freeze() {
        freezer = std::this_thread::get_id();
        frozen = true;
    }
    double Now() const override {
        if (frozen && std::this_thread::get_id() == freezer) frozen = false;
        return now;
    }
    void Sleep(double seconds) const override {
        std::this_thread::yield();
        if (frozen) return;
        ++waits;
        now = now + seconds;
    }
};

// Another program holding the store's write lock, as long as it lives.
struct LockHolder {
    sqlite3* db = nullptr;
    explicit LockHolder(const std::string& path) {
        sqlite3_open(path.c_str(), &db);
        sqlite3_busy_timeout(db, 10000);  // past a write of the store's that is under way
        EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockHolder() {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Closing while another program holds the lock waits a bounded time in all, however many writes
// are waiting, and loses none of them: what it could not store is stored at the next start.
TEST(SettingsTest, ClosingBehindAnotherHoldersLockIsPromptAndKeepsEveryChangeForTheNextStart) {
    const std::string dir = test::TempDir("settings-close-locked");
    const std::string path = dir + "/settings.db";
    CountingClock clock;
    std::string error;
    {
        auto s = SqliteSettings::Open(path, error, true, nullptr, &clock);
        ASSERT_TRUE(s) << error;
        ASSERT_TRUE(s->Set("gone", "x"));
        ASSERT_TRUE(s->Set("stays", "old"));
        s->Flush();
        s->TakeWriteResults();

        LockHolder other(path);
        // One write fails in play and is not written again; the rest still wait at the close.
        ASSERT_TRUE(s->Set("failed in play", "kept"));
        s->Flush();
        const auto results = s->TakeWriteResults();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].stored);
        clock.Freeze();
        ASSERT_TRUE(s->SetAll({{"save", "record"}, {"save.check", "its check"}}));
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(s->Set("window" + std::to_string(i), std::to_string(i)));
        ASSERT_TRUE(s->Delete("gone"));

        const int waitsBefore = clock.waits;
        const auto report = s->Close();
        EXPECT_FALSE(report.stored);
        EXPECT_EQ(report.lost, 0u) << report.error;
        EXPECT_EQ(report.kept, 9u);
        EXPECT_LE(report.waited, SqliteSettings::kCloseWaitSeconds + 1e-9) << "seven writes, one wait";
        EXPECT_LE(clock.waits - waitsBefore, 51) << "the close tries every 20 ms for one second at most";
        EXPECT_TRUE(Exists(SqliteSettings::PendingPath(path)));
    }
    {
        // The next start reads what was kept before anything else, and stores it.
        auto s = SqliteSettings::Open(path, error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->GetString("save"), "record");
        EXPECT_EQ(s->GetString("save.check"), "its check");
        EXPECT_EQ(s->GetString("failed in play"), "kept");
        EXPECT_EQ(s->GetString("window4"), "4");
        EXPECT_FALSE(s->HasKey("gone"));
        EXPECT_EQ(s->GetString("stays"), "old");
        s->Flush();
        for (const auto& r : s->TakeWriteResults()) EXPECT_TRUE(r.stored) << r.error;
        EXPECT_FALSE(Exists(SqliteSettings::PendingPath(path))) << "stored, so no longer kept aside";
    }
    auto s = SqliteSettings::Open(path, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->GetString("save"), "record") << "in the store itself";
    EXPECT_EQ(s->All().size(), 9u);
}

// A write that failed in play is written at the close when the lock is free by then, unless a
// later stored write said something newer; a clear while locked is kept as a clear.
TEST(SettingsTest, TheCloseStoresWhatFailedInPlayButNeverOverANewerValue) {
    const std::string dir = test::TempDir("settings-close-later");
    const std::string path = dir + "/settings.db";
    CountingClock clock;
    std::string error;
    {
        auto s = SqliteSettings::Open(path, error, true, nullptr, &clock);
        ASSERT_TRUE(s) << error;
        ASSERT_TRUE(s->Set("a", "stored"));
        s->Flush();
        {
            LockHolder other(path);
            ASSERT_TRUE(s->Set("a", "failed, then replaced"));
            ASSERT_TRUE(s->Set("b", "failed"));
            s->Flush();
        }
        ASSERT_TRUE(s->Set("a", "newest"));
        s->Flush();
        const auto report = s->Close();
        EXPECT_TRUE(report.stored);
        EXPECT_FALSE(Exists(SqliteSettings::PendingPath(path)));
    }
    {
        auto s = SqliteSettings::Open(path, error, true, nullptr, &clock);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->GetString("a"), "newest");
        EXPECT_EQ(s->GetString("b"), "failed");
        LockHolder other(path);
        ASSERT_TRUE(s->DeleteAll());
        ASSERT_TRUE(s->Set("c", "after the clear"));
        EXPECT_EQ(s->Close().kept, 1u);
    }
    {
        auto s = SqliteSettings::Open(path, error, true, nullptr, &clock);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->All(), (std::vector<std::pair<std::string, std::string>>{{"c", "after the clear"}}));
        s->Flush();
        // A clear that failed, then a value stored after it: the close's clear keeps that value.
        {
            LockHolder other(path);
            ASSERT_TRUE(s->DeleteAll());
            s->Flush();
        }
        ASSERT_TRUE(s->Set("d", "stored after the failed clear"));
        s->Flush();
        EXPECT_TRUE(s->Close().stored);
    }
    auto s = SqliteSettings::Open(path, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->All(),
              (std::vector<std::pair<std::string, std::string>>{{"d", "stored after the failed clear"}}));
}

// A key's tied companion goes when another program (an older build) writes or deletes the key
// alone, and stays when the store writes both, in either order.
TEST(SettingsTest, ATiedCompanionNeverOutlivesTheValueItWasWrittenWith) {
    const std::string dir = test::TempDir("settings-tie");
    const std::string path = dir + "/settings.db";
    std::string error;
    auto olderBuildRuns = [&path](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    {
        auto s = SqliteSettings::Open(path, error);
        ASSERT_TRUE(s) << error;
        s->Tie("save", "save.check");
        ASSERT_TRUE(s->SetAll({{"save.check", "c1"}, {"save", "r1"}}));
        s->Flush();
        for (const auto& r : s->TakeWriteResults()) EXPECT_TRUE(r.stored) << r.error;
    }
    {
        auto s = SqliteSettings::Open(path, error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->GetString("save.check"), "c1") << "written together, in either order";
    }
    // The older build's own statement.
    olderBuildRuns(
        "INSERT INTO settings (key, value) VALUES ('save', 'r2') ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value");
    {
        auto s = SqliteSettings::Open(path, error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->GetString("save"), "r2");
        EXPECT_FALSE(s->HasKey("save.check")) << "a check of r1 beside r2";
        s->Tie("save", "save.check");
        ASSERT_TRUE(s->SetAll({{"save", "r3"}, {"save.check", "c3"}}));
    }
    olderBuildRuns("DELETE FROM settings WHERE key = 'save'");
    auto s = SqliteSettings::Open(path, error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->All().empty());
}

TEST(SettingsTest, TheStoreIsReadableByItsOwnerAlone) {
    const std::string dir = test::TempDir("settings-mode") + "/made/here";
    std::string error;
    ASSERT_TRUE(EnsureFolder(dir, error)) << error;
    auto s = SqliteSettings::Open(dir + "/settings.db", error);
    ASSERT_TRUE(s) << error;
    s->Set("a", "b");
    s->Flush();
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((dir + "/..").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "every folder made";
    for (const char* f : {"/settings.db", "/settings.db-wal"}) {
        ASSERT_EQ(stat((dir + f).c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
}

TEST(DeviceTest, LanguageFromPreferredLocales) {
    EXPECT_EQ(Device::LanguageFromLocaleCodes({"pt_BR.UTF-8"}), "Portuguese");
    EXPECT_EQ(Device::LanguageFromLocaleCodes({"en_GB"}), "English");
    EXPECT_EQ(Device::LanguageFromLocaleCodes({"C", "pt"}), "Portuguese");
    // The first entry that names a language decides, even an unsupported one: French gives Unknown
    // although English follows. "C" names no language, so the case above moves on to "pt".
    EXPECT_EQ(Device::LanguageFromLocaleCodes({"fr_FR", "en"}), "Unknown");
    EXPECT_EQ(Device::LanguageFromLocaleCodes({}), "Unknown");
}

}  // namespace
}  // namespace rw
