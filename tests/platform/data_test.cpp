// Bad data is rejected whole, one line per fault naming the file, the JSON path and what was expected.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/asset_ref.h"
#include "platform/render/image.h"
#include "platform/required_names.h"
#include "test_support.h"

namespace rw {

// Has a field for each kind of value the scenes below set: whole numbers, a float, a list, a
// reference to another object's component and the name of a template.
class Gauge : public Component {
  public:
    int kind = 0;  // read from data as "type", the key that names a component
    int level = 0;
    float speed = 1.0f;
    std::vector<int> steps;
    // Given in data as an object's path. The object must exist and must carry a Gauge; the two
    // failures have different messages.
    Ref<Gauge> buddy;
    // Given in data as a template's name, which comes from its file: spark for
    // templates/spark.json, whatever the object inside is called.
    TemplateRef spawn;
};
RW_COMPONENT(Gauge) {
    // Registered by hand because the name in data differs from the member's name, while RW_FIELD
    // uses the member's own name for both.
    t.Field("type", &Gauge::kind);
    RW_FIELD(level);
    RW_FIELD(speed);
    RW_FIELD(steps);
    RW_FIELD(buddy);
    RW_FIELD(spawn);
}

// A component derived from Gauge, there to show that a Gauge can take its fields from a BigGauge
// but not the other way round.
class BigGauge : public Gauge {
  public:
    int size = 0;
};
// Naming the base brings in its fields, so data for a BigGauge may set level and speed as well as
// size.
RW_COMPONENT_BASE(BigGauge, Gauge) {
    RW_FIELD(size);
}

enum class Mood { Calm, Cross, Furious };
// The names stand in the order of the enumerators, so Cross is 1. A new enumerator needs its name
// at the same position. The word "mood" is what faults call the value.
RW_ENUM_NAMES(Mood, "mood", "Calm", "Cross", "Furious");

class Moody : public Component {
  public:
    Mood mood = Mood::Calm;
    int rank = 0;  // named values, yet any number is a rank
};
RW_COMPONENT(Moody) {
    RW_FIELD(mood);
    // Names count from 0, so Knight is 1. They are a convenience and no limit: 7 has no name and
    // is still a valid rank, whereas a Mood must be one of its three values.
    RW_FIELD(rank).Named("rank", {"Squire", "Knight", "Lord"});
}

// A guard that plays two states of its controller and finds a lever in its scene by path.
RW_REQUIRED_NAMES(guardStates, "animation state", "guard", "Guard", {"Idle", "Alert"});
// Registered for the whole test program, so it applies to each data set loaded here. A set with a
// scene called keep must hold this object, or it gains a fault; a set without that scene is left
// alone. "Guard" appears in the fault as the user of the name.
RW_REQUIRED_NAMES(guardObjects, "object", "keep", "Guard", {"Gate/Lever"});

namespace {

// Makes main scene number 0, the one the tests start. A data set that uses this table must also
// hold a valid scenes/main.json, or the table itself gains a fault.
const char* kTable = R"({"format": 1, "scenes": ["main"]})";
const char* kTemplate = R"({"format": 1, "object": {"name": "Spark"}})";

// Takes the scene's objects separated by commas; an empty string gives a valid scene with no
// objects.
std::string Scene(const std::string& objects) {
    return R"({"format": 1, "objects": [)" + objects + "]}";
}

// One scene with a single mistake. It is shared by the test of fault kinds and the test of
// components that take fields from a template.
struct FaultCase {
    const char* what;
    std::string objects;
    std::string expected;  // the whole fault line
};

// The template spark is in each set, valid and mostly unused, so that the misspelt "Sprak" has a
// close name to be offered. Positions in paths count from 0: in the list [1, 2.5] the bad entry is
// steps/1.
TEST(DataTest, EachKindOfFaultIsReportedWithItsPath) {
    const std::vector<FaultCase> cases = {
        {"unknown component", R"({"name": "A", "components": [{"type": "Gauje"}]})",
         "data/scenes/main.json: /objects/0/components/0/type: unknown component \"Gauje\" (did you mean "
         "\"Gauge\"?)"},
        {"misspelt field", R"({"name": "A", "components": [{"type": "Gauge", "levle": 3}]})",
         "data/scenes/main.json: /objects/0/components/0/levle: unknown field \"levle\" of Gauge (did you "
         "mean \"level\"?)"},
        {"wrong type", R"({"name": "A", "components": [{"type": "Gauge", "speed": "fast"}]})",
         "data/scenes/main.json: /objects/0/components/0/speed: expected a number, found string \"fast\""},
        {"wrong type in a list", R"({"name": "A", "components": [{"type": "Gauge", "steps": [1, 2.5]}]})",
         "data/scenes/main.json: /objects/0/components/0/steps/1: expected an integer, found number 2.5"},
        {"unknown template", R"({"name": "A", "components": [{"type": "Gauge", "spawn": "Sprak"}]})",
         "data/scenes/main.json: /objects/0/components/0/spawn: unknown template \"Sprak\" (did you mean "
         "\"spark\"?)"},
        {"unknown reference", R"({"name": "A", "components": [{"type": "Gauge", "buddy": "B"}]})",
         "data/scenes/main.json: /objects/0/components/0/buddy: unknown reference: no object at path \"B\""},
        {"reference without the component",
         R"({"name": "A", "components": [{"type": "Gauge", "buddy": "B"}]}, {"name": "B"})",
         "data/scenes/main.json: /objects/0/components/0/buddy: unknown reference: object \"B\" has no "
         "Gauge"},
        {"missing type", R"({"name": "A", "components": [{"level": 1}]})",
         "data/scenes/main.json: /objects/0/components/0/type: missing required entry \"type\" (a component "
         "name)"},
        {"unknown object entry", R"({"name": "A", "postion": [1, 2]})",
         "data/scenes/main.json: /objects/0/postion: unknown entry \"postion\" of an object (did you mean "
         "\"position\"?)"},
    };
    for (const auto& c : cases) {
        const auto faults = test::DataFaults({{"scenes.json", kTable},
                                              {"scenes/main.json", Scene(c.objects)},
                                              {"templates/spark.json", kTemplate}});
        // A second line would mean that one mistake was reported twice, or that the rest of the
        // set was not valid.
        ASSERT_EQ(faults.size(), 1u) << c.what;
        EXPECT_EQ(faults[0], c.expected) << c.what;
    }
}

TEST(DataTest, FileLevelFaults) {
    auto faults = test::DataFaults({{"scenes.json", R"({"format": 1, "scenes": ["main", "gone"]})"},
                                    {"scenes/main.json", R"({"format": 2, "objects": []})"},
                                    {"broken.json", "{ \"format\": 1, "}});
    // Three bad entries give four faults. The scene main is refused for its format, so it does not
    // count as a known scene, and the table's mention of it fails as well. The faults of the files
    // themselves come before those of the table, which can be checked only once the scenes are
    // known.
    ASSERT_EQ(faults.size(), 4u);
    // Matched in part because the JSON parser's own wording follows.
    EXPECT_NE(faults[0].find("data/broken.json: /: not valid JSON"), std::string::npos) << faults[0];
    EXPECT_EQ(faults[1], "data/scenes/main.json: /format: expected format 1, found 2");
    EXPECT_EQ(faults[2],
              "data/scenes.json: /scenes/0: unknown scene \"main\" (no file data/scenes/main.json)");
    EXPECT_EQ(faults[3],
              "data/scenes.json: /scenes/1: unknown scene \"gone\" (no file data/scenes/gone.json)");
}

// The top of the scene table, a template and a scene: each fault one line, worded as everywhere.
TEST(DataTest, TopLevelFaultsOfScenesAndTemplates) {
    const struct {
        const char* file;
        const char* text;
        const char* expected;
    } cases[] = {
        {"scenes.json", R"({"format": 1, "scenes": ["main"], "scene": []})",
         "data/scenes.json: /scene: unknown field \"scene\" of SceneTable (did you mean \"scenes\"?)"},
        {"scenes.json", R"({"format": 1, "scenes": "main"})",
         "data/scenes.json: /scenes: expected a list of a string, found string"},
        {"templates/spark.json", R"({"format": 1, "objet": {"name": "Spark"}})",
         "data/templates/spark.json: /objet: unknown field \"objet\" of TemplateFile (did you mean "
         "\"object\"?)"},
        {"templates/spark.json", R"({"format": 1})",
         "data/templates/spark.json: /object: missing required entry \"object\" (the template's root "
         "object)"},
        {"templates/spark.json", R"({"format": 1, "object": {"name": "Spark"}, "comment": "x"})",
         "data/templates/spark.json: /comment: unknown field \"comment\" of TemplateFile (known: "
         "\"object\")"},
        {"scenes/main.json", R"({"format": 1, "objects": {}})",
         "data/scenes/main.json: /objects: expected a list of objects, found object"},
        {"scenes/main.json", R"({"format": 1, "objects": [], "object": []})",
         "data/scenes/main.json: /object: unknown field \"object\" of SceneFile (did you mean \"objects\"?)"},
    };
    for (const auto& c : cases) {
        // Starts from a valid set and replaces one file, so the first fault must come from the
        // text under test.
        std::map<std::string, std::string> files{
            {"scenes.json", kTable}, {"scenes/main.json", Scene("")}, {"templates/spark.json", kTemplate}};
        files[c.file] = c.text;
        const auto faults = test::DataFaults(files);
        // More than one fault is allowed here, since a misspelt entry can also leave a required
        // one missing. Only the first is compared, and the full list is printed if it differs.
        ASSERT_FALSE(faults.empty()) << c.text;
        EXPECT_EQ(faults[0], c.expected) << c.text << "\n" << testing::PrintToString(faults);
    }
}

// One file with three mistakes must report all three. The unknown field comes first although it
// stands last in the text, and the values out of range follow. Names are matched by exact case, so
// "fixedstep" is unknown, yet it is close enough for "fixedStep" to be offered.
TEST(DataTest, EngineSettingsAreChecked) {
    auto faults = test::DataFaults(
        {{"scenes.json", R"({"format": 1, "scenes": []})"},
         {"engine.json", R"({"format": 1, "fixedStep": 0, "maxStepsPerFrame": 0, "fixedstep": 1})"}});
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0],
              "data/engine.json: /fixedstep: unknown field \"fixedstep\" of EngineSettings (did you mean "
              "\"fixedStep\"?)");
    EXPECT_EQ(faults[1], "data/engine.json: /fixedStep: expected seconds above 0 and at most 0.1, found 0");
    EXPECT_EQ(faults[2],
              "data/engine.json: /maxStepsPerFrame: expected a whole number from 1 to 100, found 0");
}

// The scene's Gauge has the same type as the template's, so the two merge field by field: level
// goes from 1 to 5, and speed, which the scene leaves out, stays 2. The name and position are the
// instance's own.
TEST(DataTest, TemplateInstancesMergeTheirOverrides) {
    auto data = test::MakeData(
        {{"scenes.json", kTable},
         {"templates/gauge.json",
          R"({"format": 1, /* comments are fine */ "object": {"name": "G", "components": [{"type": "Gauge", "level": 1, "speed": 2}]}})"},
         {"scenes/main.json", Scene(R"({"template": "gauge", "name": "Mine", "position": [3, 4],
                                       "components": [{"type": "Gauge", "level": 5}]})")}});
    test::TestGame g(data);
    ASSERT_TRUE(g.engine->StartScene(0));
    GameObject* mine = g.engine->Find("Mine");
    ASSERT_NE(mine, nullptr);
    auto* gauge = mine->GetComponent<Gauge>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->level, 5);
    EXPECT_EQ(gauge->speed, 2.0f);
    // A position of two numbers sets x and y and leaves z at 0.
    EXPECT_EQ(mine->transform.position(), glm::vec3(3, 4, 0));
}

// An instance reaches into what it inherits by name: a child named like the template's merges into
// it (down to its own children), another child is added, and the template itself is untouched.
TEST(DataTest, AnInstanceMergesIntoTheChildrenItNames) {
    auto data =
        test::MakeData({{"scenes.json", kTable},
                        {"templates/arm.json", R"({"format": 1, "object": {"name": "G", "children": [
             {"name": "Arm", "position": [1, 0], "children": [
               {"name": "Hand", "position": [0, -1], "components": [{"type": "Gauge", "level": 1, "speed": 2}]}]},
             {"name": "Tail"}]}})"},
                        {"scenes/main.json", Scene(R"({"template": "arm", "name": "Mine", "children": [
             {"name": "Arm", "position": [0, 2], "children": [
               {"name": "Hand", "components": [{"type": "Gauge", "level": 7}]}]},
             {"name": "Extra"}]},
           {"template": "arm", "name": "Plain"})")}});
    test::TestGame g(data);
    ASSERT_TRUE(g.engine->StartScene(0));
    GameObject* mine = g.engine->Find("Mine");
    ASSERT_NE(mine, nullptr);
    // Arm is merged where it stood, Tail is inherited untouched, and Extra goes after the
    // inherited children. Code that reaches children by index relies on this order.
    ASSERT_EQ(mine->ChildCount(), 3u);
    EXPECT_EQ(mine->Child(0)->name, "Arm");
    EXPECT_EQ(mine->Child(1)->name, "Tail");
    EXPECT_EQ(mine->Child(2)->name, "Extra");
    GameObject* arm = mine->Child(0);
    // The instance's position replaces the template's (1, 0); the two are not added.
    EXPECT_EQ(arm->transform.localPosition, glm::vec3(0, 2, 0));
    ASSERT_EQ(arm->ChildCount(), 1u);
    GameObject* hand = arm->Child(0);
    EXPECT_EQ(hand->transform.localPosition, glm::vec3(0, -1, 0)) << "kept from the template";
    // The Gauge given for Hand changes the inherited one. If it were added instead, there would be
    // two, and GetComponent could return the one with the old level.
    ASSERT_EQ(hand->GetComponents<Gauge>().size(), 1u);
    EXPECT_EQ(hand->GetComponent<Gauge>()->level, 7);
    EXPECT_EQ(hand->GetComponent<Gauge>()->speed, 2.0f);

    // A second instance with no overrides of its own. It shows that merging for Mine worked on a
    // copy: Arm is still at (1, 0), and its Hand still has level 1.
    GameObject* plain = g.engine->Find("Plain");
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->ChildCount(), 2u);
    EXPECT_EQ(plain->Child(0)->transform.localPosition, glm::vec3(1, 0, 0));
    EXPECT_EQ(plain->Child(0)->Child(0)->GetComponent<Gauge>()->level, 1);
}

// A component can take its fields from a template's component of its type (or of one derived from
// it) without the rest of the template: the record stands once and is read where it is needed.
TEST(DataTest, AComponentTakesItsFieldsFromATemplate) {
    // The record has more than the scene asks for: another component, a child and a derived Gauge.
    // The scene below must take just the Gauge fields out of it.
    const std::string record = R"({"format": 1, "object": {"name": "R", "components": [
        {"type": "Moody", "mood": "Cross"}, {"type": "BigGauge", "level": 3, "speed": 4, "size": 9}],
        "children": [{"name": "Part"}]}})";
    auto data = test::MakeData(
        {{"scenes.json", kTable},
         {"templates/rec.json", record},
         {"scenes/main.json",
          Scene(R"({"name": "A", "components": [{"type": "Gauge", "from": "rec", "speed": 6}]})")}});
    test::TestGame g(data);
    ASSERT_TRUE(g.engine->StartScene(0));
    GameObject* a = g.engine->Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ChildCount(), 0u) << "only the record, not the template";
    ASSERT_EQ(a->GetComponents<Gauge>().size(), 1u);
    EXPECT_EQ(a->GetComponent<Moody>(), nullptr);
    // The fields came from a BigGauge, but the component made is the Gauge the scene named. Its
    // level is the 3 from the record, and size has no place in it.
    EXPECT_EQ(a->GetComponent<BigGauge>(), nullptr);
    EXPECT_EQ(a->GetComponent<Gauge>()->level, 3);
    // The record says 4 and the scene says 6. Fields written beside "from" win over those it
    // brings in.
    EXPECT_EQ(a->GetComponent<Gauge>()->speed, 6.0f) << "its own fields over the template's";

    // In the second case the template holds a plain Gauge and a BigGauge is wanted. A base type
    // does not serve for a derived one, so that is a fault.
    const FaultCase cases[] = {
        {"an unknown template", R"({"name": "A", "components": [{"type": "Gauge", "from": "recc"}]})",
         "data/scenes/main.json: /objects/0/components/0/from: unknown template \"recc\" (did you mean "
         "\"rec\"?)"},
        {"no component of that type",
         R"({"name": "A", "components": [{"type": "BigGauge", "from": "plain"}]})",
         "data/scenes/main.json: /objects/0/components/0/from: template \"plain\" has no BigGauge component "
         "to "
         "take"},
        {"no name", R"({"name": "A", "components": [{"type": "Gauge", "from": 5}]})",
         "data/scenes/main.json: /objects/0/components/0/from: expected a template name (string)"},
    };
    // Both templates are valid and present in each set, so the one fault comes from the scene. The
    // record also supplies the close name "rec" for the misspelt one.
    for (const auto& c : cases) {
        const auto faults = test::DataFaults(
            {{"scenes.json", kTable},
             {"templates/rec.json", record},
             {"templates/plain.json",
              R"({"format": 1, "object": {"name": "P", "components": [{"type": "Gauge"}]}})"},
             {"scenes/main.json", Scene(c.objects)}});
        ASSERT_EQ(faults.size(), 1u) << c.what << ": " << testing::PrintToString(faults);
        EXPECT_EQ(faults[0], c.expected) << c.what;
    }
}

// With "component" naming the component, "type" is free to be an ordinary field and reaches
// Gauge::kind. The scene's 3 replaces the template's 2, so the key must work in both places and
// still match the two components as one.
TEST(DataTest, AFieldCalledTypeIsSetWhenTheComponentIsNamedUnderComponent) {
    auto data = test::MakeData(
        {{"scenes.json", kTable},
         {"templates/g.json",
          R"({"format": 1, "object": {"name": "G", "components": [{"component": "Gauge", "type": 2}]}})"},
         {"scenes/main.json", Scene(R"({"template": "g", "name": "A",
                                    "components": [{"component": "Gauge", "type": 3, "level": 4}]})")}});
    test::TestGame g(data);
    ASSERT_TRUE(g.engine->StartScene(0));
    auto* gauge = g.engine->Find("A")->GetComponent<Gauge>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->kind, 3);
    EXPECT_EQ(gauge->level, 4);
    EXPECT_EQ(g.engine->Find("A")->GetComponents<Gauge>().size(), 1u)
        << "the override merged into the template's";
}

// Being switched off holds back enabling and starting but not waking, so other code can already
// find the component and rely on what it set up when it woke.
TEST(DataTest, AComponentSwitchedOffInDataAwakesButDoesNotRun) {
    auto data =
        test::MakeData({{"scenes.json", kTable},
                        {"scenes/main.json",
                         Scene(R"({"name": "A", "components": [{"type": "Gauge", "enabled": false}]})")}});
    test::TestGame g(data);
    ASSERT_TRUE(g.engine->StartScene(0));
    auto* gauge = g.engine->Find("A")->GetComponent<Gauge>();
    EXPECT_FALSE(gauge->enabled());
    EXPECT_TRUE(gauge->awoken_);
    EXPECT_FALSE(gauge->enabledSeen_);
    // Runs a frame so that a component that was switched on would have had the chance to start;
    // without it the last check would prove nothing.
    g.Frames(1);
    EXPECT_FALSE(gauge->started_);
}

// Every "not a known name" fault is worded by one helper: a close name is offered, else a short
// list is shown whole; a long list without a close name is left out.
TEST(DataTest, UnknownNamesAreWordedOneWay) {
    const std::vector<std::string> few{"Default", "Ground"};
    std::vector<std::string> many;
    // Twelve names are too many to list in a message, while the two above are few enough to be
    // shown whole.
    for (int i = 0; i < 12; ++i) many.push_back("layer" + std::to_string(i));
    const struct {
        // The optional last argument of the call is the owner, which adds "of AnimState" to the
        // message.
        std::string got, want;
    } cases[] = {
        {UnknownName("layer", "Gorund", few), R"(unknown layer "Gorund" (did you mean "Ground"?))"},
        {UnknownName("layer", "Sky", few), R"(unknown layer "Sky" (known: "Default", "Ground"))"},
        {UnknownName("layer", "Sky", many), R"(unknown layer "Sky")"},
        {UnknownName("layer", "Sky", {}), R"(unknown layer "Sky")"},
        {UnknownName("field", "sped", {"speed", "loop"}, "AnimState"),
         R"(unknown field "sped" of AnimState (did you mean "speed"?))"},
        // Case is no typo worth missing, and bytes above 127 are compared safely.
        {UnknownName("state", "idle", {"Idle"}), R"(unknown state "idle" (did you mean "Idle"?))"},
        {UnknownName("state", "\xc3\xa9", {"Idle"}), "unknown state \"\xc3\xa9\" (known: \"Idle\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Enumerations and numbers with named values are read by name or number; an enumeration is
// written by name, a named number as its number.
TEST(DataTest, NamedValuesAreReadByNameOrNumber) {
    const TypeInfo* type = Registry::Get().Find("Moody");
    ASSERT_NE(type, nullptr);
    const struct {
        // What is read, as a name or as a number.
        Json mood, rank;
        std::string fault;  // empty: both read
        // What writing the same object gives back, used only when both values were read. Mood 1
        // comes back as "Cross", while the rank "Knight" comes back as 1.
        Json moodOut, rankOut;
    } cases[] = {
        {"Furious", "Knight", "", "Furious", 1},
        {1, 7, "", "Cross", 7},
        {"furius", "Lord", R"(/mood: unknown mood "furius" (did you mean "Furious"?))", {}, {}},
        {3, 0, "/mood: expected a mood (a name or a number from 0 to 2), found number 3", {}, {}},
        {"Calm", "Pawn", R"(/rank: unknown rank "Pawn" (known: "Squire", "Knight", "Lord"))", {}, {}},
        {"Calm", 1.5, "/rank: expected an integer, found number 1.5", {}, {}},
    };
    for (const auto& c : cases) {
        // A new object and a new error list for each case, so nothing read or reported earlier can
        // carry over.
        Moody m;
        DataErrors errors;
        DecodeContext ctx;
        ctx.errors = &errors;
        // Calls the field reader directly, with no data set or file behind it. The empty path
        // makes the paths in faults start at the field itself.
        const bool ok = ReadFields(*type, FieldTarget(&m), Json{{"mood", c.mood}, {"rank", c.rank}}, ctx, "");
        if (c.fault.empty()) {
            EXPECT_TRUE(ok) << errors.Joined();
            // Writing the fields back shows what was stored and the form in which it is saved.
            const Json out = WriteFields(*type, FieldTarget(&m));
            EXPECT_EQ(out["mood"], c.moodOut);
            EXPECT_EQ(out["rank"], c.rankOut);
        } else {
            EXPECT_FALSE(ok);
            // The other value in each faulty case is valid, so it must add no line of its own.
            ASSERT_EQ(errors.size(), 1u) << errors.Joined();
            // A fault line is the file, a colon and the path. No file is set in this context, so
            // the line begins with the colon.
            EXPECT_EQ(errors.lines()[0], ": " + c.fault);
        }
    }
}

// Names the code uses are checked where their owner keeps them; an owner the data lacks is not.
TEST(DataTest, NamesTheCodeUsesAreCheckedAtLoad) {
    // Both texts stop in the middle and are completed in the loop. This one waits for the states,
    // the next for the name of Gate's child.
    const std::string guard = R"({"format": 1, "clips": {"A": {"length": 1}}, "states": [)";
    const std::string keep = R"({"format": 1, "objects": [{"name": "Gate", "children": [{"name": )";
    const struct {
        std::string states, lever;
        // Empty when both names are found. A missing object is reported by its full path, and so
        // is the close name offered for it: Gate/Levr, not just Levr.
        std::vector<std::string> faults;
    } cases[] = {
        {R"({"name": "Idle"}, {"name": "Alert"})", R"("Lever")", {}},
        {R"({"name": "Idle"}, {"name": "Alerted"})",
         R"("Levr")",
         {R"(data/anim/guard.json: /states: no animation state "Alert", which Guard uses (was it renamed "Alerted"?))",
          R"(data/scenes/keep.json: /objects: no object "Gate/Lever", which Guard uses (was it renamed "Gate/Levr"?))"}},
    };
    for (const auto& c : cases) {
        const auto faults = test::DataFaults({{"scenes.json", R"({"format": 1, "scenes": ["keep"]})"},
                                              {"anim/guard.json", guard + c.states + "]}"},
                                              {"scenes/keep.json", keep + c.lever + "}]}]}"}});
        // Compares the whole list, so extra faults and a changed order fail too; the animation's
        // fault comes before the scene's.
        EXPECT_EQ(faults, c.faults);
    }
    // This set has neither the guard controller nor the keep scene, so the names required of them
    // are not looked for.
    EXPECT_TRUE(test::DataFaults({{"scenes.json", R"({"format": 1, "scenes": []})"}}).empty());
}

// Test scenes kept outside the game's folder join its scene table when read with it.
TEST(DataTest, AFolderReadOnTopAddsItsScenesAfterTheGames) {
    const std::string base = test::TempDir("data-two-folders");
    // Writes one file below the test's folder and makes its parent folders first, since opening a
    // file for writing does not create them. The stream closes at the end of the statement, so the
    // file is complete before it is loaded.
    auto write = [&](const std::string& rel, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(base + "/" + rel).parent_path());
        std::ofstream(base + "/" + rel) << text;
    };
    write("game/scenes.json", R"({"format": 1, "scenes": ["main"]})");
    write("game/scenes/main.json", Scene(""));
    write("extra/scenes.json", R"({"format": 1, "scenes": ["trial"]})");
    write("extra/scenes/trial.json", Scene(R"({"name": "Gauge", "components": [{"type": "Gauge"}]})"));
    DataSet data;
    DataErrors errors;
    ASSERT_TRUE(data.Load({base + "/game", base + "/extra"}, errors)) << errors.Joined();
    // The tables are joined in the order the folders are given, so the numbers of the game's own
    // scenes do not shift.
    EXPECT_EQ(data.SceneTable(), (std::vector<std::string>{"main", "trial"}));
    ASSERT_NE(data.FindScene("trial"), nullptr);

    // Anything else found in both folders is a fault, not a silent replacement.
    write("extra/scenes/main.json", Scene(""));
    // A new data set, so that the clash can come only from the two folders and not from what the
    // first load left behind.
    DataSet twice;
    DataErrors faults;
    EXPECT_FALSE(twice.Load({base + "/game", base + "/extra"}, faults));
    // The scene tables are also in both folders and are joined without a fault, so this is the one
    // line. It names the path inside the data, not which of the two folders holds the file.
    EXPECT_EQ(faults.Joined(),
              "data/scenes/main.json: given twice (each data folder must hold its own files)\n");
}

// The files are read, and the templates and scene objects checked, side by side; the faults
// still come in the order of the files and objects, every time. Each template has one fault, of
// the kind its number picks: a file that is no JSON (found on reading), an unknown component
// (found building the definition), a field of the wrong type (found checking the fields).
TEST(DataTest, FaultsComeInFileOrderThoughTheWorkIsShared) {
    const std::string base = test::TempDir("data-side-by-side");
    auto write = [&](const std::string& rel, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(base + "/" + rel).parent_path());
        std::ofstream(base + "/" + rel) << text;
    };
    constexpr int kFiles = 30;
    // Chosen by the file's number modulo 3: text that breaks off, a misspelt component, and a word
    // where level needs a number. Each is found at a later stage of loading than the one before.
    const char* bodies[] = {R"({"format": 1, "object": )",
                            R"({"format": 1, "object": {"components": [{"type": "Gaug"}]}})",
                            R"({"format": 1, "object": {"components": [{"type": "Gauge", "level": "x"}]}})"};
    std::string objects;
    for (int i = 0; i < kFiles; ++i) {
        // Two digits keep the order of names equal to the order of numbers; without the zero, t10
        // would sort before t2.
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        write("templates/t" + n + ".json", bodies[i % 3]);
        // Odd objects get a field of the wrong type and even ones an unknown component, so the
        // scene has faults at two of the three stages.
        objects += std::string(i ? ", " : "") + R"({"name": "O)" + n + R"(", "components": [{"type": ")" +
                   (i % 2 ? "Gauge\", \"speed\": \"fast\"}]}" : "Gaug\"}]}");
    }
    write("scenes.json", kTable);
    write("scenes/main.json", Scene(objects));

    // "data/templates/t07.json: ..." -> "t07"; "data/scenes/main.json: /objects/7/..." -> "o7".
    auto where = [](const std::string& line) {
        // "data/templates/" is 15 characters long, and the three after it are the file's short
        // name, such as t07.
        if (line.rfind("data/templates/", 0) == 0) return line.substr(15, 3);
        const auto at = line.find("/objects/");
        // Skips the 9 characters of "/objects/" and takes what stands before the next slash.
        // Objects are numbered without a leading zero, so object 7 gives o7.
        return "o" + line.substr(at + 9, line.find('/', at + 9) - at - 9);
    };
    // Builds the order stage by stage: t00, t03 and so on to t27 from reading; t01 to t28 and then
    // o0, o2 to o28 from building; t02 to t29 and then o1, o3 to o29 from checking the fields.
    // That makes 60 faults, one for each of the 30 templates and 30 objects.
    std::vector<std::string> expected;
    for (int kind = 0; kind < 3; ++kind) {
        for (int i = kind; i < kFiles; i += 3)
            expected.push_back(std::string("t") + (i < 10 ? "0" : "") + std::to_string(i));
        // The scene's objects after the templates: unknown components while building, fields after.
        if (kind > 0)
            for (int i = kind - 1; i < kFiles; i += 2) expected.push_back("o" + std::to_string(i));
    }
    // Loads the same folder several times, because an order that depends on which piece of work
    // finishes first could come out right once by chance.
    for (int round = 0; round < 3; ++round) {
        DataSet data;
        DataErrors errors;
        EXPECT_FALSE(data.Load(base, errors));
        std::vector<std::string> found;
        for (const auto& line : errors.lines()) found.push_back(where(line));
        // Equal lists also prove that no fault was lost or doubled when the shared results were
        // put together.
        EXPECT_EQ(found, expected) << errors.Joined();
    }
}

// Several template instances among a top-level object's children are built and checked side by
// side; their faults still come child by child.
TEST(DataTest, InstancesAmongChildrenKeepTheirFaultsInOrder) {
    // Even children name an unknown component and odd ones give level a word, so neighbours fail
    // at different stages.
    std::string children;
    constexpr int kChildren = 12;
    for (int i = 0; i < kChildren; ++i)
        children += std::string(i ? ", " : "") + R"({"template": "gauge", "components": [{"type": ")" +
                    (i % 2 ? R"(Gauge", "level": "x"}]})" : R"(Gaug"}]})");
    const auto faults = test::DataFaults(
        {{"scenes.json", kTable},
         {"templates/gauge.json",
          R"({"format": 1, "object": {"name": "G", "components": [{"type": "Gauge"}]}})"},
         {"scenes/main.json", Scene(R"({"name": "Holder", "children": [)" + children + "]}")}});
    // Unknown components are found building the children, wrong fields checking them after.
    std::vector<std::string> expected;
    // The paths follow from the merge. "Gaug" matches nothing in the template, so it stands after
    // the inherited Gauge, at components/1. A real Gauge merges into the inherited one, at
    // components/0. The order is children 0, 2 to 10, then 1, 3 to 11.
    for (int odd = 0; odd < 2; ++odd)
        for (int i = odd; i < kChildren; i += 2)
            expected.push_back("data/scenes/main.json: /objects/0/children/" + std::to_string(i) +
                               "/components/" + (odd ? "0/level" : "1/type"));
    // Stops the test here if the counts differ, because the loop below uses the positions of one
    // list to index the other.
    ASSERT_EQ(faults.size(), expected.size()) << testing::PrintToString(faults);
    // Compares just the start of each line: the file, the child and the place are what matters
    // here, not the wording.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(faults[i].rfind(expected[i], 0), 0u) << faults[i];
}

// A character's folder holds its template, animation and art side by side; each file is read as
// if it stood where its kind is, and faults name the file where it stands.
TEST(DataTest, ACharacterFolderIsReadAsItsKinds) {
    // A file named after its kind takes the character's name: art/slime.json, or
    // art/enemies/bat.json within a group. A file in a kind's folder goes under the character, as
    // in templates/slime/spit.json, but within a group it goes under the group, as in
    // templates/enemies/fang.json, without the character's name. An empty result means the path
    // has no place in a character's folder.
    const std::pair<const char*, const char*> paths[] = {
        {"characters/slime/anim.json", "anim/slime.json"},
        {"characters/slime/art.json", "art/slime.json"},
        {"characters/slime/templates/spit.json", "templates/slime/spit.json"},
        {"characters/slime/art/gear/cap.json", "art/slime/gear/cap.json"},
        {"characters/enemies/bat/anim/bat.json", "anim/enemies/bat.json"},  // one of a group
        {"characters/enemies/bat/art.json", "art/enemies/bat.json"},
        {"characters/enemies/bat/templates/fang.json", "templates/enemies/fang.json"},
        {"anim/slime.json", "anim/slime.json"},  // elsewhere: where it stands
        {"characters/slime/notes.json", ""},     // no kind a character holds
        {"characters/enemies/bat/notes/a.json", ""},
        {"characters/slime/anim.json/a.json", ""},
        {"characters/slime.json", ""},  // outside a character's folder
        {"characters/slime/.json", ""},
        {"characters//anim.json", ""},
    };
    for (const auto& [given, read] : paths) EXPECT_EQ(CharacterFilePath(given), read) << given;

    // This and the art below belong together: the clip shows the frame slime/idle, which the sheet
    // defines as its single cell, 2 pixels wide and 1 high.
    const std::string anim = R"({"format": 1, "clips": {"Idle": {"frames": ["slime/idle"]}},
                                 "states": [{"name": "Idle", "clip": "Idle"}]})";
    const std::string art = R"({"format": 1, "pixelsPerUnit": 16, "palette": {"k": "#1a1420"},
        "sheets": {"slime": {"cell": [2, 1], "frames": ["slime/idle"], "rows": ["kk"]}}})";
    auto data = test::MakeData({{"scenes.json", kTable},
                                {"characters/slime/anim.json", anim},
                                {"characters/slime/art.json", art},
                                {"characters/slime/templates/spit.json", kTemplate},
                                {"scenes/main.json", Scene(R"({"template": "slime/spit"})")}});
    ASSERT_NE(data, nullptr);
    // Everything is looked up by the name it would have in the ordinary folders, so code and
    // scenes need not know about the character's folder.
    EXPECT_NE(data->Get<AnimController>("slime"), nullptr);
    EXPECT_NE(FindSprite(*data, "slime/idle"), nullptr);
    EXPECT_NE(data->FindTemplate("slime/spit"), nullptr);

    // The two faults that follow from paths come first. The art is valid and fails only because
    // both of its places are filled, and the stray file holds a valid template in the wrong place.
    // The animation gives two faults, an unknown entry and its missing states.
    const auto faults =
        test::DataFaults({{"scenes.json", R"({"format": 1, "scenes": []})"},
                          {"characters/slime/anim.json", R"({"format": 1, "clip": {}})"},
                          {"characters/slime/templates/spit.json", R"({"format": 1, "object": 3})"},
                          {"characters/slime/art.json", art},
                          {"art/slime.json", art},
                          {"characters/stray.json", kTemplate}});
    ASSERT_EQ(faults.size(), 5u) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults[0],
              "data/characters/slime/art.json: stands for data/art/slime.json, which is given too");
    EXPECT_EQ(faults[1],
              "data/characters/stray.json: a file in characters/ belongs in a character's folder, "
              "characters/<name>/ or characters/<group>/<name>/, as anim, art, sounds or templates "
              "(anim.json, templates/<name>.json, ...)");
    // The name must be the file's real place, not anim/slime.json, the path it is read as;
    // otherwise nobody could find the file to correct it.
    EXPECT_EQ(faults[2].rfind("data/characters/slime/anim.json: /clip: ", 0), 0u) << faults[2];
    EXPECT_EQ(faults[3].rfind("data/characters/slime/anim.json: /states: ", 0), 0u) << faults[3];
    EXPECT_EQ(faults[4].rfind("data/characters/slime/templates/spit.json: /object: ", 0), 0u) << faults[4];
}

// A field naming an asset: null is none, a known name finds it, anything else is one fault.
TEST(DataTest, AnAssetNamedInAFieldIsFoundOrReported) {
    // A plain type made up for this test, which shows that any type put into a data set can be
    // looked up by name.
    struct Tune {
        int bars = 0;
    };
    DataSet data;
    data.Put<Tune>("march", std::make_shared<Tune>(Tune{8}));
    struct Case {
        const char* json;
        bool ok;
        // What the name must be after the call. A name that was not found is still stored, so
        // "marhc" is kept while the pointer stays null.
        const char* name;
        const char* fault;  // "" for none
    };
    const Case cases[] = {
        {"null", true, "", ""},
        {R"("march")", true, "march", ""},
        {R"("marhc")", false, "marhc",
         "data/x.json: /tune: unknown tune \"marhc\" (did you mean \"march\"?)"},
        {R"("")", false, "", "data/x.json: /tune: unknown tune \"\" (known: \"march\")"},
        {"3", false, "", "data/x.json: /tune: expected a tune name, found number"},
    };
    for (const Case& c : cases) {
        DataErrors errors;
        DecodeContext ctx;
        ctx.errors = &errors;
        ctx.file = "data/x.json";
        ctx.data = &data;
        // Starts with a value that no case expects, so a read that leaves the name alone is
        // noticed. For null, the old name has to be cleared.
        std::string name = "stale";
        const Tune* tune = nullptr;
        EXPECT_EQ(ReadAssetName(Json::parse(c.json), name, tune, ctx, "/tune", "a tune name", "tune"), c.ok)
            << c.json;
        EXPECT_EQ(name, c.name) << c.json;
        // The pointer is set only when the read succeeded and named something. Null succeeds too,
        // but leaves the pointer empty, so success alone does not mean there is a tune to use.
        EXPECT_EQ(tune != nullptr, c.ok && *c.name) << c.json;
        EXPECT_EQ(errors.Joined(), *c.fault ? std::string(c.fault) + "\n" : "") << c.json;
    }
}

}  // namespace
}  // namespace rw
