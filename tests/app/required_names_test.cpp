// The names the game's code looks up (states and parameters it plays and sets, sounds it plays)
// are checked when the data loads: renaming one in data stops the load at
// the file and place that lost it.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/data.h"
#include "test_support.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RequiredNames, ARenameInTheGameDataFailsTheLoadWhereItHappened) {
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* fault;
    } cases[] = {
        {"characters/hero/anim.json", "\"name\": \"Idle\"", "\"name\": \"Idling\"",
         "data/characters/hero/anim.json: /states: no animation state \"Idle\", which Player uses"},
        {"characters/hero/anim.json", "\"OnAir\":", "\"InAir\":",
         "data/characters/hero/anim.json: /parameters: no animation parameter \"OnAir\", which Player uses "
         "(was it "
         "renamed "
         "\"InAir\"?)"},
        {"templates/audio/sound_catalogue.json", "\"name\": \"parry\"", "\"name\": \"Parry\"",
         "/sounds: no sound \"parry\", which Player uses (was it renamed \"Parry\"?)"},
    };
    for (const auto& c : cases) {
        const std::string dir = test::TempDir("required_names");
        fs::remove_all(dir);
        fs::copy(test::GameDataDir(), dir, fs::copy_options::recursive);
        std::string text = ReadText(fs::path(dir) / c.file);
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.file << " no longer holds " << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(fs::path(dir) / c.file) << text;

        DataSet data;
        DataErrors errors;
        EXPECT_FALSE(data.Load(dir, errors)) << c.file;
        EXPECT_NE(errors.Joined().find(c.fault), std::string::npos) << c.fault << "\n--- got:\n"
                                                                    << errors.Joined();
    }
}

}  // namespace
}  // namespace rw
