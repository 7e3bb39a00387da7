// The story events: the small picture's moves, button restrictions, progress flags with their
// saves, the story scene's camera, square, marks and fade, and leaving the story.
#include <gtest/gtest.h>

#include "core/general_game_manager.h"
#include "core/save_helper.h"
#include "core/save_manager.h"
#include "dialogue/story_handlers.h"
#include "dialogue_fixture.h"
#include "platform/render/sprite_renderer.h"

namespace rw {
namespace {

using test::DialogueWorld;

// Both helpers look their object up afresh at each call, so they hold no pointer that a scene
// change could leave dangling.
struct Events : DialogueWorld {
    EventManager& em() { return *engine().FindObjectOfType<EventManager>(); }
    ui::RectTransform& chibi() { return *engine().FindWithTag("Chibi")->GetComponent<ui::RectTransform>(); }
};

// The horizontal value is only remembered; the vertical call applies the pair. After -120 the
// picture is still at (0, 0), and after 40 it is at (-120, 40). Events that move it must therefore
// give the horizontal first.
TEST_F(Events, ChibiMovesOnlyWhenItsVerticalPlaceArrives) {
    em().SetChibiAnchorPositionX(-120);
    EXPECT_EQ(chibi().anchoredPosition, glm::vec2(0.0f, 0.0f));
    em().SetChibiAnchorPositionY(40);
    EXPECT_EQ(chibi().anchoredPosition, glm::vec2(-120.0f, 40.0f));
    EXPECT_EQ(em().chibi.get(), &chibi().gameObject());
}

// With no horizontal given, the picture's own starting one is used, here 0 since the scene sets no
// position. The frame before the call lets the handler start up first.
TEST_F(Events, ChibiVerticalAloneUsesTheStartingHorizontal) {
    game->Frames(1);
    em().SetChibiAnchorPositionY(75);
    EXPECT_EQ(chibi().anchoredPosition, glm::vec2(0.0f, 75.0f));
}

// Starting from 2 rather than 1 shows that a flip negates the horizontal scale and keeps its size:
// 2, then -2, then 2 again.
TEST_F(Events, TwoFlipsGiveBackTheFacing) {
    GameObject& go = chibi().gameObject();
    go.transform.localScale = {2.0f, 1.0f, 1.0f};
    em().FlipChibiSprite();
    EXPECT_EQ(go.transform.localScale, glm::vec3(-2.0f, 1.0f, 1.0f));
    em().FlipChibiSprite();
    EXPECT_EQ(go.transform.localScale, glm::vec3(2.0f, 1.0f, 1.0f));
}

// "portal (1)" is the name that stays usable, so renaming that object in a scene would lock it
// with the others.
TEST_F(Events, ButtonRestrictionsGoByName) {
    em().LetOnlyStartButtonActive();
    EXPECT_TRUE(ButtonOf("Canvas/portal (1)").interactable);
    EXPECT_FALSE(ButtonOf("Canvas/Box/NavButton").interactable);
    EXPECT_FALSE(ButtonOf("Canvas/Shop").interactable);
    // Only buttons on shown objects count.
    EXPECT_FALSE(ButtonOf("Canvas/Hidden").interactable);

    // "Hidden" began as not interactable, so only this second half proves that inactive objects
    // are passed over: the shown buttons come back and it does not.
    em().LetAllButtonsActive();
    EXPECT_TRUE(ButtonOf("Canvas/Box/NavButton").interactable);
    EXPECT_TRUE(ButtonOf("Canvas/Shop").interactable);
    EXPECT_FALSE(ButtonOf("Canvas/Hidden").interactable);
}

// The box is still reached through DialogueManager::instance after it is hidden, so hiding must
// not clear that pointer.
TEST_F(Events, SetDialogueBoxInactiveHidesTheBox) {
    em().SetDialogueBoxInactive();
    EXPECT_FALSE(box().gameObject().activeSelf());
}

// The story scene's staging and the flags, in a world with a game state and a save store.
constexpr const char* kStage = R"({"format": 1, "objects": [
  {"name": "SaveStore", "components": [{"type": "SaveManager"}]},
  {"name": "GameManager", "components": [{"type": "GeneralGameManager"}]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Stone", "tag": "Square", "components": [{"type": "SpriteRenderer", "sprite": "t/face"}]},
  {"name": "Handlers", "components": [{"type": "EventManager"}, {"type": "TimeEventHandler"},
     {"type": "PunctuationsHandler", "exclamation": "mark", "exclamationPos": [1, 2, 0]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "DarkScreen", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#00000000"}]}]}]})";

// A world of its own, since this scene has no dialogue box and DialogueWorld's SetUp insists on
// one. It borrows the dialogue files for their art, then replaces the scene list, so "stage" is
// scene 0 and "village" the one to leave for.
struct Stage : ::testing::Test {
    std::unique_ptr<test::TestGame> game;
    void SetUp() override {
        auto files = test::DialogueFiles();
        files["scenes.json"] = R"({"format": 1, "scenes": ["stage", "village"]})";
        files["scenes/stage.json"] = kStage;
        files["scenes/village.json"] = R"({"format": 1, "objects": []})";
        // "mark" is the template the scene names for the exclamation. The ellipsis gets none,
        // which the marks test uses as its empty case.
        files["templates/mark.json"] =
            R"({"format": 1, "object": {"name": "Mark", "components": [{"type": "SpriteRenderer"}]}})";
        game = std::make_unique<test::TestGame>(test::MakeData(files));
        ASSERT_TRUE(engine().StartScene(0));
        gm().hasLoaded = true;  // no first-frame start-up: these tests stay on the stage
    }
    Engine& engine() { return *game->engine; }
    GeneralGameManager& gm() { return *GeneralGameManager::gmmInstance; }
    EventManager& em() { return *engine().FindObjectOfType<EventManager>(); }
    // Reads the stored text back instead of asking the live manager, so a handler that sets a flag
    // without saving is caught. An unreadable save fails the test and yields a default state.
    SaveState Stored() {
        const SaveRead r = Helper::ReadStored(game->settings.GetString("save"));
        EXPECT_TRUE(r.state) << r.error;
        return r.state.value_or(SaveState{});
    }
};

TEST_F(Stage, FlagHandlersSetTheirFlagAndSave) {
    // The member pointers pair the live flag with its saved copy, so one loop can check both for
    // each event.
    struct Case {
        const char* op;
        bool GeneralGameManager::*flag;
        bool SaveState::*stored;
    };
    const Case cases[] = {
        {"SetEnteredPortalTrue", &GeneralGameManager::enteredPortal, &SaveState::enteredPortal},
        {"SetTalkedToSmith", &GeneralGameManager::talkWithSmith, &SaveState::talkWithSmith},
        {"SetTalkedToSage", &GeneralGameManager::talkWithSage, &SaveState::talkWithSage},
        {"SetTalkedToShop", &GeneralGameManager::talkWithShop, &SaveState::talkWithShop},
        // The Goddess's talk counts as the Smith's.
        {"SetTalkedToGod", &GeneralGameManager::talkWithSmith, &SaveState::talkWithSmith},
        {"SetDiedOnce", &GeneralGameManager::diedOnce, &SaveState::diedOnce},
        {"SetLostToFirstBoss", &GeneralGameManager::diedTo1Boss, &SaveState::diedTo1Boss},
        {"SetDefeatedFirstBoss", &GeneralGameManager::defeated1Boss, &SaveState::defeated1Boss},
        {"SetDefeatedTenthBoss", &GeneralGameManager::defeated10Boss, &SaveState::defeated10Boss},
    };
    for (const Case& c : cases) {
        // The flag is cleared and saved first so that neither check can pass on an old value. The
        // Goddess's row needs this: it shares its flag with the Smith's, which an earlier row has
        // already set.
        gm().*c.flag = false;
        gm().Save();
        // Looked up by name, the way scene and conversation data refer to an event, so a renamed
        // or unregistered event fails here too.
        const OpInfo* op = em().type()->FindOp(c.op);
        ASSERT_NE(op, nullptr) << c.op;
        op->call(FieldTarget(&em()), {});
        EXPECT_TRUE(gm().*c.flag) << c.op;
        EXPECT_TRUE(Stored().*c.stored) << c.op;
    }
    // This event clears its flag instead of setting it, so it stays outside the table and starts
    // from true.
    gm().firstTime = true;
    em().SetFirstTimeFalse();
    EXPECT_FALSE(Stored().firstTime);
}

// Each change has a fixed way back: the size goes to 15 and returns to 5, the colour goes to red
// and returns to white. The square is found by its tag; its object is named "Stone".
TEST_F(Stage, CameraAndSquareGoAndComeBack) {
    Camera* cam = engine().FindWithTag("MainCamera")->GetComponent<Camera>();
    auto* square = engine().FindWithTag("Square")->GetComponent<SpriteRenderer>();
    em().ChangeOrtographicView();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 15.0f);
    EXPECT_EQ(em().camera.get(), cam);
    em().ReturnOrtographicView();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);
    em().ChangeSquareColor();
    EXPECT_EQ(square->color, glm::vec4(1, 0, 0, 1));
    em().ReturnSquareColor();
    EXPECT_EQ(square->color, glm::vec4(1, 1, 1, 1));
}

TEST_F(Stage, DarkScreenFadesFromBlackOverTwoAndAHalfSeconds) {
    auto* dark = engine().Find("DarkScreen")->GetComponent<ui::Image>();
    em().FadeDarkScreen();
    EXPECT_FLOAT_EQ(dark->color.a, 1.0f);
    // Half of 2.5 s, so alpha should be near 0.5. One frame changes it by about 0.007, and the
    // tolerance allows roughly three frames either way.
    game->Frames(75);  // 1.25 s
    EXPECT_NEAR(dark->color.a, 0.5f, 0.02f);
    game->Frames(90);  // well past the end: fully transparent, so the drawing can skip it
    EXPECT_EQ(dark->color.a, 0.0f);
    // The routine must end by itself once the fade is done, not run on at zero alpha.
    EXPECT_EQ(engine().RoutineCount(), 0u);

    // A scene without a dark screen: nothing to fade.
    engine().Destroy(&dark->gameObject());
    // The frame lets the removal take effect before the handler looks for the screen again. The
    // pointer to its image must not be used from here on.
    game->Frames(1);
    em().FadeDarkScreen();
    EXPECT_EQ(engine().RoutineCount(), 0u);
}

// The two checks close in on one second: after 55 frames (0.92 s) the mark is still there, after
// 65 (1.08 s) it is gone.
TEST_F(Stage, MarksShowForASecondAtTheirPlace) {
    em().ShowExclamation();
    GameObject* mark = engine().Find("Mark");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->transform.position(), glm::vec3(1, 2, 0));
    em().ShowEllipsis();  // no template for it: nothing
    game->Frames(55);
    EXPECT_NE(engine().Find("Mark"), nullptr);
    game->Frames(10);
    EXPECT_EQ(engine().Find("Mark"), nullptr);
}

// The scene left behind is noted at once, while the change itself shows only after the next frame.
TEST_F(Stage, LeavingTheStoryGoesToTheVillage) {
    em().LoadMainScene();
    EXPECT_EQ(gm().lastScene, scenes::kStory);
    game->Frames(1);
    EXPECT_EQ(engine().activeSceneName(), "village");
}

}  // namespace
}  // namespace rw
