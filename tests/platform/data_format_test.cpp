// The data files' one layout: compact where it can be, comments kept, and a second pass changes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data_format.h"
#include "test_support.h"

namespace rw {
namespace {

// Returns the text as laid out and marks the test failed if it was refused. The check is an EXPECT
// because an ASSERT needs a function that returns nothing; after a refusal the caller still gets
// whatever was written to out.
std::string Format(const std::string& text) {
    std::string out, error;
    EXPECT_TRUE(FormatData(text, out, error)) << error << "\n" << text;
    return out;
}

// Each case compares the whole output, spaces and final newline included. In the long flat list,
// twelve numbers bring the first line to 103 characters; a thirteenth would bring it to 111, so
// the last three go below, lined up under the first number. The rows and names cases both hold
// three strings of equal length, so equal length alone does not keep a list open.
TEST(DataFormat, LaysOutEachShapeOfValue) {
    const struct {
        const char* what;
        std::string in, want;
    } cases[] = {
        {"short lists and objects close up onto one line",
         "{\n \"position\": [\n  0,\n  0,\n  -10\n ],\n \"c\": [\n  {\n   \"type\": \"Camera\",\n   "
         "\"size\": 5\n  }\n ]\n}",
         "{\n  \"position\": [0, 0, -10],\n  \"c\": [{\"type\": \"Camera\", \"size\": 5}]\n}\n"},
        {"numbers and strings keep their spelling", R"({"a": [1.0, 2.50, -0, 1e3, "\u00e7\n"]})",
         "{\n  \"a\": [1.0, 2.50, -0, 1e3, \"\\u00e7\\n\"]\n}\n"},
        {"an object of more than one level takes a line per entry",
         R"({"o": {"name": "Level", "components": [{"type": "LevelScaling"}]}})",
         "{\n  \"o\": {\n    \"name\": \"Level\",\n    \"components\": [{\"type\": \"LevelScaling\"}]\n  "
         "}\n}\n"},
        {"a long flat list fills lines inside its bracket",
         "{\"v\": [" + std::string("100000, 200000, 300000, 400000, 500000, 600000, 700000, 800000, ") +
             "900000, 110000, 120000, 130000, 140000, 150000, 160000]}",
         "{\n  \"v\": [100000, 200000, 300000, 400000, 500000, 600000, 700000, 800000, 900000, 110000, "
         "120000, 130000,\n"
         "        140000, 150000, 160000]\n}\n"},
        {"a list of objects too long for a line takes one per line; a body opens at the end of its line",
         R"({"clip": {"peak": 0.7, "layers": [{"wave": "square", "duty": 0.25, "freq": 1975.5, "length": 0.04},
            {"wave": "sine", "freq": 2637.0, "start": 0.045, "length": 0.05, "attack": 0.001}]}})",
         "{\n  \"clip\": {\"peak\": 0.7, \"layers\": [\n"
         "    {\"wave\": \"square\", \"duty\": 0.25, \"freq\": 1975.5, \"length\": 0.04},\n"
         "    {\"wave\": \"sine\", \"freq\": 2637.0, \"start\": 0.045, \"length\": 0.05, \"attack\": 0.001}\n"
         "  ]}\n}\n"},
        {"a picture's rows keep one string per line; other names of one length close up",
         R"({"rows": ["..kk..", ".kssk.", "..kk.."], "names": ["a/b", "c/d", "e/f"]})",
         "{\n  \"rows\": [\n    \"..kk..\",\n    \".kssk.\",\n    \"..kk..\"\n  ],\n"
         "  \"names\": [\"a/b\", \"c/d\", \"e/f\"]\n}\n"},
        {"empty values and a bare value", R"({"a": {}, "b": [ ]})", "{\n  \"a\": {},\n  \"b\": []\n}\n"},
        {"comments stay before, after and inside, blank lines stay single",
         "// head\n{\n  // before a\n  \"a\": [1,\n 2], // after a\n\n\n  \"b\": {\"x\": 1 /* x */},\n"
         "  \"c\": [\n    // only a comment\n  ]\n}\n// foot\n",
         "// head\n{\n  // before a\n  \"a\": [1, 2],  // after a\n\n  \"b\": {\n    \"x\": 1  /* x */\n  "
         "},\n"
         "  \"c\": [\n    // only a comment\n  ]\n}\n// foot\n"},
    };
    for (const auto& c : cases) {
        const std::string once = Format(c.in);
        EXPECT_EQ(once, c.want) << c.what;
        // The output must be a fixed point. Otherwise running the tool on a tidy file would keep
        // changing it, and a check for tidy files could not settle.
        EXPECT_EQ(Format(once), once) << c.what << ": a second pass changed the layout";
    }
}

TEST(DataFormat, TextThatIsNotDataIsRefusedWithItsPlace) {
    const struct {
        const char* in;
        // Only a part of the message, looked for anywhere in it; the case of the open comment
        // gives no place.
        const char* error;
    } cases[] = {
        {"{\n  \"a\": 1,\n}", "line 3, column 1: expected another entry after \",\", found \"}\""},
        {"{\"a\" 1}", "line 1, column 6: expected \":\" after the key, found \"1}\""},
        {"{\"a\": \"open}",
         "line 1, column 13: expected the closing quote of a string, found the end of the file"},
        {"[01]", "line 1, column 3: expected \",\" or \"]\", found \"1]\""},
        {"{} {}", "line 1, column 4: expected the end of the file, found \"{}\""},
        {"{\"a\": tru}", "line 1, column 7: expected a value, found \"tru}\""},
        {"/* never closed", "expected the end of a /* comment */"},
    };
    for (const auto& c : cases) {
        std::string out, error;
        EXPECT_FALSE(FormatData(c.in, out, error)) << c.in;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.in << "\n got: " << error;
    }
}

// Every file of the game's data goes through the layout without a fault (the layout checks it still
// holds the same data) and comes out the same on a second pass.
TEST(DataFormat, TheGameDataLaysOutStably) {
    // Counts the files that were laid out, so that a folder without data files fails the test
    // instead of passing with a loop that did nothing.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test::GameDataDir())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string once, twice, error;
        ASSERT_TRUE(FormatData(text.str(), once, error)) << entry.path() << ": " << error;
        ASSERT_TRUE(FormatData(once, twice, error)) << entry.path() << ": " << error;
        // An EXPECT, unlike the two refusals above, so one run lists each file whose layout is
        // unstable.
        EXPECT_EQ(once, twice) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

using test::ToolRun;

// Runs the data tool with the given command line and hands back its exit status and its output.
ToolRun Tool(const std::string& args) {
    return test::RunProgram("realmwave-data", args);
}

// Returns the whole file as text. A file that cannot be opened reads as an empty string, so a
// comparison with known content fails instead of crashing.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tool over a folder: --check names what is not laid out and changes nothing; fmt lays it out;
// a file that is not data is named with its fault and left as it was.
TEST(DataFormat, TheToolChecksAndLaysOutAFolder) {
    const std::string dir = test::TempDir("data_fmt");
    std::filesystem::create_directories(dir + "/sub");
    // The first text holds the same data as tidy.json in another layout. The second has a trailing
    // comma, with the closing brace at column 9.
    const std::string loose = "{\n\"a\": [\n1,\n2\n]\n}\n", broken = "{\"a\": 1,}\n";
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the tool runs. The subfolder shows that the tool goes down into
    // folders, and notes.txt that it passes over files that are not .json.
    std::ofstream(dir + "/sub/loose.json") << loose;
    std::ofstream(dir + "/tidy.json") << "{\n  \"a\": [1, 2]\n}\n";
    std::ofstream(dir + "/notes.txt") << "not data";

    ToolRun check = Tool("fmt --check " + dir);
    EXPECT_EQ(check.status, 1) << check.out;
    EXPECT_NE(check.out.find(dir + "/sub/loose.json: not laid out"), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("tidy.json"), std::string::npos) << check.out;
    EXPECT_EQ(Read(dir + "/sub/loose.json"), loose);

    ToolRun fmt = Tool("fmt " + dir);
    EXPECT_EQ(fmt.status, 0) << fmt.out;
    EXPECT_EQ(Read(dir + "/sub/loose.json"), "{\n  \"a\": [1, 2]\n}\n");
    EXPECT_EQ(Tool("fmt --check " + dir).status, 0);

    // Written only now, because the fmt run over the folder above has to end with status 0.
    std::ofstream(dir + "/broken.json") << broken;
    ToolRun bad = Tool("fmt " + dir + "/broken.json");
    EXPECT_EQ(bad.status, 1) << bad.out;
    EXPECT_NE(bad.out.find("broken.json: line 1, column 9: expected another entry"), std::string::npos)
        << bad.out;
    EXPECT_EQ(Read(dir + "/broken.json"), broken);
    // A command line the tool cannot use ends with 2, apart from the 1 that stands for files with
    // faults.
    EXPECT_EQ(Tool("fmt --tidy").status, 2);
}

}  // namespace
}  // namespace rw
