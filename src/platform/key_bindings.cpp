#include "platform/key_bindings.h"

#include "platform/settings.h"

namespace rw {

Key KeyBindings::PhysicalOf(Key logical) const {
    if (logical == Key::None) return Key::None;
    // The key itself first: what a player reads on a hint is the key the game was made for.
    if (map_[Index(logical)] == logical) return logical;
    for (std::size_t i = 1; i < map_.size(); ++i)
        if (map_[i] == logical) return static_cast<Key>(i);
    return Key::None;
}

void KeyBindings::Bind(Key logical, Key physical) {
    if (logical == Key::None || physical == Key::None) return;
    for (Key& k : map_)
        if (k == logical) k = Key::None;
    map_[Index(physical)] = logical;
}

KeyBindings::KeyStates KeyBindings::Held(const KeyStates& physical) const {
    KeyStates out{};
    for (std::size_t i = 1; i < physical.size(); ++i)
        if (physical[i])
            if (const Key k = map_[i]; k != Key::None) out[Index(k)] = true;
    return out;
}

void KeyBindings::Reset() {
    for (std::size_t i = 0; i < map_.size(); ++i) map_[i] = static_cast<Key>(i);
}

bool KeyBindings::IsDefault() const {
    for (std::size_t i = 0; i < map_.size(); ++i)
        if (map_[i] != static_cast<Key>(i)) return false;
    return true;
}

void KeyBindings::Load(const SettingsStore& store) {
    Reset();
    const std::string prefix = "bind.";
    for (const auto& [key, value] : store.All()) {
        if (key.rfind(prefix, 0) != 0) continue;
        const Key logical = KeyFromName(key.substr(prefix.size()));
        const Key physical = KeyFromName(value);
        if (logical != Key::None && physical != Key::None) Bind(logical, physical);
    }
}

}  // namespace rw
