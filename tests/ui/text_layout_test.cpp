// Rich text, text layout, fill shapes and anchored layout: the parts of the UI that need no pointer.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_system.h"
#include "test_support.h"

namespace rw::ui {
namespace {

const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

struct RichCase {
    const char* text;
    std::vector<std::vector<TextRun>> lines;
};

TEST(RichText, ParsesTagsNestingAndLiteralText) {
    const RichCase cases[] = {
        // The combo counter: a small suffix, then a reset that shows nothing after it.
        {"12<size=30%> HIT<size=100%>", {{{"12", 100, kWhite}, {" HIT", 30, kWhite}}}},
        // A counter heading above the number.
        {"<size=50%>COUNTER!<size=100%><br>45", {{{"COUNTER!", 50, kWhite}}, {{"45", 100, kWhite}}}},
        // Nesting: each closing tag returns to the style before its opening tag.
        {"a<color=#FF0000>b<size=50%>c</size>d</color>e",
         {{{"a", 100, kWhite}, {"b", 100, kRed}, {"c", 50, kRed}, {"d", 100, kRed}, {"e", 100, kWhite}}}},
        // A preview line as the shop writes it.
        {"10 >> 12<color=#00FF00>(+2)</color><br><size=75%> TOTAL 30",
         {{{"10 >> 12", 100, kWhite}, {"(+2)", 100, kGreen}}, {{" TOTAL 30", 75, kWhite}}}},
        // Absolute size and an eight-digit colour.
        {"<size=20>x<color=#FF000080>y", {{{"x", 20, kWhite}, {"y", 20, {1, 0, 0, 128.0f / 255.0f}}}}},
        // Unknown or malformed tags are shown as they are.
        {"<b>bold</b>", {{{"<b>bold</b>", 100, kWhite}}}},
        {"<color=red>x<size=abc>", {{{"<color=red>x<size=abc>", 100, kWhite}}}},
        {"<color=#12345>", {{{"<color=#12345>", 100, kWhite}}}},
        // Half-typed text: a '<' without its '>' yet, and a '<' before a real tag.
        {"Hi <col", {{{"Hi <col", 100, kWhite}}}},
        {"a < b <br>c", {{{"a < b ", 100, kWhite}}, {{"c", 100, kWhite}}}},
        // Closing tags with nothing open are dropped; newlines break like <br>.
        {"x</color>y</size>z\nw", {{{"xyz", 100, kWhite}}, {{"w", 100, kWhite}}}},
        {"", {{}}},
    };
    for (const auto& c : cases) {
        const auto lines = ParseRichText(c.text, 100.0f, kWhite);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].runs.size(), c.lines[i].size()) << c.text << " line " << i;
            for (std::size_t k = 0; k < c.lines[i].size(); ++k) {
                EXPECT_EQ(lines[i].runs[k].text, c.lines[i][k].text) << c.text;
                EXPECT_FLOAT_EQ(lines[i].runs[k].size, c.lines[i][k].size) << c.text;
                for (int ch = 0; ch < 4; ++ch)
                    EXPECT_NEAR(lines[i].runs[k].color[ch], c.lines[i][k].color[ch], 1e-4) << c.text;
            }
        }
    }
}

TEST(RichText, TagColourFadesWithTheElementAndPlainModeKeepsTags) {
    const auto faded = ParseRichText("<color=#00FF00>ok", 10.0f, {1, 1, 1, 0.25f});
    EXPECT_FLOAT_EQ(faded[0].runs[0].color.a, 0.25f);
    const auto plain = ParseRichText("<color=#00FF00>a<br>b\nc", 10.0f, kWhite, false);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].runs[0].text, "<color=#00FF00>a<br>b");
    EXPECT_EQ(PlainText("<size=60%> DAMAGE <size=100%><br>5"), " DAMAGE \n5");
}

// Metrics of a fake fixed-width font: every byte is half the size wide, a line is the size high.
TextMetrics FakeMetrics() {
    return {[](const std::string& s, float size) { return glm::vec2(s.size() * size * 0.5f, size); },
            [](float size) { return size; }};
}

TEST(TextLayout, AlignsWrapsAndSharesLineBottoms) {
    const TextMetrics m = FakeMetrics();
    const UiRect box{{0, 0}, {100, 100}};

    // Centred in both directions: "abcd" at size 10 is 20 wide, 10 high.
    auto centred =
        LayoutText(ParseRichText("abcd", 10, kWhite), box, TextAnchor::MiddleCenter, true, 1.0f, m);
    ASSERT_EQ(centred.runs.size(), 1u);
    EXPECT_EQ(centred.runs[0].topLeft, glm::vec2(40, 45));

    auto lowerRight =
        LayoutText(ParseRichText("ab<br>abcd", 10, kWhite), box, TextAnchor::LowerRight, true, 1.0f, m);
    ASSERT_EQ(lowerRight.runs.size(), 2u);
    EXPECT_EQ(lowerRight.runs[0].topLeft, glm::vec2(90, 80));
    EXPECT_EQ(lowerRight.runs[1].topLeft, glm::vec2(80, 90));

    // Wrapping at spaces: each word is 5 wide per byte at size 10 ("aaaa " = 25).
    auto wrapped = LayoutText(ParseRichText("aaaa bbbb cccc dddd eeee", 10, kWhite), {{0, 0}, {60, 100}},
                              TextAnchor::UpperLeft, true, 1.0f, m);
    ASSERT_EQ(wrapped.runs.size(), 3u);
    EXPECT_EQ(wrapped.runs[0].run.text, "aaaa bbbb ");
    EXPECT_EQ(wrapped.runs[1].topLeft, glm::vec2(0, 10));
    EXPECT_EQ(wrapped.runs[2].run.text, "eeee");
    EXPECT_FLOAT_EQ(wrapped.size.y, 30.0f);

    // Without wrapping the line overflows; a word wider than the box stays whole.
    EXPECT_EQ(LayoutText(ParseRichText("aaaa bbbb cccc", 10, kWhite), {{0, 0}, {20, 100}},
                         TextAnchor::UpperLeft, false, 1.0f, m)
                  .runs.size(),
              1u);
    auto longWord = LayoutText(ParseRichText("abcdefghij x", 10, kWhite), {{0, 0}, {20, 100}},
                               TextAnchor::UpperLeft, true, 1.0f, m);
    ASSERT_EQ(longWord.runs.size(), 2u);
    EXPECT_EQ(longWord.runs[0].run.text, "abcdefghij ");

    // A small suffix sits on the bottom of its line, after the big number.
    auto combo = LayoutText(ParseRichText("12<size=30%> HIT", 100, kWhite), {{0, 0}, {1000, 200}},
                            TextAnchor::UpperLeft, true, 1.0f, m);
    ASSERT_EQ(combo.runs.size(), 2u);
    EXPECT_EQ(combo.runs[1].topLeft, glm::vec2(100, 70));
}

// ---- fill shapes ---------------------------------------------------------------------------------

glm::vec2 Centroid(const std::vector<FillVertex>& v) {
    glm::vec2 s{0.0f};
    for (const auto& p : v) s += p.p;
    return v.empty() ? s : s / static_cast<float>(v.size());
}

TEST(ImageFill, AreasFollowTheAmount) {
    struct Case {
        FillMethod method;
        float amount;
        int origin;
        float area;
    };
    const Case cases[] = {
        {FillMethod::None, 0.3f, 0, 1.0f},       {FillMethod::Horizontal, 0.25f, 0, 0.25f},
        {FillMethod::Horizontal, 0.0f, 0, 0.0f}, {FillMethod::Horizontal, 1.7f, 0, 1.0f},
        {FillMethod::Vertical, -0.5f, 1, 0.0f},  {FillMethod::Vertical, 0.6f, 1, 0.6f},
        {FillMethod::Radial, 0.125f, 2, 0.125f}, {FillMethod::Radial, 0.25f, 0, 0.25f},
        {FillMethod::Radial, 0.5f, 1, 0.5f},     {FillMethod::Radial, 0.875f, 3, 0.875f},
        {FillMethod::Radial, 1.0f, 2, 1.0f},     {FillMethod::Radial, std::nanf(""), 2, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ShapeArea(FillShape(c.method, c.amount, c.origin, true)), c.area, 1e-4)
            << static_cast<int>(c.method) << " " << c.amount << " origin " << c.origin;
}

TEST(ImageFill, OriginsAndDirections) {
    const auto right = FillShape(FillMethod::Horizontal, 0.25f, 1, true);
    for (const auto& v : right) EXPECT_GE(v.p.x, 0.75f - 1e-6f);
    const auto top = FillShape(FillMethod::Vertical, 0.5f, 1, true);
    for (const auto& v : top) EXPECT_GE(v.p.y, 0.5f - 1e-6f);
    // A quarter from the top: clockwise covers the upper right, counter-clockwise the upper left.
    const glm::vec2 cw = Centroid(FillShape(FillMethod::Radial, 0.25f, 2, true));
    const glm::vec2 ccw = Centroid(FillShape(FillMethod::Radial, 0.25f, 2, false));
    EXPECT_GT(cw.x, 0.5f);
    EXPECT_GT(cw.y, 0.5f);
    EXPECT_LT(ccw.x, 0.5f);
    EXPECT_GT(ccw.y, 0.5f);
    // On a square the swept area is not linear between corners, but grows monotonically.
    float last = 0.0f;
    for (int i = 1; i <= 40; ++i) {
        const float a = ShapeArea(FillShape(FillMethod::Radial, i / 40.0f, 0, true));
        EXPECT_GT(a, last);
        last = a;
    }
}

// ---- anchored layout -----------------------------------------------------------------------------

struct LayoutFixture : ::testing::Test {
    test::TestGame game{std::make_shared<DataSet>()};
    Engine& e() { return *game.engine; }
    GameObject* root = nullptr;
    void SetUp() override {
        root = e().CreateObject("Canvas");
        root->AddComponent<Canvas>();
    }
    RectTransform* Rect(const std::string& name, GameObject* parent, glm::vec2 aMin, glm::vec2 aMax,
                        glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
        GameObject* go = e().CreateObject(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
        EXPECT_NEAR(r.min.x, min.x, 0.01);
        EXPECT_NEAR(r.min.y, min.y, 0.01);
        EXPECT_NEAR(r.max.x, max.x, 0.01);
        EXPECT_NEAR(r.max.y, max.y, 0.01);
    }
};

TEST_F(LayoutFixture, AnchorsHoldAtTwoWindowSizes) {
    // A 100 x 100 badge 50 units in from the top-right corner, and a bar stretched along the
    // bottom with 20-unit margins.
    RectTransform* badge = Rect("Badge", root, {1, 1}, {1, 1}, {1, 1}, {-50, -50}, {100, 100});
    RectTransform* bar = Rect("Bar", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 30});
    RectTransform* dot = Rect("Dot", &bar->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {10, 10});

    ExpectRect(badge->CanvasRect(), {1770, 50}, {1870, 150});
    ExpectRect(bar->CanvasRect(), {20, 1030}, {1900, 1060});
    ExpectRect(dot->CanvasRect(), {30, 1040}, {40, 1050});

    // Same shape, smaller window: everything scales by two thirds.
    UiOf(e()).surfaceSize = {1280, 720};
    const float k = 2.0f / 3.0f;
    ExpectRect(badge->CanvasRect(), glm::vec2(1770, 50) * k, glm::vec2(1870, 150) * k);
    ExpectRect(bar->CanvasRect(), glm::vec2(20, 1030) * k, glm::vec2(1900, 1060) * k);

    // A wider window: the scale blends width and height; corners stay on their edges.
    UiOf(e()).surfaceSize = {2560, 1080};
    const float w = std::sqrt(2560.0f / 1920.0f);
    ExpectRect(badge->CanvasRect(), {2560 - 150 * w, 50 * w}, {2560 - 50 * w, 150 * w});
    ExpectRect(bar->CanvasRect(), {20 * w, 1080 - 50 * w}, {2560 - 20 * w, 1080 - 20 * w});
    EXPECT_NEAR(badge->RectSize().x, 100.0f, 1e-3);
}

TEST_F(LayoutFixture, SizeLocalPositionAndMirroring) {
    RectTransform* panel =
        Rect("Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200});
    RectTransform* icon =
        Rect("Icon", &panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    EXPECT_EQ(icon->RectSize(), glm::vec2(380, 180));
    icon->SetSize({50, 60});
    EXPECT_EQ(icon->RectSize(), glm::vec2(50, 60));
    ExpectRect(icon->CanvasRect(), {1035, 510}, {1085, 570});

    // A local position reads from the parent's pivot, whatever the anchors.
    icon->anchorMin = {0, 0};
    icon->anchorMax = {0, 0};
    icon->SetLocalPosition({-120, 40});
    EXPECT_NEAR(icon->LocalPosition().x, -120, 1e-3);
    EXPECT_NEAR(icon->CanvasPosition().x, 960 + 100 - 120, 1e-3);
    EXPECT_NEAR(icon->CanvasPosition().y, 540 - 40, 1e-3);

    // Mirroring the panel flips its children around the panel's pivot.
    panel->gameObject().transform.localScale = {-1, 1, 1};
    EXPECT_NEAR(icon->CanvasPosition().x, 960 + 100 + 120, 1e-3);
    UiPlacement p;
    ASSERT_TRUE(PlacementOf(icon->gameObject(), p));
    EXPECT_TRUE(p.flipX());
}

}  // namespace
}  // namespace rw::ui
