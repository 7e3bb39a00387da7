// The layout check on small hand-made screens: each fault it must name, and the pop-up behind a
// backdrop that it must not.
#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/ui_system.h"
#include "test_support.h"

namespace rw::ui {
namespace {

// Builds tiny canvases by hand and runs the layout check over them, so that a few objects are
// enough to provoke each fault. Screen owns a whole test game with one Canvas; its helpers hang
// rectangles, labels and pictures on it, and Faults turns the findings into text that can be
// searched. Positions count from the middle of the canvas, y upwards, on 1920 by 1080 units. A
// test builds its screen, runs a frame and only then asks for faults.
struct Screen {
    test::TestGame game{std::make_shared<DataSet>()};
    Engine& e() { return *game.engine; }
    GameObject* root = nullptr;
    Screen() {
        root = e().CreateObject("Canvas");
        root->AddComponent<Canvas>();
    }
    // A null parent means the canvas itself, which is why the expected paths read Canvas/Name.
    // Anchors and pivot keep their defaults, so pos is the middle of the box.
    GameObject* Rect(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        GameObject* go = e().CreateObject(name, parent ? parent : root);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    GameObject* Label(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size,
                      const std::string& text, float fontSize = 40.0f) {
        GameObject* go = Rect(name, parent, pos, size);
        auto* t = go->AddComponent<Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->alignment = TextAnchor::MiddleLeft;
        return go;
    }
    GameObject* Picture(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        GameObject* go = Rect(name, parent, pos, size);
        go->AddComponent<Image>();
        return go;
    }
    std::string Faults(const LayoutRules& rules = {}) {
        std::string all;
        for (const LayoutFault& f : CheckLayout(e(), rules)) all += f.Line() + "\n";
        return all;
    }
};

TEST(LayoutCheck, NamesEachKindOfFault) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> build;
        const char* fault;  // empty: the screen is clean
    };
    const Case cases[] = {
        {"a label that fits",
         [](Screen& s) {
             s.Label("Ok", nullptr, {0, 0}, {400, 60}, "Gold");
         },
         ""},
        {"a word wider than its box",
         [](Screen& s) {
             s.Label("Quantity", nullptr, {0, 0}, {80, 60}, "Quantidade");
         },
         "Canvas/Quantity \"Quantidade\": runs"},
        {"a label off the right edge",
         [](Screen& s) {
             // The box spans 800 to 1200 from the middle and the screen ends at 960, so the
             // left-aligned text starts on the screen and runs out of it.
             s.Label("Edge", nullptr, {1000, 0}, {400, 60}, "Far right");
         },
         "off the screen"},
        {"an icon over the first digit",
         [](Screen& s) {
             s.Label("Price", nullptr, {0, 0}, {300, 60}, "1000 GOLD");
             // The coin spans -178 to -122 and the text starts at -150, so 28 units of icon lie
             // over the first digit.
             s.Picture("Coin", nullptr, {-150, 0}, {56, 56});
         },
         "Canvas/Price \"1000 GOLD\": is partly covered by Canvas/Coin"},
        {"two labels on one line",
         [](Screen& s) {
             s.Label("Title", nullptr, {0, 0}, {400, 60}, "HIGHEST WAVE");
             s.Label("Plus", nullptr, {20, 0}, {100, 60}, "+1");
         },
         "overlaps the text of Canvas/Plus"},
        {"two buttons on top of each other",
         [](Screen& s) {
             s.Picture("Yes", nullptr, {0, 0}, {200, 80})->AddComponent<Button>();
             // Yes ends at 100 and No begins at 0, so a strip 100 units wide belongs to both.
             s.Picture("No", nullptr, {100, 0}, {200, 80})->AddComponent<Button>();
         },
         "Canvas/Yes: overlaps the control Canvas/No"},
        {"a pop-up frame cutting a label behind it",
         [](Screen& s) {
             s.Label("Option", nullptr, {0, 0}, {400, 60}, "Language");
             // The frame begins at -100 and the text at -200, so the frame's edge falls inside the
             // word.
             s.Picture("Popup", nullptr, {50, 0}, {300, 300});
         },
         "Canvas/Option \"Language\": is partly covered by Canvas/Popup"},
        {"the same pop-up with a backdrop",
         [](Screen& s) {
             s.Label("Option", nullptr, {0, 0}, {400, 60}, "Language");
             GameObject* popup = s.Rect("Popup", nullptr, {200, 0}, {300, 300});
             popup->AddComponent<Backdrop>();
             popup->AddComponent<Image>();
             s.Label("Question", popup, {0, 0}, {280, 60}, "Sure?");
         },
         ""},
        {"a label and its own button",
         [](Screen& s) {
             GameObject* b = s.Picture("Buy", nullptr, {0, 0}, {200, 80});
             b->AddComponent<Button>();
             s.Label("Label", b, {0, 0}, {180, 60}, "Buy");
         },
         ""},
    };
    for (const Case& c : cases) {
        // A new screen for each case: they all build around the middle, and leftovers would
        // overlap the next case.
        Screen s;
        c.build(s);
        s.game.Frames(1);
        const std::string faults = s.Faults();
        // A clean case allows no fault at all; the others look for one phrase and let further
        // faults pass.
        if (std::string(c.fault).empty())
            EXPECT_EQ(faults, "") << c.what;
        else
            EXPECT_NE(faults.find(c.fault), std::string::npos) << c.what << ":\n" << faults;
    }
}

TEST(LayoutCheck, SmallLettersInTheSmallestWindowAndTheBackdropTakesThePointer) {
    Screen s;
    // The tag makes the last word 30% of 40, or 12 units; at 576/1080 of full size that is about
    // 6.4 pixels.
    s.Label("Small", nullptr, {0, 100}, {600, 60}, "tiny <size=30%>print", 40.0f);
    GameObject* behind = s.Picture("Behind", nullptr, {0, -200}, {200, 80});
    behind->AddComponent<Button>();
    s.game.Frames(1);
    LayoutRules rules;
    rules.smallestWindowHeight = 576.0f;
    EXPECT_NE(s.Faults(rules).find("high in the smallest window"), std::string::npos);
    // Surface y runs downwards: 540 + 200 = 740 is the button's middle.
    EXPECT_EQ(UiOf(s.e()).Raycast({960, 740}), behind);
    // This box covers only y 190 to 290 on the surface, far from the pointer at 740, so a hit on
    // it there can come only from its backdrop.
    GameObject* popup = s.Rect("Popup", nullptr, {0, 300}, {100, 100});
    popup->AddComponent<Backdrop>();
    s.game.Frames(1);
    EXPECT_EQ(UiOf(s.e()).Raycast({960, 740}), popup);
}

}  // namespace
}  // namespace rw::ui
