// Small helpers shared by the engine and game tests.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace rw::test {

// A data set from inline files ({"scenes.json", "..."}); faults fail the calling test.
std::shared_ptr<DataSet> MakeData(const std::map<std::string, std::string>& files);
// The same, returning the fault lines instead.
std::vector<std::string> DataFaults(const std::map<std::string, std::string>& files);
// The game's real data folder.
std::string GameDataDir();
// The game's real data, read and checked once for the whole test program.
std::shared_ptr<DataSet> GameData();
// A folder of test fixtures (tests/fixtures/NAME), e.g. "sample": scenes read on top of the game's.
std::string FixtureDir(const std::string& name);
// A fresh, empty folder under the build tree for one test.
std::string TempDir(const std::string& name);

// What one of the build's programs printed (standard output and error together) and its exit
// status (-1 when it did not exit by itself).
struct ToolRun {
    int status = -1;
    std::string out;
};
// Runs PROGRAM, a program of this build named as in the build folder, with ARGS (words for the
// shell, quoted by the caller).
ToolRun RunProgram(const std::string& program, const std::string& args);

// An engine with every system installed (the engine's alone in the engine's tests), on the given
// data and an in-memory store.
struct TestGame {
    // `store`, when given, is used instead of `settings` (a store that fails on purpose).
    explicit TestGame(std::shared_ptr<DataSet> data, std::uint64_t seed = 1, SettingsStore* store = nullptr);
    MemorySettings settings;
    std::unique_ptr<Engine> engine;
    void Frames(int n, float dt = 1.0f / 60.0f);
    // A key down for one frame and up the next, as a player taps it.
    void Tap(Key k, float dt = 1.0f / 60.0f);
};

}  // namespace rw::test
