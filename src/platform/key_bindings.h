// Which key of the keyboard stands for which key the game reads, so the player can move an action
// to another key. By default every key stands for itself. A key given to an action stands for that
// action's key from then on, and the key the action had before stands for nothing (so the old key
// no longer swings the sword). The game's code goes on reading its own keys (Key::Z for the
// sword); only the keyboard's keys are translated, at the back end.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/input.h"

namespace rw {

class SettingsStore;

class KeyBindings {
  public:
    KeyBindings() { Reset(); }

    // The game's key a keyboard key gives now (Key::None: nothing).
    Key Logical(Key physical) const { return map_[Index(physical)]; }
    // The keyboard key that gives the game's key `logical` now, or Key::None when none does.
    Key PhysicalOf(Key logical) const;
    // From now on `physical` gives `logical`, and the key that gave it before gives nothing.
    void Bind(Key logical, Key physical);
    void Reset();
    bool IsDefault() const;

    using KeyStates = std::array<bool, static_cast<std::size_t>(Key::Count)>;
    // The game's keys that the keyboard's held keys give (what a back end feeds the game).
    KeyStates Held(const KeyStates& physical) const;

    // The stored setting of one binding: "bind.<the game's key>" = the keyboard key's name.
    static std::string SettingKey(Key logical) { return std::string("bind.") + KeyName(logical); }

    // A controller's buttons: the game's keys each one gives. By default A gives the sword, Confirm
    // and E; B the shield and Cancel; X the bow; Y the potion; the shoulders and triggers the three
    // skills; Start the menu and pause; Back the next line.
    const std::vector<Key>& PadKeys(PadButton b) const { return pad_[PadIndex(b)]; }
    // The first button that gives `logical`, or PadButton::Count.
    PadButton PadOf(Key logical) const;
    // `logical` moves to button `b`; the keys among `actions` that `b` gave before move to the
    // button `logical` came from (a pad has no spare buttons, so a move is a swap).
    void BindPad(Key logical, PadButton b, const std::vector<Key>& actions);
    static std::string PadSettingKey(Key logical) { return std::string("bindpad.") + KeyName(logical); }
    // Reads every stored binding (a stored value that names no key is left out); Reset first.
    void Load(const SettingsStore& store);

  private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    static std::size_t PadIndex(PadButton b) { return static_cast<std::size_t>(b); }
    std::array<Key, static_cast<std::size_t>(Key::Count)> map_{};
    std::array<std::vector<Key>, static_cast<std::size_t>(PadButton::Count)> pad_{};
};

}  // namespace rw
