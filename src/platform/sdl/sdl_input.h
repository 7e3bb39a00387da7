// How SDL's keyboard and game controllers map onto the game's keys. Kept apart from the back end
// so the tables can be tested without a device.
//
// Controllers (SDL's controller API, any pad it knows):
//   d-pad and left stick      arrows
//   A (south)  Z  sword        X (west)  X  bow        B (east)  C  shield     Y (north)  W  potion
//   A and B are also Confirm and Cancel: they press the highlighted control and go back in panels;
//   A is also E, so a pad enters the village's doors
//   left shoulder  A  slot 1   right shoulder  S  slot 2   either trigger  D  slot 3
//   start      Escape and P (menu, pause)              back  Space (dialogue, pause)
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/key_bindings.h"

namespace rw {

Key KeyFromSdl(SDL_Keycode key);
// Adds the controller mappings of `file` (SDL's text format, '#' lines are comments; a missing
// file adds nothing), then the player's own from $SDL_GAMECONTROLLERCONFIG (one a line), so
// theirs win. Returns how many were added or replaced; a line SDL refuses is named in `error`.
int LoadControllerMappings(const std::string& file, std::string& error);
// The game's button of an SDL controller button (PadButton::Count for the d-pad and the rest).
PadButton PadButtonFromSdl(SDL_GameControllerButton button);
// The keys a controller button presses with the default bindings (empty when unmapped).
std::vector<Key> KeysFromPadButton(SDL_GameControllerButton button);

// One controller's held keys from its buttons and axes. Stick and triggers use a dead zone with
// a little hysteresis so a stick resting near the edge does not flicker.
class PadState {
  public:
    // Returns the game's button that went down, if one did (PadButton::Count otherwise).
    PadButton Button(SDL_GameControllerButton b, bool down);
    PadButton Axis(SDL_GameControllerAxis a, int value);  // -32768..32767
    // Held through the arrows (d-pad, stick) or a held button that gives `k` in `bindings`.
    bool Holds(Key k, const KeyBindings& bindings) const;
    // Some stick or trigger is past its dead zone, or a button is down.
    bool AnyHeld() const;
    void ReleaseAll();

  private:
    void Hold(Key k, bool on, bool& state);
    std::array<int, static_cast<std::size_t>(Key::Count)> count_{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons_{};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> held_{};  // the game's buttons
    bool stickLeft_ = false, stickRight_ = false, stickUp_ = false, stickDown_ = false;
    bool triggerL_ = false, triggerR_ = false;
};

}  // namespace rw
