// Art recipes: rasterising palette rows and shapes, and the faults a bad recipe reports.
#include <gtest/gtest.h>

#include "platform/render/image.h"
#include "test_support.h"

namespace rw {
namespace {

// Wraps the inside of a "sprites" object into a whole art file at 8 pixels per unit, with an
// opaque red "r" and a green "g" of alpha 0x80 (128). `extra` is pasted between the palette and
// the sprites, so when it isn't empty it has to end in a comma or the JSON breaks.
std::string Art(const std::string& sprites, const std::string& extra = "") {
    return R"({"format": 1, "pixelsPerUnit": 8, "palette": {"r": "#ff0000", "g": "#00ff0080"}, )" + extra +
           R"("sprites": {)" + sprites + "}}";
}

// Reads one pixel as RGBA bytes. Ready() has to come before At(), because the picture holds no
// bytes until it is painted, so calling this can itself be the first read. The coordinates are
// those of the whole picture: for a frame cut from a sheet, pass the sprite's own x and y as the
// corner.
glm::u8vec4 Px(const SpriteAsset& s, int x, int y) {
    s.image->Ready();
    const std::uint8_t* p = s.image->At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The 2 x 2 rows at scale 3 become 6 x 6 pixels, each character a 3 x 3 block. The density rises
// with it, 8 * 3 = 24 pixels per unit, so the sprite is 6 / 24 = 0.25 units a side, the same as 2
// / 8 unscaled.
TEST(Art, RowsUsePaletteAndScale) {
    auto data = test::MakeData(
        {{"art/a.json", Art(R"("t": {"rows": ["r.", ".g"], "scale": 3, "pivot": [0.5, 0]})")}});
    const SpriteAsset* s = FindSprite(*data, "t");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 6);
    EXPECT_EQ(s->height, 6);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 24.0f);  // scale keeps the world size of the recipe
    EXPECT_EQ(s->WorldSize(), glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(s->pivot, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(Px(*s, 0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Px(*s, 2, 2), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Px(*s, 3, 0).a, 0);  // '.' is transparent
    EXPECT_EQ(Px(*s, 5, 5), glm::u8vec4(0, 255, 0, 128));
}

// Shapes paint in list order, so moving an entry changes the expected pixels: the blue fill has to
// come first or it would hide the rest.
TEST(Art, ShapesPaintInOrderAndBlend) {
    auto data = test::MakeData({{"art/a.json", Art(R"("s": {"size": [20, 20], "shapes": [
        {"rect": [0, 0, 20, 20], "color": "#0000ff"},
        {"circle": [10, 10, 5], "color": "r"},
        {"circle": [10, 10, 8], "width": 1, "color": "#ffffff"},
        {"polygon": [[0, 0], [4, 0], [0, 4]], "color": "g"},
        {"line": [0, 19, 19, 19], "color": "#000000"},
        {"pixels": [12, 3, 19, 0, 25, 1], "color": "#00ff00"}]})")}});
    const SpriteAsset* s = FindSprite(*data, "s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Px(*s, 10, 10), glm::u8vec4(255, 0, 0, 255));      // disc over the fill
    // Pixel 16 spans 6 to 7 from the centre at x = 10, past the disc's radius of 5 and short of
    // the ring. The ring's width of 1 is taken inwards from its radius of 8, so it covers 7 to 8,
    // which is pixel 17.
    EXPECT_EQ(Px(*s, 16, 10), glm::u8vec4(0, 0, 255, 255));      // between disc and ring
    EXPECT_EQ(Px(*s, 17, 10), glm::u8vec4(255, 255, 255, 255));  // the ring
    EXPECT_EQ(Px(*s, 10, 19), glm::u8vec4(0, 0, 0, 255));        // the line
    const glm::u8vec4 blended = Px(*s, 0, 0);                    // half green over blue
    EXPECT_EQ(blended.a, 255);
    // Alpha 128 / 255 is about 0.502, which gives 255 * 0.502 = 128 of green and leaves 255 *
    // 0.498 = 127 of blue. The backdrop is opaque, so the result stays opaque. The tolerance of 1
    // allows for rounding either way.
    EXPECT_NEAR(blended.g, 128, 1);
    EXPECT_NEAR(blended.b, 127, 1);
    EXPECT_EQ(Px(*s, 5, 5), glm::u8vec4(0, 0, 255, 255));   // outside the triangle
    EXPECT_EQ(Px(*s, 12, 3), glm::u8vec4(0, 255, 0, 255));  // single pixels (one off the picture)
    EXPECT_EQ(Px(*s, 19, 0), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(Px(*s, 11, 3), glm::u8vec4(0, 0, 255, 255));
}

// Pictures are painted when their pixels are first read, not at load: a run keeps only the art
// it shows. A sheet's frames share the one painting.
TEST(Art, PaintedWhenFirstRead) {
    auto data =
        test::MakeData({{"art/a.json", Art(R"("t": {"rows": ["r.", ".g"], "scale": 2})",
                                           R"("sheets": {"two": {"cell": [1, 1], "frames": ["two/a", "two/b"],
                                                       "rows": ["rg"]}}, )")}});
    const SpriteAsset* t = FindSprite(*data, "t");
    const SpriteAsset* a = FindSprite(*data, "two/a");
    const SpriteAsset* b = FindSprite(*data, "two/b");
    ASSERT_TRUE(t && a && b);
    // An empty rgba is what tells an unpainted picture from a painted one. These checks have to
    // stand before the first Px call, which would paint the picture it reads.
    EXPECT_TRUE(t->image->rgba.empty());
    EXPECT_TRUE(a->image->rgba.empty());
    EXPECT_EQ(t->image->width, 4) << "the size is known before the painting";
    EXPECT_EQ(Px(*b, b->x, b->y), glm::u8vec4(0, 255, 0, 128));
    // Only "two/b" was read, yet the bytes show up through "two/a": 2 pixels of 4 bytes each.
    EXPECT_EQ(a->image->rgba.size(), 2u * 4u) << "one read paints the whole sheet";
    EXPECT_TRUE(t->image->rgba.empty()) << "other pictures wait";
    EXPECT_EQ(Px(*t, 1, 1), glm::u8vec4(255, 0, 0, 255));
}

// The built-in sprites are there even with no art file at all. A name that isn't known, the empty
// one included, gives null, so callers have to check.
TEST(Art, BuiltinsAndUnknownNames) {
    auto data = test::MakeData({});
    EXPECT_NE(FindSprite(*data, "builtin/square"), nullptr);
    EXPECT_NE(FindSprite(*data, "builtin/circle"), nullptr);
    EXPECT_EQ(FindSprite(*data, "nope"), nullptr);
    EXPECT_EQ(FindSprite(*data, ""), nullptr);
}

TEST(Art, FaultsNameTheirPlace) {
    // `sprites` is the text handed to Art, `where` the JSON path the fault must give, with list
    // positions counted from 0, and `what` a piece of its message.
    struct Case {
        std::string sprites;
        std::string where;
        std::string what;
    };
    // Columns count from 0 too, so the 'x' in "rx" is at column 1. The palette characters are
    // expected as "gr", in sorted order rather than the file's order of r then g. One side is
    // enough to break the size limit: 4000 is over 2048, while 4 is fine.
    const std::vector<Case> cases{
        {R"("a": {"rows": ["rx"]})", "/sprites/a/rows/0",
         "expected a palette character at column 1 (one of \"gr\", or \".\" for none), found 'x'"},
        {R"("a": {"rows": ["rr", "r"]})", "/sprites/a/rows/1",
         "expected 2 characters (the first row's length), found 1"},
        {R"("a": {"size": [4, 4], "shapes": [{"circle": [1, 1, 1], "color": "#12"}]})",
         "/sprites/a/shapes/0/color",
         "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or a palette key, found \"#12\""},
        {R"("a": {"size": [4, 4], "shapes": [{"star": [1, 1]}]})", "/sprites/a/shapes/0/star",
         "unknown field \"star\" of ArtShape"},
        {R"("a": {"size": [4, 4], "shapes": [{"rect": [1, 1]}]})", "/sprites/a/shapes/0/rect",
         "expected 4 numbers (x, y, w, h), found 2"},
        {R"("a": {"size": [4000, 4]})", "/sprites/a",
         "expected 1 to 2048 pixels a side after a scale of 1 or more, found 4000 x 4"},
        {R"("a": {"rows": ["r"], "scale": "big"})", "/sprites/a/scale", "expected an integer"},
        {R"("a": {"rows": ["r"], "colour": 1})", "/sprites/a/colour",
         "unknown field \"colour\" of ArtSprite"},
        {R"("a": 3)", "/sprites/a", "expected an object (ArtSprite)"},
        {R"("a": {"size": [4, 4], "shapes": [{"rect": [0, 0, 1, 1], "circle": [1, 1, 1]}]})",
         "/sprites/a/shapes/0",
         "expected one shape of rect, circle, ellipse, line, polygon or pixels, found 2"},
        {R"("a": {"size": [4, 4], "shapes": [{"pixels": [1, 1, 2]}]})", "/sprites/a/shapes/0/pixels",
         "expected x, y pairs, found 3 numbers"},
        {R"("a": {"size": [4, 4], "shapes": [{"ellipse": [1, 1, 0, 2]}]})", "/sprites/a/shapes/0/ellipse",
         "expected radii above 0"},
        {R"("a": {"size": [3, 1], "rows": ["rr"]})", "/sprites/a/size",
         "expected the rows' size [2, 1], found [3, 1]"},
    };
    for (const auto& c : cases) {
        const auto faults = test::DataFaults({{"art/a.json", Art(c.sprites)}});
        // Stops the test before faults[0] is read from an empty list. Only the first fault is
        // looked at, so further ones don't fail a case.
        ASSERT_FALSE(faults.empty()) << c.sprites;
        EXPECT_NE(faults[0].find("data/art/a.json"), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(c.where), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(c.what), std::string::npos) << faults[0];
    }
}

// The file's own entries, before any sheet or sprite: each fault is the one line, worded as
// everywhere else in the data.
TEST(Art, TopLevelFaultsAreOneLineEach) {
    struct Case {
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"format": 1, "sheet": {}})",
         "/sheet: unknown field \"sheet\" of ArtFile (did you mean \"sheets\"?)"},
        {R"({"format": 1, "pallete": {}, "sprites": {}})",
         "/pallete: unknown field \"pallete\" of ArtFile (did you mean \"palette\"?)"},
        {R"({"format": 1, "pixelsPerUnit": "big", "sprites": {}})",
         "/pixelsPerUnit: expected a number, found string \"big\""},
        {R"({"format": 1, "pixelsPerUnit": 0, "sprites": {"a": {"rows": ["x"], "palette": {"x": "#fff"}}}})",
         "/pixelsPerUnit: expected a number above 0, found 0.000000"},
        {R"({"format": 1, "sheets": [], "sprites": {}})",
         "/sheets: expected an object of ArtSheet by name, found array"},
        {R"({"format": 1, "sprites": 3})", "/sprites: expected an object of ArtSprite by name, found number"},
        {R"({"format": 1, "palette": [], "sprites": {}})",
         "/palette: expected an object of one-character keys to \"#RRGGBB\" colours, found array"},
        {R"({"format": 1})",
         "/sprites: expected \"sheets\" (pixel rows cut into frames) or \"sprites\" (shapes), found neither"},
    };
    for (const Case& c : cases) {
        const auto faults = test::DataFaults({{"art/a.json", c.text}});
        // Comparing whole lists makes this stricter than a text search: a second fault, or any
        // change of wording, fails the case.
        EXPECT_EQ(faults, std::vector<std::string>{std::string("data/art/a.json: ") + c.fault}) << c.text;
    }
}

// Both recipes are the same and good on their own, so the clash is over the name alone. One fault
// is expected, not one for each file.
TEST(Art, SameNameInTwoFilesIsAFault) {
    const auto faults = test::DataFaults(
        {{"art/a.json", Art(R"("dup": {"rows": ["r"]})")}, {"art/b.json", Art(R"("dup": {"rows": ["r"]})")}});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("defined twice"), std::string::npos);
}

// The art files are read side by side; their faults still come file by file, in the order a
// reader going through them one after another would meet them, and a name is "defined twice"
// where it comes second, whatever else its second recipe has wrong.
TEST(Art, FaultsComeFileByFileInOrder) {
    // a.json claims "x" through a sheet frame, so b.json's frame and c.json's sprite of that name
    // both clash with it: sheet frames and sprites share one set of names. The bad palette key
    // "rr" doesn't keep the rest of b.json from being read.
    const auto faults = test::DataFaults({
        {"art/a.json", R"({"format": 1, "palette": {"r": "#ff0000"},
                           "sheets": {"s": {"cell": [1, 1], "frames": ["x"], "rows": ["r"]}}})"},
        {"art/b.json", R"({"format": 1, "palette": {"rr": "#ff0000", "r": "#ff0000"},
                           "sheets": {"t": {"cell": [1, 1], "frames": ["x"], "rows": ["r"]}},
                           "sprites": {"y": {"rows": ["rq"]}, "z": {"rows": ["r"]}}})"},
        {"art/c.json", R"({"format": 1, "palette": {"r": "#ff0000"},
                           "sprites": {"x": {"rows": ["q"]}, "y": {"rows": ["r"]}, "z": {"rows": ["r"]}}})"},
    });
    // c.json's "x" gets no line for its bad row "q", only for the name. Its "y" gets none at all:
    // the "y" in b.json failed on its row, so it didn't take the name. The "z" in b.json was good
    // and did, so the one in c.json clashes.
    const std::vector<std::string> expected = {
        "data/art/b.json: /palette/rr: expected a single character",
        "data/art/b.json: /sheets/t/frames/0: sprite \"x\" is defined twice",
        "data/art/b.json: /sprites/y/rows/0: expected a palette character at column 1",
        "data/art/c.json: /sprites/x: sprite \"x\" is defined twice",
        "data/art/c.json: /sprites/z: sprite \"z\" is defined twice",
    };
    ASSERT_EQ(faults.size(), expected.size()) << testing::PrintToString(faults);
    // rfind with position 0 can match only at the start, so this is a prefix test; a fault may go
    // on past the words listed here.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(faults[i].rfind(expected[i], 0), 0u) << faults[i];
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

TEST(ArtRefs, ScenesAndTemplatesNameRealSpritesAndLayers) {
    const std::string art =
        R"({"format": 1, "sprites": {"hero/idle": {"rows": ["x"], "palette": {"x": "#ffffff"}}}})";
    const std::string scenes = R"({"format": 1, "scenes": ["s"]})";
    struct Case {
        std::string file, text, where, what;
    };
    // The paths follow the nesting: a scene starts at /objects/N, a child adds /children/N, and a
    // template has a single /object. A LineRenderer names its sprite in "texture". For "spark" and
    // "Foregound" only the opening words are compared, so whether a suggestion follows isn't
    // tested.
    const std::vector<Case> cases{
        {"scenes/s.json",
         R"({"format": 1, "objects": [{"name": "a", "components": [{"type": "SpriteRenderer", "sprite": "hero/idel"}]}]})",
         "/objects/0/components/0/sprite", "unknown sprite \"hero/idel\" (did you mean \"hero/idle\"?)"},
        {"scenes/s.json",
         R"({"format": 1, "objects": [{"name": "a", "children": [{"name": "b", "components": [
             {"type": "TextMesh", "sortingLayerName": "Foregound"}]}]}]})",
         "/objects/0/children/0/components/0/sortingLayerName", "unknown sorting layer \"Foregound\""},
        {"templates/fx.json",
         R"({"format": 1, "object": {"name": "fx", "components": [{"type": "ParticleSystem", "sprite": "spark"}]}})",
         "/object/components/0/sprite", "unknown sprite \"spark\""},
        {"templates/fx.json",
         R"({"format": 1, "object": {"name": "fx", "components": [{"type": "LineRenderer", "texture": "hero/idl"}]}})",
         "/object/components/0/texture", "unknown sprite \"hero/idl\" (did you mean \"hero/idle\"?)"},
        {"scenes/s.json",
         R"({"format": 1, "objects": [{"name": "a", "components": [{"type": "Image", "sprite": "hero/Idle2"}]}]})",
         "/objects/0/components/0/sprite", "unknown sprite \"hero/Idle2\" (did you mean \"hero/idle\"?)"},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> files{
            {"art/a.json", art}, {"scenes.json", scenes}, {c.file, c.text}};
        // scenes.json names the scene "s", so a template case gets an empty one to go with it; the
        // check for one fault below then counts only the template's own.
        if (c.file != "scenes/s.json") files["scenes/s.json"] = R"({"format": 1, "objects": []})";
        const auto faults = test::DataFaults(files);
        ASSERT_EQ(faults.size(), 1u) << c.text;
        EXPECT_NE(faults[0].find("data/" + c.file), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(c.where), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(c.what), std::string::npos) << faults[0];
    }
    // Known names, built-ins and an empty sprite are fine.
    EXPECT_TRUE(test::DataFaults({{"art/a.json", art},
                                  {"scenes.json", scenes},
                                  {"scenes/s.json", R"({"format": 1, "objects": [{"name": "a", "components": [
                                       {"type": "SpriteRenderer", "sprite": "hero/idle", "sortingLayerName": "Foreground"},
                                       {"type": "ParticleSystem", "sprite": "builtin/circle"},
                                       {"type": "LineRenderer", "texture": ""}]}]})"}})
                    .empty());
}

}  // namespace
}  // namespace rw
