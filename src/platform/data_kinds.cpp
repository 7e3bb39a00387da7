// The kinds of data file the engine reads, in the order they load. A kind may use what the kinds
// above it made (animation frames name sprites, so art comes first); the game's own kinds follow
// (core/data_kinds.cpp), then the scenes and templates.
#include "platform/data.h"

namespace rw {

RW_DATA_LOADER(LoadEngineSettings);  // engine_settings.cpp
RW_DATA_LOADER(LoadMixerLayout);     // audio/audio_mixer.cpp
void LoadArtFiles(DataSet& data, const std::vector<DataFile>& files, DataErrors& errors);  // render/art.cpp
RW_DATA_LOADER(LoadPhysicsSettings);  // physics/physics_settings.cpp
RW_DATA_LOADER(LoadSortingLayers);    // render/sprite_renderer.cpp
RW_DATA_LOADER(LoadAnimData);         // anim/anim_data.cpp

const std::vector<DataKind>& EngineDataKinds() {
    static const std::vector<DataKind> kinds = {
        {"engine.json", &LoadEngineSettings},
        {"sounds/mixer.json", &LoadMixerLayout},
        {"art/", nullptr, &LoadArtFiles},
        {"physics.json", &LoadPhysicsSettings},
        {"sorting_layers.json", &LoadSortingLayers},
        {"anim/", &LoadAnimData},
    };
    return kinds;
}

}  // namespace rw
