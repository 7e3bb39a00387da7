// Kills a child that plays and saves, at random moments and right at its N-th save, and checks
// after each kill that the stored record is whole: it matches its check, reads as a record, and
// is the last save that completed or one written after it. RW_CRASH_KILLS sets the number of
// kills (200 by default; scripts/crash-kill runs any number).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>

#include "core/save_helper.h"
#include "core/save_manager.h"
#include "test_support.h"

namespace rw {
namespace {

std::shared_ptr<DataSet> GameData() {
    auto d = std::make_shared<DataSet>();
    DataErrors errors;
    d->Load(test::GameDataDir(), errors);
    EXPECT_TRUE(errors.empty()) << errors.Joined();
    return d;
}

struct Report {
    char kind = 0;  // 'R' ready, 'W' a save begun, 'S' every save up to it stored
    int gold = 0;
};

void Send(int fd, char kind, int gold) {
    const Report r{kind, gold};
    if (write(fd, &r, sizeof r) != sizeof r) _exit(5);
}

// The child: the village with a store on disk; saves a record with more gold each time, and
// every few saves waits until they are stored. With `killAt` > 0 it kills itself right after
// starting that save.
[[noreturn]] void PlayAndSave(const std::shared_ptr<DataSet>& data, const std::string& path, int fd,
                              int killAt) {
    std::string error;
    auto store = SqliteSettings::Open(path, error);
    if (!store) _exit(3);
    test::TestGame game(data, 1, store.get());
    if (!game.engine->StartScene(data->SceneIndex("village"))) _exit(4);
    SaveManager* saves = SaveManager::Instance();
    if (!saves || saves->storeUnreadable()) _exit(6);
    int gold = saves->state.totalGold;
    store->Flush();
    Send(fd, 'S', gold);
    Send(fd, 'R', gold);
    for (int n = 1;; ++n) {
        ++gold;
        saves->state.totalGold = gold;
        saves->state.name = "Hero of wave " + std::to_string(gold);
        Send(fd, 'W', gold);
        saves->Save();
        if (n == killAt) kill(getpid(), SIGKILL);
        if (n % 4 == 0) {
            store->Flush();
            for (const WriteResult& r : store->TakeWriteResults())
                if (!r.stored) _exit(7);
            Send(fd, 'S', gold);
        }
    }
}

TEST(CrashKill, EveryKillLeavesAWholeRecordOfALastSave) {
    const char* env = std::getenv("RW_CRASH_KILLS");
    const int kills = env ? std::atoi(env) : 200;
    const auto data = GameData();
    // A folder of its own for a long run, which may go on while the suite runs the short one.
    const std::string dir = test::TempDir(env ? "crash-kill-" + std::to_string(kills) : "crash-kill");
    const std::string path = dir + "/settings.db";
    std::mt19937 random(27);
    int stored = 0, lastStored = 0;
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Half the kills come at a random moment, half right at the N-th save.
        const int killAt = round % 2 ? 1 + static_cast<int>(random() % 12) : 0;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            PlayAndSave(data, path, fds[1], killAt);
        }
        close(fds[1]);
        Report r;
        int begun = lastStored, done = lastStored;
        bool ready = false;
        while (!ready && read(fds[0], &r, sizeof r) == sizeof r) {
            if (r.kind == 'S') done = r.gold;
            ready = r.kind == 'R';
        }
        ASSERT_TRUE(ready) << "the child did not start in round " << round;
        if (killAt == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &r, sizeof r) == sizeof r) {
            if (r.kind == 'W') begun = r.gold;
            if (r.kind == 'S') done = r.gold;
        }
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own in round " << round << " (status " << status << ")";

        std::string error;
        auto store = SqliteSettings::Open(path, error, /*background=*/false);
        ASSERT_TRUE(store) << error;
        const auto value = store->Get(SaveManager::kSaveKey);
        ASSERT_TRUE(value) << "round " << round;
        const auto check = store->Get(SaveManager::kCheckKey);
        ASSERT_TRUE(check && Helper::CheckMatches(*value, *check))
            << "a record without its own check, round " << round;
        const SaveRead read = Helper::ReadStored(*value);
        ASSERT_TRUE(read.state) << read.error;
        const int gold = read.state->totalGold;
        EXPECT_GE(gold, done) << "a completed save was lost in round " << round;
        EXPECT_LE(gold, std::max(begun, done)) << "round " << round;
        EXPECT_EQ(read.state->name.value_or(""), gold == 0 ? "" : "Hero of wave " + std::to_string(gold));
        lastStored = gold;
        stored += gold > done ? 1 : 0;
    }
    RecordProperty("kills", kills);
    RecordProperty("killsWithTheSaveInFlightStored", stored);
}

}  // namespace
}  // namespace rw
