// The art tool against a small data folder: a contact sheet PNG, a shape sprite as rows, faults.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "test_support.h"

namespace rw {
namespace {

using test::ToolRun;

ToolRun Tool(const std::string& args) {
    return test::RunProgram("realmwave-art", args);
}

// Each test its own folder: CTest runs them side by side.
std::string Fixture(const std::string& name) {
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
    std::string head(24, '\0');
    ASSERT_TRUE(f.read(head.data(), 24));
    EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const auto be32 = [&](int at) {
        return (static_cast<unsigned char>(head[at]) << 24) |
               (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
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

}  // namespace
}  // namespace rw
