// The save store: owns the one save record of the process, reads it from the stored settings at
// creation and writes it on request. Lives across scene changes; a second copy discards itself.
//
// Beside the record it stores a keyed check of it ("save.check", in the same transaction), so a
// record changed or damaged on disk is noticed rather than loaded with a garbled name; a record
// without one (written by an older build) still loads. A store that cannot be read is not taken
// for an empty one: the game then never writes over the record. When progress cannot be saved
// the player is told once, on a short notice over the screen.
#pragma once

#include <optional>
#include <string>

#include "core/game_instances.h"
#include "core/save_state.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace rw {

namespace ui {
class Text;
}

class SaveManager : public Component {
  public:
    // The stored-settings key of the record, of its check, and where a value that cannot be read
    // is kept.
    static constexpr const char* kSaveKey = "save";
    static constexpr const char* kCheckKey = "save.check";
    static constexpr const char* kUnreadableKey = "save.unreadable";
    // How long the notice stays up (real seconds: it shows while the game is paused too).
    static constexpr float kNoticeSeconds = 5.0f;

    static SaveManager* Instance() { return instance_; }

    SaveState state;
    // The notice shown when progress could not be saved (optional: a scene without it only logs).
    Ref<GameObject> notice;
    Ref<ui::Text> noticeText;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Reads "save" into `state`. Without one, a new record is stored at once. A value that cannot
    // be decoded, deciphered or parsed, or that fails its check, is copied to kUnreadableKey
    // (nothing the player had is thrown away), one line says so, and `state` starts from a new
    // record. A store that cannot be read (after a few tries) leaves `state` new and stops every
    // write of the record, so the record on disk stays as it was; the player is told.
    void Load();
    // Stores the record and its check under "save" and "save.check", in one transaction. False
    // when it could not be (or may not be) written; the player sees the notice once.
    bool Save();
    // Deletes every stored setting; the record in memory is left as it is.
    void Clear();

    // What the player is told when the game closes and the store could not take the last changes:
    // kept beside it for the next start, or not saved at all.
    static const char* ClosingText(int language, bool kept);

    // The store could not be read at the start: nothing is written over the record.
    bool storeUnreadable() const { return storeUnreadable_; }
    // Whether the notice is up, and what it says.
    bool noticeShown() const;

  private:
    enum class Notice { NotSaved, StoreUnreadable };
    void KeepUnreadable(const std::string& value, const std::string& why);
    void SaveFailed(const std::string& why);
    void ShowNotice(Notice which);

    static SaveManager* instance_;
    bool discarded_ = false;
    bool storeUnreadable_ = false;
    // Saves fail since the last one stored: the notice has been shown for this run of failures.
    bool failing_ = false;
    double noticeUntil_ = 0.0;  // real time the notice goes down
    // The damaged value already copied aside and reported; none yet (an empty value is damaged too).
    std::optional<std::string> reportedUnreadable_;
    // The stored value whose field warnings were printed: the record is read twice at the start.
    std::optional<std::string> reportedWarnings_;

    friend void ResetSaveManagerInstance();
    friend HeldGameInstances HoldGameInstances();
    friend void RestoreGameInstances(const HeldGameInstances& held);
};

}  // namespace rw
