/*
 * Builds data sets, scratch folders and whole engines for the tests, and runs the build's own
 * programs. Faults gather in a DataErrors while files are added, then again in Finish, so a data
 * set is judged only after both. MakeData and GameData turn faults into test failures, while
 * DataFaults hands them back. TestGame feeds its engine one BeginFrame before each Frame.
 */
#include "test_support.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

// The engine's tests link the engine alone; the game's tests get the game's systems too.
#ifdef RW_TEST_GAME
#include "core/systems.h"
#endif

namespace rw::test {

std::shared_ptr<DataSet> MakeData(const std::map<std::string, std::string>& files) {
    auto data = std::make_shared<DataSet>();
    DataErrors errors;
    for (const auto& [name, text] : files) data->AddText(name, text, errors);
    data->Finish(errors);
    EXPECT_TRUE(errors.empty()) << errors.Joined();
    return data;
}

std::vector<std::string> DataFaults(const std::map<std::string, std::string>& files) {
    DataSet data;
    DataErrors errors;
    for (const auto& [name, text] : files) data.AddText(name, text, errors);
    data.Finish(errors);
    return errors.lines();
}

std::shared_ptr<DataSet> GameData() {
    // Built on the first call and shared afterwards, so a load fault fails only the test that asks
    // first.
    static std::shared_ptr<DataSet> data = [] {
        auto d = std::make_shared<DataSet>();
        DataErrors errors;
        EXPECT_TRUE(d->Load(GameDataDir(), errors)) << errors.Joined();
        return d;
    }();
    return data;
}

std::string GameDataDir() {
    return std::string(RW_SOURCE_DIR) + "/data";
}

std::string FixtureDir(const std::string& name) {
    return std::string(RW_TEST_DIR) + "/fixtures/" + name;
}

ToolRun RunProgram(const std::string& program, const std::string& args) {
    ToolRun r;
    const std::string cmd = std::string(RW_BINARY_DIR) + "/" + program + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    // The result still holds status -1 and no output here.
    if (!p) return r;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    // pclose gives a wait status, not an exit code; a program ended by a signal yields -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string TempDir(const std::string& name) {
    const std::string dir = std::string(RW_BINARY_DIR) + "/test-tmp/" + name;
    // Clears what an earlier run left, so two tests must not share a name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TestGame::TestGame(std::shared_ptr<DataSet> data, std::uint64_t seed, SettingsStore* store) {
    EngineConfig c;
    c.data = std::move(data);
    // The engine keeps a pointer to the store. The member settings is declared before engine and
    // so is destroyed after it.
    c.settings = store ? store : &settings;
    c.seed = seed;
    engine = std::make_unique<Engine>(c);
#ifdef RW_TEST_GAME
    InstallSystems(*engine);
#else
    InstallEngineSystems(*engine);
#endif
}

void TestGame::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        engine->input.BeginFrame();
        engine->Frame(dt);
    }
}

void TestGame::Tap(Key k, float dt) {
    for (const bool down : {true, false}) {
        engine->input.BeginFrame();
        // Set between BeginFrame and Frame, so the change belongs to the frame about to run.
        engine->input.SetKey(k, down);
        engine->Frame(dt);
    }
}

}  // namespace rw::test
