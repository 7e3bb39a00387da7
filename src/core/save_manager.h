// The save store: owns the one save record of the process, reads it from the stored settings at
// creation and writes it on request. Lives across scene changes; a second copy discards itself.
#pragma once

#include <optional>
#include <string>

#include "core/save_state.h"
#include "platform/component.h"

namespace rw {

class SaveManager : public Component {
  public:
    // The stored-settings key of the record, and where a value that cannot be read is kept.
    static constexpr const char* kSaveKey = "save";
    static constexpr const char* kUnreadableKey = "save.unreadable";

    static SaveManager* Instance() { return instance_; }

    SaveState state;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Reads "save" into `state`. Without one, a new record is stored at once. A value that cannot
    // be decoded, deciphered or parsed is copied to kUnreadableKey (nothing the player had is
    // thrown away), one line says so, and `state` starts from a new record.
    void Load();
    // Stores the record under "save". False (with one log line) when it could not be written.
    bool Save();
    // Deletes every stored setting; the record in memory is left as it is.
    void Clear();

  private:
    void KeepUnreadable(const std::string& value, const std::string& why);

    static SaveManager* instance_;
    bool discarded_ = false;
    // The damaged value already copied aside and reported; none yet (an empty value is damaged too).
    std::optional<std::string> reportedUnreadable_;

    friend void ResetSaveManagerInstance();
};

}  // namespace rw
