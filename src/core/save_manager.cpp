#include "core/save_manager.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/general_game_manager.h"
#include "core/save_helper.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/graphics.h"

namespace rw {

SaveManager* SaveManager::instance_ = nullptr;

namespace {

// A read of the store that failed is tried again this many times, a little later each time: a
// busy store (another process writing) or a passing I/O error clears in milliseconds.
constexpr int kReadTries = 4;
constexpr int kFirstRetryMs = 10;

ReadStatus ReadWithRetries(const SettingsStore& store, const std::string& key, std::string& value) {
    ReadStatus status = store.Read(key, value);
    for (int i = 1, wait = kFirstRetryMs; i < kReadTries && status == ReadStatus::Failed; ++i, wait *= 4) {
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        status = store.Read(key, value);
    }
    return status;
}

const char* NoticeText(int language, bool unreadable) {
    if (unreadable)
        return language == 1
                   ? "Não foi possível ler o progresso guardado. Ele fica intacto: reinicie o jogo."
                   : "Your saved progress could not be read. It is left untouched: restart the game.";
    return language == 1 ? "Não foi possível guardar o progresso." : "Your progress could not be saved.";
}

}  // namespace

const char* SaveManager::ClosingText(int language, bool kept) {
    if (kept)
        return language == 1
                   ? "Outro programa está usando os dados salvos. Seu progresso foi guardado à parte "
                     "e será salvo quando o jogo abrir de novo."
                   : "Another program is using the saved data. Your progress is kept aside and will "
                     "be saved when the game starts again.";
    return language == 1 ? "Não foi possível guardar o progresso." : "Your progress could not be saved.";
}

void ResetSaveManagerInstance() {
    SaveManager::instance_ = nullptr;
}

RW_COMPONENT(SaveManager) {
    RW_FIELD(state);
    RW_FIELD(notice);
    RW_FIELD(noticeText);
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
        discarded_ = true;
        engine().Destroy(&gameObject());
        return;
    }
    instance_ = this;
    if (GameObject* n = notice.get()) n->SetActive(false);
    Load();
}

void SaveManager::OnDestroy() {
    // A discarded copy must not clear the pointer to the surviving instance.
    if (instance_ == this) instance_ = nullptr;
}

void SaveManager::Update() {
    if (discarded_) return;
    const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    if (engine().input.GetKeyDown(Key::Delete) && gm && gm->isDevBuild) engine().settings().DeleteAll();
    // Writes the store finished in the background since the last frame.
    for (const WriteResult& r : engine().settings().TakeWriteResults()) {
        if (std::find(r.keys.begin(), r.keys.end(), kSaveKey) == r.keys.end()) continue;
        if (r.stored) {
            failing_ = false;
        } else {
            SaveFailed(r.error);
        }
    }
    if (GameObject* n = notice.get(); n && n->activeSelf() && engine().time.unscaledTime >= noticeUntil_)
        n->SetActive(false);
}

bool SaveManager::noticeShown() const {
    const GameObject* n = notice.get();
    return n && n->activeSelf();
}

void SaveManager::Load() {
    SettingsStore& store = engine().settings();
    // A build that knows nothing of the check (an older one, run after this) writes the record
    // alone: the store then drops the check with it, and the record loads as one without a check
    // instead of failing a check made for another record.
    store.Tie(kSaveKey, kCheckKey);
    std::string stored, check;
    ReadStatus status = ReadWithRetries(store, kSaveKey, stored);
    const ReadStatus checkStatus =
        status == ReadStatus::Found ? ReadWithRetries(store, kCheckKey, check) : ReadStatus::Missing;
    if (status == ReadStatus::Failed || checkStatus == ReadStatus::Failed) {
        // Not "no record": a new one written now would replace the player's at the next save.
        state = SaveState{};
        if (!storeUnreadable_) {
            storeUnreadable_ = true;
            LogError(
                "the stored settings could not be read; the saved record is left as it is and this run will "
                "not save over it");
            ShowNotice(Notice::StoreUnreadable);
        }
        return;
    }
    if (status == ReadStatus::Missing) {
        state = SaveState{};
        Save();
        return;
    }
    // A record with a check that does not match was changed since the game wrote it: its text
    // may still decode (a flipped bit in a name), and would load wrong without a word.
    if (checkStatus == ReadStatus::Found && !Helper::CheckMatches(stored, check)) {
        KeepUnreadable(stored, "it does not match its check: it was changed or damaged");
        state = SaveState{};
        return;
    }
    SaveRead read = Helper::ReadStored(stored);
    if (!read.state) {
        KeepUnreadable(stored, read.error);
        state = SaveState{};
        return;
    }
    if (reportedWarnings_ != stored) {
        reportedWarnings_ = stored;
        for (const auto& w : read.warnings) LogWarning("the saved " + w);
    }
    state = *read.state;
}

bool SaveManager::Save() {
    if (storeUnreadable_) {
        SaveFailed("the stored settings could not be read at the start");
        return false;
    }
    std::string error;
    const auto value = Helper::WriteStored(state, Helper::hash, &error);
    if (!value) {
        SaveFailed(error);
        return false;
    }
    // The record and its check in one transaction: never one without the other.
    if (!engine().settings().SetAll({{kSaveKey, *value}, {kCheckKey, Helper::Check(*value)}})) {
        SaveFailed("the settings store refused the write");
        return false;
    }
    // A store that writes at once has stored it; one that writes later says so next frame.
    if (!engine().settings().WritesLater()) failing_ = false;
    return true;
}

void SaveManager::SaveFailed(const std::string& why) {
    // One line and one notice for a run of failed saves; another after a save got through.
    if (failing_) return;
    failing_ = true;
    if (!storeUnreadable_) LogError("the game could not be saved: " + why);
    ShowNotice(storeUnreadable_ ? Notice::StoreUnreadable : Notice::NotSaved);
}

void SaveManager::ShowNotice(Notice which) {
    GameObject* n = notice.get();
    if (!n) return;
    const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    if (ui::Text* t = noticeText.get())
        t->text = NoticeText(gm ? gm->systemLanguage : 0, which == Notice::StoreUnreadable);
    n->SetActive(true);
    noticeUntil_ = engine().time.unscaledTime + kNoticeSeconds;
}

void SaveManager::Clear() {
    engine().settings().DeleteAll();
}

void SaveManager::KeepUnreadable(const std::string& value, const std::string& why) {
    // The game state reads the record again on its first frame; one report per damaged value.
    if (value == reportedUnreadable_) return;
    reportedUnreadable_ = value;
    SettingsStore& store = engine().settings();
    // An earlier unreadable value stays where it is; this one takes the next free key.
    std::string key = kUnreadableKey;
    for (int n = 2; store.HasKey(key) && store.Get(key) != value; ++n)
        key = std::string(kUnreadableKey) + "." + std::to_string(n);
    const bool kept = store.Get(key) == value || store.Set(key, value);
    if (kept) {
        LogWarning("the stored save cannot be read (" + why + "); it is kept as \"" + key +
                   "\" and the game starts from a new record");
    } else {
        LogError("the stored save cannot be read (" + why +
                 ") and could not be copied aside; the game starts from a new record");
    }
}

}  // namespace rw
