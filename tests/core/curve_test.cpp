// The experience curve and the balance tables written from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/balance_export.h"
#include "core/level.h"
#include "test_support.h"

namespace rw {
namespace {

// Pins the experience curve to fixed whole numbers, then checks the tables derived from it: single
// lines through CurveLine, whole files through WriteBalanceCurves, and last the name list that a
// CSVWriter component writes inside a small running scene. Files go to a temporary folder and are
// read back in binary, so the byte order mark and the line ends are compared exactly as written.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Curve, ReproducesTheSinglePrecisionReferenceValues) {
    const Level curve(1, nullptr);
    // Levels below 2 need no experience. From 99 on each level adds a flat 50000: level 150 is
    // 13084430 + 50 * 50000 = 15584430, and level 10000 is 13084430 + 9900 * 50000 = 508084430,
    // which still fits an int.
    const std::pair<int, int> reference[] = {
        {-5, 0},       {0, 0},         {1, 0},          {2, 83},         {3, 174},
        {5, 388},      {10, 1154},     {11, 1358},      {20, 4470},      {30, 13363},
        {40, 37224},   {50, 101333},   {60, 273742},    {70, 737627},    {80, 1986068},
        {90, 5346331}, {99, 13034430}, {100, 13084430}, {150, 15584430}, {10000, 508084430},
    };
    for (const auto& [level, xp] : reference) EXPECT_EQ(curve.GetXPForLevel(level), xp) << "level " << level;
    for (int level = 100; level < 120; ++level)
        EXPECT_EQ(curve.GetXPForLevel(level + 1) - curve.GetXPForLevel(level), 50000) << level;
}

TEST(Curve, ConstructionSetsTheCapAndTheExperienceOfItsLevel) {
    const Level curve(10, nullptr);
    EXPECT_EQ(curve.MAX_LEVEL, 10000);
    EXPECT_EQ(curve.MAX_EXP, 508084430);
    EXPECT_EQ(curve.currentLevel, 10);
    EXPECT_EQ(curve.experience, 1154);
}

TEST(BalanceTables, CurveLinesForTheFirstLevels) {
    const Level curve(1, nullptr);
    // A row needs the level's value and the one before it. For level 2 the cost is 13 after 5, so
    // the difference is 8 and the share 8 / 13, cut to 61%.
    auto line = [&](int (*value)(const Level&, int), int level) {
        return CurveLine(level, value(curve, level), value(curve, level - 1));
    };
    EXPECT_EQ(line(CostForLevelUp, 1), "1;5;5;100%");
    EXPECT_EQ(line(CostForLevelUp, 2), "2;13;8;61%");
    EXPECT_EQ(line(GoldDropPerWave, 1), "1;5;0;0%");
    EXPECT_EQ(line(GoldDropPerWave, 2), "2;5;0;0%");  // 83 * 5 / 500 truncates to 0
    EXPECT_EQ(CurveLine(1, 0, 0), "1;0;0;0%");        // no division by a zero value
}

TEST(BalanceTables, BothFilesAreWrittenWithOneByteOrderMarkAndNinetyNineRows) {
    const std::string dir = test::TempDir("balance_tables");
    std::string error;
    ASSERT_TRUE(WriteBalanceCurves(dir, Level(1, nullptr), error)) << error;
    for (const char* file : {"/CostForLevelUp.csv", "/GoldDropPerWave.csv"}) {
        const std::string text = ReadFile(dir + file);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(text.rfind("\xEF\xBB\xBFLevel;Value;Dif;+%\n1;", 0), 0u) << file;
        // Starts at byte 1 to step over the leading mark; a hit would be a second mark further in.
        EXPECT_EQ(text.find("\xEF\xBB\xBF", 1), std::string::npos) << file;
        // One header line plus 99 rows, each ended by a newline.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 100) << file;
        EXPECT_NE(text.find("\n99;"), std::string::npos) << file;
        EXPECT_EQ(text.back(), '\n');
    }
    EXPECT_NE(ReadFile(dir + "/CostForLevelUp.csv").find("\n99;521872;"), std::string::npos);
    // The folder does not exist, so the write must fail and name the file it could not write.
    EXPECT_FALSE(WriteBalanceCurves(dir + "/no/such/folder", Level(1, nullptr), error));
    EXPECT_NE(error.find("CostForLevelUp.csv"), std::string::npos) << error;
}

TEST(BalanceTables, NameListIsWrittenOnSpaceAndAnEmptyListLeavesTheFileAlone) {
    const std::string dir = test::TempDir("name_list");
    auto data = test::MakeData(
        {{"scenes.json", R"({"format": 1, "scenes": ["a"]})"}, {"scenes/a.json", R"({"format": 1, "objects": [
                                   {"name": "Full", "components": [{"type": "CSVWriter",
                                     "myNList": {"n": [{"name": "Slime", "health": 12}, {"name": "Ogre", "health": 300}]}}]},
                                   {"name": "Empty", "components": [{"type": "CSVWriter"}]}]})"}});
    test::TestGame g(data);
    // Set before the scene starts, because the component's file name is built from this folder.
    g.engine->device.dataFolder = dir;
    ASSERT_TRUE(g.engine->StartScene(0));
    g.Frames(1);
    auto* full = g.engine->Find("Full")->GetComponent<CSVWriter>();
    auto* empty = g.engine->Find("Empty")->GetComponent<CSVWriter>();
    EXPECT_EQ(full->filename, dir + "/test.csv");
    { std::ofstream(dir + "/test.csv") << "kept"; }
    empty->WriteCSV();
    EXPECT_EQ(ReadFile(dir + "/test.csv"), "kept");
    // Both components share one file and both see the key. The full one replaces "kept" with its
    // rows, and the empty one must not wipe them.
    g.engine->input.BeginFrame();
    g.engine->input.SetKey(Key::Space, true);
    g.engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(ReadFile(dir + "/test.csv"), "\xEF\xBB\xBFName;Health\nSlime;12\nOgre;300\n");
}

}  // namespace
}  // namespace rw
