// The game's sounds on their own, and SDL's disk driver standing in for a sound card.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "test_support.h"

namespace rw::test {

// The game's sounds, mixer and catalogue template, on their own: fresh clips, none made yet.
inline std::shared_ptr<DataSet> GameSounds() {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    const fs::path root = GameDataDir();
    for (const char* folder : {"sounds", "templates/audio"})
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            files[fs::relative(e.path(), root).generic_string()] = {std::istreambuf_iterator<char>(in), {}};
        }
    return MakeData(files);
}

inline void UseDiskAudio(const std::string& name) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (TempDir(name) + "/out.raw").c_str(), 1);
}

}  // namespace rw::test
