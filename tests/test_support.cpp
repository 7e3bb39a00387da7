#include "test_support.h"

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

std::string TempDir(const std::string& name) {
    const std::string dir = std::string(RW_BINARY_DIR) + "/test-tmp/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TestGame::TestGame(std::shared_ptr<DataSet> data, std::uint64_t seed, SettingsStore* store) {
    EngineConfig c;
    c.data = std::move(data);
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

}  // namespace rw::test
