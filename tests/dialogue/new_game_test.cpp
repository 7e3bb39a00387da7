// The new game of tests/scenarios/new_game.rws played again on the touch build of a phone set to
// Portuguese: the story and every village conversation are then told in Portuguese.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game.h"
#include "app/runner.h"
#include "test_support.h"

namespace rw {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(NewGame, PlaysInPortugueseOnAPhoneSetToPortuguese) {
    std::string script = ReadFile(std::string(RW_TEST_DIR) + "/scenarios/new_game.rws");
    ASSERT_FALSE(script.empty());
    // Every conversation the script checks is the English one; here it must be the Portuguese.
    int swapped = 0;
    for (std::size_t at = script.find("\"en/"); at != std::string::npos; at = script.find("\"en/", at)) {
        script.replace(at + 1, 2, "pt");
        ++swapped;
    }
    EXPECT_GE(swapped, 4);

    Game game;
    Options o;
    o.headless = true;
    o.touch = true;
    o.dataDir = test::TempDir("new_game_pt");
    o.seed = 1;
    o.seedGiven = true;
    ASSERT_EQ(game.Init(o), 0);
    game.engine().device.SetDeviceLanguage("Portuguese");
    const ScriptResult r = RunScript(game, "new_game.rws (Portuguese)", script);
    EXPECT_EQ(r.status, 0) << r.message;
    game.Shutdown();
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// On the touch build the first banner of a battle ends with the control instructions, until the
// first fall has been explained; the last line's end puts the highlight and the box away.
TEST(BattleInstructions, FollowTheFirstBannerOnTheTouchBuild) {
    Game game;
    Options o;
    o.headless = true;
    o.touch = true;
    o.scene = "battle";
    o.dataDir = test::TempDir("battle_instructions");
    o.seed = 1;
    o.seedGiven = true;
    ASSERT_EQ(game.Init(o), 0);
    std::string script =
        "seconds 4\n"
        "expect DialogueCanvas/DialogueBox:DialogueManager.currentConvo == \"en/instructions\"\n"
        "expect HUD:UIManager.inst == true\n"
        "expect \"DialogueCanvas/DialogueBox/NavButton:Button.interactable\" == true\n";
    for (int i = 0; i < 5; ++i) script += "tap Space\nframes 2\ntap Space\nframes 2\n";
    script +=
        "frames 2\n"
        "expect DialogueCanvas/DialogueBox:DialogueManager.isOpen == false\n";
    const ScriptResult r = RunScript(game, "battle instructions", script);
    EXPECT_EQ(r.status, 0) << r.message;
    // The end of the instructions hid the box and the highlight.
    Engine& engine = game.engine();
    EXPECT_FALSE(engine.FindByPath("DialogueCanvas/DialogueBox")->activeSelf());
    EXPECT_FALSE(engine.FindByPath("HUD/Highlight")->activeSelf());
    game.Shutdown();
}

}  // namespace
}  // namespace rw
