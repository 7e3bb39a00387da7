// Keyboard and pointer state for one frame, fed by the back end (SDL, or a script when headless).
// GetKeyDown: went down this frame; GetKeyUp: went up this frame; GetKey: held.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace rw {

// clang-format off
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Period, Comma,
    // Given only by a game controller: its confirm (south, A) and back (east, B) buttons, which
    // press the highlighted control and go back in every panel.
    Confirm, Cancel,
    Count
};
// clang-format on

// A game controller's buttons that play actions (the d-pad and the left stick are the arrows).
// clang-format off
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftTrigger, RightTrigger, Count };
// clang-format on
const char* PadButtonName(PadButton b);  // "A", "B", "X", "Y", "Back", "Start", "LB", "RB", "LT", "RT"
PadButton PadButtonFromName(const std::string& name);  // PadButton::Count when unknown

const char* KeyName(Key k);
Key KeyFromName(const std::string& name);  // case-insensitive; Key::None when unknown

struct PointerEvent {
    enum class Kind { Down, Up, Move } kind = Kind::Move;
    glm::vec2 canvas{0.0f};  // position on the 1920 x 1080 reference canvas
    int id = 0;              // 0 = mouse, others = touch fingers
};

class Input {
  public:
    // Back end side.
    void BeginFrame();  // clears this-frame edges; call before feeding the frame's events
    void SetKey(Key k, bool down);
    void PushPointer(const PointerEvent& e) { pointerEvents_.push_back(e); }
    void PushText(const std::string& utf8) { text_ += utf8; }
    // For scripts and tools acting between frames: delivered by the next BeginFrame.
    void QueuePointer(const PointerEvent& e) { queuedPointer_.push_back(e); }
    void QueueText(const std::string& utf8) { queuedText_ += utf8; }

    // The keyboard key that went down first this frame, before the bindings turn it into the
    // game's key (a panel that asks for a new key reads it); Key::None when none did.
    void NotePhysicalKeyDown(Key physical) {
        if (physicalDown_ == Key::None) physicalDown_ = physical;
    }
    Key PhysicalKeyDown() const { return physicalDown_; }
    // The same for a controller's buttons (PadButton::Count: none).
    void NotePadButtonDown(PadButton b) {
        if (padDown_ == PadButton::Count) padDown_ = b;
    }
    PadButton PadButtonDown() const { return padDown_; }

    // Game side.
    bool GetKey(Key k) const { return held_[Index(k)] && !Captured(k); }
    bool GetKeyDown(Key k) const { return pressed_[Index(k)] && !Captured(k); }
    bool GetKeyUp(Key k) const { return released_[Index(k)] && !Captured(k); }
    // A key the game reads went down: not the window's own keys (F11 full screen, F12 screenshot)
    // nor a modifier on its own (the Alt of Alt+Enter), which a "press any key" must not take.
    bool AnyKeyDown() const;
    bool AnyPointerDown() const;
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }
    const std::string& TextThisFrame() const { return text_; }
    // The key changes of this frame, in the order they came (a key pressed and let go within one
    // frame is both); what a replay records.
    const std::vector<std::pair<Key, bool>>& KeyChanges() const { return keyChanges_; }
    glm::vec2 pointerPosition{0.0f};

    // A text input that has the keyboard takes the keys that type (letters, digits, Space and the
    // punctuation, Backspace, Return, Delete) for the rest of the frame: the game reads them as up,
    // so a name typed in a box neither walks the hero nor presses what stands behind the box.
    // Cleared by BeginFrame; the UI system sets it after reading the frame's typing.
    void CaptureTyping() { typingCaptured_ = true; }
    bool TypingCaptured() const { return typingCaptured_; }
    static bool TypesText(Key k);
    // Uses up a key's press for the rest of the frame, so one press does one thing (the Space that
    // advances a dialogue line does not also pause the battle).
    void Consume(Key k) { pressed_[Index(k)] = false; }

  private:
    bool Captured(Key k) const { return typingCaptured_ && TypesText(k); }
    bool typingCaptured_ = false;
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> pressed_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> released_{};
    std::vector<PointerEvent> pointerEvents_;
    std::vector<std::pair<Key, bool>> keyChanges_;
    std::string text_;
    Key physicalDown_ = Key::None;
    PadButton padDown_ = PadButton::Count;
    std::vector<PointerEvent> queuedPointer_;
    std::string queuedText_;
};

}  // namespace rw
