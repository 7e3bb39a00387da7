// Sheet recipes: one block of palette rows cut into frames, their aliases, and the faults.
#include <gtest/gtest.h>

#include "platform/render/image.h"
#include "test_support.h"

namespace rw {
namespace {

// The example of the format's documentation: two 6 x 4 frames with a one-pixel gap.
const char* const kSlime = R"("slime": {
    "cell": [6, 4], "gap": 1, "pivot": [0.5, 0],
    "frames": ["slime/idle_0", "slime/idle_1"],
    "aliases": {"slime/hurt": "slime/idle_1"},
    "rows": [
      "..kk.. ......",
      ".kllk. ..kk..",
      "kglggk .kllk.",
      "kkkkkk kkkkkk"]})";

// The argument is pasted as raw JSON members inside the "sheets" braces, so it must carry its own
// name, as in "s": {...}. Each sheet starts from this palette of k, g and l and from 16 pixels per
// unit.
std::string Art(const std::string& sheets) {
    return R"({"format": 1, "pixelsPerUnit": 16,
               "palette": {"k": "#1a1420", "g": "#4f9a3a", "l": "#8fd460"}, "sheets": {)" +
           sheets + "}}";
}

// Coordinates count from the sprite's own corner, with y going down as the rows are written;
// adding s.x and s.y turns them into image coordinates. Nothing checks the range: an x past the
// sprite's width would read the gap or the next frame.
glm::u8vec4 Px(const SpriteAsset& s, int x, int y) {
    s.image->Ready();
    const std::uint8_t* p = s.image->At(s.x + x, s.y + y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(ArtSheet, FramesAreRegionsOfOneImage) {
    auto data = test::MakeData({{"art/a.json", Art(kSlime)}});
    const SpriteAsset* a = FindSprite(*data, "slime/idle_0");
    const SpriteAsset* b = FindSprite(*data, "slime/idle_1");
    const SpriteAsset* hurt = FindSprite(*data, "slime/hurt");
    ASSERT_TRUE(a && b && hurt);
    EXPECT_EQ(a->image, b->image);
    // Two cells of 6 and the gap of 1 make 13; the gap stays in the image as a column that belongs
    // to no frame.
    EXPECT_EQ(a->image->width, 13);
    EXPECT_EQ(a->image->height, 4);
    EXPECT_EQ(glm::ivec4(a->x, a->y, a->width, a->height), glm::ivec4(0, 0, 6, 4));
    EXPECT_EQ(glm::ivec4(b->x, b->y, b->width, b->height), glm::ivec4(7, 0, 6, 4));  // past the gap
    EXPECT_EQ(a->pivot, glm::vec2(0.5f, 0.0f));
    // 6 / 16 by 4 / 16 gives 0.375 by 0.25 world units.
    EXPECT_EQ(a->WorldSize(), glm::vec2(6.0f, 4.0f) / 16.0f);
    // Row 0 of the first frame is "..kk..", so x 2 is k; row 2 is "kglggk", so x 1 is g.
    EXPECT_EQ(Px(*a, 2, 0), glm::u8vec4(0x1a, 0x14, 0x20, 255));
    EXPECT_EQ(Px(*a, 1, 2), glm::u8vec4(0x4f, 0x9a, 0x3a, 255));
    EXPECT_EQ(Px(*a, 0, 0).a, 0);
    EXPECT_EQ(Px(*b, 2, 0).a, 0);  // the second frame's own pixels, not the first's
    // Row 1 of the second frame is "..kk..", which puts k at x 2 of the frame, column 9 of the
    // image.
    EXPECT_EQ(Px(*b, 2, 1), glm::u8vec4(0x1a, 0x14, 0x20, 255));
    // An alias is the same region under another name.
    EXPECT_EQ(hurt->name, "slime/hurt");
    EXPECT_EQ(hurt->image, b->image);
    EXPECT_EQ(glm::ivec2(hurt->x, hurt->y), glm::ivec2(b->x, b->y));
}

TEST(ArtSheet, BandsReadDownwardsAndOwnPaletteAndScale) {
    // Rows of 4 by 4 with cells of 2 by 2 and no gap give two bands of two cells. Names fill a
    // band from left to right before going down: s/0 at (0, 0), s/1 at (2, 0), s/2 at (0, 2). The
    // fourth cell is blank and so may go without a name. The sheet's palette adds r to the file's,
    // since k and g still work here.
    auto data = test::MakeData({{"art/a.json", Art(R"("s": {
        "cell": [2, 2], "pixelsPerUnit": 4, "palette": {"r": "#ff000080"},
        "frames": ["s/0", "s/1", "s/2"],
        "rows": ["k.r.", ".k.r", "g...", "g..."]})")}});
    const SpriteAsset* third = FindSprite(*data, "s/2");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(glm::ivec2(third->x, third->y), glm::ivec2(0, 2));
    EXPECT_EQ(third->pivot, glm::vec2(0.5f, 0.0f));  // the default: standing on the cell's bottom
    // The sheet's own 4 wins over the 16 that Art gives the whole file.
    EXPECT_FLOAT_EQ(third->pixelsPerUnit, 4.0f);
    // The first pixel of s/1 is column 2 of "k.r.", which is r; the last two digits of its colour
    // are alpha, 0x80 = 128.
    EXPECT_EQ(Px(*FindSprite(*data, "s/1"), 0, 0), glm::u8vec4(255, 0, 0, 128));
}

TEST(ArtSheet, FaultsNameFilePathExpectedAndFound) {
    // The sheet is the recipe to break, where is the JSON path the fault must name, and what is a
    // part of its message.
    struct Case {
        std::string sheet, where, what;
    };
    // Each recipe is meant to break one rule, so that the first fault is the one looked for.
    // Indexes in paths, columns and bands count from 0. A gapped width is checked with its gaps:
    // "kkkkk" is 2 + 1 + 2 and so passes as a width, then fails because column 2 is not a space.
    // Names and drawn cells must match both ways: "kkkk" with one name leaves cell 1 drawn but
    // unnamed, while "kk.." with two names gives "b" a blank cell.
    const std::vector<Case> cases{
        {R"("s": {"cell": [2, 1], "frames": ["a"], "rows": ["kk", "k"]})", "/sheets/s/rows/1",
         "expected 2 characters (the first row's length), found 1"},
        {R"("s": {"cell": [2, 1], "frames": ["a"], "rows": ["kx"]})", "/sheets/s/rows/0",
         "expected a palette character at column 1 (one of \"gkl\", or \".\" for none), found 'x'"},
        {R"("s": {"cell": [2, 1], "frames": ["a", "b", "c"], "rows": ["kkkk"]})", "/sheets/s/frames",
         "expected at most 2 frame names (the rows hold 2 x 1 cells), found 3"},
        {R"("s": {"cell": [2, 1], "frames": ["a"], "rows": ["kkk"]})", "/sheets/s/rows/0",
         "expected a width of whole 2-pixel cells, found 3 characters"},
        {R"("s": {"cell": [2, 2], "frames": ["a"], "rows": ["kk", "kk", "kk"]})", "/sheets/s/rows",
         "expected a height of whole 2-pixel cells, found 3 rows"},
        {R"("s": {"cell": [2, 1], "gap": 1, "frames": ["a", "b"], "rows": ["kkkkk"]})", "/sheets/s/rows/0",
         "expected a space at column 2 (a gap between cells), found 'k'"},
        {R"("s": {"cell": [2, 1], "frames": ["a"], "rows": ["kkkk"]})", "/sheets/s/rows/0",
         "expected a frame name for the drawn cell 1 (column 1, band 0), found only 1 name"},
        {R"("s": {"cell": [2, 1], "frames": ["a", "b"], "rows": ["kk.."]})", "/sheets/s/frames/1",
         "expected pixels in the cell of \"b\" (column 1, band 0), found a blank cell"},
        {R"("s": {"cell": [2, 1], "frames": ["a", "a"], "rows": ["kkkk"]})", "/sheets/s/frames/1",
         "sprite \"a\" is defined twice"},
        {R"("s": {"cell": [2, 1], "frames": ["walk"], "aliases": {"w2": "wlak"}, "rows": ["kk"]})",
         "/sheets/s/aliases/w2", "unknown frame \"wlak\" of this sheet (did you mean \"walk\"?)"},
        {R"("s": {"cell": [2, 1], "frames": ["a"], "aliases": {"a": "a"}, "rows": ["kk"]})",
         "/sheets/s/aliases/a", "sprite \"a\" is defined twice"},
        {R"("s": {"cell": [2], "frames": ["a"], "rows": ["kk"]})", "/sheets/s/cell",
         "expected [width, height] of a frame in pixels"},
        {R"("s": {"cell": [2, 1], "rows": ["kk"]})", "/sheets/s/frames", "expected the names of the frames"},
        {R"("s": {"cell": [2, 1], "frame": ["a"], "rows": ["kk"]})", "/sheets/s/frame",
         "unknown field \"frame\" of ArtSheet (did you mean \"frames\"?)"},
        {R"("s": {"cell": [2, 1], "frames": ["a"], "rows": ["kk"], "palette": {"xy": "#fff"}})",
         "/sheets/s/palette/xy", "expected a single character"},
        {R"("s": {"cell": [2, 1], "frames": ["a"], "rows": [3]})", "/sheets/s/rows/0", "expected a string"},
    };
    for (const auto& c : cases) {
        const auto faults = test::DataFaults({{"art/a.json", Art(c.sheet)}});
        // This has to stop the test, because the lines below read faults[0]; later faults of the
        // same recipe are not looked at.
        ASSERT_FALSE(faults.empty()) << c.sheet;
        EXPECT_NE(faults[0].find("data/art/a.json"), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(c.where), std::string::npos) << c.sheet << "\n" << faults[0];
        EXPECT_NE(faults[0].find(c.what), std::string::npos) << c.sheet << "\n" << faults[0];
    }
    // A frame named by another file's sprite.
    const auto twice =
        test::DataFaults({{"art/a.json", Art(R"("s": {"cell": [1, 1], "frames": ["x"], "rows": ["k"]})")},
                          {"art/b.json", Art(R"("t": {"cell": [1, 1], "frames": ["x"], "rows": ["k"]})")}});
    // Each file is valid alone and the sheets have different names, so the one fault comes from
    // the shared frame name: sprite names are unique across files, not just within a sheet.
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_NE(twice[0].find("sprite \"x\" is defined twice"), std::string::npos) << twice[0];
}

}  // namespace
}  // namespace rw
