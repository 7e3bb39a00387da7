// The conversation table of a scene: conversation `index` in English (`convs`) or Portuguese
// (`convsPt`), started by the game state, the village menu and the story. The indices the game
// starts (0 first village visit, 1 back from a run, 3 Smith, 4 Sage, 5 shop, 7 first boss, 8 tenth
// boss) are fixed; the table lists cover 0 to 8.
//
// The lists default to the story table, data/dialogue/table.json:
//   {"format": 1, "conversations": ["first_visit", "after_run", ...]}   // ids, by index
// whose every id must name a conversation of data/dialogue/conversations/.
//
// Tester starts one conversation chosen by the device language (the story scene's), showing the
// scene's dialogue box first when it is hidden.
#pragma once

#include <string>
#include <vector>

#include "dialogue/conversation.h"
#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class DialogueManager;
class GeneralGameManager;

// The ids of data/dialogue/table.json, by index.
struct StoryTable {
    static constexpr int kEntries = 9;  // indices 0 to 8
    std::vector<std::string> ids;
};

class ConversationStarter : public Component {
  public:
    std::vector<ConversationRef> convs;    // English, by index
    std::vector<ConversationRef> convsPt;  // Portuguese, same indices
    Ref<DialogueManager> dM;               // found at each start

    void Awake() override;
    // Entry `index` of the table of `language` (0 English, 1 Portuguese); any other language, or
    // an index the table lacks, starts nothing.
    void StartConversation(int index, int language);
};

class Tester : public Component {
  public:
    Ref<GeneralGameManager> gameManager;
    ConversationRef convo;    // English
    ConversationRef convoPt;  // Portuguese

    void Start() override;
    void StartConversation(const ConversationRef& which);
};

}  // namespace rw
