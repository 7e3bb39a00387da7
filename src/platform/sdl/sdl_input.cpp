/*
 * Turns SDL key codes and controller events into the game's keys and buttons, and tracks what one
 * controller holds down. Plain lookups do the translating and PadState keeps the state on top of
 * them. A button or axis event first updates the flag of its own source, and a change of that flag
 * then reaches the shared arrow counts or the held buttons, which Holds and AnyHeld read. Arrows
 * are counted because the d-pad and the stick can press the same one, while the other buttons are
 * turned into keys through the bindings when asked.
 */
#include "platform/sdl/sdl_input.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace rw {

namespace {

constexpr int kStickOn = 16000;   // about half way
constexpr int kStickOff = 12000;  // must come back past this to let go
constexpr int kTriggerOn = 16000;
constexpr int kTriggerOff = 12000;

}  // namespace

Key KeyFromSdl(SDL_Keycode key) {
    // This relies on the letters being consecutive in Key as they are in SDL: SDLK_c is SDLK_a +
    // 2, so it gives the key two after Key::A. The digits and F1 to F12 lean on the same rule.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_PERIOD:
            return Key::Period;
        case SDLK_COMMA:
            return Key::Comma;
        default:
            return Key::None;
    }
}

int LoadControllerMappings(const std::string& file, std::string& error) {
    int added = 0;
    auto addLines = [&](const std::string& text, const std::string& where) {
        std::size_t lineNo = 0;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            // Steps past the newline. After a last line without one this is size + 1, which still
            // ends the loop.
            at = end + 1;
            // Counted before blank and comment lines are skipped, so the number matches what an
            // editor shows.
            ++lineNo;
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            // SDL gives 1 for a new mapping, 0 for a replaced one and -1 for a refused one.
            if (SDL_GameControllerAddMapping(line.c_str()) >= 0) {
                ++added;
            } else if (error.empty()) {
                // The first refusal is the one reported, and just when `error` came in empty; the
                // lines after it are still tried.
                error = where + ":" + std::to_string(lineNo) + ": not a controller mapping (" +
                        SDL_GetError() + ")";
            }
        }
    };
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::stringstream ss;
            ss << in.rdbuf();
            addLines(ss.str(), file);
        }
    }
    if (const char* own = std::getenv("SDL_GAMECONTROLLERCONFIG"); own && *own)
        addLines(own, "SDL_GAMECONTROLLERCONFIG");
    return added;
}

// The triggers are absent because SDL reports them as axes; PadState::Axis gives their buttons.
PadButton PadButtonFromSdl(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        default:
            return PadButton::Count;
    }
}

namespace {
// The d-pad's arrows are fixed and do not go through the bindings. Key::None tells the callers to
// go on with PadButtonFromSdl.
Key ArrowOfPadButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::RightArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::DownArrow;
        default:
            return Key::None;
    }
}
}  // namespace

std::vector<Key> KeysFromPadButton(SDL_GameControllerButton button) {
    if (const Key arrow = ArrowOfPadButton(button); arrow != Key::None) return {arrow};
    const PadButton b = PadButtonFromSdl(button);
    if (b == PadButton::Count) return {};
    static const KeyBindings defaults;
    return defaults.PadKeys(b);
}

// Moves a source's flag and the key's count together, so a source adds at most one. With d-pad
// left and stick left both held the count is 2; letting go of one leaves 1 and the arrow stays
// down.
void PadState::Hold(Key k, bool on, bool& state) {
    if (on == state) return;
    state = on;
    count_[static_cast<std::size_t>(k)] += on ? 1 : -1;
}

PadButton PadState::Button(SDL_GameControllerButton b, bool down) {
    // SDL's invalid button is -1, so both ends are checked before indexing.
    if (b < 0 || b >= SDL_CONTROLLER_BUTTON_MAX) return PadButton::Count;
    bool& state = buttons_[static_cast<std::size_t>(b)];
    // A repeated event has to stop here, or an arrow could be counted up twice and down once and
    // stay held.
    if (state == down) return PadButton::Count;
    state = down;
    if (const Key arrow = ArrowOfPadButton(b); arrow != Key::None) {
        count_[static_cast<std::size_t>(arrow)] += down ? 1 : -1;
        return PadButton::Count;
    }
    const PadButton pb = PadButtonFromSdl(b);
    if (pb == PadButton::Count) return pb;
    held_[static_cast<std::size_t>(pb)] = down;
    // A release updates held_ but is not reported.
    return down ? pb : PadButton::Count;
}

// The bindings are looked up at each call and not at the press, so a button held across a
// rebinding counts for its new keys.
bool PadState::Holds(Key k, const KeyBindings& bindings) const {
    if (count_[static_cast<std::size_t>(k)] > 0) return true;
    for (std::size_t i = 0; i < held_.size(); ++i)
        if (held_[i])
            for (Key given : bindings.PadKeys(static_cast<PadButton>(i)))
                if (given == k) return true;
    return false;
}

PadButton PadState::Axis(SDL_GameControllerAxis a, int value) {
    // A source at rest must reach `on`; a held one lets go at `off` or below. Climbing to 15000
    // does nothing, 16000 presses, 13000 still holds and 12000 releases.
    auto edge = [](bool held, int v, int on, int off) { return held ? v > off : v >= on; };
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            // One axis feeds both directions, this one negated: at -20000 left sees 20000 and
            // right sees -20000, so a swing across releases one and presses the other in a single
            // call.
            Hold(Key::LeftArrow, edge(stickLeft_, -value, kStickOn, kStickOff), stickLeft_);
            Hold(Key::RightArrow, edge(stickRight_, value, kStickOn, kStickOff), stickRight_);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
            Hold(Key::UpArrow, edge(stickUp_, -value, kStickOn, kStickOff), stickUp_);
            Hold(Key::DownArrow, edge(stickDown_, value, kStickOn, kStickOff), stickDown_);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            const bool left = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
            bool& state = left ? triggerL_ : triggerR_;
            // `state` is a reference, so the old value is taken before it is overwritten; it tells
            // a fresh press from a trigger that stays down.
            const bool was = state;
            state = edge(state, value, kTriggerOn, kTriggerOff);
            const PadButton pb = left ? PadButton::LeftTrigger : PadButton::RightTrigger;
            held_[static_cast<std::size_t>(pb)] = state;
            if (state && !was) return pb;
            break;
        }
        default:
            break;
    }
    return PadButton::Count;
}

bool PadState::AnyHeld() const {
    for (int c : count_)
        if (c > 0) return true;
    for (bool h : held_)
        if (h) return true;
    return false;
}

// Counts and flags are cleared together: a flag left true over a count of 0 would take the count
// to -1 at its release. A release event that arrives afterwards finds its flag false and changes
// nothing.
void PadState::ReleaseAll() {
    count_.fill(0);
    buttons_.fill(false);
    held_.fill(false);
    stickLeft_ = stickRight_ = stickUp_ = stickDown_ = triggerL_ = triggerR_ = false;
}

}  // namespace rw
