/*
 * Turns the key, pointer and text events a back end feeds in into per-frame state that game code
 * can query. BeginFrame has to run first: it drops the last frame's edges and takes over whatever
 * was queued between frames, and SetKey then adds the new changes. held_ carries over from frame
 * to frame, and SetKey derives the pressed and released edges by comparing with it. The name
 * tables translate keys and pad buttons to text and back, which the stored bindings rely on.
 */
#include "platform/input.h"

#include <algorithm>
#include <cctype>

namespace rw {

static const char* const kKeyNames[] = {"None",       "A",           "B",
                                        "C",          "D",           "E",
                                        "F",          "G",           "H",
                                        "I",          "J",           "K",
                                        "L",          "M",           "N",
                                        "O",          "P",           "Q",
                                        "R",          "S",           "T",
                                        "U",          "V",           "W",
                                        "X",          "Y",           "Z",
                                        "Alpha0",     "Alpha1",      "Alpha2",
                                        "Alpha3",     "Alpha4",      "Alpha5",
                                        "Alpha6",     "Alpha7",      "Alpha8",
                                        "Alpha9",     "Space",       "Return",
                                        "Escape",     "Backspace",   "Tab",
                                        "Delete",     "LeftArrow",   "RightArrow",
                                        "UpArrow",    "DownArrow",   "LeftShift",
                                        "RightShift", "LeftControl", "RightControl",
                                        "LeftAlt",    "RightAlt",    "F1",
                                        "F2",         "F3",          "F4",
                                        "F5",         "F6",          "F7",
                                        "F8",         "F9",          "F10",
                                        "F11",        "F12",         "Period",
                                        "Comma",      "Confirm",     "Cancel"};
// Checks the count only, not the order: two swapped entries would still compile, but both keys
// would get the wrong name.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<std::size_t>(Key::Count));

const char* KeyName(Key k) {
    return kKeyNames[static_cast<std::size_t>(k)];
}

Key KeyFromName(const std::string& name) {
    auto lower = [](std::string s) {
        // tolower is undefined for negative values, so each byte goes in as an unsigned char.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    const std::string n = lower(name);
    for (std::size_t i = 1; i < static_cast<std::size_t>(Key::Count); ++i)
        if (lower(kKeyNames[i]) == n) return static_cast<Key>(i);
    // The digit's offset from '0' is added to Alpha0, so "7" gives Alpha7. The ten Alpha keys must
    // stay in a row for this.
    if (n.size() == 1 && std::isdigit(static_cast<unsigned char>(n[0])))
        return static_cast<Key>(static_cast<std::size_t>(Key::Alpha0) + (n[0] - '0'));
    if (n == "enter") return Key::Return;
    if (n == "esc") return Key::Escape;
    if (n == "left") return Key::LeftArrow;
    if (n == "right") return Key::RightArrow;
    if (n == "up") return Key::UpArrow;
    if (n == "down") return Key::DownArrow;
    return Key::None;
}

static const char* const kPadNames[] = {"A", "B", "X", "Y", "Back", "Start", "LB", "RB", "LT", "RT"};
static_assert(sizeof(kPadNames) / sizeof(kPadNames[0]) == static_cast<std::size_t>(PadButton::Count));

// Count stands for no button and gives an empty string instead of an index past the table.
const char* PadButtonName(PadButton b) {
    const auto i = static_cast<std::size_t>(b);
    return i < static_cast<std::size_t>(PadButton::Count) ? kPadNames[i] : "";
}

PadButton PadButtonFromName(const std::string& name) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(PadButton::Count); ++i)
        if (name == kPadNames[i]) return static_cast<PadButton>(i);
    return PadButton::Count;
}

void Input::BeginFrame() {
    typingCaptured_ = false;
    pressed_.fill(false);
    released_.fill(false);
    physicalDown_ = Key::None;
    padDown_ = PadButton::Count;
    keyChanges_.clear();
    pointerEvents_ = std::move(queuedPointer_);
    queuedPointer_.clear();
    // A moved-from string may still hold text, so the queue is cleared explicitly afterwards.
    text_ = std::move(queuedText_);
    queuedText_.clear();
}

// Each test compares with the old held_ value, so that is updated last. A repeated down for a held
// key adds no edge and no change. Down then up within one frame sets both pressed_ and released_
// and leaves held_ false.
void Input::SetKey(Key k, bool down) {
    const std::size_t i = Index(k);
    if (down != held_[i]) keyChanges_.emplace_back(k, down);
    if (down && !held_[i]) pressed_[i] = true;
    if (!down && held_[i]) released_[i] = true;
    held_[i] = down;
}

// The range test needs letters and digits to stay adjacent in Key, from A to Alpha9. Tab, Escape
// and the arrows are left out, so they still reach the game during typing.
bool Input::TypesText(Key k) {
    const auto i = static_cast<int>(k);
    return (i >= static_cast<int>(Key::A) && i <= static_cast<int>(Key::Alpha9)) || k == Key::Space ||
           k == Key::Return || k == Key::Backspace || k == Key::Delete || k == Key::Period || k == Key::Comma;
}

// Reads pressed_ directly, so a consumed press no longer counts, but one hidden by CaptureTyping
// does.
bool Input::AnyKeyDown() const {
    for (std::size_t i = 1; i < pressed_.size(); ++i) {
        const Key k = static_cast<Key>(i);
        // Needs the modifiers to stand together in Key.
        const bool modifier = k >= Key::LeftShift && k <= Key::RightAlt;
        if (pressed_[i] && !modifier && k != Key::F11 && k != Key::F12) return true;
    }
    return false;
}

bool Input::AnyPointerDown() const {
    return std::any_of(pointerEvents_.begin(), pointerEvents_.end(),
                       [](const PointerEvent& e) { return e.kind == PointerEvent::Kind::Down; });
}

}  // namespace rw
