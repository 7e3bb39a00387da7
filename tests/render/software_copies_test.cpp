// The software renderer's shortcuts draw exactly what it draws without them, at every output
// size, with and without a letterbox: copies of the part shown of large pictures stretched past
// the output's edges (background layers), pre-scaled copies trimmed to what they cover, and
// opaque copies written without blending.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include <SDL.h>

#include "platform/sdl/sdl_draw.h"

namespace rw {
namespace {

// A picture with what layers have: see-through rows on top, soft edges, holes, then opaque.
Image Layer(int w, int h, unsigned seed, bool opaque) {
    Image img(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.At(x, y);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(rng() & 0xff);
            const unsigned roll = rng() % 8;
            p[3] = opaque || y >= h / 2 ? 255
                   : y < h / 4          ? 0
                   : roll == 0          ? 0
                                        : static_cast<std::uint8_t>(40 + roll * 25);
        }
    }
    return img;
}

DrawItem Stretched(const Image& img, Rect dst, glm::vec4 colour = glm::vec4(1.0f), bool flat = false) {
    DrawItem it;
    it.image = &img;
    it.colour = colour;
    it.flatTint = flat;
    it.src = {0, 0, static_cast<float>(img.width), static_cast<float>(img.height)};
    it.dst = dst;
    return it;
}

struct Output {
    std::vector<std::uint8_t> pixels;  // the whole surface, letterbox bars included
    std::size_t copies = 0;            // copies the drawer kept after the last frame
};

// Two frames of `world` on a software renderer drawing into a w x h surface (after two of
// `first`, when given).
Output Draw(const DrawList& world, int w, int h, bool shortcuts, const DrawList* first = nullptr) {
    Output out;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        ADD_FAILURE() << SDL_GetError();
        SDL_FreeSurface(surface);
        return out;
    }
    SdlDrawer::SetCanvasSize(r);
    {
        SdlDrawer drawer(r);
        drawer.SetShortcuts(shortcuts);
        const DrawList canvas;
        for (int frame = first ? -2 : 0; frame < 2; ++frame) drawer.Draw(frame < 0 ? *first : world, canvas);
        SDL_RenderFlush(r);
        out.copies = drawer.stretchCopyCount();
    }
    const auto* px = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < h; ++y)
        out.pixels.insert(out.pixels.end(), px + y * surface->pitch, px + y * surface->pitch + w * 4);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return out;
}

// The first pixel that differs, as "x,y", or "" when none does.
std::string FirstDifference(const Output& a, const Output& b, int w) {
    if (a.pixels.size() != b.pixels.size()) return "sizes differ";
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i]) return std::to_string(i / 4 % w) + "," + std::to_string(i / 4 / w);
    return "";
}

TEST(StretchedLayers, CopiesDrawWhatTheRendererDraws) {
    // A valley like the story's: an opaque sky 6.75 times the canvas, see-through layers before
    // it with their edges past every side of the output, a tinted one, a faded one, a silhouette,
    // and one whose top edge lies in the letterbox bar. Each is too large for a pre-scaled copy.
    const Image sky = Layer(96, 60, 1, true);
    const Image hills = Layer(96, 24, 2, false);
    const Image ground = Layer(80, 30, 3, false);
    DrawList world;
    world.clearColour = {0.05f, 0.04f, 0.13f, 1.0f};
    world.items = {
        Stretched(sky, {-1956.0f, -1080.0f, 5832.0f, 3240.0f}),
        Stretched(hills, {-1900.3f, 210.7f, 5832.0f, 1458.0f}),
        Stretched(ground, {-33.3f, 700.2f, 4400.9f, 1650.5f}, {0.8f, 0.6f, 1.0f, 1.0f}),
        Stretched(hills, {-700.0f, -35.6f, 5200.0f, 1300.4f}, {1.0f, 1.0f, 1.0f, 0.45f}),
        Stretched(ground, {1500.5f, -300.5f, 4400.0f, 1650.0f}, {0.2f, 0.9f, 0.3f, 1.0f}, true),
    };
    const std::vector<std::pair<int, int>> sizes{{1088, 612}, {1920, 1080}, {1280, 1024},
                                                 {1000, 700}, {2000, 800},  {777, 555}};
    for (const auto& [w, h] : sizes) {
        const Output plain = Draw(world, w, h, false);
        const Output copied = Draw(world, w, h, true);
        EXPECT_EQ(FirstDifference(plain, copied, w), "") << w << " x " << h;
        EXPECT_GE(copied.copies, world.items.size()) << w << " x " << h << ": the copies were not used";
    }
}

// Drifting layers (rain, clouds) move a pixel or so a frame: drawn from the copy made a frame
// before, the part now shown comes out as the renderer draws it, and no new copy is made for
// each step of the drift.
TEST(StretchedLayers, DriftingLayersKeepTheirCopies) {
    const Image rain = Layer(96, 60, 11, false);
    const Image clouds = Layer(80, 30, 12, false);
    auto world = [&](float drift) {
        DrawList list;
        list.clearColour = {0.1f, 0.1f, 0.2f, 1.0f};
        list.items = {
            Stretched(rain, {-1956.0f + drift, -1080.0f, 5832.0f, 3240.0f}),
            Stretched(clouds, {-1900.3f - drift, -400.7f, 5832.0f, 1458.0f}, {0.7f, 0.8f, 1.0f, 1.0f}),
            Stretched(rain, {-33.3f + drift, 700.2f + drift, 4400.9f, 1650.5f}, {1.0f, 1.0f, 1.0f, 0.6f}),
        };
        return list;
    };
    const DrawList before = world(0.0f);
    for (float drift : {0.6f, 1.3f, 2.0f, 37.5f}) {
        const DrawList after = world(drift);
        for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1088, 612}, {1920, 1080}, {777, 555}}) {
            const Output copied = Draw(after, w, h, true, &before);
            EXPECT_EQ(FirstDifference(Draw(after, w, h, false), copied, w), "")
                << "drift " << drift << ", " << w << " x " << h;
            if (drift < 3.0f) {
                EXPECT_LT(copied.copies, 2 * after.items.size()) << "drift " << drift;
            }
        }
    }
}

// A layer wholly inside the output, or turned, is no business of these copies.
TEST(StretchedLayers, OnlyPicturesPastTheEdges) {
    const Image hills = Layer(96, 24, 4, false);
    DrawList world;
    world.items = {Stretched(hills, {100.0f, 100.0f, 1700.0f, 425.0f})};
    DrawItem turned = Stretched(hills, {-500.0f, 200.0f, 3000.0f, 750.0f});
    turned.rotation = 10.0f;
    world.items.push_back(turned);
    const Output plain = Draw(world, 1088, 612, false);
    const Output copied = Draw(world, 1088, 612, true);
    EXPECT_EQ(FirstDifference(plain, copied, 1088), "");
    EXPECT_EQ(copied.copies, 0u);
}

// Sprites the size of characters and scenery, drawn from pre-scaled copies: see-through
// borders trimmed away, opaque ones written plainly, some past the edges by a fraction of a
// pixel, tinted, faded, as silhouettes, and one with nothing covered at all.
TEST(PrescaledCopies, TrimmedAndOpaqueDrawTheSame) {
    const Image figure = Layer(40, 30, 5, false);
    const Image wall = Layer(24, 24, 6, true);
    Image empty(16, 16);
    DrawList world;
    world.clearColour = {0.2f, 0.3f, 0.5f, 1.0f};
    world.items = {
        Stretched(wall, {-40.7f, -20.3f, 2000.0f, 1150.0f}),  // a sky just past every edge
        Stretched(figure, {300.2f, 400.9f, 400.0f, 300.0f}),
        Stretched(figure, {-150.6f, 700.3f, 400.0f, 300.0f}),
        Stretched(figure, {1700.4f, -120.8f, 400.0f, 300.0f}, {1.0f, 0.5f, 0.5f, 1.0f}),
        Stretched(wall, {900.5f, 800.5f, 230.0f, 230.0f}),
        Stretched(wall, {1200.5f, 300.5f, 230.0f, 230.0f}, {1.0f, 1.0f, 1.0f, 0.5f}),
        Stretched(wall, {1500.0f, 600.0f, 230.0f, 230.0f}, {0.9f, 1.0f, 1.0f, 1.0f}),
        Stretched(figure, {600.0f, 100.0f, 400.0f, 300.0f}, {0.3f, 0.8f, 1.0f, 1.0f}, true),
        Stretched(empty, {100.0f, 100.0f, 300.0f, 300.0f}),
    };
    world.items[2].flipX = true;
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1088, 612}, {1280, 1024}, {777, 555}, {2000, 800}}) {
        EXPECT_EQ(FirstDifference(Draw(world, w, h, false), Draw(world, w, h, true), w), "")
            << w << " x " << h;
    }
}

// Tinted opaque layers (the abyss's darkened scenery) copy their opaque bands from a tinted
// copy: the same pixels as blending them under the tint, when the tint changes from one frame to
// the next, and with a clipped picture drawn after them keeping its clip.
TEST(TintedCopies, DrawWhatTheTintDraws) {
    const Image sky = Layer(96, 60, 7, true);
    const Image hills = Layer(96, 24, 8, false);
    const Image wall = Layer(24, 24, 9, true);
    const Image figure = Layer(40, 30, 10, false);
    auto world = [&](glm::vec4 tint) {
        DrawList list;
        list.clearColour = {0.1f, 0.1f, 0.2f, 1.0f};
        list.clips = {{200.0f, 150.0f, 500.0f, 400.0f}};
        list.items = {
            Stretched(sky, {-1956.0f, -1080.0f, 5832.0f, 3240.0f}, tint),
            Stretched(hills, {-1900.3f, 210.7f, 5832.0f, 1458.0f}, tint),
            Stretched(wall, {900.5f, 800.5f, 230.0f, 230.0f}, tint),
            Stretched(figure, {300.2f, 200.9f, 400.0f, 300.0f}),
        };
        list.items[3].clip = 0;
        return list;
    };
    const DrawList before = world({0.9f, 0.9f, 0.9f, 1.0f});
    const DrawList dark = world({0.42f, 0.35f, 0.6f, 1.0f});
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1088, 612}, {1280, 1024}, {777, 555}}) {
        EXPECT_EQ(FirstDifference(Draw(dark, w, h, false), Draw(dark, w, h, true, &before), w), "")
            << w << " x " << h;
    }
}

}  // namespace
}  // namespace rw
