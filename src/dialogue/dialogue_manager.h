// The dialogue box: a speaker portrait, the speaker's name, the line's text typed out character by
// character, and one navigation button (">" while lines remain, "X" on the last one). A press
// while a line types completes it; the next press starts the next line; the press after the last
// line closes the box and fires the conversation's end events. Space stands for the button.
//
// One box per scene: the first DialogueManager to wake is `instance`; a second one removes its
// object. The box's animator has the bool "isOpen" and the trigger "NextRect"; its clips move the
// box through DialogueBoxMotion (open, closed, and the placements "NextRect" steps through).
#pragma once

#include <string>

#include "dialogue/conversation.h"
#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Animator;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class DialogueManager : public Component {
  public:
    // Waits of the typing effect, in seconds of game time.
    static constexpr float kStartWait = 0.2f;
    static constexpr float kStopWait = 0.3f;   // after . ! ? -
    static constexpr float kPauseWait = 0.1f;  // after , ; :
    static constexpr float kLetterWait = 0.02f;
    static constexpr const char* kMoreLabel = ">";
    static constexpr const char* kCloseLabel = "X";
    // Written in a line, stands for the hero's name.
    static constexpr const char* kHeroName = "{hero}";

    Ref<ui::Text> speakerName;
    Ref<ui::Text> dialogue;
    Ref<ui::Text> navButtonText;
    Ref<ui::Image> speakerSprite;
    Ref<GameObject> namePlate;     // behind the name; hidden for a line without a speaker name
    int currentIndex = 0;          // the next line to start
    ConversationRef currentConvo;  // the conversation being shown
    static DialogueManager* instance;
    Ref<Animator> anim;
    RoutineHandle typing;  // the typing effect of the current line; none once it is fully shown
    bool skip = false;
    Ref<ui::Button> navButton;
    bool isOpen = false;  // a conversation is showing (read only; mirrors the animator's "isOpen")

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Opens the box of `instance` and shows the first line of `convo`, which must outlive it
    // (conversations are assets of the game data).
    static void StartConversation(const Conversation& convo);
    void ReadNext();
    void SkipConversation();
    static void NextRect();

    bool IsOpen() const { return isOpen; }
    bool IsTyping() const;
    // The text a line shows, with the hero's name in place.
    std::string LineText(const DialogueLine& line) const;
    // How long the typing effect of `text` takes, in seconds.
    static float TypingSeconds(const std::string& text);
    // The wait after the character starting at byte `i` of `text`; `length` is its size in bytes.
    static float WaitAfter(const std::string& text, std::size_t i, std::size_t& length);

  private:
    void Begin(const Conversation& convo);
    void SetOpen(bool open);
    void StopTyping();
    void ShowWhole(int index);
    void StartLine(int index);
    void CloseAndFinish();
    Routine Type(std::string text);
    int LineCount() const;

    bool discarded_ = false;
};

}  // namespace rw
