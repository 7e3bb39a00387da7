// The world draw list: camera mapping, sprite placement, mirroring, and the draw order.
#include <gtest/gtest.h>

#include "platform/render/effects.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/render/text_mesh.h"
#include "test_support.h"

namespace rw {
namespace {

// 16 x 8 pixels at 16 per unit: one unit wide, half a unit high; pivot at the bottom left.
const char* kArt = R"({"format": 1, "pixelsPerUnit": 16, "sprites": {
    "box": {"size": [16, 8], "shapes": [{"rect": [0, 0, 16, 8], "color": "#ffffff"}]},
    "foot": {"size": [16, 8], "pivot": [0, 0], "shapes": [{"rect": [0, 0, 16, 8], "color": "#ffffff"}]}}})";

struct World {
    test::TestGame game{test::MakeData(
        {{"art/a.json", kArt},
         {"sorting_layers.json", R"({"format": 1, "layers": ["Back", "Default", "Front"]})"}})};
    Engine& e = *game.engine;
    Camera* cam = nullptr;

    explicit World(float size = 5.0f, glm::vec3 at = {0, 0, -10}) {
        GameObject* c = e.CreateObject("Cam");
        c->tag = "MainCamera";
        c->transform.SetPosition(at);
        cam = c->AddComponent<Camera>();
        cam->orthographicSize = size;
    }
    SpriteRenderer* Sprite(const std::string& name, glm::vec3 pos, const std::string& sprite = "box") {
        GameObject* o = e.CreateObject(name);
        o->transform.SetPosition(pos);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        return sr;
    }
    const DrawList& Build() {
        RenderSystem* rs = e.GetSystem<RenderSystem>();
        rs->BuildWorld();
        return rs->world();
    }
};

// The layer list's faults, each one line; the game's own data has no list and draws on the
// three built-in layers.
TEST(SortingLayers, FileFaultsAreOneLineEach) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {R"({"format": 1, "layer": ["a"], "layers": ["a"]})",
         "/layer: unknown field \"layer\" of SortingLayersFile (did you mean \"layers\"?)"},
        {R"({"format": 1})",
         "/layers: missing required entry \"layers\" (the sorting layer names, back to front)"},
        {R"({"format": 1, "layers": []})",
         "/layers: expected a non-empty list of sorting layer names, found none"},
        {R"({"format": 1, "layers": ["Back", 3]})", "/layers/1: expected a string, found number 3"},
    };
    for (const auto& c : cases) {
        const auto faults = test::DataFaults({{"sorting_layers.json", c.text}});
        EXPECT_EQ(faults, std::vector<std::string>{std::string("data/sorting_layers.json: ") + c.fault})
            << c.text;
    }
    auto data =
        test::MakeData({{"sorting_layers.json", R"({"format": 1, "layers": ["Back", "Default", "Front"]})"}});
    EXPECT_EQ(SortingLayerNames(*data), (std::vector<std::string>{"Back", "Default", "Front"}));
    EXPECT_EQ(SortingLayerIndex(*data, "Front"), 2);
    EXPECT_EQ(SortingLayerIndex(*data, "Foreground"), 1) << "an unknown layer sorts as Default";
    EXPECT_EQ(SortingLayerNames(*test::MakeData({})),
              (std::vector<std::string>{"Background", "Default", "Foreground"}));
}

TEST(DrawList, CameraMapsWorldUnitsToTheCanvas) {
    for (float size : {5.0f, 15.0f}) {
        World w(size, {2, 1, -10});
        w.Sprite("a", {2, 1, 0});
        const DrawList& list = w.Build();
        ASSERT_EQ(list.items.size(), 1u);
        const float ppu = 1080.0f / (2.0f * size);
        const Rect& d = list.items[0].dst;
        EXPECT_FLOAT_EQ(d.w, ppu);
        EXPECT_FLOAT_EQ(d.h, ppu / 2.0f);
        EXPECT_FLOAT_EQ(d.x + d.w / 2.0f, 960.0f);
        EXPECT_FLOAT_EQ(d.y + d.h / 2.0f, 540.0f);
        const glm::vec2 c = w.cam->WorldToCanvas({3, 2, 0});
        EXPECT_FLOAT_EQ(c.x, 960.0f + ppu);
        EXPECT_FLOAT_EQ(c.y, 540.0f - ppu);  // up in the world is up on the screen
        const glm::vec3 back = w.cam->CanvasToWorld(c);
        EXPECT_FLOAT_EQ(back.x, 3.0f);
        EXPECT_FLOAT_EQ(back.y, 2.0f);
    }
}

TEST(DrawList, PivotScaleFlipAndRotation) {
    World w;  // 108 pixels per unit
    SpriteRenderer* sr = w.Sprite("a", {0, 0, 0}, "foot");
    sr->transform().SetLocalScale({2, 2, 1});
    Rect d = w.Build().items[0].dst;
    EXPECT_FLOAT_EQ(d.x, 960.0f);  // pivot bottom left sits on the position
    EXPECT_FLOAT_EQ(d.y + d.h, 540.0f);
    EXPECT_FLOAT_EQ(d.w, 216.0f);

    // Mirroring flips about the pivot: the picture now extends to the left.
    for (int way = 0; way < 2; ++way) {
        sr->flipX = way == 0;
        sr->transform().SetLocalScale({way == 0 ? 2.0f : -2.0f, 2, 1});
        const DrawItem& it = w.Build().items[0];
        EXPECT_TRUE(it.flipX);
        EXPECT_FLOAT_EQ(it.dst.x + it.dst.w, 960.0f);
        EXPECT_FLOAT_EQ(it.dst.w, 216.0f);
    }
    sr->flipX = true;  // flip and negative scale cancel
    EXPECT_FALSE(w.Build().items[0].flipX);

    sr->transform().SetLocalScale({1, 1, 1});
    sr->transform().SetEulerZ(90.0f);
    EXPECT_FLOAT_EQ(w.Build().items[0].rotation, -90.0f);  // counter-clockwise in the world
}

TEST(DrawList, ASpriteTurnedOutOfTheScreensPlaneIsSeenForeshortened) {
    World w;  // 108 pixels per unit; the box is one unit by half a unit about its centre
    SpriteRenderer* sr = w.Sprite("a", {1, 0, 2});
    sr->transform().SetRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0)));
    const DrawList& list = w.Build();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& it = list.items[0];
    ASSERT_EQ(it.kind, DrawItem::Kind::Triangles);
    ASSERT_EQ(it.vertexCount, 6u);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (std::uint32_t i = 0; i < it.vertexCount; ++i) {
        const DrawVertex& v = list.vertices[it.firstVertex + i];
        lo = glm::min(lo, v.pos);
        hi = glm::max(hi, v.pos);
        EXPECT_EQ(v.colour, sr->color);
    }
    EXPECT_NEAR(hi.x - lo.x, 54.0f, 0.01f);  // cos 60 of its 108 pixels
    EXPECT_NEAR(hi.y - lo.y, 54.0f, 0.01f);  // its height is untouched
    EXPECT_NEAR((hi.x + lo.x) / 2.0f, 960.0f + 108.0f, 0.01f);
    // Mirrored, the picture's left edge (u = 0) lies on the right.
    sr->flipX = true;
    const DrawList& mirrored = w.Build();
    const DrawVertex& first = mirrored.vertices[mirrored.items[0].firstVertex];
    EXPECT_FLOAT_EQ(first.uv.x, 0.0f);
    EXPECT_GT(first.pos.x, 960.0f + 108.0f);
}

TEST(DrawList, HiddenAndOffCameraItemsAreNotDrawn) {
    World w;
    w.Sprite("shown", {0, 0, 0});
    w.Sprite("far", {50, 0, 0});
    w.Sprite("clear", {0, 0, 0})->color.a = 0.0f;
    w.Sprite("unknown", {0, 0, 0}, "missing");
    w.Sprite("off", {0, 0, 0})->SetEnabled(false);
    w.Sprite("inactive", {0, 0, 0})->gameObject().SetActive(false);
    EXPECT_EQ(w.Build().items.size(), 1u);
}

TEST(DrawList, NoCameraDrawsNoWorld) {
    test::TestGame g{test::MakeData({{"art/a.json", kArt}})};
    g.engine->CreateObject("a")->AddComponent<SpriteRenderer>()->sprite = "box";
    g.Frames(1);
    EXPECT_TRUE(g.engine->GetSystem<RenderSystem>()->world().items.empty());
}

TEST(DrawList, OrderIsLayerThenOrderThenDepthThenCreation) {
    World w;
    // Created in scrambled order; the red channel carries the expected place.
    struct Placed {
        const char* layer;
        int order;
        float z;
        float expected;
    };
    const std::vector<Placed> placed{
        {"Front", 0, 0, 6},   {"Default", 5, 0, 5}, {"Back", 9, 0, 0},    {"Default", 0, 0, 3},
        {"Default", 0, 5, 1}, {"Default", 0, 0, 4}, {"Default", 0, 2, 2}, {"Nonsense", 5, 0, 5.5f},
    };
    for (const auto& s : placed) {
        SpriteRenderer* sr = w.Sprite("s", {0, 0, s.z});
        sr->sortingLayerName = s.layer;
        sr->sortingOrder = s.order;
        sr->color.r = s.expected / 10.0f;
    }
    const DrawList& list = w.Build();
    ASSERT_EQ(list.items.size(), placed.size());
    std::vector<float> got;
    for (const auto& it : list.items) got.push_back(it.colour.r * 10.0f);
    const std::vector<float> want{0, 1, 2, 3, 4, 5, 5.5f, 6};  // unknown layer sorts as Default
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << i;
    // Two equal items keep creation order from frame to frame.
    EXPECT_LT(list.items[3].sequence, list.items[4].sequence);
}

TEST(DrawList, LinesAreStripsOfTheirWidth) {
    World w;
    GameObject* o = w.e.CreateObject("line");
    auto* lr = o->AddComponent<LineRenderer>();
    lr->positions = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    lr->startWidth = lr->endWidth = 0.5f;
    lr->startColor = {1, 0, 0, 1};
    lr->endColor = {0, 0, 1, 1};
    const DrawList& list = w.Build();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& it = list.items[0];
    EXPECT_EQ(it.kind, DrawItem::Kind::Triangles);
    EXPECT_EQ(it.vertexCount, 12u);  // two segments, two triangles each
    const DrawVertex& first = list.vertices[it.firstVertex];
    const DrawVertex& second = list.vertices[it.firstVertex + 1];
    EXPECT_FLOAT_EQ(std::abs(first.pos.y - second.pos.y), 54.0f);  // 0.5 units at 108 px per unit
    EXPECT_EQ(first.colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(list.vertices[it.firstVertex + it.vertexCount - 1].colour, glm::vec4(0, 0, 1, 1));

    lr->SetPositionCount(1);
    EXPECT_TRUE(w.Build().items.empty());  // a single point draws nothing
    lr->SetPosition(5, {1, 1, 1});         // out of range: ignored
    EXPECT_EQ(lr->positionCount(), 1);
}

TEST(DrawList, TextMeshRichTextStacksLinesOnTheAnchor) {
    std::string error;
    if (!InitFonts(error)) GTEST_SKIP() << error;
    World w;
    GameObject* o = w.e.CreateObject("dmg");
    auto* tm = o->AddComponent<TextMesh>();
    tm->text = "<size=50%>COUNTER!<size=100%><br>7";
    tm->characterSize = 1.0f;  // 108 px lines
    tm->color = {1, 1, 0, 1};
    const DrawList& list = w.Build();
    ASSERT_EQ(list.items.size(), 2u);
    const DrawItem& head = list.items[0];
    const DrawItem& number = list.items[1];
    EXPECT_LT(head.dst.h, number.dst.h);                   // half-size heading
    EXPECT_LT(head.dst.y + head.dst.h, number.dst.y + 1);  // above the number
    EXPECT_EQ(number.colour, glm::vec4(1, 1, 0, 1));
    // Middle centre: the block is centred on the object.
    const float top = head.dst.y, bottom = number.dst.y + number.dst.h;
    EXPECT_NEAR((top + bottom) / 2.0f, 540.0f, 12.0f);
    EXPECT_NEAR(number.dst.x + number.dst.w / 2.0f, 960.0f, 2.0f);

    tm->anchor = TextAnchor::UpperLeft;
    EXPECT_FLOAT_EQ(w.Build().items[0].dst.x, 960.0f);
}

TEST(DrawList, TextMeshTurnsWithItsObjectAboutTheAnchor) {
    std::string error;
    if (!InitFonts(error)) GTEST_SKIP() << error;
    World w;
    GameObject* o = w.e.CreateObject("label");
    auto* tm = o->AddComponent<TextMesh>();
    tm->text = "WIDE LABEL";
    tm->characterSize = 1.0f;
    tm->anchor = TextAnchor::MiddleLeft;
    const DrawItem upright = w.Build().items.at(0);
    EXPECT_FLOAT_EQ(upright.rotation, 0.0f);
    EXPECT_NEAR(upright.dst.x, 960.0f, 0.5f);

    // A quarter turn counter-clockwise in the world: the text reads upwards from the anchor, its
    // centre straight above the object, the picture turned a quarter counter-clockwise on screen.
    o->transform.SetEulerZ(90.0f);
    const DrawItem up = w.Build().items.at(0);
    EXPECT_FLOAT_EQ(up.dst.w, upright.dst.w);
    EXPECT_NEAR(up.rotation, -90.0f, 1e-3f);
    EXPECT_NEAR(up.dst.x + up.dst.w / 2.0f, 960.0f, 0.5f);
    EXPECT_NEAR(up.dst.y + up.dst.h / 2.0f, 540.0f - upright.dst.w / 2.0f, 0.5f);
}

}  // namespace
}  // namespace rw
