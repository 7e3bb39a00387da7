// The save inspector against a real settings store on disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/balance_export.h"
#include "core/save_helper.h"
#include "platform/settings.h"
#include "test_support.h"

namespace rw {
namespace {

using test::RunProgram;
using test::ToolRun;

// Runs the save inspector, the game and the balance tool as programs on real files, and compares
// their exit status and output with what the core functions give. Each test works in a temporary
// folder of its own, where a settings.db passes records between the test, the inspector and the
// game. The tests also fix the exit codes: 0 for success, 1 for input or a folder that cannot be
// used, 2 for a wrong command line.
ToolRun Tool(const std::string& args) {
    return RunProgram("realmwave-save", args);
}

// The game itself, headless, on a store in `dir`, running a short script.
ToolRun Game(const std::string& dir, const std::string& script) {
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the game opens it.
    std::ofstream(dir + "/run.rws") << script;
    return RunProgram("realmwave", "--headless --script " + dir + "/run.rws --data-dir " + dir);
}

TEST(SaveTool, ShowsDecodesAndEncodesTheStoredRecord) {
    const std::string dir = test::TempDir("save_tool");
    const std::string pass = "Tool#Pw8";
    SaveState s;
    s.name = "Ana";
    s.totalGold = 321;
    {
        // The store lives in its own block so that it is closed again before the tool opens the
        // same file.
        std::string error;
        auto store = SqliteSettings::Open(dir + "/settings.db", error);
        ASSERT_TRUE(store) << error;
        store->Set("save", *Helper::WriteStored(s, pass));
    }
    const std::string common = "--data-dir " + dir + " --passphrase '" + pass + "'";

    ToolRun show = Tool("show " + common);
    EXPECT_EQ(show.status, 0) << show.out;
    // rfind with position 0 can match only at the very start, so this means "begins with";
    // otherwise it gives npos.
    EXPECT_EQ(show.out.rfind("name: \"Ana\"\ntotalGold: 321\npotions: 0\n", 0), 0u) << show.out;
    EXPECT_NE(show.out.find("\npaused: false\n"), std::string::npos) << show.out;

    ToolRun decode = Tool("decode " + common);
    ASSERT_EQ(decode.status, 0) << decode.out;
    EXPECT_EQ(decode.out, Helper::Serialize(s)) << "the stored text, byte for byte";

    // decode > f; encode --write f gives back the very value that was stored.
    std::string before;
    {
        std::string error;
        auto store = SqliteSettings::Open(dir + "/settings.db", error);
        ASSERT_TRUE(store) << error;
        before = store->GetString("save");
    }
    std::ofstream(dir + "/same.xml") << decode.out;
    ASSERT_EQ(Tool("encode " + common + " --write " + dir + "/same.xml").status, 0);
    {
        std::string error;
        auto store = SqliteSettings::Open(dir + "/settings.db", error);
        ASSERT_TRUE(store) << error;
        // Holds only while enciphering is repeatable: the same text and passphrase must give the
        // same value, with nothing random mixed in.
        EXPECT_EQ(store->GetString("save"), before);
    }

    // Edit the text and write it back through encode.
    std::string edited = decode.out;
    // 14 is the length of "<totalGold>321": 11 for the tag and 3 for the digits. The closing tag
    // stays as it was.
    edited.replace(edited.find("<totalGold>321"), 14, "<totalGold>900");
    std::ofstream(dir + "/edited.xml") << edited;
    ToolRun encode = Tool("encode " + common + " --write " + dir + "/edited.xml");
    ASSERT_EQ(encode.status, 0) << encode.out;
    EXPECT_NE(Tool("show " + common).out.find("totalGold: 900\n"), std::string::npos);
    // encode prints the value and a newline; the last character is cut off so that the bare value
    // can be passed as an argument.
    ToolRun again = Tool("decode " + common + " " + encode.out.substr(0, encode.out.size() - 1));
    EXPECT_EQ(again.out, edited);

    ToolRun wrong = Tool("show --data-dir " + dir + " --passphrase Wrong123");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.out.find("cannot be read"), std::string::npos) << wrong.out;
    // Well-formed XML with another root element must be refused too, not read as an empty record.
    std::ofstream(dir + "/bad.xml") << "<Other/>";
    EXPECT_EQ(Tool("encode " + common + " " + dir + "/bad.xml").status, 1);
    EXPECT_EQ(Tool("show --data-dir " + dir + "/missing").status, 1);
    EXPECT_EQ(Tool("frobnicate").status, 2);
}

TEST(SaveTool, ShowsTheRecordTheGameLeavesAndTheGameKeepsADamagedValueAside) {
    const std::string dir = test::TempDir("save_tool_game");
    const std::string firstLaunch = "scene village\nframes 3\nexpect scene == story\n";
    ToolRun game = Game(dir, firstLaunch);
    // The script itself calls no save, so the record shown next is one the game writes by itself
    // on a first launch.
    ASSERT_EQ(game.status, 0) << game.out;
    ToolRun show = Tool("show --data-dir " + dir);
    ASSERT_EQ(show.status, 0) << show.out;
    EXPECT_NE(show.out.find("\nfirstTime: true\n"), std::string::npos) << show.out;
    EXPECT_EQ(show.out.rfind("name: (none)\ntotalGold: 0\n", 0), 0u) << show.out;

    const std::string damaged = "bm90IGEgc2F2ZQ==";  // Base64, but not enciphered blocks
    {
        std::string error;
        auto store = SqliteSettings::Open(dir + "/settings.db", error);
        ASSERT_TRUE(store) << error;
        store->Set("save", damaged);
    }
    // The damaged value stays under "save" until the game next saves; the story's first save here.
    game = Game(dir, firstLaunch + "call GameManager:GeneralGameManager.Save\n");
    ASSERT_EQ(game.status, 0) << game.out;
    EXPECT_NE(game.out.find("save.unreadable"), std::string::npos) << game.out;
    std::string error;
    auto store = SqliteSettings::Open(dir + "/settings.db", error);
    ASSERT_TRUE(store) << error;
    // Comparing optionals tells a missing key from an empty value, and the damaged text must be
    // kept unchanged.
    EXPECT_EQ(store->Get("save.unreadable"), std::optional<std::string>(damaged));
    EXPECT_EQ(Tool("show --data-dir " + dir).status, 0) << "the next save is a readable record";
}

TEST(BalanceTool, WritesBothCurveFilesWithTheGamesWriter) {
    const std::string dir = test::TempDir("balance_tool");
    std::string error;
    ASSERT_TRUE(WriteBalanceCurves(dir, Level(1, nullptr), error)) << error;
    // Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as an
    // empty string.
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    // Neither "made" nor "here" exists yet, so the tool has to create the whole path.
    ToolRun run = RunProgram("realmwave-balance", dir + "/made/here");
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* file : {"/CostForLevelUp.csv", "/GoldDropPerWave.csv"}) {
        const std::string text = read(dir + "/made/here" + file);
        // Without this, two missing files would both read as empty and pass as equal.
        EXPECT_FALSE(text.empty()) << file;
        EXPECT_EQ(text, read(dir + file)) << file;
    }
    EXPECT_EQ(RunProgram("realmwave-balance", "").status, 2);
    // A plain file already has the name of the wanted folder, so the folder cannot be made.
    std::ofstream(dir + "/taken") << "a file, not a folder";
    EXPECT_EQ(RunProgram("realmwave-balance", dir + "/taken").status, 1);
}

}  // namespace
}  // namespace rw
