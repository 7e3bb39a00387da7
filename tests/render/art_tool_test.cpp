// The art tool against a small data folder: a contact sheet PNG, a shape sprite as rows, faults.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/render/image.h"
#include "test_support.h"

namespace rw {
namespace {

using test::ToolRun;

// Runs the tool with `args` as its command line. Results and complaints are both read from `out`;
// `status` tells them apart.
ToolRun Tool(const std::string& args) {
    return test::RunProgram("realmwave-art", args);
}

// Each test its own folder: CTest runs them side by side.
std::string Fixture(const std::string& name) {
    // The folder holds a sheet of two 3 x 2 frames, with "slime/c" as another name for "slime/a",
    // and the shape sprite "fx/dot". The art folder is made first because an ofstream doesn't
    // create directories. Each stream is a temporary, closed at the end of its statement, so the
    // files are complete before the tool reads them.
    const std::string dir = test::TempDir(name);
    std::filesystem::create_directories(dir + "/art");
    std::ofstream(dir + "/scenes.json") << R"({"format": 1, "scenes": []})";
    std::ofstream(dir + "/art/a.json") << R"({"format": 1,
        "palette": {"k": "#1a1420", "g": "#4f9a3a"},
        "sheets": {"slime": {"cell": [3, 2], "frames": ["slime/a", "slime/b"], "aliases": {"slime/c": "slime/a"},
                             "rows": ["kg..k.", "kkgkkk"]}},
        "sprites": {"fx/dot": {"size": [3, 2], "shapes": [{"rect": [0, 0, 3, 2], "color": "g"},
                                                           {"rect": [1, 0, 1, 1], "color": "#ff000080"}]}}})";
    return dir;
}

TEST(ArtTool, WritesAContactSheetPng) {
    const std::string dir = Fixture("art_tool_png");
    const std::string png = dir + "/sheet.png";
    const ToolRun run = Tool("--game-data " + dir + " slime/ " + png);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("3 sprites (2 pictures)"), std::string::npos)
        << run.out;  // the alias shares a tile
    std::ifstream f(png, std::ios::binary);
    // 24 bytes reach just past the sizes in a PNG: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then the width at 16 and the height at 20, each with the high byte first.
    std::string head(24, '\0');
    ASSERT_TRUE(f.read(head.data(), 24));
    EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const auto be32 = [&](int at) {
        // char may be signed, so each byte is made unsigned before it is widened; otherwise one of
        // 0x80 or more would turn negative and spoil the bytes above it.
        return (static_cast<unsigned char>(head[at]) << 24) |
               (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    // A frame 3 wide takes 3 pixels at 1x and 9 at 3x, so two need at least 24. These are lower
    // bounds, which leaves room for space around the tiles.
    EXPECT_GE(be32(16), 2 * (3 + 3 * 3));  // room for both frames at 1x and 3x
    EXPECT_GE(be32(20), 2 * 3);
}

TEST(ArtTool, PrintsRowsAndReportsFaults) {
    const std::string dir = Fixture("art_tool_rows");
    const ToolRun rows = Tool("--game-data " + dir + " --rows fx/dot");
    ASSERT_EQ(rows.status, 0) << rows.out;
    // The file's palette names the green; the half red over it is a new colour with a new character.
    EXPECT_NE(rows.out.find("\"palette\": {\"a\": \"#"), std::string::npos) << rows.out;
    EXPECT_NE(rows.out.find("\"gag\",\n  \"ggg\""), std::string::npos) << rows.out;

    struct Case {
        std::string args, says;
        int status;
    };
    // Status 1 goes with a name or prefix that finds nothing in good data; 2 goes with a missing
    // output argument or a data folder that doesn't load.
    const std::vector<Case> cases{
        {"--game-data " + dir + " nothing/ " + dir + "/x.png", "no sprite starts with \"nothing/\"", 1},
        {"--game-data " + dir + " --rows slime/aa", "unknown sprite \"slime/aa\" (did you mean", 1},
        {"--game-data " + dir + " slime/", "usage: realmwave-art", 2},
        {"--game-data " + dir + "/missing slime/ " + dir + "/x.png", "the game data in", 2},
    };
    for (const auto& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

// The art files are read side by side, so their pictures are made in no fixed order; the sheet is
// laid out the same, byte for byte, on every run all the same.
TEST(ArtTool, TheSameDataGivesTheSameSheet) {
    const std::string dir = Fixture("art_tool_same");
    for (int f = 0; f < 16; ++f) {
        std::ofstream art(dir + "/art/f" + std::to_string(f) + ".json");
        art << R"({"format": 1, "sprites": {)";
        // f and i are both in the name, which keeps the 16 * 60 = 960 names unique across files. f
        // % 10 and i % 10 give one digit each, which with "a040" makes a six-digit colour. Widths
        // run from 2 to 6, so tiles placed in another order tend to show in the bytes.
        for (int i = 0; i < 60; ++i)
            art << (i ? ", " : "") << "\"many/" << f << "_" << i << "\": {\"size\": [" << 2 + (f + i) % 5
                << ", 3], \"shapes\": [{\"rect\": [0, 0, 1, 3], \"color\": \"#" << f % 10 << i % 10
                << "a040\"}]}";
        art << "}}";
    }
    std::string first;
    for (int run = 0; run < 3; ++run) {
        const std::string png = dir + "/sheet" + std::to_string(run) + ".png";
        const ToolRun r = Tool("--game-data " + dir + " many/ " + png);
        ASSERT_EQ(r.status, 0) << r.out;
        std::ifstream in(png, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Empty files would compare equal, so an empty one has to fail here first.
        ASSERT_FALSE(bytes.empty());
        // The first run is the reference. The comparison is made inside EXPECT_TRUE so that a
        // mismatch prints the run number and not the PNG bytes.
        if (run == 0)
            first = bytes;
        else
            EXPECT_TRUE(bytes == first) << "run " << run << " laid the sheet out differently";
    }
}

TEST(ArtTool, WritesEachSpriteAsItsOwnPng) {
    const std::string dir = Fixture("art_tool_each");
    // With --each the last argument is a folder. The slash in a name becomes an underscore, and
    // the alias "slime/c" gets a file of its own, though the contact sheet counts it as one
    // picture with "slime/a".
    const ToolRun run = Tool("--game-data " + dir + " --each slime/ " + dir);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("3 sprites written"), std::string::npos) << run.out;
    for (const char* f : {"slime_a.png", "slime_b.png", "slime_c.png"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + f)) << f;
    EXPECT_FALSE(std::filesystem::exists(dir + "/fx_dot.png"));
}

// Baked rows made back into a sheet paint the shape sprite's very pixels, blends and all.
TEST(ArtTool, BakesShapeSpritesIntoRowsThatPaintTheSamePicture) {
    const std::string dir = test::TempDir("art_tool_bake");
    const std::string shapes = R"({"format": 1, "sprites": {
        "fog": {"size": [12, 6], "pivot": [0.5, 0], "shapes": [
            {"ellipse": [4, 3, 4, 2], "color": "#c0c8e060"}, {"ellipse": [7, 3, 4, 2], "color": "#c0c8e060"},
            {"polygon": [[0, 6], [6, 0], [12, 6]], "color": "#202030"}, {"pixels": [1, 1, 10, 0], "color": "#ffffff"}]},
        "dot": {"size": [2, 1], "shapes": [{"rect": [1, 0, 1, 1], "color": "#ff0000"}]}}})";
    std::ofstream(dir + "/shapes.json") << shapes;
    const ToolRun run = Tool("--bake " + dir + "/shapes.json");
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json baked = nlohmann::json::parse(run.out)["sprites"];
    ASSERT_EQ(baked.size(), 2u) << run.out;
    EXPECT_EQ(baked["dot"]["rows"], nlohmann::json::array({".a"}));
    EXPECT_EQ(baked["dot"]["palette"], nlohmann::json({{"a", "#ff0000"}}));

    nlohmann::json sheets = nlohmann::json::object();
    // Each baked sprite becomes a sheet with one cell as large as the sprite. The "baked/" prefix
    // keeps the names apart from the originals, which are loaded into the same DataSet and would
    // otherwise count as defined twice.
    for (const auto& [name, b] : baked.items())
        sheets["baked/" + name] = {{"cell", b["size"]},
                                   {"pivot", b["pivot"]},
                                   {"palette", b["palette"]},
                                   {"frames", {"baked/" + name}},
                                   {"rows", b["rows"]}};
    DataSet data;
    DataErrors errors;
    data.AddText("art/shapes.json", shapes, errors);
    data.AddText("art/baked.json", nlohmann::json({{"format", 1}, {"sheets", sheets}}).dump(), errors);
    ASSERT_TRUE(data.Finish(errors)) << errors.lines().front();
    for (const char* name : {"fog", "dot"}) {
        const SpriteAsset* a = data.Get<SpriteAsset>(name);
        const SpriteAsset* b = data.Get<SpriteAsset>(std::string("baked/") + name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->pivot, b->pivot) << name;
        ASSERT_EQ(a->width, b->width);
        ASSERT_EQ(a->height, b->height);
        a->image->Ready();
        b->image->Ready();
        // At() takes whole-picture coordinates, so each side adds its own corner. The sizes were
        // compared first, so one pair of loops fits both. All four bytes count, since the fog's
        // ellipses leave part-transparent pixels where alpha could differ too.
        for (int y = 0; y < a->height; ++y)
            for (int x = 0; x < a->width; ++x)
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(a->image->At(a->x + x, a->y + y)[k], b->image->At(b->x + x, b->y + y)[k])
                        << name << " at " << x << ", " << y;
    }
}

TEST(ArtTool, RefusesToBakeWhatItCannotPaintExactly) {
    const std::string dir = test::TempDir("art_tool_bake_faults");
    // 100 greys in a row: more colours than a palette has characters.
    nlohmann::json many = nlohmann::json::array();
    // i goes from 0 to 99, so the greys run from #000000 to #636363, one column each and no two
    // alike: 100 colours against the 91 allowed. The buffer of 8 exactly fits "#", six digits and
    // the closing zero.
    for (int i = 0; i < 100; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", i, i, i);
        many.push_back({{"rect", {i, 0, 1, 1}}, {"color", hex}});
    }
    std::ofstream(dir + "/many.json")
        << nlohmann::json({{"format", 1}, {"sprites", {{"ramp", {{"size", {100, 1}}, {"shapes", many}}}}}});
    std::ofstream(dir + "/bad.json")
        << R"({"format": 1, "sprites": {"x": {"size": [2, 2], "shapes": [{"rect": [0, 0, 1]}]}}})";
    struct Case {
        std::string args, says;
        int status;
    };
    // A recipe with a fault in it gives status 2, as bad game data does; a file that can't be read
    // or has too many colours gives 1.
    const std::vector<Case> cases{
        {"--bake " + dir + "/many.json", "sprite \"ramp\" has more than 91 colours", 1},
        {"--bake " + dir + "/bad.json", "/sprites/x/shapes/0/rect: expected 4 numbers (x, y, w, h), found 3",
         2},
        {"--bake " + dir + "/missing.json", "cannot read " + dir + "/missing.json", 1},
    };
    for (const auto& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

}  // namespace
}  // namespace rw
