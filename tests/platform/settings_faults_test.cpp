// The store under I/O faults: the N-th read, write, sync or truncate fails (a full disk, an I/O
// error), swept over every N a write or a read takes. A failed write leaves the value before it,
// whole, and says it failed; a failed read says it failed and is never taken for a missing value.
#include <gtest/gtest.h>

#include "fault_vfs.h"
#include "test_support.h"

namespace rw {
namespace {

struct Pair {
    std::string value, check;
};

Pair Stored(const std::string& path) {
    std::string error;
    auto s = SqliteSettings::Open(path, error, /*background=*/false);
    EXPECT_TRUE(s) << error;
    return s ? Pair{s->GetString("save"), s->GetString("save.check")} : Pair{};
}

TEST(SettingsFaults, AWriteFailingAtAnyStepLeavesThePreviousPairWhole) {
    test::FaultVfs::Register();
    const std::string dir = test::TempDir("settings-faults-write");
    const std::string path = dir + "/settings.db";
    int failed = 0, stored = 0;
    long n = 1;
    for (; n < 400; ++n) {
        const std::string before = "record " + std::to_string(n - 1), after = "record " + std::to_string(n);
        {
            std::string error;
            auto s = SqliteSettings::Open(path, error, true, test::FaultVfs::kName);
            ASSERT_TRUE(s) << error;
            if (n == 1) {
                s->SetAll({{"save", before}, {"save.check", "check of " + before}});
                s->Flush();
                s->TakeWriteResults();
            }
            test::FaultVfs::Arm(n);
            EXPECT_TRUE(s->SetAll({{"save", after}, {"save.check", "check of " + after}}));
            s->Flush();
            const auto results = s->TakeWriteResults();
            test::FaultVfs::Arm(0);
            ASSERT_EQ(results.size(), 1u);
            results[0].stored ? ++stored : ++failed;
            if (!results[0].stored) {
                EXPECT_FALSE(results[0].error.empty());
            }
            const Pair p = Stored(path);
            EXPECT_EQ(p.value, results[0].stored ? after : before) << "fault at operation " << n;
            EXPECT_EQ(p.check, "check of " + p.value) << "a record without its own check, fault at " << n;
            if (results[0].stored) break;  // this write takes fewer operations than n: all swept
            // The store that failed still works once the disk does.
            EXPECT_TRUE(s->SetAll({{"save", after}, {"save.check", "check of " + after}}));
            s->Flush();
            const auto again = s->TakeWriteResults();
            ASSERT_EQ(again.size(), 1u);
            EXPECT_TRUE(again[0].stored) << again[0].error;
        }
    }
    EXPECT_GT(failed, 0);
    EXPECT_EQ(stored, 1);
    RecordProperty("operationsSwept", static_cast<int>(n));
}

TEST(SettingsFaults, AReadFailingAtAnyStepIsAFailureNotAMissingValue) {
    test::FaultVfs::Register();
    const std::string dir = test::TempDir("settings-faults-read");
    const std::string path = dir + "/settings.db";
    {
        std::string error;
        auto s = SqliteSettings::Open(path, error, false);
        ASSERT_TRUE(s) << error;
        s->Set("save", "the record");
    }
    for (long n = 1; n < 200; ++n) {
        std::string error;
        auto s = SqliteSettings::Open(path, error, false, test::FaultVfs::kName);
        ASSERT_TRUE(s) << error;
        test::FaultVfs::Arm(n, /*once=*/true);
        std::string value;
        const ReadStatus status = s->Read("save", value);
        const long used = test::FaultVfs::Operations();
        test::FaultVfs::Arm(0);
        ASSERT_NE(status, ReadStatus::Missing) << "a failed read at operation " << n << " read as no record";
        if (status == ReadStatus::Found) {
            EXPECT_EQ(value, "the record");
        }
        if (used < n) break;  // the read took fewer operations: every one was tried
        EXPECT_EQ(s->Read("save", value), ReadStatus::Found) << "the next read works again";
    }
}

}  // namespace
}  // namespace rw
