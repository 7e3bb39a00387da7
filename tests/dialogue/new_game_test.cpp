// The new game of tests/scenarios/new_game.rws played again on the touch build of a phone set to
// Portuguese: the story and every village conversation are then told in Portuguese.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game.h"
#include "app/runner.h"
#include "platform/render/image.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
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

// A battle on the touch build of a new player, where the instructions follow the first banner.
int StartTouchBattle(Game& game, const char* dir) {
    Options o;
    o.headless = true;
    o.touch = true;
    o.scene = "battle";
    o.dataDir = test::TempDir(dir);
    o.seed = 1;
    o.seedGiven = true;
    return game.Init(o);
}

// On the touch build the first banner of a battle ends with the control instructions, until the
// first fall has been explained; the last line's end puts the highlight and the box away.
TEST(BattleInstructions, FollowTheFirstBannerOnTheTouchBuild) {
    Game game;
    ASSERT_EQ(StartTouchBattle(game, "battle_instructions"), 0);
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

// Space stands for the box's button while the instructions are up: it moves the talk on and does
// not pause the battle behind it (which froze every second line blank). P and Escape still pause.
TEST(BattleInstructions, SpaceMovesTheTalkOnWithoutPausing) {
    Game game;
    ASSERT_EQ(StartTouchBattle(game, "battle_instructions_space"), 0);
    const std::string box = "DialogueCanvas/DialogueBox";
    std::string script = "seconds 4\nexpect " + box + ":DialogueManager.currentIndex == 1\n";
    for (int line = 1; line < 4; ++line)
        script +=
            "tap Space\nframes 2\ntap Space\nseconds 0.5\n"
            "expect timescale == 1\n"
            "expect HUD:UIManager.paused == false\n"
            "expect " +
            box + ":DialogueManager.currentIndex == " + std::to_string(line + 1) +
            "\n"
            "expect \"" +
            box + "/Text:Text.text\" != \"\"\n";
    script += "tap Escape\nframes 2\nexpect timescale == 0\ntap Escape\nframes 2\nexpect timescale == 1\n";
    const ScriptResult r = RunScript(game, "instructions and Space", script);
    EXPECT_EQ(r.status, 0) << r.message;
    game.Shutdown();
}

// Each line of the instructions lights up the controls it speaks of: the highlight covers the
// canvas, and the bright ring of its picture closes round the named control, not round the
// middle of the screen.
TEST(BattleInstructions, EachLineRingsTheControlsItSpeaksOf) {
    Game game;
    ASSERT_EQ(StartTouchBattle(game, "battle_highlights"), 0);
    Engine& engine = game.engine();
    ScriptResult r = RunScript(game, "to the instructions", "seconds 4\n");
    ASSERT_EQ(r.status, 0) << r.message;
    const char* controls[] = {"HUD/Touch/Move/Left", "HUD/Touch/Sword", "HUD/Touch/Bow", "HUD/Touch/Shield",
                              "HUD/PotionPanel"};
    GameObject* highlight = engine.FindByPath("HUD/Highlight");
    ASSERT_NE(highlight, nullptr);
    for (int line = 0; line < 5; ++line) {
        SCOPED_TRACE(controls[line]);
        ASSERT_TRUE(highlight->activeSelf());
        const ui::UiRect canvas = highlight->GetComponent<ui::RectTransform>()->CanvasRect();
        EXPECT_NEAR(canvas.size().x, 1920.0f, 1.0f);
        EXPECT_NEAR(canvas.size().y, 1080.0f, 1.0f);
        const SpriteAsset* s = FindSprite(engine.data(), highlight->GetComponent<ui::Image>()->sprite);
        ASSERT_NE(s, nullptr);
        s->image->Ready();
        // The ring: the picture's bright pixels nearest the control, laid over the canvas.
        const ui::UiRect target =
            engine.FindByPath(controls[line])->GetComponent<ui::RectTransform>()->CanvasRect();
        ui::UiRect ring{glm::vec2(1e9f), glm::vec2(-1e9f)};
        const glm::vec2 cell = canvas.size() / glm::vec2(s->width, s->height);
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x) {
                if (s->image->At(s->x + x, s->y + y)[3] < 200) continue;
                const glm::vec2 at = canvas.min + (glm::vec2(x, y) + 0.5f) * cell;
                if (glm::distance(at, target.center()) > target.size().x) continue;
                ring.min = glm::min(ring.min, at);
                ring.max = glm::max(ring.max, at);
            }
        EXPECT_TRUE(ring.Contains(target.min + cell) && ring.Contains(target.max - cell))
            << "ring " << ring.min.x << "," << ring.min.y << " - " << ring.max.x << "," << ring.max.y;
        r = RunScript(game, "next line", "tap Space\nframes 2\ntap Space\nframes 2\n");
        ASSERT_EQ(r.status, 0) << r.message;
    }
    game.Shutdown();
}

}  // namespace
}  // namespace rw
