// Conversations: the data the dialogue box shows. A conversation is an ordered list of lines; each
// line names its speaker, may show a portrait, carries its text and can fire story events when it
// starts to show; the conversation fires its end events when it is closed.
//
// Conversations are read-only assets made from data/dialogue/conversations/<id>.json. Every file
// holds both languages side by side, so the English asset "en/<id>" and the Portuguese asset
// "pt/<id>" always have the same lines with the same events:
//
//   {"format": 1,
//    "lines": [{"speaker": "elder", "en": "Welcome.", "pt": "Bem-vindo.",
//               "events": [{"op": "SetChibiAnchorPositionX", "arg": -120}]}],
//    "end": [{"op": "LoadMainScene"}]}
//
// Speakers (name in both languages and portrait) come from data/dialogue/speakers.json; a line may
// set "sprite": null to hide the portrait. Events call handlers of the scene's EventManager by
// name, checked at load with the kind of their argument. The table of the conversations the game
// starts by index is data/dialogue/table.json (see conversation_starter.h).
#pragma once

#include <string>
#include <vector>

#include "platform/reflect.h"

namespace rw {

class Engine;

// One bound call: a handler of EventManager, with its constant argument (none, int, ...).
struct DialogueCall {
    std::string op;
    OpArg arg;
};

struct DialogueEvent {
    std::string name;                      // a label for reading the data only
    std::vector<DialogueCall> onReadLine;  // run in order

    const std::vector<DialogueCall>& OnReadLine() const { return onReadLine; }
    // Runs every call on the loaded scene's EventManager; without one, nothing happens.
    void Invoke(Engine& engine) const;
};

struct DialogueLine {
    std::string name;      // speaker name shown above the text (may be empty)
    std::string sprite;    // portrait sprite; empty hides the portrait
    std::string dialogue;  // at least one character; may carry rich-text tags
    DialogueEvent events;  // fired when the line starts to show
};

struct Conversation {
    std::string assetName;  // "en/first_visit"
    std::vector<DialogueLine> allLines;
    DialogueEvent conversationEndEvents;

    // allLines[index]; an empty line for an index out of range.
    const DialogueLine& GetLineByIndex(int index) const;
    // The index of the last line (the number of lines - 1).
    int GetLenght() const { return static_cast<int>(allLines.size()) - 1; }
    const DialogueEvent& GetDialogueEvent() const { return conversationEndEvents; }
    void InvokeConvoEndEvents(Engine& engine) const { conversationEndEvents.Invoke(engine); }
};

// A speaker of data/dialogue/speakers.json, in one language ("en/smith", "pt/smith").
struct Speaker {
    std::string speakerName;
    std::string speakerSprite;
    const std::string& GetName() const { return speakerName; }
    const std::string& GetSprite() const { return speakerSprite; }
};

// A conversation named in a component field: "en/first_visit". Checked at load.
struct ConversationRef {
    std::string name;
    const Conversation* convo = nullptr;
    explicit operator bool() const { return convo != nullptr; }
};

template <>
struct Codec<ConversationRef> {
    static bool Read(const Json& j, ConversationRef& out, DecodeContext& ctx, const std::string& path);
    static void Write(const ConversationRef& v, Json& out) { WriteNameOrNull(v.name, out); }
    static std::string Name() { return "a conversation name (\"en/<id>\" or \"pt/<id>\")"; }
};

namespace dialogue {
inline constexpr const char* kLanguages[] = {"en", "pt"};  // by systemLanguage
inline constexpr int kLanguageCount = 2;
// The asset name of conversation `id` in `language` (0 English, 1 Portuguese).
std::string AssetName(int language, const std::string& id);
}  // namespace dialogue

}  // namespace rw
