/*
 * Moves the four static manager pointers into a plain struct and back; the managers themselves are
 * neither copied nor destroyed.
 */
#include "core/game_instances.h"

#include "audio/audio_manager.h"
#include "core/general_game_manager.h"
#include "core/save_manager.h"
#include "dialogue/dialogue_manager.h"

namespace rw {

HeldGameInstances HoldGameInstances() {
    HeldGameInstances held{GeneralGameManager::gmmInstance, DialogueManager::instance, AudioManager::instance,
                           SaveManager::instance_};
    // Cleared only after the copy above. A GeneralGameManager that wakes while gmmInstance points
    // to another destroys its own object.
    GeneralGameManager::gmmInstance = nullptr;
    DialogueManager::instance = nullptr;
    AudioManager::instance = nullptr;
    SaveManager::instance_ = nullptr;
    return held;
}

void RestoreGameInstances(const HeldGameInstances& held) {
    GeneralGameManager::gmmInstance = held.game;
    DialogueManager::instance = held.dialogue;
    AudioManager::instance = held.audio;
    SaveManager::instance_ = held.save;
}

}  // namespace rw
