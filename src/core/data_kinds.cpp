// The game's own kinds of data file, in the order they load: after every kind the engine reads
// (platform/data_kinds.cpp), before the scenes and templates whose fields name what they make.
#include "platform/data.h"

namespace rw {

RW_DATA_LOADER(LoadSoundData);         // audio/sound_data.cpp
RW_DATA_LOADER(LoadDialogueSpeakers);  // dialogue/conversation.cpp
RW_DATA_LOADER(LoadConversations);     // dialogue/conversation.cpp
RW_DATA_LOADER(LoadDialogueTable);     // dialogue/conversation_starter.cpp

static const GameDataKindsList kGameKinds({
    {"sounds/", &LoadSoundData},  // sound recipes (the mixer's layout is the engine's)
    {"dialogue/speakers.json", &LoadDialogueSpeakers},
    {"dialogue/conversations/", &LoadConversations},  // their lines name the speakers
    {"dialogue/table.json", &LoadDialogueTable},      // names the conversations
});

}  // namespace rw
