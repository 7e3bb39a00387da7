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
            at = end + 1;
            ++lineNo;
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            if (SDL_GameControllerAddMapping(line.c_str()) >= 0) {
                ++added;
            } else if (error.empty()) {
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

std::vector<Key> KeysFromPadButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return {Key::LeftArrow};
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return {Key::RightArrow};
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return {Key::UpArrow};
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return {Key::DownArrow};
        case SDL_CONTROLLER_BUTTON_A:
            return {Key::Z, Key::Confirm, Key::E};
        case SDL_CONTROLLER_BUTTON_X:
            return {Key::X};
        case SDL_CONTROLLER_BUTTON_B:
            return {Key::C, Key::Cancel};
        case SDL_CONTROLLER_BUTTON_Y:
            return {Key::W};
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return {Key::A};
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return {Key::S};
        case SDL_CONTROLLER_BUTTON_START:
            return {Key::Escape, Key::P};
        case SDL_CONTROLLER_BUTTON_BACK:
            return {Key::Space};
        default:
            return {};
    }
}

void PadState::Hold(Key k, bool on, bool& state) {
    if (on == state) return;
    state = on;
    count_[static_cast<std::size_t>(k)] += on ? 1 : -1;
}

void PadState::Button(SDL_GameControllerButton b, bool down) {
    if (b < 0 || b >= SDL_CONTROLLER_BUTTON_MAX) return;
    bool& state = buttons_[static_cast<std::size_t>(b)];
    if (state == down) return;
    state = down;
    for (Key k : KeysFromPadButton(b)) count_[static_cast<std::size_t>(k)] += down ? 1 : -1;
}

void PadState::Axis(SDL_GameControllerAxis a, int value) {
    auto edge = [](bool held, int v, int on, int off) { return held ? v > off : v >= on; };
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            Hold(Key::LeftArrow, edge(stickLeft_, -value, kStickOn, kStickOff), stickLeft_);
            Hold(Key::RightArrow, edge(stickRight_, value, kStickOn, kStickOff), stickRight_);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
            Hold(Key::UpArrow, edge(stickUp_, -value, kStickOn, kStickOff), stickUp_);
            Hold(Key::DownArrow, edge(stickDown_, value, kStickOn, kStickOff), stickDown_);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            Hold(Key::D, edge(triggerL_, value, kTriggerOn, kTriggerOff), triggerL_);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            Hold(Key::D, edge(triggerR_, value, kTriggerOn, kTriggerOff), triggerR_);
            break;
        default:
            break;
    }
}

bool PadState::AnyHeld() const {
    for (int c : count_)
        if (c > 0) return true;
    return false;
}

void PadState::ReleaseAll() {
    count_.fill(0);
    buttons_.fill(false);
    stickLeft_ = stickRight_ = stickUp_ = stickDown_ = triggerL_ = triggerR_ = false;
}

}  // namespace rw
