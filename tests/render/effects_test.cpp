// Particles and trails over time, and the canvas the UI draws on.
#include <gtest/gtest.h>

#include "platform/render/effects.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "test_support.h"

namespace rw {
namespace {

// Runs particles, trails, the canvas and text pictures against a real engine, with frame times
// chosen so that counts can be worked out by hand. Field supplies a game with a main camera, which
// the world draw list needs before it holds items. Tests set component fields, step frames, then
// read the component's own state or the RenderSystem's lists. Canvas items are read before the
// next frame, because stepping a frame empties them.
struct Field {
    test::TestGame game{test::MakeData({})};
    Engine& e = *game.engine;
    Field() {
        GameObject* c = e.CreateObject("Cam");
        c->tag = "MainCamera";
        c->AddComponent<Camera>();
    }
};

TEST(Particles, BurstRateLifetimeAndDuration) {
    Field f;
    GameObject* o = f.e.CreateObject("fx");
    o->SetActive(false);  // set up before Awake starts it
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->burstCount = 5;
    ps->rateOverTime = 10.0f;
    ps->lifetime = 0.5f;
    ps->looping = false;
    ps->duration = 1.0f;
    o->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5u);
    f.game.Frames(24, 0.0125f);  // 0.3 s: 3 more emitted, the burst still alive
    EXPECT_EQ(ps->particleCount(), 8u);
    f.game.Frames(24, 0.0125f);  // 0.6 s: the burst has died, 10 per second keep ~5 alive
    // A range, because births and deaths fall on frame edges: 10 per second times a 0.5 s lifetime
    // gives 5, give or take one.
    EXPECT_GE(ps->particleCount(), 4u);
    EXPECT_LE(ps->particleCount(), 6u);
    // 40 more frames bring the total to 1.1 s, past the 1 s duration of a system that doesn't
    // loop.
    f.game.Frames(40, 0.0125f);  // past the duration: emission stops
    EXPECT_FALSE(ps->isPlaying());
    // Another 0.6 s outlasts the 0.5 s lifetime, so even the last particle emitted is gone.
    f.game.Frames(48, 0.0125f);
    EXPECT_EQ(ps->particleCount(), 0u);

    // Play restarts a finished system and emits the burst at once, without a frame in between.
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 5u);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0u);
}

TEST(Particles, StartInsideTheRadiusAndDrawAsQuads) {
    Field f;
    GameObject* o = f.e.CreateObject("fx");
    o->SetActive(false);
    o->transform.SetPosition({1, 1, 0});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0.0f;
    ps->burstCount = 50;
    ps->radius = 2.0f;
    ps->emitFromEdge = true;
    ps->startSpeed = 0.0f;
    o->SetActive(true);
    // Particle positions are in world space: the distance is taken from the object's place at (1,
    // 1), and edge emission puts each one at the full radius.
    for (const auto& p : ps->particles())
        EXPECT_NEAR(glm::length(glm::vec2(p.pos) - glm::vec2(1, 1)), 2.0f, 1e-4);
    f.game.Frames(1);
    const DrawList& list = f.e.GetSystem<RenderSystem>()->world();
    EXPECT_EQ(list.items.size(), 50u);
    EXPECT_STREQ(list.items[0].source, "particle");
}

TEST(Particles, NeverDrawFromTheGamesRandom) {
    // Each call builds a fresh game, so the two results match only if the engine's random starts
    // alike and particles take no numbers from it.
    auto draw = [](bool withParticles) {
        Field f;
        if (withParticles) {
            auto* ps = f.e.CreateObject("fx")->AddComponent<ParticleSystem>();
            ps->burstCount = 20;
            // The object is already active when the component is added, so the burst count comes
            // too late for Awake; Play emits with the new value.
            ps->Play();
        }
        f.game.Frames(10);
        return f.e.random.Range(0, 1000000);
    };
    EXPECT_EQ(draw(false), draw(true));
}

TEST(Trails, RecordWhileMovingAndFade) {
    Field f;
    GameObject* o = f.e.CreateObject("drop");
    auto* tr = o->AddComponent<TrailRenderer>();
    tr->time = 1.0f;
    tr->minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        // Steps of 0.2 exceed the 0.1 minimum distance, so each frame records a point, and 10
        // frames of 0.05 s stay within the 1 s lifetime.
        o->transform.SetPosition({i * 0.2f, 0, 0});
        f.game.Frames(1, 0.05f);
    }
    EXPECT_EQ(tr->points().size(), 10u);
    f.game.Frames(1, 0.05f);  // standing still adds nothing
    EXPECT_EQ(tr->points().size(), 10u);

    // Detached and left behind, the trail keeps drawing until its points age out.
    tr->emitting = false;
    // The clock now stands at about 1.05 s, so only the oldest points have passed the 1 s limit.
    f.game.Frames(10, 0.05f);
    EXPECT_LT(tr->points().size(), 10u);
    EXPECT_GT(tr->points().size(), 2u);
    EXPECT_FALSE(f.e.GetSystem<RenderSystem>()->world().items.empty());
    // One more second outlives the newest point, recorded at about 0.5 s.
    f.game.Frames(20, 0.05f);
    EXPECT_TRUE(tr->points().empty());
    EXPECT_TRUE(f.e.GetSystem<RenderSystem>()->world().items.empty());
}

TEST(Canvas, EmptiesEachFrameAndClipsNest) {
    Field f;
    Canvas& c = CanvasOf(f.e);
    c.FillRect({0, 0, 10, 10}, {1, 0, 0, 1});
    c.PushClip({0, 0, 100, 100});
    c.PushClip({50, 50, 100, 100});
    // Lies wholly outside the inner clip, yet is still listed: clipping is stored with the item
    // and doesn't drop it here.
    c.FillRect({0, 0, 10, 10}, {1, 0, 0, 1});
    c.PopClip();
    c.FillRect({0, 0, 10, 10}, {1, 0, 0, 1});
    c.PopClip();
    c.PopClip();  // one too many: harmless
    RenderSystem* rs = f.e.GetSystem<RenderSystem>();
    const DrawList& now = rs->canvasItems();
    ASSERT_EQ(now.items.size(), 3u);
    EXPECT_EQ(now.items[0].clip, -1);
    // A pushed clip is intersected with the one around it: 50..150 cut by 0..100 leaves 50..100 on
    // both axes.
    EXPECT_EQ(now.clips[static_cast<std::size_t>(now.items[1].clip)], (Rect{50, 50, 50, 50}));
    EXPECT_EQ(now.clips[static_cast<std::size_t>(now.items[2].clip)], (Rect{0, 0, 100, 100}));
    f.game.Frames(1);
    EXPECT_TRUE(rs->canvasItems().items.empty());  // nothing drawn this frame
}

TEST(Canvas, RegionsAndTrianglesAreRelativeToTheSprite) {
    test::TestGame game{test::MakeData({{"art/a.json", R"({"format": 1, "sprites": {
        "bar": {"size": [40, 10], "shapes": [{"rect": [0, 0, 40, 10], "color": "#ffffff"}]}}})"}})};
    Canvas& c = CanvasOf(*game.engine);
    c.Image({100, 100, 200, 50}, "bar", glm::vec4(1), {0, 0, 0.25f, 1}, 90.0f);
    c.Triangles(
        "bar",
        {{{0, 0}, {1, 1}, glm::vec4(1)}, {{1, 0}, {0.5f, 0}, glm::vec4(1)}, {{0, 1}, {0, 0}, glm::vec4(1)}});
    c.Image({0, 0, 10, 10}, "missing", {0, 1, 0, 1});
    const DrawList& list = game.engine->GetSystem<RenderSystem>()->canvasItems();
    ASSERT_EQ(list.items.size(), 3u);
    // The region is given in fractions of the sprite: a quarter of 40 pixels by the full 10.
    EXPECT_EQ(list.items[0].src, (Rect{0, 0, 10, 10}));
    // The canvas takes counter-clockwise degrees, while the draw list stores the opposite sign.
    EXPECT_FLOAT_EQ(list.items[0].rotation, -90.0f);
    const auto& v = list.vertices;
    EXPECT_EQ(v[0].uv, glm::vec2(1, 1));
    EXPECT_EQ(list.items[2].image, nullptr);  // unknown sprite: a plain rectangle
}

TEST(Text, PicturesAreCachedAndMeasured) {
    std::string error;
    if (!InitFonts(error)) GTEST_SKIP() << error;
    const auto a = TextImage("Gold 120", 36);
    const std::size_t renders = TextRenderCount();
    const auto b = TextImage("Gold 120", 36.2f);  // rounds to the same size
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(TextRenderCount(), renders);
    // The first picture is still held, so its address can't be reused and make this comparison
    // fail by chance.
    EXPECT_NE(TextImage("Gold 121", 36).get(), a.get());
    EXPECT_EQ(TextImage("", 36), nullptr);
    const glm::vec2 m = MeasureText("Gold 120", 36);
    EXPECT_EQ(static_cast<int>(m.x), a->width);
    // Glyph widths are rounded at each size, so doubling the size need not double the width
    // exactly.
    EXPECT_GT(MeasureText("Gold 120", 72).x, m.x * 1.8f);
    EXPECT_GT(a->OpaqueCount(), 0u);
    // Both sizes must yield the same cached picture, which puts the upper limit at 400 or below.
    EXPECT_EQ(TextImage("x", 1e9f), TextImage("x", 400));       // absurd sizes are clamped
    const auto wide = TextImage(std::string(20000, 'W'), 100);  // cut to what a texture holds
    ASSERT_NE(wide, nullptr);
    EXPECT_LE(wide->width, 8192);
    // The lower bound shows that the text is cut close to the limit, not shrunk or dropped.
    EXPECT_GT(wide->width, 8000);
}

TEST(Text, MissingFontNamesThePackage) {
    std::string error;
    // With no candidate present the result is an empty path, and the error names the places tried
    // and the package to install.
    EXPECT_EQ(FindFontFile({"/nonexistent/a.ttf", "/nonexistent/b.ttf"}, error), "");
    EXPECT_NE(error.find("/nonexistent/a.ttf"), std::string::npos);
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos);
}

}  // namespace
}  // namespace rw
