// The game's own kinds of data file, in the order they load: after every kind the engine reads
// (platform/data_kinds.cpp), before the scenes and templates whose fields name what they make.
#include "platform/data.h"

namespace rw {

RW_DATA_LOADER(LoadSoundData);  // audio/sound_data.cpp

static const GameDataKindsList kGameKinds({
    {"sounds/", &LoadSoundData},  // sound recipes (the mixer's layout is the engine's)
});

}  // namespace rw
