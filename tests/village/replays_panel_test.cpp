// The replays panel: the runs in the data folder listed newest first with what they were, Watch
// handing the run to the window that plays it, Keep moving it among the kept, paging, and the
// empty folder said so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "village/replays_panel.h"
#include "village_world.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// A missing object or text gives "(none)", so a wrong path fails as a readable mismatch and not as
// a null access.
std::string TextOf(test::Village& v, const std::string& path) {
    GameObject* o = v.Object(path);
    auto* t = o ? o->GetComponent<ui::Text>() : nullptr;
    return t ? t->text : "(none)";
}

// GoogleTest builds a new fixture for every test, so the village, the watched list and the stored
// callback start afresh each time.
struct ReplaysPanelTest : ::testing::Test {
    test::Village v;
    std::string folder;
    std::vector<std::string> watched;
    std::function<void(const Device::WatchedReplay&)> done;
    void SetUp() override {
        // The folder carries the test's name, so tests do not see each other's runs. It is emptied
        // first because files left from an earlier run would be listed too.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        v.engine().device.dataFolder = test::TempDir(std::string("replays-panel-") + info->name());
        folder = ReplayFolder(v.engine().device.dataFolder);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Stands in for the window that plays a run: it notes the file, keeps the callback for the
        // test to call later, and returns true as if playing had begun.
        v.engine().device.watchReplay = [this](const std::string& file, auto whenDone, std::string&) {
            watched.push_back(file);
            done = std::move(whenDone);
            return true;
        };
    }
    // Writes a run of n waves. Adding 10000 keeps the digits at a fixed width, so names sort by n:
    // 7 gives 20270104-010007-realm2.rwr, started at 07:00. The temporary stream closes at the end
    // of its statement, so the file is complete on return.
    std::string Run(int n, int gold) {
        const std::string path = folder + "/20270104-0" + std::to_string(10000 + n) + "-realm2.rwr";
        std::ofstream(path) << "replay 1\nabout {\"started\": \"2027-01-04 0" << n % 10
                            << ":00\", \"realm\": 2, \"waves\": " << n << ", \"gold\": " << gold
                            << ", \"seconds\": 125.4}\n";
        return path;
    }
    void Open() {
        ASSERT_TRUE(v.Click("Options Button"));
        ASSERT_TRUE(v.Click("Replays Button"));
        v.Frames(1);
        ASSERT_TRUE(v.Shown("Canvas/Replays Panel"));
    }
    // i counts rows on the page being shown, not among all runs.
    std::string Row(int i, const char* column) {
        GameObject* rows = v.Object("Canvas/Replays Panel/Rows");
        GameObject* row = rows ? rows->Child(static_cast<std::size_t>(i)) : nullptr;
        GameObject* c = row ? row->FindChild(column) : nullptr;
        auto* t = c ? c->GetComponent<ui::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
};

TEST_F(ReplaysPanelTest, TheRunsAreListedNewestFirstAndWatchPlaysTheOneChosen) {
    // The older run is written first, so a list in order of writing would put the wrong one on
    // top.
    Run(3, 40);
    const std::string newest = Run(7, 12345);
    Open();
    EXPECT_EQ(Row(0, "Date"), "2027-01-04 07:00");
    EXPECT_EQ(Row(0, "Realm"), "2");
    EXPECT_EQ(Row(0, "Waves"), "7");
    EXPECT_EQ(Row(0, "Gold"), "12K");
    // 125.4 seconds are 2 minutes and 5.4 seconds, and the fraction is dropped.
    EXPECT_EQ(Row(0, "Length"), "2:05");
    EXPECT_EQ(Row(1, "Waves"), "3");
    EXPECT_FALSE(v.Shown("Canvas/Replays Panel/Empty"));
    // Both rows have a Watch button. The bare name reaches the first row's, as the path compared
    // below confirms.
    ASSERT_TRUE(v.Click("Watch"));
    v.Frames(1);
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0], newest);
    // Back from watching, the panel says how it went.
    ASSERT_TRUE(done);
    struct Case {
        Device::WatchedReplay how;
        const char* line;
    };
    // The four outcomes: played to the end, left early, parted from the recording at a given frame
    // (-1 when it did not), and an error text. 42.9 seconds show as 0:42, cut and not rounded.
    for (const Case& c : {Case{{true, 125.4, -1, ""}, "Watched to its end (2:05)."},
                          Case{{false, 42.9, -1, ""}, "Left the replay at 0:42."},
                          Case{{false, 3.0, 180, ""}, "It went another way than the recording at frame 180."},
                          Case{{false, 0.0, -1, "no scene 0"}, "Cannot watch it: no scene 0"}}) {
        done(c.how);
        EXPECT_EQ(TextOf(v, "Canvas/Replays Panel/Status"), c.line);
    }
}

TEST_F(ReplaysPanelTest, KeepMovesTheRunAmongTheKeptAndTheButtonSaysSo) {
    Run(1, 10);
    Open();
    ASSERT_TRUE(v.Click("Keep"));
    v.Frames(1);
    // Still one run after keeping it, so the file was moved and not copied.
    EXPECT_EQ(ListReplays(folder).size(), 1u);
    EXPECT_TRUE(ListReplays(folder)[0].kept);
    GameObject* keep = v.Object("Canvas/Replays Panel/Rows")->Child(0)->FindChild("Keep");
    EXPECT_FALSE(keep->GetComponent<ui::Button>()->interactable);
    EXPECT_EQ(keep->FindChild("Label")->GetComponent<ui::Text>()->text, "Kept");
}

TEST_F(ReplaysPanelTest, PagesOfSixAndAnEmptyFolderSaysWhatComesHere) {
    Open();
    EXPECT_TRUE(v.Shown("Canvas/Replays Panel/Empty"));
    EXPECT_EQ(TextOf(v, "Canvas/Replays Panel/Empty"), "No runs yet: every battle you fight is kept here.");
    // Eight runs at six to a page: the first page holds 7 down to 2, the second 1 and 0. That is
    // why row 1 of the second page shows 0 waves.
    for (int n = 0; n < 8; ++n) Run(n, n);
    // The panel was opened on an empty folder, so it is closed and opened again to list the runs
    // written since.
    ASSERT_TRUE(v.Click("Close Replays"));
    v.Frames(1);
    ASSERT_TRUE(v.Shown("Canvas/Options Panel")) << "back to the options it was opened from";
    ASSERT_TRUE(v.Click("Replays Button"));
    v.Frames(1);
    EXPECT_EQ(TextOf(v, "Canvas/Replays Panel/Page"), "1 / 2");
    EXPECT_EQ(v.Object("Canvas/Replays Panel/Rows")->Child(5) != nullptr, true);
    ASSERT_TRUE(v.Click("Next"));
    v.Frames(1);
    EXPECT_EQ(TextOf(v, "Canvas/Replays Panel/Page"), "2 / 2");
    EXPECT_EQ(Row(1, "Waves"), "0");
    EXPECT_FALSE(v.Object("Canvas/Replays Panel/Next")->GetComponent<ui::Button>()->interactable)
        << "no page after the last";
    // In Portuguese.
    v.gm().systemLanguage = 1;
    // Turning the page after the switch of language is enough for the rows to show the new one,
    // without reopening the panel.
    ASSERT_TRUE(v.Click("Previous"));
    v.Frames(1);
    EXPECT_EQ(v.Object("Canvas/Replays Panel/Rows")
                  ->Child(0)
                  ->FindChild("Watch/Label")
                  ->GetComponent<ui::Text>()
                  ->text,
              "Assistir");
}

}  // namespace
}  // namespace rw
