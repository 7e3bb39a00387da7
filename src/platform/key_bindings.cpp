/*
 * Keeps two tables that turn what the player presses into the keys the game reads: map_ holds one
 * game key for each keyboard key, and pad_ a list of game keys for each controller button. Held
 * passes physical key states through map_, while Bind and BindPad change the tables. Load starts
 * from the defaults set by Reset and applies the stored settings over them.
 */
#include "platform/key_bindings.h"

#include <algorithm>

#include "platform/settings.h"

namespace rw {

Key KeyBindings::PhysicalOf(Key logical) const {
    if (logical == Key::None) return Key::None;
    // The key itself first: what a player reads on a hint is the key the game was made for.
    if (map_[Index(logical)] == logical) return logical;
    // Bind clears a game key from the whole map before setting it, so at most one entry matches.
    for (std::size_t i = 1; i < map_.size(); ++i)
        if (map_[i] == logical) return static_cast<Key>(i);
    return Key::None;
}

// On the default map, Bind(Z, Q) sets map_[Z] to None and map_[Q] to Z. The game's Q then has no
// keyboard key until it is bound elsewhere.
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
    pad_[PadIndex(PadButton::A)] = {Key::Z, Key::Confirm, Key::E};
    pad_[PadIndex(PadButton::B)] = {Key::C, Key::Cancel};
    pad_[PadIndex(PadButton::X)] = {Key::X};
    pad_[PadIndex(PadButton::Y)] = {Key::W};
    pad_[PadIndex(PadButton::Back)] = {Key::Space};
    pad_[PadIndex(PadButton::Start)] = {Key::Escape, Key::P};
    pad_[PadIndex(PadButton::LeftShoulder)] = {Key::A};
    pad_[PadIndex(PadButton::RightShoulder)] = {Key::S};
    pad_[PadIndex(PadButton::LeftTrigger)] = {Key::D};
    pad_[PadIndex(PadButton::RightTrigger)] = {Key::D};
}

PadButton KeyBindings::PadOf(Key logical) const {
    for (std::size_t i = 0; i < pad_.size(); ++i)
        for (Key k : pad_[i])
            if (k == logical) return static_cast<PadButton>(i);
    return PadButton::Count;
}

// With the defaults and actions {Z, X}, moving Z to button X takes X off that button, removes Z
// from button A, and leaves button X with {Z} and button A with {X, Confirm, E}. Confirm and E
// stay put because they are not in actions.
void KeyBindings::BindPad(Key logical, PadButton b, const std::vector<Key>& actions) {
    if (logical == Key::None || b == PadButton::Count) return;
    const PadButton from = PadOf(logical);
    if (from == b) return;
    auto isAction = [&](Key k) {
        // logical itself is excluded because it may sit on two buttons, as D does on both
        // triggers; otherwise it would be carried back to the button it is leaving.
        return k != logical && std::find(actions.begin(), actions.end(), k) != actions.end();
    };
    std::vector<Key> moving;
    auto& target = pad_[PadIndex(b)];
    for (auto it = target.begin(); it != target.end();) {
        if (isAction(*it)) {
            moving.push_back(*it);
            it = target.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& keys : pad_) keys.erase(std::remove(keys.begin(), keys.end(), logical), keys.end());
    target.insert(target.begin(), logical);
    if (from != PadButton::Count) {
        auto& source = pad_[PadIndex(from)];
        source.insert(source.begin(), moving.begin(), moving.end());
    }
}

bool KeyBindings::IsDefault() const {
    for (std::size_t i = 0; i < map_.size(); ++i)
        if (map_[i] != static_cast<Key>(i)) return false;
    // The lists compare in order, so the same keys in another order do not count as default.
    return pad_ == KeyBindings().pad_;
}

void KeyBindings::Load(const SettingsStore& store) {
    Reset();
    const std::string prefix = "bind.", padPrefix = "bindpad.";
    for (const auto& [key, value] : store.All()) {
        // The dot keeps the two kinds apart: "bindpad.Z" does not begin with "bind.".
        if (key.rfind(prefix, 0) == 0) {
            const Key logical = KeyFromName(key.substr(prefix.size()));
            const Key physical = KeyFromName(value);
            if (logical != Key::None && physical != Key::None) Bind(logical, physical);
        } else if (key.rfind(padPrefix, 0) == 0) {
            // A pad's button is stored as the whole layout's moves: each action where it stands.
            const Key logical = KeyFromName(key.substr(padPrefix.size()));
            const PadButton b = PadButtonFromName(value);
            if (logical != Key::None && b != PadButton::Count) {
                auto& keys = pad_[PadIndex(b)];
                for (auto& list : pad_)
                    list.erase(std::remove(list.begin(), list.end(), logical), list.end());
                keys.insert(keys.begin(), logical);
            }
        }
    }
}

}  // namespace rw
