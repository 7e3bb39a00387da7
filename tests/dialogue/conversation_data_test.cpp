// The conversations as data: faults found at load with their place, and the game's own
// conversations checked whole: both tables cover 0 to 8, both languages carry the same events at
// the same lines, and every text fits the dialogue box.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialogue/conversation_starter.h"
#include "dialogue_fixture.h"
#include "platform/ui/rect_transform.h"
#include "village/name_transfer.h"

namespace rw {
namespace {

// Checks conversation data in two ways: small broken files must give exact fault messages, and the
// game's real data must be consistent and fit on screen. The fault test swaps one broken file at a
// time into a valid set and searches the reported faults for the expected text. The remaining
// tests share one DataSet, loaded once for the suite, and read it as conversations named by
// language, "en/" or "pt/", plus a table of ids without that prefix. The last one also builds a
// game on that data, to measure text with the real dialogue box.
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Puts one fault on each line, for the message of a failed check.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(ConversationData, FaultsAreReportedWithTheirPlace) {
    // One broken file and the fault it must cause.
    struct Case {
        // Path below the data folder; the reported faults put "data/" in front of it.
        const char* file;
        // Replaces the whole content of that file, so each text is a complete file with a single
        // mistake.
        const char* text;
        // Looked for as a part of a reported fault, so it may leave out the file name at the front
        // or stop before the end of the message.
        const char* fault;
    };
    // The place in a fault is a path into the JSON, with list positions counted from 0. Eight
    // table entries cover only 0 to 7, so the first case fails for want of index 8; in the second
    // the ninth entry is the unknown one, reported at /conversations/8.
    const Case cases[] = {
        {"dialogue/table.json",
         R"({"format": 1, "conversations": ["one", "one", "one", "one", "one", "one", "one", "one"]})",
         "data/dialogue/table.json: /conversations: the table must cover indices 0 to 8, found 8 entries"},
        {"dialogue/table.json",
         R"({"format": 1, "conversations": ["one", "one", "one", "one", "one", "one", "one", "one", "lost"]})",
         "data/dialogue/table.json: /conversations/8: unknown conversation \"en/lost\""},
        {"dialogue/table.json", R"({"format": 1, "conversation": []})",
         "data/dialogue/table.json: /conversation: unknown field \"conversation\" of DialogueTable (did you "
         "mean "
         "\"conversations\"?)"},
        {"dialogue/conversations/one.json", R"({"format": 1, "lines": []})",
         "data/dialogue/conversations/one.json: /lines: a conversation needs a list of at least one line"},
        {"dialogue/conversations/one.json",
         R"({"format": 1, "lines": [{"speaker": "ana", "en": "Hi.", "pt": ""}]})",
         "data/dialogue/conversations/one.json: /lines/0/pt: every line needs its text"},
        {"dialogue/conversations/one.json",
         R"({"format": 1, "lines": [{"speaker": "anna", "en": "Hi.", "pt": "Oi."}]})",
         "/lines/0/speaker: unknown speaker \"anna\" (did you mean \"ana\"?)"},
        {"dialogue/conversations/one.json",
         R"({"format": 1, "lines": [{"speaker": "ana", "en": "a", "pt": "a", "events": [{"op": "SetTalkToSmith"}]}]})",
         "/lines/0/events/0/op: unknown handler \"SetTalkToSmith\" of EventManager (did you mean "
         "\"SetTalkedToSmith\"?)"},
        {"dialogue/conversations/one.json",
         R"({"format": 1, "lines": [{"speaker": "ana", "en": "a", "pt": "a", "events": [{"op": "SetChibiAnchorPositionX"}]}]})",
         "/lines/0/events/0: SetChibiAnchorPositionX takes an integer argument"},
        {"dialogue/conversations/one.json",
         R"({"format": 1, "lines": [{"speaker": "ana", "en": "a", "pt": "a", "events": [{"op": "SetHighlightImage", "arg": "two"}]}]})",
         "/lines/0/events/0/arg: SetHighlightImage takes an integer argument"},
        {"dialogue/conversations/one.json",
         R"({"format": 1, "lines": [{"speaker": "ana", "en": "a", "pt": "a"}], "end": [{"op": "SetDiedOnce", "arg": 1}]})",
         "/end/0/arg: SetDiedOnce takes no argument"},
        {"dialogue/table.json", R"({"format": 1})",
         "data/dialogue/table.json: /conversations: missing required entry \"conversations\" (the list of "
         "conversation ids by index)"},
        {"dialogue/conversations/one.json", R"({"format": 1, "line": []})",
         "data/dialogue/conversations/one.json: /line: unknown field \"line\" of ConversationFile (did you "
         "mean \"lines\"?)"},
        {"dialogue/conversations/one.json", R"({"format": 1})",
         "data/dialogue/conversations/one.json: /lines: missing required entry \"lines\""},
        {"dialogue/conversations/one.json", R"({"format": 1, "lines": [{"en": "Hi.", "pt": "Oi."}]})",
         "/lines/0/speaker: missing required entry \"speaker\" (a speaker id of "
         "data/dialogue/speakers.json)"},
        {"dialogue/conversations/one.json",
         R"({"format": 1, "lines": [{"speaker": "ana", "en": 3, "pt": "Oi."}]})",
         "/lines/0/en: expected a string, found number 3"},
        {"dialogue/conversations/one.json",
         R"({"format": 1, "lines": [{"speaker": "ana", "en": "a", "pt": "a", "evnts": []}]})",
         "/lines/0/evnts: unknown field \"evnts\" of ConversationLine (did you mean \"events\"?)"},
        {"dialogue/conversations/one.json",
         R"({"format": 1, "lines": [{"speaker": "ana", "en": "a", "pt": "a", "sprite": "t/wid"}]})",
         "/lines/0/sprite: unknown sprite \"t/wid\" (did you mean \"t/wide\"?)"},
        {"dialogue/conversations/one.json",
         R"({"format": 1, "lines": [{"speaker": "ana", "en": "a", "pt": "a", "events": [{"arg": 1}]}]})",
         "/lines/0/events/0/op: missing required entry \"op\" (the name of an EventManager handler)"},
        {"dialogue/conversations/one.json",
         R"({"format": 1, "lines": [{"speaker": "ana", "en": "a", "pt": "a", "events": [{"op": "SetDiedOnce", "ags": 1}]}]})",
         "/lines/0/events/0/ags: unknown field \"ags\" of StoryEvent (did you mean \"arg\"?)"},
        {"dialogue/conversations/one.json",
         R"({"format": 1, "lines": [{"speaker": "ana", "en": "a", "pt": "a"}], "end": ["SetDiedOnce"]})",
         "/end/0: expected an object (StoryEvent), found string"},
        {"dialogue/speakers.json",
         R"({"format": 1, "speakers": {"ana": {"name": {"en": "Ana", "pt": "Ana"}, "sprite": "t/fase"}}})",
         "data/dialogue/speakers.json: /speakers/ana/sprite: unknown sprite \"t/fase\" (did you mean "
         "\"t/face\"?)"},
        {"dialogue/speakers.json",
         R"({"format": 1, "speakers": {"ana": {"name": {"en": "Ana", "pt": "Ana"}, "sprite": 3}}})",
         "/speakers/ana/sprite: expected a sprite name or null, found number"},
        {"dialogue/speakers.json",
         R"({"format": 1, "speakers": {"ana": {"name": {"en": "Ana", "pt": "Ana"}, "sprit": null}}})",
         "/speakers/ana/sprit: unknown field \"sprit\" of SpeakerEntry (did you mean \"sprite\"?)"},
        {"dialogue/speakers.json", R"({"format": 1, "speakers": {"ana": {"name": {"en": "Ana"}}}})",
         "/speakers/ana/name/pt: missing required entry \"pt\" (the speaker's name in Portuguese"},
        {"dialogue/speakers.json", R"({"format": 1, "speakers": {"ana": {"sprite": null}}})",
         "/speakers/ana/name: missing required entry \"name\""},
        {"dialogue/speakers.json", R"({"format": 1, "speaker": {}})",
         "data/dialogue/speakers.json: /speaker: unknown field \"speaker\" of SpeakersFile (did you mean "
         "\"speakers\"?)"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's broken file cannot cause the faults of
        // the next.
        auto files = test::DialogueFiles();
        files[c.file] = c.text;
        const auto faults = test::DataFaults(files);
        // One matching fault is enough, as a broken file may cause further faults elsewhere. The
        // whole list is printed when none matches.
        EXPECT_TRUE(AnyLineHas(faults, c.fault)) << "expected: " << c.fault << "\nfound:\n" << Joined(faults);
    }
    // The unchanged files must load without faults; otherwise a match above could come from the
    // fixture and not from the replaced file.
    EXPECT_TRUE(test::DataFaults(test::DialogueFiles()).empty());
}

// ---- the game's own conversations ----------------------------------------------------------------

struct GameConversations : ::testing::Test {
    // Static because all tests of the suite use the same loaded set; they must only read it, or
    // one test would change what the next one sees.
    static std::shared_ptr<DataSet> data;
    static void SetUpTestSuite() {
        data = std::make_shared<DataSet>();
        DataErrors errors;
        // Load gathers faults in `errors`, so a failure here lists them together.
        data->Load(test::GameDataDir(), errors);
        ASSERT_TRUE(errors.empty()) << errors.Joined();
    }
    // Lets go of the data after the last test of the suite instead of at program exit.
    static void TearDownTestSuite() { data.reset(); }
};
std::shared_ptr<DataSet> GameConversations::data;

// Goes through the English names and looks up the Portuguese partner of each, then compares the
// two line by line.
TEST_F(GameConversations, BothLanguagesTellTheSameStoryWithTheSameEvents) {
    const StoryTable* table = data->Get<StoryTable>("table");
    ASSERT_NE(table, nullptr);
    // Nine entries are the indices 0 to 8.
    ASSERT_GE(table->ids.size(), 9u);
    for (const std::string& name : data->Names<Conversation>()) {
        if (name.rfind("en/", 0) != 0) continue;
        const Conversation* en = data->Get<Conversation>(name);
        // The first three characters are "en/": "en/one" becomes "one" and then "pt/one".
        const Conversation* pt = data->Get<Conversation>("pt/" + name.substr(3));
        ASSERT_NE(pt, nullptr) << name;
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(en->allLines.size(), pt->allLines.size()) << name;
        ASSERT_FALSE(en->allLines.empty()) << name;
        // Writes the calls of an event as one string, so that handler names, arguments and order
        // are all compared at once, and a failure shows both sequences in readable form.
        const auto ops = [](const DialogueEvent& e) {
            std::string s;
            for (const auto& c : e.onReadLine) s += c.op + "(" + OpArgText(c.arg) + ") ";
            return s;
        };
        for (std::size_t i = 0; i < en->allLines.size(); ++i) {
            EXPECT_EQ(ops(en->allLines[i].events), ops(pt->allLines[i].events)) << name << " line " << i;
            // The picture belongs to the line and not to its language, so it has to be the same in
            // both.
            EXPECT_EQ(en->allLines[i].sprite, pt->allLines[i].sprite) << name << " line " << i;
        }
        // The events at the end of a conversation are held apart from those of its lines and need
        // their own comparison.
        EXPECT_EQ(ops(en->conversationEndEvents), ops(pt->conversationEndEvents)) << name;
    }
}

// Looks only at the English conversations; the test above holds the Portuguese ones to the same
// end events. Indices 2 and 6 have no required handler here, while 7 and 8 have two each: one that
// sets a flag and one that opens a skill panel.
TEST_F(GameConversations, TheIndexedConversationsSetTheirFlags) {
    const StoryTable* table = data->Get<StoryTable>("table");
    ASSERT_NE(table, nullptr);
    // The handler each started conversation must end with, so the game moves on.
    const std::pair<int, const char*> wanted[] = {
        {0, "LetOnlyStartButtonActive"},  {1, "SetDiedOnce"},          {3, "SetTalkedToSmith"},
        {4, "SetTalkedToSage"},           {5, "SetTalkedToShop"},      {7, "SetDefeatedFirstBoss"},
        {7, "OpenFirstSkillUnlockPanel"}, {8, "SetDefeatedTenthBoss"}, {8, "OpenTenthSkillUnlockPanel"}};
    for (const auto& [index, op] : wanted) {
        // The table holds ids without a language, so the prefix is added here. Indexing up to 8
        // relies on the loader refusing a table with fewer than nine entries.
        const Conversation* c = data->Get<Conversation>("en/" + table->ids[static_cast<std::size_t>(index)]);
        ASSERT_NE(c, nullptr);
        const auto& calls = c->conversationEndEvents.onReadLine;
        // A lambda takes the handler's name by copy: clang 14 cannot capture a structured binding.
        const std::string want = op;
        // The handler may stand anywhere among the end calls; other calls before or after it are
        // fine.
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                [&](const DialogueCall& call) { return call.op == want; }))
            << index << " " << op;
    }
}

// Every line of both tables, typed into the real box, stays inside its text area; every speaker's
// name stays on its plate. A line that names the hero is measured with a long, wide name.
TEST_F(GameConversations, EveryLineFitsTheBoxInBothLanguages) {
    // Shares the suite's data instead of loading it again.
    test::TestGame game(data);
    Engine& engine = *game.engine;
    GameObject* canvas = engine.Instantiate(*data->FindTemplate("dialogue/box"));
    ASSERT_NE(canvas, nullptr);
    game.Frames(1);
    auto* text = canvas->FindChild("DialogueBox/Text")->GetComponent<ui::Text>();
    auto* name = canvas->FindChild("DialogueBox/NamePlate/Name")->GetComponent<ui::Text>();
    auto* box = canvas->FindChild("DialogueBox")->GetComponent<ui::RectTransform>();
    // Has to come before the placements are taken below, since they give the rectangles as they
    // are at that moment.
    box->anchoredPosition = {0.0f, 24.0f};  // on screen, as when open
    ui::UiPlacement textPlace, namePlace;
    ASSERT_TRUE(ui::PlacementOf(text->gameObject(), textPlace));
    ASSERT_TRUE(ui::PlacementOf(name->gameObject(), namePlace));
    // Taken once, before the loop: the text changes from line to line, but the area it must fit
    // does not.
    const ui::UiRect area = textPlace.SurfaceRect();
    const ui::UiRect plate = namePlace.SurfaceRect();
    const std::string longName(NameTransfer::kLongestName, 'W');  // the longest name, of the widest letter

    int lines = 0;
    // The names include both "en/" and "pt/", so each language's wording is measured by itself.
    for (const std::string& convo : data->Names<Conversation>()) {
        const Conversation* c = data->Get<Conversation>(convo);
        for (std::size_t i = 0; i < c->allLines.size(); ++i) {
            const DialogueLine& line = c->allLines[i];
            std::string shown = line.dialogue;
            // Puts the long name in place of every mention of the hero. The search starts again
            // from the front after each replacement, so it ends only as long as the inserted name
            // does not contain the placeholder itself.
            for (auto at = shown.find(DialogueManager::kHeroName); at != std::string::npos;
                 at = shown.find(DialogueManager::kHeroName))
                shown.replace(at, std::string(DialogueManager::kHeroName).size(), longName);
            text->SetText(shown);
            // Breaks the text into lines within the placed box and gives the total size as well as
            // the single runs, which are checked separately.
            const ui::TextLayout& layout = text->Layout(textPlace);
            // The height shows a text that wraps into too many lines; the width is checked run by
            // run below, because a word too long to break could stick out of a text that is low
            // enough.
            EXPECT_LE(layout.size.y, area.size().y) << convo << " line " << i << ": " << shown;
            for (const auto& run : layout.runs) {
                // A line may end in the space it broke at; the space is not drawn.
                std::string ink = run.run.text;
                while (!ink.empty() && ink.back() == ' ') ink.pop_back();
                // Measured at the run's own size, which need not be the same for all runs of a
                // text.
                const glm::vec2 size = ui::FontMetrics().measure(ink, run.run.size);
                // One unit of slack absorbs rounding. With a right edge at 500, a run starting at
                // 120 may be 381 wide, as it ends at 501; at 382 it fails.
                EXPECT_LE(run.topLeft.x + size.x, area.max.x + 1.0f) << convo << " line " << i << ": " << ink;
            }
            name->SetText(line.name);
            // The name is measured as a single line without wrapping, so only its width counts,
            // and there is no slack here.
            EXPECT_LE(ui::FontMetrics().measure(line.name, name->fontSize).x, plate.size().x) << line.name;
            ++lines;
        }
    }
    // Keeps the test from passing with little or nothing measured, as it would if the loop found
    // no conversations. Each language counts separately, so a line with two wordings adds two.
    EXPECT_GT(lines, 60);
}

}  // namespace
}  // namespace rw
