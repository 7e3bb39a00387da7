/*
 * Reads the stored renderer choice and checks it against the known names, so the caller gets a
 * listed name even without a store or with a bad value.
 */
#include "platform/renderer_setting.h"

#include "platform/settings.h"

namespace rw {

bool IsRendererName(const std::string& name) {
    for (const char* n : kRendererNames)
        if (name == n) return true;
    return false;
}

std::string StoredRenderer(const SettingsStore* store, std::string& complaint) {
    // Cleared first so that a message left from an earlier call does not outlive a good value.
    complaint.clear();
    const std::string fallback = kRendererNames[0];
    if (!store) return fallback;
    const std::string stored = store->GetString(kRendererSetting, fallback);
    if (IsRendererName(stored)) return stored;
    complaint = std::string("the stored setting \"") + kRendererSetting + "\" is \"" + stored + "\"; using " +
                fallback;
    return fallback;
}

}  // namespace rw
