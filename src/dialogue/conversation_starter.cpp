/*
 * Turns an index and a language, or the device's language, into a conversation and hands it to
 * DialogueManager. LoadDialogueTable reads the ids into the StoryTable asset "table";
 * ConversationStarter::Awake expands them into one list of references per language, and
 * StartConversation picks from those lists. Awake therefore has to run first, unless the scene
 * data already filled the lists. Tester does not use the table: it chooses between its own two
 * references.
 */
#include "dialogue/conversation_starter.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/general_game_manager.h"
#include "dialogue/dialogue_manager.h"
#include "platform/data.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace rw {

namespace {
constexpr int kEnglish = 0;
constexpr int kPortuguese = 1;
}  // namespace

void ConversationStarter::Awake() {
    const StoryTable* table = engine().data().Get<StoryTable>("table");
    if (!table) return;
    // A list that already has entries is kept whole; table ids are not merged into it. Each id
    // takes its slot even when no conversation is found, so later indices do not shift.
    const auto fill = [&](std::vector<ConversationRef>& list, int language) {
        if (!list.empty()) return;
        for (const std::string& id : table->ids) {
            ConversationRef ref;
            ref.name = dialogue::AssetName(language, id);
            ref.convo = engine().data().Get<Conversation>(ref.name);
            list.push_back(ref);
        }
    };
    fill(convs, kEnglish);
    fill(convsPt, kPortuguese);
}

void ConversationStarter::StartConversation(int index, int language) {
    dM.reset(engine().FindObjectOfType<DialogueManager>());
    const std::vector<ConversationRef>* list = language == kPortuguese ? &convsPt
                                               : language == kEnglish  ? &convs
                                                                       : nullptr;
    // Negative indices are refused before the cast to an unsigned type, where -1 would become a
    // huge index. With nine entries, 8 is the last one accepted.
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return;
    const ConversationRef& ref = (*list)[static_cast<std::size_t>(index)];
    if (ref.convo) DialogueManager::StartConversation(*ref.convo);
}

void Tester::Start() {
    gameManager.reset(GeneralGameManager::gmmInstance);
    // Without a game state, a touch build counts as platform 0 and any other build as 1.
    // Portuguese needs platform 0 as well as the device language, so a Portuguese device on
    // platform 1 gets English.
    const int platform = gameManager ? gameManager->buildPlatform : (engine().touchBuild ? 0 : 1);
    // The conversation starts before the locale is selected.
    if (engine().device.DeviceLanguage() == "Portuguese" && platform == 0) {
        StartConversation(convoPt);
        engine().device.SelectLocale(kPortuguese);
    } else {
        StartConversation(convo);
        engine().device.SelectLocale(kEnglish);
    }
}

void Tester::StartConversation(const ConversationRef& which) {
    // The scene's box starts hidden; the story shows it for its conversation.
    if (!DialogueManager::instance) {
        // DialogueManager::StartConversation does nothing while `instance` is null, and Awake is
        // what sets it, so the box's object must be active before the call below.
        for (const auto& go : engine().objects()) {
            if (go->destroying() || !go->GetComponent<DialogueManager>()) continue;
            go->SetActive(true);
            break;
        }
    }
    if (which.convo) DialogueManager::StartConversation(*which.convo);
}

// ---- the story table ---------------------------------------------------------------------------

namespace {

// data/dialogue/table.json: the conversation ids, by the index the game asks for.
struct DialogueTable {
    // Optional, so the loader can tell a list that was not read from an empty one; the length
    // check there applies only to the latter.
    std::optional<std::vector<std::string>> conversations;
};
RW_STRUCT(DialogueTable) {
    RW_FIELD(conversations).Required("the list of conversation ids by index");
}

}  // namespace

RW_DATA_LOADER(LoadDialogueTable) {
    auto table = std::make_shared<StoryTable>();
    DialogueTable f;
    ReadDataFile(json, f, file, errors, &data);
    const std::vector<std::string> known = data.Names<Conversation>();
    const std::vector<std::string> ids = f.conversations.value_or(std::vector<std::string>{});
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Kept even when the checks below report the id, so positions in StoryTable match those in
        // the JSON list.
        table->ids.push_back(ids[i]);
        for (int l = 0; l < dialogue::kLanguageCount; ++l) {
            const std::string name = dialogue::AssetName(l, ids[i]);
            if (!data.Get<Conversation>(name))
                errors.Add(
                    file, "/conversations/" + std::to_string(i),
                    UnknownName("conversation", name, known) + ", a file of data/dialogue/conversations/");
        }
    }
    // A lower bound only: 8 entries are reported, 10 are accepted.
    if (f.conversations && static_cast<int>(ids.size()) < StoryTable::kEntries)
        errors.Add(file, "/conversations",
                   "the table must cover indices 0 to " + std::to_string(StoryTable::kEntries - 1) +
                       ", found " + std::to_string(ids.size()) + " entries");
    data.Put<StoryTable>("table", table);
}

RW_COMPONENT(ConversationStarter) {
    RW_FIELD(convs);
    RW_FIELD(convsPt);
    RW_FIELD(dM);
}

RW_COMPONENT(Tester) {
    RW_FIELD(gameManager);
    RW_FIELD(convo);
    RW_FIELD(convoPt);
}

}  // namespace rw
