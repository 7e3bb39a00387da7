// The game state's steps that work with other subsystems' objects: the village menu, the hero,
// the conversation table and the sound catalogue. Each one reaches its object through
// that subsystem's own header; where a scene (or this build) has no such object the step finds
// nothing and does nothing, and the steps around it still run.
#include "core/general_game_manager.h"

#include "audio/audio_manager.h"
#include "dialogue/conversation_starter.h"
#include "hero/player.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine.h"
#include "platform/ui/controls.h"
#include "village/start_ui.h"

namespace rw {

// Creation, and scene entry when the menu went with its scene: startUI = the scene's StartUI.
void GeneralGameManager::FindVillageMenu() {
    startUI = engine().FindObjectOfType<StartUI>();
}

// Each frame until found: audioManager = AudioManager.instance, then audManagerFound = true.
void GeneralGameManager::FindAudioManager() {
    if (!AudioManager::instance) return;
    audioManager = AudioManager::instance;
    audManagerFound = true;
}

// Scene entry: a scene with a hero gets every id of equippedSkillsID appended to its skillsID,
// and s2unlocked, s3unlocked and buildPlatform copied into its s2unlocked, s3unlocked and platform.
void GeneralGameManager::GiveHeroSkills() {
    Player* hero = engine().FindObjectOfType<Player>();
    if (!hero) return;
    for (int id : equippedSkillsID) {
        hero->skillsID.push_back(id);
        hero->s2unlocked = s2unlocked;
        hero->s3unlocked = s3unlocked;
        hero->platform = buildPlatform;
    }
}

// Scene entry: convStarter = the scene's ConversationStarter, or none.
void GeneralGameManager::FindConversationTable() {
    convStarter = engine().FindObjectOfType<ConversationStarter>();
}

// Hides the village menu's desktopMenu when asked, shows its dialogueBox and starts conversation
// `index` in systemLanguage on convStarter. False when the scene has no conversation table.
bool GeneralGameManager::PlayConversation(int index, bool hideDesktopMenu) {
    ConversationStarter* table = convStarter.get();
    if (!table) return false;
    if (StartUI* menu = startUI.get()) {
        if (hideDesktopMenu && menu->desktopMenu) menu->desktopMenu->SetActive(false);
        if (menu->dialogueBox) menu->dialogueBox->SetActive(true);
    }
    table->StartConversation(index, systemLanguage);
    return true;
}

// Hides the village menu's dialogueBox and calls StartUI.UnlockSkill(skill). False without a menu.
bool GeneralGameManager::AnnounceSkill(int skill) {
    StartUI* menu = startUI.get();
    if (!menu) return false;
    if (menu->dialogueBox) menu->dialogueBox->SetActive(false);
    menu->UnlockSkill(skill);
    return true;
}

// Load: the menu's bgmToggle and sfxToggle are on when the matching flag is not set. The toggles
// only show the stored state here; switching them by hand is what saves.
void GeneralGameManager::ShowSoundToggles() {
    StartUI* menu = startUI.get();
    if (!menu) return;
    if (menu->bgmToggle) menu->bgmToggle->SetIsOnWithoutNotify(!bgmMuted);
    if (menu->sfxToggle) menu->sfxToggle->SetIsOnWithoutNotify(!sfxMuted);
}

// Load: the mixers' "bgmVol" and "sfxVol" at -80 dB when muted, else 0 dB.
void GeneralGameManager::SetMixerVolumes() {
    AudioMixer* mixer = engine().GetSystem<AudioMixer>();
    if (!mixer) return;
    mixer->SetFloat("bgmVol", bgmMuted ? AudioMixer::kSilentDb : 0.0f);
    mixer->SetFloat("sfxVol", sfxMuted ? AudioMixer::kSilentDb : 0.0f);
}

}  // namespace rw
