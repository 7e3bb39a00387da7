// Animation controllers from data: parameters, transitions, clip events, sprite frames.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "test_support.h"

namespace rw {

// The operations clip events call.
class AnimHooks : public Component {
  public:
    // The log is static because the tests add this component by type or through a template and
    // hand no log to the instance. Each test points it at its own vector and sets it back to null
    // before that vector dies.
    static std::vector<std::string>* log;
    void Hit() { Log("Hit"); }
    void Count(int n) { Log("Count " + std::to_string(n)); }
    void Say(const std::string& s) { Log("Say " + s); }
    // Switches off the object whose Animator is in the middle of firing this event. The log entry
    // comes first, so the test can see that the event ran at all.
    void Vanish() {
        Log("Vanish");
        gameObject().SetActive(false);
    }
    // Asks the engine to destroy the object from inside one of its own clip events, so the
    // Animator must cope with its owner going away while it still has later events to fire.
    void Remove() {
        Log("Remove");
        gameObject().engine().Destroy(&gameObject());
    }
    // Calls back into the Animator that is firing the event and changes its state under it. The
    // object must carry an Animator, since the result of GetComponent is used without a null
    // check.
    void Redirect() {
        Log("Redirect");
        gameObject().GetComponent<Animator>()->Play("Idle");
    }

  private:
    void Log(const std::string& s) {
        // With no log set the operations still do their work and just record nothing.
        if (log) log->push_back(s);
    }
};
std::vector<std::string>* AnimHooks::log = nullptr;
// The names registered here are what a clip event's "op" is looked up against. The fault test
// further down counts on "Hit" being among them, because it expects that name as the suggestion
// for "Hitt".
RW_COMPONENT(AnimHooks) {
    RW_OP(Hit);
    RW_OP(Count);
    RW_OP(Say);
    RW_OP(Redirect);
    RW_OP(Vanish);
    RW_OP(Remove);
}

namespace {

// Times are binary fractions so that frame sums land exactly on event times.
const char* kController = R"({"format": 1,
  "clips": {
    "Idle": {"loop": true, "frames": [{"sprite": "i0", "duration": 0.25}]},
    "Walk": {"loop": true, "frameTime": 0.125, "frames": ["w0", "w1", "w2", "w3"],
             "events": [{"frame": 1, "op": "Hit"}, {"time": 0.4375, "op": "Count", "int": 7}]},
    "Attackv2": {"frameTime": 0.125, "frames": ["a0", "a1", "a2"],
                 "events": [{"time": 0, "op": "Say", "string": "start"}, {"time": 0.375, "op": "Say", "string": "end"}]},
    "Hurt": {"frames": ["h0"], "frameTime": 0.5},
    "Trap": {"length": 0.5, "events": [{"time": 0.125, "op": "Redirect"}, {"time": 0.25, "op": "Hit"}]},
    "Fade": {"length": 0.5, "events": [{"time": 0.125, "op": "Vanish"}, {"time": 0.25, "op": "Hit"}]},
    "Gone": {"length": 0.5, "events": [{"time": 0.125, "op": "Remove"}, {"time": 0.25, "op": "Hit"}]}
  },
  "parameters": {"Moving": "bool", "Speed": {"type": "float", "default": 1}, "Strike": "trigger",
                 "Leap": "trigger", "Combo": "int"},
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk", "speedParameter": "Speed"},
             {"name": "Attack", "clip": "Attackv2"}, {"name": "Damage", "clip": "Hurt"}, {"name": "Trap", "clip": "Trap"},
             {"name": "Fade", "clip": "Fade"}, {"name": "Gone", "clip": "Gone"}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "when": ["Moving"]},
    {"from": "Walk", "to": "Idle", "when": ["!Moving"]},
    {"from": "Walk", "to": "Attack", "when": ["Leap"]},
    {"from": "any", "to": "Attack", "when": ["Strike"]},
    {"from": "Attack", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Damage", "when": [{"param": "Combo", "equals": 3}], "duration": 0.25},
    {"from": "Walk", "to": "Damage", "exitTime": 0.9, "when": [{"param": "Combo", "equals": 5}]}
  ]})";

// Each test gets a fresh game with one object that carries a renderer, the hooks and an Animator
// playing kController. Tests set parameters or call Play, step time with Frame, then compare the
// state, the sprite name and the logged events.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The file is stored as anim/hero.json and asked for below as "hero": a controller's name
        // is its path without the anim folder and the extension.
        game = std::make_unique<test::TestGame>(test::MakeData({{"anim/hero.json", kController}}));
        AnimHooks::log = &log;
        GameObject* go = game->engine->CreateObject("Hero");
        sprite = go->AddComponent<SpriteRenderer>();
        go->AddComponent<AnimHooks>();
        anim = go->AddComponent<Animator>();
        anim->SetController("hero");
        obj = go;
    }
    // The static pointer would otherwise outlive the fixture. Members are destroyed in reverse
    // order, so log goes before game, and an operation run while the game is torn down would write
    // into a dead vector.
    void TearDown() override { AnimHooks::log = nullptr; }
    // Runs exactly one frame of dt seconds, so the tests decide how much clip time a single update
    // has to cover.
    void Frame(float dt) { game->Frames(1, dt); }
    // Returns the entries and leaves the log empty, so each expectation covers only what fired
    // since the previous Take.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    // Owns the engine and, through it, the object that the raw pointers below refer to. They are
    // valid only while the game lives and the object has not been destroyed.
    std::unique_ptr<test::TestGame> game;
    std::vector<std::string> log;
    GameObject* obj = nullptr;
    SpriteRenderer* sprite = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, EventsFireOncePerPassAtTheirFrame) {
    // Idle's only way to Walk asks for Moving. The frame that takes the transition leaves Walk at
    // time 0, so the 0.0625 s spent on it does not count towards the new clip.
    anim->SetBool("Moving", true);
    Frame(0.0625f);
    ASSERT_TRUE(anim->IsState("Walk"));
    EXPECT_EQ(anim->frame, "w0");
    // Walk is now at 0.0625, short of its first event at 0.125, so nothing may have fired yet.
    Frame(0.0625f);
    EXPECT_TRUE(Take().empty());
    Frame(0.0625f);  // reaches 0.125, the start of frame 1
    EXPECT_EQ(Take(), (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(anim->frame, "w1");
    // The Animator's frame name must also reach the SpriteRenderer on the same object, which is
    // what gets drawn.
    EXPECT_EQ(sprite->sprite, "w1");
    // Six steps add 0.375 to 0.125. They pass 0.4375, which fires Count with its int argument 7,
    // and stop at 0.5, where the clip wraps to w0 without having reached frame 1 again.
    for (int i = 0; i < 6; ++i) Frame(0.0625f);  // to 0.5: the end of the first loop
    EXPECT_EQ(Take(), (std::vector<std::string>{"Count 7"}));
    EXPECT_EQ(anim->frame, "w0");

    // One long frame: 0.5 -> 1.75 passes frame 1 three times and 0.4375 twice.
    Frame(1.25f);
    // Hit falls at 0.625, 1.125 and 1.625 and Count at 0.9375 and 1.4375. The log must hold them
    // in time order across the loops, not grouped by event.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Hit", "Count 7", "Hit", "Count 7", "Hit"}));
    // 1.75 is three loops of 0.5 plus 0.25, and w2 covers 0.25 to 0.375.
    EXPECT_EQ(anim->frame, "w2");
    // Normalized time is not wrapped for a loop: 1.75 / 0.5 gives 3.5, three full passes and half
    // of the fourth.
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 3.5f);

    // A float parameter scales the state's speed.
    anim->SetFloat("Speed", 2.0f);
    // At double speed 0.125 s moves the clip by 0.25, from 1.75 to 2.0, which is a loop boundary
    // and shows w0. At normal speed it would show w3.
    Frame(0.125f);
    EXPECT_EQ(anim->frame, "w0");
}

// A trigger stays set until a transition that names it is taken, however many frames pass. The
// test also shows that one frame takes at most one transition here, even when the next one is
// already possible.
TEST_F(AnimatorTest, TriggersWaitForATransitionAndAreConsumedByIt) {
    anim->SetTrigger("Leap");  // only Walk can use it
    Frame(0.0625f);
    Frame(0.0625f);
    EXPECT_TRUE(anim->IsState("Idle"));
    // GetBool reads a trigger too, which lets the test see whether it is still pending.
    EXPECT_TRUE(anim->GetBool("Leap"));
    anim->SetBool("Moving", true);
    // Leap is still pending when Walk is entered, yet this frame ends in Walk. Only the next frame
    // uses Leap to go on to Attack.
    Frame(0.0625f);
    EXPECT_TRUE(anim->IsState("Walk"));
    Frame(0.0625f);
    EXPECT_TRUE(anim->IsState("Attack"));
    EXPECT_FALSE(anim->GetBool("Leap"));

    // Events at the very start and the very end of a clip that does not loop, then the exit.
    Frame(0.125f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Say start"}));
    // Brings Attack to 0.375, its full length. The event at that very time has to fire before the
    // exit at normalized time 1 leaves the clip, all within this frame. Moving is still true, but
    // Idle is not left until a later frame.
    Frame(0.25f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Say end"}));
    EXPECT_TRUE(anim->IsState("Idle"));
    EXPECT_EQ(anim->frame, "i0");

    // From any state, not again while the trigger is clear.
    anim->SetBool("Moving", false);
    anim->SetTrigger("Strike");
    Frame(0.0625f);
    EXPECT_TRUE(anim->IsState("Attack"));
    EXPECT_FALSE(anim->GetBool("Strike"));
    Frame(0.0625f);
    EXPECT_TRUE(anim->IsState("Attack"));
    // Two frames in Attack give one "Say start", so the second frame carried on with the clip and
    // did not enter it again.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Say start"}));
}

// Play enters a state at once, without a transition, and starts its clip at time 0 even if that
// state is already playing.
TEST_F(AnimatorTest, PlayRestartsFromTheBeginning) {
    anim->Play("Attack");
    // 0.25 is where a2 begins. The event at 0 has been passed, the one at 0.375 has not.
    Frame(0.25f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Say start"}));
    EXPECT_EQ(anim->frame, "a2");
    anim->Play("Attack");
    // Both checks run before any further frame, so Play itself resets the time and the shown
    // sprite. The opening event fires again on the new pass.
    EXPECT_EQ(anim->NormalizedTime(), 0.0f);
    EXPECT_EQ(anim->frame, "a0");
    Frame(0.0625f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Say start"}));
    // An unknown state name leaves the current state as it was.
    anim->Play("Nowhere");
    EXPECT_TRUE(anim->IsState("Attack"));

    // An event that redirects play stops the rest of that clip's events.
    anim->Play("Trap");
    // This single frame covers the events at 0.125 and 0.25. The first calls Play("Idle"), so the
    // Hit at 0.25 belongs to a clip that is no longer playing and must not appear.
    Frame(0.5f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Redirect"}));
    EXPECT_TRUE(anim->IsState("Idle"));
}

// As with a redirect, one frame of 0.5 s spans both events of the clip, and the first one ends the
// run. Hit at 0.25 must not fire on an object that has just been switched off or destroyed.
TEST_F(AnimatorTest, EventsStopWhenAnEventSwitchesTheObjectOffOrRemovesIt) {
    anim->Play("Fade");
    Frame(0.5f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Vanish"}));
    // keepStateOnDisable is left at its default here, so the return goes to the default state and
    // not back into Fade.
    obj->SetActive(true);
    EXPECT_TRUE(anim->IsState("Idle")) << "shown again it starts afresh";

    anim->Play("Gone");
    Frame(0.5f);
    // The object has been handed to Destroy by now, so obj, sprite and anim must not be used after
    // this point.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Remove"}));
}

TEST_F(AnimatorTest, ExitTimeOfALoopIsNotSteppedOver) {
    // Walk loops every 0.5 s; frames of 0.2 s land at 0.4, 0.8, 0.2 (next loop), ... and never
    // inside the last tenth, yet the third frame passes 0.9 of the first loop.
    anim->SetBool("Moving", true);
    // 5 does not meet Idle's own way to Damage, which wants 3, so Idle can only go to Walk. From
    // there Damage needs both this value and the exit time.
    anim->SetInteger("Combo", 5);
    Frame(0.0625f);
    ASSERT_TRUE(anim->IsState("Walk"));
    Frame(0.2f);
    Frame(0.2f);
    EXPECT_TRUE(anim->IsState("Walk"));
    // Moves normalized time from 0.8 to 1.2. Looking only at the place in the loop, 0.2, would
    // miss the exit at 0.9, so the test needs the whole stretch covered by the frame to be
    // considered.
    Frame(0.2f);
    EXPECT_TRUE(anim->IsState("Damage"));
}

// A transition with a duration keeps the old state as the current one until the time is up, while
// the sprite already comes from the new state. IsState and IsNextState therefore name different
// states in between.
TEST_F(AnimatorTest, CrossOverShowsTheStateBeingPassedInto) {
    anim->SetInteger("Combo", 3);
    Frame(0.0625f);
    EXPECT_TRUE(anim->IsState("Idle"));
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_TRUE(anim->IsNextState("Damage"));
    EXPECT_EQ(anim->NextState(), "Damage");
    EXPECT_EQ(anim->frame, "h0");
    Frame(0.125f);
    EXPECT_TRUE(anim->IsNextState("Damage"));
    // The two steps of 0.125 complete the 0.25 s of the transition. Damage becomes the current
    // state and the next state's name goes back to empty.
    Frame(0.125f);
    EXPECT_TRUE(anim->IsState("Damage"));
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_EQ(anim->NextState(), "");
}

// Combo is an int parameter, so SetFloat cuts the value when it is stored: 3.75 becomes 3 and then
// satisfies "equals": 3. Negative values lose their fraction the same way, so -2.5 gives -2 and
// not -3.
TEST_F(AnimatorTest, WholeNumberParametersDropTheFraction) {
    anim->SetFloat("Combo", 3.75f);
    EXPECT_EQ(anim->GetFloat("Combo"), 3.0f);
    Frame(0.0625f);
    EXPECT_TRUE(anim->IsNextState("Damage")) << "Combo equals 3 once the fraction is gone";
    anim->SetFloat("Combo", -2.5f);
    EXPECT_EQ(anim->GetFloat("Combo"), -2.0f) << "towards zero";
}

TEST_F(AnimatorTest, AnAnyStateTransitionDoesNotRestartTheStateItLeadsTo) {
    anim->SetTrigger("Strike");
    Frame(0.0625f);
    ASSERT_TRUE(anim->IsState("Attack"));
    // Takes Attack to 0.0625 of 0.375, about 0.17 normalized. The Take that follows discards the
    // opening event, so a second one would stand out.
    Frame(0.0625f);
    Take();
    const float before = anim->NormalizedTime();
    anim->SetTrigger("Strike");  // already there: the transition is not taken
    Frame(0.0625f);
    EXPECT_TRUE(anim->IsState("Attack"));
    EXPECT_GT(anim->NormalizedTime(), before) << "played on, not restarted";
    EXPECT_TRUE(Take().empty()) << "the clip's opening event does not fire again";
    EXPECT_TRUE(anim->GetBool("Strike")) << "the trigger waits, unconsumed";
}

// Lengths are looked up by clip name, not state name: the state is "Attack", its clip "Attackv2".
// Three frames of 0.125 make 0.375, Trap has no frames and uses its stated length, and an unknown
// clip gives 0.
TEST_F(AnimatorTest, ClipLengthsByName) {
    EXPECT_FLOAT_EQ(anim->ClipLength("Attackv2"), 0.375f);
    EXPECT_FLOAT_EQ(anim->ClipLength("Trap"), 0.5f);
    EXPECT_EQ(anim->ClipLength("Missing"), 0.0f);
}

TEST_F(AnimatorTest, SwitchingOffStartsAfreshAndTimeScaleHolds) {
    anim->SetBool("Moving", true);
    Frame(0.0625f);
    ASSERT_TRUE(anim->IsState("Walk"));
    // With keepStateOnDisable off, switching the object off and on loses the parameters as well as
    // the state, so Moving is false again.
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_TRUE(anim->IsState("Idle"));
    EXPECT_FALSE(anim->GetBool("Moving"));

    anim->keepStateOnDisable = true;
    // Walk goes back to Idle as soon as Moving is false, so this has to be set for Walk to last
    // through the frames below.
    anim->SetBool("Moving", true);
    anim->Play("Walk");
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_TRUE(anim->IsState("Walk"));

    // A time scale of 0 stops the clip at w0 although the frame lasts 0.125 s. With unscaledTime
    // on, the same frame counts in full and reaches w1.
    game->engine->time.timeScale = 0.0f;
    Frame(0.125f);
    EXPECT_EQ(anim->frame, "w0");
    anim->unscaledTime = true;
    Frame(0.125f);
    EXPECT_EQ(anim->frame, "w1");
}

// Every entry is read through its struct, so a mistyped value or a stray key is named like any
// other field, and the check pass adds the rules across fields.
TEST(AnimatorData, EntriesAreReadThroughTheirStructs) {
    // Each body is completed to a full controller by the loop below, and the fault gives the path
    // inside the file followed by the message.
    const struct {
        const char* body;
        const char* fault;
    } cases[] = {
        {R"("states": [{"name": "S", "loop": "yes"}])",
         "/states/0/loop: expected a boolean, found string \"yes\""},
        {R"("states": [{"name": "S"}], "transition": [])",
         "/transition: unknown field \"transition\" of AnimController (did you mean \"transitions\"?)"},
        {R"("clips": {"A": {"length": 1, "events": [{"time": 0.5}]}}, "states": [{"name": "S"}])",
         "/clips/A/events/0: an event needs an \"op\""},
        {R"("parameters": {"N": {"default": 1}}, "states": [{"name": "S"}])",
         "/parameters/N: expected a type"},
        {R"("states": [{"clip": "A"}])", "/states/0/name: a state needs a name"},
        {R"("clips": {"A": {"frames": ["a"], "frameTime": -1}}, "states": [{"name": "S"}])",
         "/clips/A/frameTime: expected a number of at least 0, found -1"},
        {R"("parameters": {"N": "float"}, "states": [{"name": "S"}],
            "transitions": [{"from": "S", "to": "S", "when": [{"param": "N", "greater": 1, "less": 2}]}])",
         "/transitions/0/when/0: expected one of \"greater\", \"less\""},
    };
    for (const auto& c : cases) {
        const auto faults =
            test::DataFaults({{"anim/c.json", std::string(R"({"format": 1, )") + c.body + "}"}});
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        // Looks for the fault within the joined text, so a case may report further faults without
        // failing. The full list is printed if the expected one is absent.
        EXPECT_NE(all.find(std::string("data/anim/c.json: ") + c.fault), std::string::npos)
            << c.fault << "\n--- got:\n"
            << all;
    }
}

TEST(AnimatorData, FaultsNameFileAndPlace) {
    const std::string bad = R"({"format": 1,
      "clips": {"A": {"frames": ["x"], "events": [{"time": 0, "op": "Hitt"}, {"frame": 4, "op": "Hit"}]}},
      "parameters": {"Go": "boolean", "N": "float"},
      "states": [{"name": "S", "clip": "A"}, {"name": "T", "clip": "B", "sped": 2}],
      "transitions": [{"from": "S", "to": "U", "when": ["Go"]}, {"from": "S", "to": "T"},
                      {"from": "any", "to": "S", "when": ["N"]}]})";
    // All the faults must come out of a single load, so one mistake does not hide the next. The
    // template's "bda" is matched against controller names, and "bad" is suggested even though
    // that file has faults of its own.
    const auto faults = test::DataFaults(
        {{"anim/bad.json", bad},
         {"templates/x.json",
          R"({"format": 1, "object": {"name": "X", "components": [{"type": "Animator", "controller": "bda"}]}})"}});
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    for (const char* expected : {
             "data/anim/bad.json: /clips/A/events/0/op: unknown operation \"Hitt\" (did you mean \"Hit\"?)",
             "data/anim/bad.json: /clips/A/events/1/frame: expected a frame number of this clip",
             "data/anim/bad.json: /parameters/Go: unknown parameter type \"boolean\" (known: \"bool\", "
             "\"float\", \"int\", "
             "\"trigger\")",
             "data/anim/bad.json: /states/1/clip: unknown clip \"B\"",
             "data/anim/bad.json: /states/1/sped: unknown field \"sped\" of AnimState (did you mean "
             "\"speed\"?)",
             "data/anim/bad.json: /transitions/0/to: unknown state \"U\"",
             "data/anim/bad.json: /transitions/1: a transition needs conditions",
             "data/anim/bad.json: /transitions/2/when/0: a number parameter needs a comparison",
             "/components/0/controller: unknown animation controller \"bda\" (did you mean \"bad\"?)",
         })
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n--- got:\n" << all;
}

// A controller on a base takes the base's parameters, states and transitions and draws them with
// its own clips; its own entries of a base's name replace the base's, the rest follow them.
TEST(AnimatorData, AControllerBuiltOnABaseTakesWhatItDoesNotSay) {
    const std::string base = R"({"format": 1, "parameters": {"Moving": "bool", "Dead": "bool"},
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}],
        "transitions": [{"from": "Idle", "to": "Walk", "when": ["Moving"]},
                        {"from": "Walk", "to": "Idle", "when": ["!Moving"]}]})";
    const std::string foe = R"({"format": 1, "base": "bases/walk",
        "clips": {"Idle": {"length": 1}, "Walk": {"length": 2}, "Hop": {"length": 0.5}},
        "parameters": {"Hop": "trigger", "Dead": {"type": "bool", "default": true}},
        "states": [{"name": "Walk", "clip": "Walk", "speed": 2}, {"name": "Hop", "clip": "Hop"}],
        "defaultState": "Walk",
        "transitions": [{"from": "any", "to": "Hop", "when": ["Hop"]}]})";
    auto data = test::MakeData({{"anim/bases/walk.json", base}, {"anim/foe.json", foe}});
    ASSERT_NE(data, nullptr);
    // The base names clips but defines none, so it cannot be played by itself. It can only be
    // reached through a controller built on it.
    EXPECT_EQ(data->Get<AnimController>("bases/walk"), nullptr) << "a base is no controller of its own";
    const AnimController* c = data->Get<AnimController>("foe");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->states.size(), 3u);
    EXPECT_EQ(c->states[0].name, "Idle");
    EXPECT_EQ(c->states[1].name, "Walk");
    EXPECT_EQ(c->states[1].speed, 2.0f) << "the controller's Walk in the base's place";
    EXPECT_EQ(c->states[2].name, "Hop");
    // Indices refer to the merged list: Idle 0 and Walk 1 from the base's order, then Hop 2. The
    // same numbering holds for the transitions' targets below.
    EXPECT_EQ(c->defaultState, 1);
    ASSERT_EQ(c->params.size(), 3u);
    // FindParam's result is used as an index on the next line, so a negative one has to end the
    // test here.
    ASSERT_GE(c->FindParam("Dead"), 0);
    EXPECT_EQ(c->params[c->FindParam("Dead")].defaultValue, 1.0);
    ASSERT_EQ(c->transitions.size(), 3u);
    EXPECT_EQ(c->transitions[0].to, 1);
    // A transition from "any" has no source state and is stored with -1.
    EXPECT_EQ(c->transitions[2].from, -1) << "the controller's own follow the base's";
    EXPECT_EQ(c->transitions[2].to, 2);

    const struct {
        const char* base;
        const char* body;
        const char* fault;
    } cases[] = {
        {"", R"("base": "bases/wlak")",
         "data/anim/foe.json: /base: unknown base controller \"bases/wlak\" (did you mean \"bases/walk\"?)"},
        {R"("base": "bases/other", )", R"("base": "bases/walk", "clips": {"Idle": {"length": 1}})",
         "data/anim/bases/walk.json: /base: a base controller is built on no other"},
        {"", R"("base": "bases/walk", "clips": {"Idle": {"length": 1}})",
         "data/anim/foe.json: /states/1/clip: unknown clip \"Walk\" (known: \"Idle\") (with its base "
         "\"bases/walk\")"},
    };
    for (const auto& k : cases) {
        std::string b = base;
        // The base's text starts with exactly this prefix, so its length is the place right after
        // it. The inserted text must therefore bring its own trailing comma, and an empty one
        // leaves the base unchanged.
        b.insert(std::string(R"({"format": 1, )").size(), k.base);
        const auto faults =
            test::DataFaults({{"anim/bases/walk.json", b},
                              {"anim/foe.json", std::string(R"({"format": 1, )") + k.body + "}"}});
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        EXPECT_NE(all.find(k.fault), std::string::npos) << k.fault << "\n--- got:\n" << all;
    }
}

// Hurt lasts 2 x 0.25 = 0.5 s and HurtArmed 2 x 0.5 = 1 s, so the time at which Damage exits shows
// which clip is playing.
TEST(AnimatorData, AStatePlaysItsOtherClipWhenItsParameterIsSetAsItIsEntered) {
    const char* c = R"({"format": 1,
      "clips": {"Idle": {"loop": true, "frames": ["i0"]},
                "Hurt": {"frameTime": 0.25, "frames": ["h0", "h1"]},
                "HurtArmed": {"frameTime": 0.5, "frames": ["a0", "a1"], "events": [{"time": 0.5, "op": "Hit"}]}},
      "parameters": {"Armed": "bool"},
      "states": [{"name": "Idle", "clip": "Idle"},
                 {"name": "Damage", "clip": "Hurt", "altClip": "HurtArmed", "altWhen": "Armed"}],
      "transitions": [{"from": "Damage", "to": "Idle", "exitTime": 1}]})";
    test::TestGame game(test::MakeData({{"anim/c.json", c}}));
    std::vector<std::string> log;
    AnimHooks::log = &log;
    GameObject* go = game.engine->CreateObject("X");
    go->AddComponent<SpriteRenderer>();
    go->AddComponent<AnimHooks>();
    Animator* anim = go->AddComponent<Animator>();
    anim->SetController("c");
    game.Frames(1, 0.0f);
    anim->Play("Damage");
    EXPECT_EQ(anim->frame, "h0");
    game.Frames(1, 0.25f);
    EXPECT_EQ(anim->frame, "h1");
    game.Frames(1, 0.25f);  // the short clip is over
    EXPECT_TRUE(anim->IsState("Idle"));

    // Has to come before Play, because the parameter is read when the state is entered.
    anim->SetBool("Armed", true);
    anim->Play("Damage");
    EXPECT_TRUE(anim->IsState("Damage"));
    EXPECT_EQ(anim->frame, "a0");
    // At 0.5 s Hurt would already be over. HurtArmed is only at its second frame, and its event at
    // 0.5 fires.
    game.Frames(1, 0.5f);  // its own frames, events and length
    EXPECT_EQ(anim->frame, "a1");
    EXPECT_EQ(log, (std::vector<std::string>{"Hit"}));
    // The choice holds for the whole visit, whatever the parameter does meanwhile.
    anim->SetBool("Armed", false);
    game.Frames(1, 0.25f);
    EXPECT_EQ(anim->frame, "a1");
    EXPECT_TRUE(anim->IsState("Damage"));
    // Brings the clip to 1.0 s, the end of the longer one, and only now does the exit apply.
    game.Frames(1, 0.25f);
    EXPECT_TRUE(anim->IsState("Idle"));
    // log is a local declared after game and is destroyed before it, so the static pointer must be
    // cleared first.
    AnimHooks::log = nullptr;

    // S has an altClip without a parameter to choose it, and T chooses by a float where only a
    // bool will do.
    const auto faults = test::DataFaults({{"anim/bad.json", R"({"format": 1,
      "clips": {"A": {"frames": ["x"]}}, "parameters": {"N": "float"},
      "states": [{"name": "S", "clip": "A", "altClip": "A"}, {"name": "T", "clip": "A", "altClip": "A", "altWhen": "N"}]})"}});
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_NE(all.find("data/anim/bad.json: /states/0: \"altClip\" and \"altWhen\" go together"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("data/anim/bad.json: /states/1/altWhen: expected a bool parameter"), std::string::npos)
        << all;
}

TEST(AnimatorData, AnimatorOnATemplatePlaysItsController) {
    test::TestGame game(
        test::MakeData({{"anim/slime.json", R"({"format": 1,
            "clips": {"Idle": {"loop": true, "frameTime": 0.25, "frames": ["s0", "s1"],
                               "events": [{"time": 0.25, "op": "Say", "string": "blink"}]}},
            "parameters": {"Hit": "trigger"}, "states": [{"name": "Idle", "clip": "Idle"}]})"},
                        {"templates/slime.json", R"({"format": 1, "object": {"name": "Slime", "components": [
            {"type": "SpriteRenderer"}, {"type": "AnimHooks"},
            {"type": "Animator", "controller": "slime", "speed": 2}]}})"}}));
    std::vector<std::string> log;
    AnimHooks::log = &log;
    // The template supplies the controller name, so no SetController call is needed, and the
    // default state is already current before the first frame.
    GameObject* go = game.engine->Instantiate("slime", {0.0f, 0.0f, 0.0f});
    ASSERT_NE(go, nullptr);
    auto* anim = go->GetComponent<Animator>();
    EXPECT_TRUE(anim->IsState("Idle"));
    EXPECT_TRUE(anim->HasParameter("Hit"));
    // The component's speed of 2 turns 0.125 s into 0.25 s of clip, exactly where s1 begins and
    // the blink event lies.
    game.Frames(1, 0.125f);  // twice as fast: a quarter second of clip
    EXPECT_EQ(go->GetComponent<SpriteRenderer>()->sprite, "s1");
    EXPECT_EQ(log, (std::vector<std::string>{"Say blink"}));
    AnimHooks::log = nullptr;
}

}  // namespace
}  // namespace rw
