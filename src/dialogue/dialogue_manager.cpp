#include "dialogue/dialogue_manager.h"

#include "core/general_game_manager.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

namespace rw {

DialogueManager* DialogueManager::instance = nullptr;

// Clears the static pointer, so a later engine does not find a manager that belonged to the
// previous one.
RW_ON_ENGINE_RESET(DialogueManager) {
    DialogueManager::instance = nullptr;
}

void DialogueManager::Awake() {
    // The first manager keeps the place. discarded_ stops a duplicate from reacting for as long as
    // it still exists.
    if (instance && instance != this) {
        discarded_ = true;
        engine().Destroy(&gameObject());
        return;
    }
    instance = this;
    if (!anim) anim.reset(gameObject().GetComponent<Animator>());
    skip = false;
}

void DialogueManager::OnDestroy() {
    // A discarded duplicate must not clear the pointer to the manager that is still in use.
    if (instance == this) instance = nullptr;
}

void DialogueManager::Update() {
    if (discarded_) return;
    // Space (and a controller's A) stands for the navigation button, but only while a conversation
    // is open: a closed box has nothing to read, and pressing on would fire its end events a second time.
    // The press is the box's alone: it must not also pause the battle behind it.
    Input& in = engine().input;
    if (isOpen && navButton && (in.GetKeyDown(Key::Space) || in.GetKeyDown(Key::Confirm))) {
        in.Consume(Key::Space);
        in.Consume(Key::Confirm);
        navButton->onClick.Invoke(&navButton->gameObject());
    }
}

void DialogueManager::StartConversation(const Conversation& convo) {
    if (instance) instance->Begin(convo);
}

void DialogueManager::NextRect() {
    if (instance && instance->anim) instance->anim->SetTrigger("NextRect");
}

void DialogueManager::Begin(const Conversation& convo) {
    // A conversation that replaces one still typing stops that typing; its end events do not fire.
    StopTyping();
    SetOpen(true);
    currentConvo = {convo.assetName, &convo};
    currentIndex = 0;
    if (speakerName) speakerName->SetText("");
    if (dialogue) dialogue->SetText("");
    if (navButtonText) navButtonText->SetText(kMoreLabel);
    ReadNext();
}

void DialogueManager::ReadNext() {
    if (discarded_ || !isOpen || !currentConvo.convo) return;
    const int count = LineCount();
    // With two lines, currentIndex is 2 once the last has started, and 2 > 1 leads here: a press
    // during typing shows the whole line, the next one closes. A conversation without lines has 0
    // > -1 and closes at once, firing its end events.
    if (currentIndex > currentConvo.convo->GetLenght()) {
        if (IsTyping()) {
            StopTyping();
            ShowWhole(currentIndex - 1);
            if (navButtonText) navButtonText->SetText(kCloseLabel);
        } else {
            CloseAndFinish();
        }
        return;
    }
    if (IsTyping()) {
        StopTyping();
        ShowWhole(currentIndex - 1);
        if (currentIndex >= count && navButtonText) navButtonText->SetText(kCloseLabel);
        return;
    }
    StartLine(currentIndex);
}

void DialogueManager::SkipConversation() {
    if (discarded_ || !isOpen) return;
    StopTyping();
    CloseAndFinish();
}

void DialogueManager::CloseAndFinish() {
    // Closed before the events run, so a conversation started by one of them is not closed again.
    SetOpen(false);
    // Kept until the end events ran: one of them may start the next conversation.
    const Conversation* convo = currentConvo.convo;
    if (convo) convo->InvokeConvoEndEvents(engine());
}

void DialogueManager::StartLine(int index) {
    const Conversation& convo = *currentConvo.convo;
    const DialogueLine& line = convo.GetLineByIndex(index);
    typing = StartRoutine(Type(LineText(line)));
    if (ui::Image* portrait = speakerSprite.get()) {
        if (line.sprite.empty()) {
            // Hidden, but it keeps the size of the last portrait.
            portrait->SetAlpha(0.0f);
        } else {
            portrait->SetAlpha(1.0f);
            portrait->SetSprite(line.sprite);
            portrait->SetNativeSize();
        }
    }
    if (speakerName) speakerName->SetText(line.name);
    if (GameObject* plate = namePlate.get()) plate->SetActive(!line.name.empty());
    // The line's story events run now, before its text has appeared. They may close this box or
    // start another conversation, so the index moves on only when this one is still showing.
    const Conversation* showing = currentConvo.convo;
    line.events.Invoke(engine());
    if (currentConvo.convo != showing || currentIndex != index) return;
    currentIndex = index + 1;
    if (currentIndex >= LineCount() && navButtonText) navButtonText->SetText(kCloseLabel);
}

void DialogueManager::ShowWhole(int index) {
    if (!currentConvo.convo || !dialogue) return;
    dialogue->SetText(LineText(currentConvo.convo->GetLineByIndex(index)));
}

void DialogueManager::SetOpen(bool open) {
    isOpen = open;
    if (anim) anim->SetBool("isOpen", open);
}

bool DialogueManager::IsTyping() const {
    return typing && engine().RoutineRunning(typing);
}

void DialogueManager::StopTyping() {
    if (typing) StopRoutine(typing);
    typing = {};
}

int DialogueManager::LineCount() const {
    return currentConvo.convo ? static_cast<int>(currentConvo.convo->allLines.size()) : 0;
}

namespace {
// Said in place of a name the hero has not been given yet ("You did well, hero."), and at the
// start of a sentence.
constexpr const char* kNoName[] = {"hero", "her\u00f3i"};
constexpr const char* kNoNameStart[] = {"Hero", "Her\u00f3i"};

bool StartsSentence(const std::string& text, std::size_t i) {
    std::size_t k = i;
    while (k > 0 && text[k - 1] == ' ') --k;
    return k == 0 || text[k - 1] == '.' || text[k - 1] == '!' || text[k - 1] == '?';
}
}  // namespace

std::string DialogueManager::LineText(const DialogueLine& line) const {
    std::string text = line.dialogue;
    const std::string tag = kHeroName;
    const std::size_t at = text.find(tag);
    if (at == std::string::npos) return text;
    const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    const bool named = gm && gm->name.find_first_not_of(' ') != std::string::npos;
    // The conversation's own language; the game's when none is showing.
    int language = GeneralGameManager::TextLanguage(engine());
    for (int l = 0; l < dialogue::kLanguageCount; ++l)
        if (currentConvo.name.rfind(dialogue::AssetName(l, ""), 0) == 0) language = l;
    for (std::size_t i = at; i != std::string::npos;) {
        const std::string hero = named                     ? gm->name
                                 : StartsSentence(text, i) ? kNoNameStart[language]
                                                           : kNoName[language];
        text.replace(i, tag.size(), hero);
        i = text.find(tag, i + hero.size());
    }
    return text;
}

float DialogueManager::WaitAfter(const std::string& text, std::size_t i, std::size_t& length) {
    // One character is one code point, so an accented letter is typed whole.
    const auto lead = static_cast<unsigned char>(text[i]);
    // The UTF-8 lead byte gives the length: "é" starts with 0xC3 and takes 2 bytes. A stray
    // continuation byte counts as 1, so the callers' loops still advance.
    length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (i + length > text.size()) length = text.size() - i;
    switch (text[i]) {
        case '.':
        case '!':
        case '?':
        case '-':
            return kStopWait;
        case ',':
        case ';':
        case ':':
            return kPauseWait;
        default:
            return kLetterWait;
    }
}

// Walks the text in the same steps as Type, so both must change together.
float DialogueManager::TypingSeconds(const std::string& text) {
    float total = kStartWait;
    std::size_t length = 1;
    for (std::size_t i = 0; i < text.size(); i += length) total += WaitAfter(text, i, length);
    return total;
}

// Each character is due at the sum of the waits before it, counted on one clock of game time, and a
// frame shows every character whose time has come. Waiting each short pause on its own would round
// every one of them up to whole frames and type half as fast again at 60 frames a second.
Routine DialogueManager::Type(std::string text) {
    if (dialogue) dialogue->SetText("");
    constexpr double kSlack = 1e-6;  // what adding up frame times in floating point may lose
    double clock = 0.0;
    double due = kStartWait;
    std::size_t i = 0;
    for (;;) {
        while (clock + kSlack >= due) {
            if (i >= text.size()) {
                typing = {};
                co_return;
            }
            std::size_t length = 1;
            due += WaitAfter(text, i, length);
            if (ui::Text* t = dialogue.get()) t->text.append(text, i, length);
            i += length;
        }
        co_await NextFrame{};
        clock += engine().time.deltaTime;
    }
}

RW_COMPONENT(DialogueManager) {
    RW_FIELD(speakerName);
    RW_FIELD(dialogue);
    RW_FIELD(navButtonText);
    RW_FIELD(speakerSprite);
    RW_FIELD(namePlate);
    RW_FIELD(currentIndex);
    RW_FIELD(currentConvo);
    RW_FIELD(anim);
    RW_FIELD(skip);
    RW_FIELD(navButton);
    RW_FIELD(isOpen);
    RW_OP(ReadNext);
    RW_OP(SkipConversation);
    // NextRect is static, so the trigger goes to the current instance whichever object the op was
    // called on.
    t.OpWith("NextRect", ArgKind::None, [](DialogueManager&, const OpArg&) { DialogueManager::NextRect(); });
}

}  // namespace rw
