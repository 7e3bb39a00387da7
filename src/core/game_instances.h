// The game's one-of-a-kind managers (game state, dialogue, sound, saving) belong to one engine at
// a time: each new engine clears them, and the first of each kind in a scene takes the place. A
// second engine made while the first waits (a replay watched from the village) would take them
// over; HoldGameInstances puts the waiting engine's aside, RestoreGameInstances gives them back
// once the second engine is gone.
#pragma once

namespace rw {

class AudioManager;
class DialogueManager;
class GeneralGameManager;
class SaveManager;

struct HeldGameInstances {
    GeneralGameManager* game = nullptr;
    DialogueManager* dialogue = nullptr;
    AudioManager* audio = nullptr;
    SaveManager* save = nullptr;
};

// Takes them out (all left empty, as for a new engine).
HeldGameInstances HoldGameInstances();
void RestoreGameInstances(const HeldGameInstances& held);

}  // namespace rw
