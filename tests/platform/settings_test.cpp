// The stored settings: durable, transactional, and clear about stores it cannot open.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>

#include "test_support.h"

namespace rw {
namespace {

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
        ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
        error.clear();
        EXPECT_FALSE(SqliteSettings::Open(dir + "/new.db", error));
        EXPECT_NE(error.find(dir + "/new.db"), std::string::npos) << error;
        chmod(dir.c_str(), 0700);
    }
    error.clear();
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
    EXPECT_EQ(Device::LanguageFromLocaleCodes({"fr_FR", "en"}), "Unknown");
    EXPECT_EQ(Device::LanguageFromLocaleCodes({}), "Unknown");
}

}  // namespace
}  // namespace rw
