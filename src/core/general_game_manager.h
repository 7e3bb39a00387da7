// The game state: the one object that lives across every scene and owns every persistent value
// (gold, potions, levels, wave records, skill slots, story flags, language, sound switches, the
// hero's name). Created with the village scene; every other component finds it when its own
// scene starts and reads and writes its fields directly.
//
// It also decides on its first frame whether the story must be shown, runs a fixed list of steps
// each time a scene finishes loading, copies itself into the save record and back, and offers a
// few shared helpers (SimplifiedValue, SetLockedSkills, PauseGame).
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace rw {

class AudioManager;
class ConversationStarter;
class Player;
class Skill;
class StartUI;

// Scene indices of the scene table.
namespace scenes {
inline constexpr int kStart = 0;
inline constexpr int kVillage = 1;
inline constexpr int kBattle = 2;
inline constexpr int kLoading = 3;
inline constexpr int kStory = 4;
}  // namespace scenes

class GeneralGameManager : public Component {
  public:
    static constexpr int kEmptySkill = 10;  // skill id of an empty slot
    static constexpr int kNoRequest = 100;  // dialogueToPlay / skillToUnlock: nothing pending
    static constexpr int kNoConversation = -1;

    static GeneralGameManager* gmmInstance;

    Ref<ConversationStarter> convStarter;  // the current scene's conversation table, or none
    Ref<AudioManager> audioManager;
    Ref<StartUI> startUI;      // the village menu
    int buildPlatform = 0;     // 0 touch build, 1 desktop build (follows --touch)
    int lastScene = 0;         // the scene the player comes from
    bool mainManager = false;  // runs the scene-entry steps after the language update
    int totalGold = 0;
    int potions = 0;
    int mpPotions = 0;
    int swordLevel = 0;
    int healthLevel = 0;
    int bowLevel = 0;
    int atk = 1;
    int mag = 1;
    int end = 1;
    int dex = 1;
    int spe = 1;
    int maxPotions = 5;
    std::vector<int> Stats;          // [atk, mag, end, dex, spe] after PopulateStats
    std::vector<int> Equips;         // [swordLevel, bowLevel, healthLevel] after PopulateEquips
    std::vector<Ref<Skill>> skills;  // every skill; its position decides when it unlocks
    int highestWave = 0;
    int highestAbyssWave = 0;
    int portalLevel = 0;
    int circles = 0;
    int enterWave = 0;
    int bagLevel = 1;
    bool buyedTeleport = false;
    std::vector<int> equippedSkillsID{kEmptySkill, kEmptySkill, kEmptySkill};
    bool s2unlocked = false;
    bool s3unlocked = false;
    bool isDevBuild = false;  // developer keys and panels; on only in --dev builds
    bool paused = false;
    bool firstTime = false;
    bool enteredPortal = false;
    bool diedOnce = false;
    bool talkWithSmith = false;
    bool talkWithSage = false;
    bool talkWithShop = false;
    bool diedTo1Boss = false;
    bool defeated1Boss = false;
    bool defeated10Boss = false;
    int nBossesDefeated = 0;
    bool hasLoaded = false;
    int dialogueToPlay = kNoRequest;
    int skillToUnlock = kNoRequest;
    bool skillsUnlocked = false;  // developer switch: every skill counts as unlocked
    int systemLanguage = 0;       // 0 English, 1 Portuguese
    int controlType = 0;          // 0 left/right buttons, 1 analog stick
    int gameMode = 0;             // 0 normal, 1 abyss
    bool bgmMuted = false;
    bool sfxMuted = false;
    std::string name = "Character";
    bool audManagerFound = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Copies the state into the save record and stores it.
    void Save();
    // When the stored settings hold a record: reads it and copies it into the state.
    void Load();
    // Recomputes `locked` of every skill in `skills`.
    void SetLockedSkills();
    // Whether the skill at list position `position` is locked under the current records.
    bool SkillLocked(int position) const;
    void PopulateStats();
    void PopulateEquips();
    // A new normal-mode record; the portal opens the first time the record passes wave 9.
    void SetHightestWave(int w);
    // The short amount text: 12M from 10,000,000, 12K from 10,000, else the plain number.
    static std::string SimplifiedValue(int realValue);
    // The language fixed texts are shown in, 0 English or 1 Portuguese: the game state's, or the
    // device's before there is a game state.
    static int TextLanguage(const Engine& e);
    void PauseGame(bool q);
    void LoadFirstScene();

    // The conversation the scene entry starts for the pending requests (after a battle, or
    // `dialogueToPlay`), or kNoConversation.
    int PendingConversation() const;

    // Hides the village menu's desktopMenu when asked, shows its dialogueBox and starts
    // conversation `index` in systemLanguage; false when the scene has no conversation table.
    bool PlayConversation(int index, bool hideDesktopMenu);

    // A new game in memory, as after a deletion of the save: every value back to its new-game
    // default and the first-frame start-up to run again.
    void StartOver();

  private:
    void OnSceneLoaded(int index);
    void SetNewGameDefaults();
    void StartUp();
    void TakeLanguageFromLocale();
    void TakeLanguageFromDevice();

    // Steps that work with other subsystems' objects. Each finds nothing, and does nothing, in a
    // scene (or a build) without the object it needs; the other steps still run.
    void FindVillageMenu();         // creation: startUI
    void FindAudioManager();        // each frame until found
    void GiveHeroSkills();          // scene entry: the hero's skills
    void FindConversationTable();   // scene entry: convStarter
    bool AnnounceSkill(int skill);  // false when there is no menu
    void ShowSoundToggles();        // Load: the menu's sound toggles
    void SetMixerVolumes();         // Load: music and effects volume

    bool discarded_ = false;
    bool nameAbsent_ = false;  // the record read last had no name
};

}  // namespace rw
