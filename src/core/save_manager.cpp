/*
 * Holds the process's save record in memory and moves it to and from the settings store through
 * Helper. Awake settles which component is the instance and then loads; a later copy marks itself
 * discarded and has its object destroyed. Load leaves `state` usable whether the stored value is
 * good, missing or unreadable. Later changes to `state` reach the store only through Save.
 */
#include "core/save_manager.h"

#include <cstdio>

#include "core/general_game_manager.h"
#include "core/save_helper.h"
#include "platform/engine.h"

namespace rw {

SaveManager* SaveManager::instance_ = nullptr;

void ResetSaveManagerInstance() {
    SaveManager::instance_ = nullptr;
}

RW_COMPONENT(SaveManager) {
    RW_FIELD(state);
    RW_OP(Load);
    t.OpWith("Save", ArgKind::None, [](SaveManager& m, const OpArg&) { m.Save(); });
    RW_OP(Clear);
}
RW_ON_ENGINE_RESET(SaveManager) {
    ResetSaveManagerInstance();
}

void SaveManager::Awake() {
    engine().DontDestroyOnLoad(&gameObject());
    if (instance_ && instance_ != this) {
        // Keeps Update from acting if it still runs before the destruction takes effect.
        discarded_ = true;
        engine().Destroy(&gameObject());
        return;
    }
    instance_ = this;
    Load();
}

void SaveManager::OnDestroy() {
    // A discarded copy must not clear the pointer to the surviving instance.
    if (instance_ == this) instance_ = nullptr;
}

void SaveManager::Update() {
    if (discarded_) return;
    const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    // The game state may not exist yet, so `gm` is tested before isDevBuild is read. `state` is
    // untouched, so a later Save stores the record again.
    if (engine().input.GetKeyDown(Key::Delete) && gm && gm->isDevBuild) engine().settings().DeleteAll();
}

void SaveManager::Load() {
    const auto stored = engine().settings().Get(kSaveKey);
    if (!stored) {
        state = SaveState{};
        Save();
        return;
    }
    SaveRead read = Helper::ReadStored(*stored);
    if (!read.state) {
        // The copy is made before anything can overwrite the value: the next Save replaces what is
        // under "save".
        KeepUnreadable(*stored, read.error);
        state = SaveState{};
        return;
    }
    for (const auto& w : read.warnings) std::fprintf(stderr, "realmwave: the saved %s\n", w.c_str());
    state = *read.state;
}

bool SaveManager::Save() {
    std::string error;
    const auto value = Helper::WriteStored(state, Helper::hash, &error);
    if (!value) {
        std::fprintf(stderr, "realmwave: the game could not be saved: %s\n", error.c_str());
        return false;
    }
    // Reached only with a complete enciphered value, so a cipher failure leaves the earlier save
    // in place.
    if (!engine().settings().Set(kSaveKey, *value)) {
        std::fprintf(stderr,
                     "realmwave: the game could not be saved: the settings store refused the write\n");
        return false;
    }
    return true;
}

void SaveManager::Clear() {
    engine().settings().DeleteAll();
}

void SaveManager::KeepUnreadable(const std::string& value, const std::string& why) {
    // The game state reads the record again on its first frame; one report per damaged value.
    if (value == reportedUnreadable_) return;
    // Set before the copy is tried, so a failed copy is also reported just once.
    reportedUnreadable_ = value;
    SettingsStore& store = engine().settings();
    // An earlier unreadable value stays where it is; this one takes the next free key.
    std::string key = kUnreadableKey;
    // Tries "save.unreadable", then "save.unreadable.2", ".3" and so on, stopping at a free key or
    // one that already holds this value. The same damaged save met in another session thus gets no
    // second copy.
    for (int n = 2; store.HasKey(key) && store.Get(key) != value; ++n)
        key = std::string(kUnreadableKey) + "." + std::to_string(n);
    const bool kept = store.Get(key) == value || store.Set(key, value);
    if (kept) {
        std::fprintf(
            stderr,
            "realmwave: the stored save cannot be read (%s); it is kept as \"%s\" and the game starts from a "
            "new record\n",
            why.c_str(), key.c_str());
    } else {
        std::fprintf(
            stderr,
            "realmwave: the stored save cannot be read (%s) and could not be copied aside; the game starts "
            "from a new record\n",
            why.c_str());
    }
}

}  // namespace rw
