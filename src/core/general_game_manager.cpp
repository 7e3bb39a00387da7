#include "core/general_game_manager.h"

#include <thread>

#include "audio/audio_manager.h"
#include "core/save_manager.h"
#include "platform/engine.h"
#include "skills/skill.h"

namespace rw {

namespace {

// Conversations the scene entry starts on its own.
constexpr int kIntroConversation = 0;        // the village's first conversation, before the portal opens
constexpr int kAfterBattleConversation = 1;  // every return from a battle until the first death's story
constexpr int kFirstBossConversation = 7;    // left by the battle after the first boss
constexpr int kNoConversationToo = 5;        // a request value that, like kNoRequest, plays nothing

constexpr int kLeastPotionBag = 5;
constexpr int kFirstBagLevel = 1;
constexpr int kWavesPerSkill = 10;  // skill i unlocks once wave 10 (i + 1) has been cleared
constexpr int kPortalWave = 9;      // passing this wave opens the portal
constexpr int kPortalLevelOpen = 10;
constexpr int kTouchWidth = 1920;
constexpr int kTouchHeight = 1080;

// The values the game state and the save record keep under the same name (those RW_SAVE_RECORD
// marks Shared), copied as they stand in both directions. The others are copied by Save and Load
// themselves.
#define RW_SHARED_Shared(field) v(&GeneralGameManager::field, &SaveState::field);
#define RW_SHARED_Own(field)
#define RW_SHARED_Never(field)
#define RW_SHARED_VALUE(type, field, value, kept) RW_SHARED_##kept(field)
template <class Visitor>
void ForEachSharedValue(Visitor&& v) {
    RW_SAVE_RECORD(RW_SHARED_VALUE)
}
#undef RW_SHARED_VALUE
#undef RW_SHARED_Never
#undef RW_SHARED_Own
#undef RW_SHARED_Shared

}  // namespace

GeneralGameManager* GeneralGameManager::gmmInstance = nullptr;

RW_COMPONENT(GeneralGameManager) {
    // convStarter and startUI join when their subsystems bring those types.
    RW_FIELD(audioManager);
    RW_FIELD(buildPlatform);
    RW_FIELD(lastScene);
    RW_FIELD(mainManager);
    RW_FIELD(totalGold);
    RW_FIELD(potions);
    RW_FIELD(mpPotions);
    RW_FIELD(swordLevel);
    RW_FIELD(healthLevel);
    RW_FIELD(bowLevel);
    RW_FIELD(atk);
    RW_FIELD(mag);
    RW_FIELD(end);
    RW_FIELD(dex);
    RW_FIELD(spe);
    RW_FIELD(maxPotions);
    RW_FIELD(Stats);
    RW_FIELD(Equips);
    RW_FIELD(skills);
    RW_FIELD(highestWave);
    RW_FIELD(highestAbyssWave);
    RW_FIELD(portalLevel);
    RW_FIELD(circles);
    RW_FIELD(enterWave);
    RW_FIELD(bagLevel);
    RW_FIELD(buyedTeleport);
    RW_FIELD(equippedSkillsID);
    RW_FIELD(s2unlocked);
    RW_FIELD(s3unlocked);
    RW_FIELD(isDevBuild);
    RW_FIELD(paused);
    RW_FIELD(firstTime);
    RW_FIELD(enteredPortal);
    RW_FIELD(diedOnce);
    RW_FIELD(talkWithSmith);
    RW_FIELD(talkWithSage);
    RW_FIELD(talkWithShop);
    RW_FIELD(diedTo1Boss);
    RW_FIELD(defeated1Boss);
    RW_FIELD(defeated10Boss);
    RW_FIELD(nBossesDefeated);
    RW_FIELD(hasLoaded);
    RW_FIELD(dialogueToPlay);
    RW_FIELD(skillToUnlock);
    RW_FIELD(skillsUnlocked);
    RW_FIELD(systemLanguage);
    RW_FIELD(controlType);
    RW_FIELD(gameMode);
    RW_FIELD(bgmMuted);
    RW_FIELD(sfxMuted);
    RW_FIELD(name);
    RW_FIELD(audManagerFound);
    RW_OP(Save);
    RW_OP(Load);
    RW_OP(SetLockedSkills);
    RW_OP(PopulateStats);
    RW_OP(PopulateEquips);
    RW_OP(SetHightestWave);
    RW_OP(PauseGame);
    RW_OP(LoadFirstScene);
}
RW_ON_ENGINE_RESET(GeneralGameManager) {
    GeneralGameManager::gmmInstance = nullptr;
}

// ---- creation and lifetime ---------------------------------------------------------------------

void GeneralGameManager::Awake() {
    // A second copy arrives each time the village scene is loaded again; the first one stays.
    if (gmmInstance && gmmInstance != this) {
        discarded_ = true;
        engine().Destroy(&gameObject());
        return;
    }
    gmmInstance = this;

    // The build decides the platform: the touch build is the phone game.
    buildPlatform = engine().touchBuild ? 0 : 1;
    Device& device = engine().device;
    if (buildPlatform != 0) {
        systemLanguage = 0;
    } else {
        TakeLanguageFromLocale();
        device.landscape = true;
        // The phone's full-screen landscape, unless the player started the game in a window.
        if (!device.keepWindowed) {
            device.requestedWidth = kTouchWidth;
            device.requestedHeight = kTouchHeight;
            device.requestedFullscreen = true;
        }
    }
    engine().DontDestroyOnLoad(&gameObject());
    while (!device.LocalizationReady()) std::this_thread::yield();
    FindVillageMenu();
    SetNewGameDefaults();
    // Developer keys (deleting every stored setting, clearing waves) only in developer builds.
    isDevBuild = engine().devBuild;
}

void GeneralGameManager::SetNewGameDefaults() {
    portalLevel = 0;
    totalGold = 0;
    potions = 0;
    mag = end = dex = spe = 1;
    maxPotions = kLeastPotionBag;
    highestWave = 0;
    highestAbyssWave = 0;
    enterWave = 0;
    bagLevel = 1;
    swordLevel = healthLevel = bowLevel = 0;
    atk = 1;
    buyedTeleport = false;
    equippedSkillsID = {kEmptySkill, kEmptySkill, kEmptySkill};
    hasLoaded = false;
    skillsUnlocked = false;
    s2unlocked = s3unlocked = false;
    paused = false;
    dialogueToPlay = kNoRequest;
    skillToUnlock = kNoRequest;
    bgmMuted = false;
    name = "Character";
}

void GeneralGameManager::StartOver() {
    SetNewGameDefaults();
    // The values a new game only ever gets from its first record.
    mpPotions = 0;
    circles = 0;
    firstTime = enteredPortal = diedOnce = false;
    talkWithSmith = talkWithSage = talkWithShop = false;
    diedTo1Boss = defeated1Boss = defeated10Boss = false;
    nBossesDefeated = 0;
    controlType = 0;
    gameMode = 0;
    sfxMuted = false;
    lastScene = scenes::kStart;
    ShowSoundToggles();
    SetMixerVolumes();
}

void GeneralGameManager::OnEnable() {
    if (discarded_) return;
    engine().AddSceneLoadedListener(this, [this](int index) { OnSceneLoaded(index); });
}

void GeneralGameManager::OnDisable() {
    engine().RemoveSceneLoadedListeners(this);
}

void GeneralGameManager::OnDestroy() {
    if (gmmInstance == this) gmmInstance = nullptr;
}

// ---- each frame --------------------------------------------------------------------------------

void GeneralGameManager::Update() {
    if (discarded_) return;
    if (!audManagerFound) FindAudioManager();
    if (hasLoaded) return;
    StartUp();
}

void GeneralGameManager::StartUp() {
    if (engine().settings().HasKey(SaveManager::kSaveKey)) {
        Load();
    } else {
        TakeLanguageFromDevice();
    }
    if (firstTime) {
        lastScene = scenes::kVillage;
        engine().LoadScene(scenes::kStory);
    } else if (!diedOnce && !defeated1Boss) {
        // Left the story or the first battles before either flag was set: the story starts over.
        firstTime = true;
        enteredPortal = false;
        Save();
        lastScene = scenes::kVillage;
        engine().LoadScene(scenes::kStory);
    }
    hasLoaded = true;
}

// Both builds follow the selected locale, which the options and the stored record choose: forcing
// English on the desktop build at every scene change would undo the player's choice of language.
void GeneralGameManager::TakeLanguageFromLocale() {
    // Entries 0 and 1 of the locale list are English and Portuguese; any other keeps the language.
    const int selected = engine().device.SelectedLocale();
    if (selected == 0 || selected == 1) systemLanguage = selected;
}

void GeneralGameManager::TakeLanguageFromDevice() {
    const std::string language = engine().device.DeviceLanguage();
    if (language == "English") {
        systemLanguage = 0;
    } else if (language == "Portuguese") {
        systemLanguage = 1;
    }
}

// ---- scene entry -------------------------------------------------------------------------------

void GeneralGameManager::OnSceneLoaded(int /*index*/) {
    if (discarded_) return;
    TakeLanguageFromLocale();
    paused = false;
    if (!mainManager) return;

    // The menu found at creation went with its scene; a village loaded later brings its own.
    if (!startUI) FindVillageMenu();
    GiveHeroSkills();
    FindConversationTable();
    SetLockedSkills();
    if (hasLoaded && !enteredPortal && convStarter) PlayConversation(kIntroConversation, false);
    if (lastScene == scenes::kBattle) Save();
    // A request stays pending when the scene cannot play it (no menu, no conversation table).
    const int conversation = PendingConversation();
    if (conversation != kNoConversation && PlayConversation(conversation, true)) dialogueToPlay = kNoRequest;
    if (skillToUnlock != kNoRequest && AnnounceSkill(skillToUnlock)) skillToUnlock = kNoRequest;
}

int GeneralGameManager::PendingConversation() const {
    if (lastScene == scenes::kBattle && !diedOnce && dialogueToPlay != kFirstBossConversation)
        return kAfterBattleConversation;
    if (dialogueToPlay != kNoConversationToo && dialogueToPlay != kNoRequest) return dialogueToPlay;
    return kNoConversation;
}

// ---- the record --------------------------------------------------------------------------------

void GeneralGameManager::Save() {
    SaveManager* store = SaveManager::Instance();
    if (!store) return;
    SaveState& s = store->state;
    ForEachSharedValue([&](auto mine, auto stored) { s.*stored = this->*mine; });
    s.maxPotions = maxPotions;
    s.systemLanguage = systemLanguage;
    const auto slot = [this](std::size_t i) {
        return i < equippedSkillsID.size() ? equippedSkillsID[i] : kEmptySkill;
    };
    s.equippedSkill1 = slot(0);
    s.equippedSkill2 = slot(1);
    s.equippedSkill3 = slot(2);
    // Only a record that came without a name, untouched since, goes on without one: an empty
    // name is still a name and is written as such.
    if (name.empty() && nameAbsent_) {
        s.name.reset();
    } else {
        s.name = name;
    }
    store->Save();
}

void GeneralGameManager::Load() {
    if (!engine().settings().HasKey(SaveManager::kSaveKey)) return;
    SaveManager* store = SaveManager::Instance();
    if (!store) return;
    store->Load();
    const SaveState& s = store->state;
    ForEachSharedValue([&](auto mine, auto stored) { this->*mine = s.*stored; });
    maxPotions = s.maxPotions > kLeastPotionBag ? s.maxPotions : kLeastPotionBag;
    // Records once began the bag at level 0, which made the first bigger bag free: read as level 1.
    bagLevel = s.bagLevel > kFirstBagLevel ? s.bagLevel : kFirstBagLevel;
    if (equippedSkillsID.size() < 3) equippedSkillsID.resize(3, kEmptySkill);
    // Slots index the skill lists; an id no skill has (a hand-edited record) is an empty slot.
    const auto slotId = [](int id) { return id >= 0 && id <= kEmptySkill ? id : kEmptySkill; };
    equippedSkillsID[0] = slotId(s.equippedSkill1);
    equippedSkillsID[1] = slotId(s.equippedSkill2);
    equippedSkillsID[2] = slotId(s.equippedSkill3);
    // The record's language selects the locale, and shows at once: waiting for the next scene entry
    // would leave the village of a Portuguese player in English until the first battle.
    engine().device.SelectLocale(s.systemLanguage);
    if (s.systemLanguage == 0 || s.systemLanguage == 1) systemLanguage = s.systemLanguage;
    ShowSoundToggles();
    SetMixerVolumes();
    name = s.name.value_or("");
    nameAbsent_ = !s.name;
}

// ---- shared helpers ----------------------------------------------------------------------------

void GeneralGameManager::SetLockedSkills() {
    for (std::size_t i = 0; i < skills.size(); ++i)
        if (Skill* skill = skills[i].get()) skill->locked = SkillLocked(static_cast<int>(i));
}

bool GeneralGameManager::SkillLocked(int position) const {
    return !skillsUnlocked && position * kWavesPerSkill + kWavesPerSkill > highestWave;
}

void GeneralGameManager::PopulateStats() {
    Stats = {atk, mag, end, dex, spe};
}

void GeneralGameManager::PopulateEquips() {
    Equips = {swordLevel, bowLevel, healthLevel};
}

void GeneralGameManager::SetHightestWave(int w) {
    if (w > kPortalWave && highestWave <= kPortalWave) portalLevel = kPortalLevelOpen;
    highestWave = w;
}

int GeneralGameManager::TextLanguage(const Engine& e) {
    if (gmmInstance) return gmmInstance->systemLanguage == 1 ? 1 : 0;
    return e.device.SelectedLocale() == 1 ? 1 : 0;
}

std::string GeneralGameManager::SimplifiedValue(int realValue) {
    if (realValue >= 10'000'000) return std::to_string(realValue / 1'000'000) + "M";
    if (realValue >= 10'000) return std::to_string(realValue / 1'000) + "K";
    return std::to_string(realValue);
}

void GeneralGameManager::PauseGame(bool q) {
    engine().time.timeScale = q ? 0.0f : 1.0f;
}

void GeneralGameManager::LoadFirstScene() {
    engine().LoadScene(scenes::kVillage);
}

}  // namespace rw
