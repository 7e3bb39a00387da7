// A small world for the dialogue tests: a dialogue box with its texts, portrait and navigation
// button, the story's event handlers, a small picture tagged "Chibi" whose facing tells how often
// an event fired, and a few conversations written for the tests.
#pragma once

#include <memory>
#include <string>

#include "dialogue/conversation.h"
#include "dialogue/dialogue_manager.h"
#include "dialogue/event_manager.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "test_support.h"

namespace rw::test {

// Each letter is one pixel, so t/face is 4 by 3 and t/wide 8 by 2. The sizes differ so that a
// portrait measuring (8, 2) shows that t/wide was used.
inline constexpr const char* kDialogueArt = R"({"format": 1, "palette": {"k": "#101010", "s": "#f0c090"},
  "sprites": {"t/face": {"rows": ["kkkk", "kssk", "kkkk"]}, "t/wide": {"rows": ["kkkkkkkk", "kssssssk"]}}})";

inline constexpr const char* kDialogueSpeakers = R"({"format": 1, "speakers": {
  "ana": {"name": {"en": "Ana", "pt": "Ana"}, "sprite": "t/face"},
  "voice": {"name": {"en": "Voice", "pt": "Voz"}, "sprite": null}}})";

// "one": a single line that flips the picture at its end; "three": three lines, the first of
// which flips the picture as it starts; "faces": a portrait, then none.
inline constexpr const char* kOneLine = R"({"format": 1,
  "lines": [{"speaker": "ana", "en": "Hi.", "pt": "Oi."}],
  "end": [{"op": "FlipChibiSprite"}]})";
// The timing tests count on the first text: 0.2 s at the start, 0.02 for each of a, b, the space,
// c, d and e, 0.1 for the comma and 0.3 for the full stop make 0.72 s. One flip at the start and
// one at the end leave the picture unflipped after a whole run.
inline constexpr const char* kThreeLines = R"({"format": 1,
  "lines": [{"speaker": "ana", "en": "ab, cde.", "pt": "ab, cde.", "events": [{"op": "FlipChibiSprite"}]},
            {"speaker": "voice", "en": "Second line.", "pt": "Segunda linha."},
            {"speaker": "ana", "en": "Third.", "pt": "Terceira."}],
  "end": [{"op": "FlipChibiSprite"}]})";
// It has no events and no end, so when it replaces "three" a flip still standing proves that the
// end of "three" did not fire. Its first line names t/wide over ana's own t/face.
inline constexpr const char* kFaces = R"({"format": 1,
  "lines": [{"speaker": "ana", "sprite": "t/wide", "en": "Look.", "pt": "Olhe."},
            {"speaker": "voice", "en": "Nobody here.", "pt": "Ninguém aqui."}]})";
// Nine entries make index 9 the first one out of range. Indices 1 and 2 differ from the rest, so a
// test can tell which entry started.
inline constexpr const char* kTable = R"({"format": 1,
  "conversations": ["one", "three", "faces", "one", "one", "one", "one", "one", "one"]})";

// The raw string needs its json delimiter because "portal (1)" holds a bracket followed by a
// quote, which would end a plain one. Portrait starts magenta with zero alpha, so a test can see
// alpha change while red, green and blue stay.
inline constexpr const char* kDialogueScene = R"json({"format": 1, "objects": [
  {"name": "Handlers", "components": [{"type": "EventManager"}, {"type": "ConversationStarter"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Chibi", "tag": "Chibi", "components": [{"type": "RectTransform", "sizeDelta": [24, 32]},
                                                    {"type": "Image"}]},
    {"name": "Box", "components": [
        {"type": "RectTransform", "sizeDelta": [1600, 300]},
        {"type": "DialogueManager", "speakerName": "Canvas/Box/Name", "dialogue": "Canvas/Box/Text",
         "navButtonText": "Canvas/Box/NavButton/Label", "speakerSprite": "Canvas/Box/Portrait",
         "navButton": "Canvas/Box/NavButton"}],
     "children": [
        {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Portrait", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#ff00ff00"}]},
        {"name": "NavButton", "components": [
            {"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Canvas/Box", "component": "DialogueManager", "op": "ReadNext"}]}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
    {"name": "portal (1)", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Shop", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"},
                                                      {"type": "Button", "interactable": false}]}]}]})json";

// One file serves both languages: one.json is looked up as en/one and as pt/one.
inline std::map<std::string, std::string> DialogueFiles() {
    return {{"scenes.json", R"({"format": 1, "scenes": ["talk"]})"},
            {"scenes/talk.json", kDialogueScene},
            {"art/t.json", kDialogueArt},
            {"dialogue/speakers.json", kDialogueSpeakers},
            {"dialogue/conversations/one.json", kOneLine},
            {"dialogue/conversations/three.json", kThreeLines},
            {"dialogue/conversations/faces.json", kFaces},
            {"dialogue/table.json", kTable}};
}

struct DialogueWorld : ::testing::Test {
    std::unique_ptr<TestGame> game;

    // Runs before each test, and a test may call it again for a fresh world. That destroys the old
    // game, so references taken from box() or Convo() must be fetched again.
    void SetUp() override {
        game = std::make_unique<TestGame>(MakeData(DialogueFiles()));
        ASSERT_TRUE(engine().StartScene(0));
        // A fatal failure here keeps gtest from running the test body, where box() would
        // dereference null.
        ASSERT_NE(DialogueManager::instance, nullptr);
    }
    Engine& engine() { return *game->engine; }
    DialogueManager& box() { return *DialogueManager::instance; }
    const Conversation& Convo(const std::string& name) {
        const Conversation* c = engine().data().Get<Conversation>(name);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. An
        // unknown name fails the test but still yields kNone, static so that the reference
        // outlives the call.
        EXPECT_NE(c, nullptr) << name;
        static const Conversation kNone;
        return c ? *c : kNone;
    }
    std::string Text() { return box().dialogue->text; }
    std::string Label() { return box().navButtonText->text; }
    // The picture's facing: each FlipChibiSprite turns it round.
    bool Flipped() { return engine().FindWithTag("Chibi")->transform.localScale.x < 0.0f; }
    // Rounds to the nearest whole frame: 0.3 s at the default step is 18 frames, 0.41 s at 0.001
    // is 410.
    void Seconds(float s, float dt = 1.0f / 60.0f) { game->Frames(static_cast<int>(s / dt + 0.5f), dt); }
    void Press(Key k) { game->Tap(k); }
    ui::Button& ButtonOf(const std::string& path) {
        return *engine().FindByPath(path)->GetComponent<ui::Button>();
    }
};

}  // namespace rw::test
