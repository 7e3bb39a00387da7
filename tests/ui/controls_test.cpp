// Pointer routing, buttons and their usable flag, bound events from data, toggles, text input,
// the joystick and the runner's click and type commands.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/render/render_system.h"
#include "platform/script_commands.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_system.h"
#include "test_support.h"

namespace rw::ui {

// Counts the operations bound to it, the way a game controller's handlers would be called.
class UiProbe : public Component {
  public:
    int clicks = 0;
    int lastArg = 0;
    bool lastFlag = false;
    // Keeps the order of calls, which a counter for each operation would lose.
    std::vector<std::string> log;
    void Click() { ++clicks; }
    void Add(int n) { lastArg = n; }
    void SetFlag(bool b) { lastFlag = b; }
    void Down() { log.push_back("down"); }
    void Up() { log.push_back("up"); }
};
// Registers the names that bindings in the scene JSON may use. The parameter types count too: Add
// takes an int, so a string argument is a data fault, and Click takes nothing, so giving it an
// argument is one as well.
RW_COMPONENT(UiProbe) {
    RW_FIELD(clicks);
    RW_OP(Click);
    RW_OP(Add);
    RW_OP(SetFlag);
    RW_OP(Down);
    RW_OP(Up);
}

namespace {

// Id 0 acts as the mouse, which can hover without a press. The tests use other ids for fingers.
PointerEvent Ev(PointerEvent::Kind k, glm::vec2 p, int id = 0) {
    return {k, p, id};
}

// Starts from an empty data set with no scene, so each test builds its own tree under the one
// Canvas that SetUp makes. Events go straight to Route, and a test that reads tints or draw items
// must first call RefreshLooks or run a frame.
struct UiFixture : ::testing::Test {
    test::TestGame game{std::make_shared<DataSet>()};
    Engine& e() { return *game.engine; }
    UiSystem& ui() { return UiOf(e()); }
    GameObject* root = nullptr;

    void SetUp() override {
        root = e().CreateObject("Canvas");
        root->AddComponent<Canvas>();
    }
    // A box centred `pos` units from the canvas centre (y up), with an image.
    GameObject* Box(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        // With no parent the box becomes a child of the canvas root. Siblings draw in the order
        // they are made, so a later box covers an earlier one.
        GameObject* go = e().CreateObject(name, parent ? parent : root);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        go->AddComponent<Image>();
        return go;
    }
    Button* CountingButton(const std::string& name, glm::vec2 pos, int& count, GameObject* parent = nullptr) {
        auto* b = Box(name, parent, pos, {100, 50})->AddComponent<Button>();
        // The listener has no owner, so no component's end removes it. It holds count by
        // reference, so the caller's variable must outlive the last press.
        b->onClick.AddListener(nullptr, [&count] { ++count; });
        return b;
    }
    // Surface point of a canvas-centred position.
    static glm::vec2 At(glm::vec2 pos) { return {960 + pos.x, 540 - pos.y}; }
    // Routes both halves at one point without running a frame. Canvas y points up and surface y
    // down: (0, 200) becomes (960, 340), and (200, 0) becomes (1160, 540).
    void Click(glm::vec2 pos, int id = 0) {
        ui().Route(Ev(PointerEvent::Kind::Down, At(pos), id));
        ui().Route(Ev(PointerEvent::Kind::Up, At(pos), id));
    }
};

TEST_F(UiFixture, UsableFlagBlocksClicksAndGreysTheButton) {
    int count = 0;
    Button* b = CountingButton("Buy", {0, 0}, count);
    Click({0, 0});
    EXPECT_EQ(count, 1);
    Click({200, 0});  // beside it
    EXPECT_EQ(count, 1);

    b->interactable = false;
    Click({0, 0});
    // Calls the button directly, past the pointer routing, to show that the flag is checked on
    // this way in too.
    b->Press();
    EXPECT_EQ(count, 1);
    // No frame runs in this test, so the tint changes only when the looks are refreshed by hand.
    ui().RefreshLooks();
    EXPECT_EQ(b->target()->tint, b->disabledColor);

    // The hover look comes and goes with the mouse; a greyed button stays grey under it.
    ui().Route(Ev(PointerEvent::Kind::Move, At({0, 0})));
    ui().RefreshLooks();
    EXPECT_EQ(b->target()->tint, b->disabledColor);
    // No new Move follows: the pointer is still over the button, so the hover look must appear as
    // soon as the flag is back.
    b->interactable = true;
    ui().RefreshLooks();
    EXPECT_EQ(b->target()->tint, b->highlightedColor);
    ui().Route(Ev(PointerEvent::Kind::Move, At({300, 300})));
    ui().RefreshLooks();
    EXPECT_EQ(b->target()->tint, b->normalColor);

    // Pressing, then releasing outside, is no click; the press look shows while held.
    ui().Route(Ev(PointerEvent::Kind::Down, At({0, 0})));
    ui().RefreshLooks();
    EXPECT_EQ(b->state(), Selectable::State::Pressed);
    EXPECT_EQ(b->target()->tint, b->pressedColor);
    ui().Route(Ev(PointerEvent::Kind::Up, At({300, 300})));
    EXPECT_EQ(count, 1);
    // The release point also counts as the pointer's new place, so the button goes back to Normal
    // and not to its hover look.
    EXPECT_EQ(b->state(), Selectable::State::Normal);

    // A hidden button takes no clicks.
    b->gameObject().SetActive(false);
    Click({0, 0});
    EXPECT_EQ(count, 1);
}

TEST_F(UiFixture, PointerGoesToTheTopMostElement) {
    int under = 0, over = 0, other = 0;
    // Both buttons are 100 wide. Under spans x from -50 to 50 and Over from -30 to 70, so a click
    // at 10 lies in both and the drawing order decides.
    CountingButton("Under", {0, 0}, under);
    Button* top = CountingButton("Over", {20, 0}, over);
    Click({10, 0});  // both overlap here; the later sibling draws on top
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    // A graphic that is no raycast target lets the pointer through.
    top->target()->raycastTarget = false;
    Click({10, 0});
    EXPECT_EQ(under, 1);
    top->target()->raycastTarget = true;

    // A label inside a button hands the press to the button.
    GameObject* label = Box("Label", &top->gameObject(), {0, 0}, {40, 20});
    Click({20, 0});
    // The label spans x from 0 to 40 and is a raycast target itself, so the ray stops at it. It
    // has no handler, and the click climbs to the parent button.
    EXPECT_EQ(over, 2);
    EXPECT_EQ(ui().Raycast(At({20, 0})), label);

    // A canvas of higher order covers this one even though it was made later... or earlier.
    GameObject* popupRoot = e().CreateObject("Popup");
    popupRoot->AddComponent<Canvas>()->sortingOrder = 5;
    CountingButton("Cover", {0, 0}, other, popupRoot);
    // Order 1 against the popup's 5 puts this canvas underneath. Raising it to 9 below turns the
    // result round, though neither canvas was made again.
    root->GetComponent<Canvas>()->sortingOrder = 1;
    Click({10, 0});
    EXPECT_EQ(other, 1);
    EXPECT_EQ(over, 2);
    root->GetComponent<Canvas>()->sortingOrder = 9;
    Click({10, 0});
    EXPECT_EQ(over, 3);
}

// Records the pointer events of its object.
class Recorder : public Component, public PointerListener {
  public:
    std::vector<std::string> seen;
    void OnPointerEnter(const PointerData&) override { seen.push_back("enter"); }
    void OnPointerExit(const PointerData&) override { seen.push_back("exit"); }
    void OnPointerDown(const PointerData&) override { seen.push_back("down"); }
    void OnPointerUp(const PointerData&) override { seen.push_back("up"); }
    void OnPointerClick(const PointerData&) override { seen.push_back("click"); }
};

TEST_F(UiFixture, EnterDownUpAndReleaseOutside) {
    GameObject* go = Box("Pad", nullptr, {0, 0}, {100, 100});
    // Boxes carry an Image, and that graphic is what the pointer hits; the recorder alone would
    // have nothing to be found by.
    auto* rec = go->AddComponent<Recorder>();
    ui().Route(Ev(PointerEvent::Kind::Move, At({0, 0})));
    ui().Route(Ev(PointerEvent::Kind::Down, At({0, 0})));
    ui().Route(Ev(PointerEvent::Kind::Move, At({400, 0})));
    ui().Route(Ev(PointerEvent::Kind::Up, At({400, 0})));
    // Leaving the box while held gives the exit at once, yet the up still goes to the object that
    // took the press. No click follows, because the release was outside.
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"enter", "down", "exit", "up"}));

    // A finger enters on touch and leaves on release; a disabled handler hears nothing.
    rec->seen.clear();
    Click({0, 0}, 3);
    // No Move comes first, so the press itself must bring the enter. The exit comes last, after
    // the click, since a lifted finger no longer hovers anywhere.
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    rec->SetEnabled(false);
    rec->seen.clear();
    Click({0, 0}, 3);
    EXPECT_TRUE(rec->seen.empty());
}

// ---- bound events from data ----------------------------------------------------------------------

const char* kScenes = R"({"format": 1, "scenes": ["menu"]})";

// The onClick text is pasted in as it is, so it must be a complete JSON array, with [] for no
// calls. On the surface Play is centred at (960, 540), Music at (960, 340) and Pad at (960, 740),
// the points that the tests press.
std::string MenuScene(const std::string& onClick) {
    return R"({"format": 1, "objects": [
      {"name": "Logic", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]},
                                        {"type": "Image", "color": "#336699"},
                                        {"type": "Button", "onClick": )" +
           onClick + R"(}]},
        {"name": "Music", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200]},
                                         {"type": "Image"},
                                         {"type": "Toggle", "isOn": true, "onValueChanged": [
                                            {"target": "Logic", "component": "UiProbe", "op": "SetFlag"}]}]},
        {"name": "Pad", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200]},
                                       {"type": "Image"},
                                       {"type": "PointerTrigger",
                                        "onPointerDown": [{"target": "Logic", "component": "UiProbe", "op": "Down"}],
                                        "onPointerUp": [{"target": "Logic", "component": "UiProbe", "op": "Up"}]}]}
      ]}]})";
}

TEST(BoundEvents, DataBindingsCallOperationsInOrder) {
    auto data = test::MakeData(
        {{"scenes.json", kScenes},
         {"scenes/menu.json", MenuScene(R"([{"target": "Logic", "component": "UiProbe", "op": "Click"},
                                             {"target": "Logic", "component": "UiProbe", "op": "Add", "arg": 7}])")}});
    test::TestGame g(data);
    ASSERT_TRUE(g.engine->StartScene(0));
    g.Frames(1);
    auto* probe = g.engine->Find("Logic")->GetComponent<UiProbe>();
    UiSystem& ui = UiOf(*g.engine);

    ui.Route({PointerEvent::Kind::Down, {960, 540}, 0});
    ui.Route({PointerEvent::Kind::Up, {960, 540}, 0});
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_EQ(probe->lastArg, 7);

    // A toggle passes its new state to an operation bound without an argument.
    probe->lastFlag = true;
    // The toggle starts on, so this click turns it off. The flag was set to true just before, so
    // the false read below can only have come from the event.
    ui.Route({PointerEvent::Kind::Down, {960, 340}, 0});
    ui.Route({PointerEvent::Kind::Up, {960, 340}, 0});
    auto* toggle = g.engine->FindByPath("Canvas/Music")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(probe->lastFlag);
    toggle->SetIsOn(true);
    EXPECT_TRUE(probe->lastFlag);
    // The toggle goes off here, but the flag keeps the true that SetIsOn sent: this setter changes
    // the state without firing the event.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(probe->lastFlag);

    // Touch buttons bind down and up.
    ui.Route({PointerEvent::Kind::Down, {960, 740}, 2});
    // The finger lifts far from the pad, and the pad must still hear the up, or a held touch
    // button would stay down.
    ui.Route({PointerEvent::Kind::Up, {100, 100}, 2});
    EXPECT_EQ(probe->log, (std::vector<std::string>{"down", "up"}));

    // A listener dies with its owner.
    int heard = 0;
    auto* button = g.engine->FindByPath("Canvas/Play")->GetComponent<Button>();
    // The probe is passed as owner, which ties the listener's life to it even though the lambda
    // never touches the probe.
    button->onClick.AddListener(probe, [&heard] { ++heard; });
    button->Press();
    EXPECT_EQ(heard, 1);
    g.engine->Destroy(probe);
    // The frame lets the destroy be carried out before the next press. That press also meets the
    // two data bindings aimed at the lost probe and must pass over them without failing.
    g.Frames(1);
    button->Press();
    EXPECT_EQ(heard, 1);
}

TEST(BoundEvents, BadBindingsAreDataFaults) {
    // Pairs a binding with a fragment of the fault it must cause. A fragment is enough, because
    // the file and path around it are checked apart.
    struct Case {
        const char* onClick;
        const char* fault;
    };
    const Case cases[] = {
        {R"([{"target": "Logic", "component": "UiProbe", "op": "Clik"}])",
         "unknown operation \"Clik\" of UiProbe (did you mean \"Click\"?)"},
        {R"([{"target": "Logic", "component": "UiProbo", "op": "Click"}])", "unknown component \"UiProbo\""},
        {R"([{"target": "Logic", "component": "UiProbe", "op": "Add", "arg": "seven"}])",
         "/arg: expected an integer"},
        {R"([{"target": "Logic", "component": "UiProbe", "op": "Click", "arg": 1}])", "takes no argument"},
        {R"([{"target": "Nowhere", "component": "UiProbe", "op": "Click"}])",
         "no object at path \"Nowhere\""},
        {R"([{"target": "Logic", "op": "Click"}])",
         "/component: missing required entry \"component\" (a component name)"},
        {R"([{"target": "Logic", "component": "UiProbe", "op": "Click", "args": 1}])",
         "/args: unknown field \"args\" of EventCall (did you mean \"arg\"?)"},
    };
    for (const auto& c : cases) {
        // No engine is made here: wrong names, types and targets must all be found while the data
        // is read, before any scene starts.
        const auto faults =
            test::DataFaults({{"scenes.json", kScenes}, {"scenes/menu.json", MenuScene(c.onClick)}});
        // Exactly one fault is wanted, which also shows that the rest of the menu scene is sound
        // and that one mistake is not reported twice. It is an ASSERT because faults[0] is read
        // next.
        ASSERT_EQ(faults.size(), 1u) << c.onClick;
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        // The index names the call within the list, so an author with several bindings can find
        // the wrong one.
        EXPECT_NE(faults[0].find("/onClick/0"), std::string::npos) << faults[0];
    }
}

TEST(BoundEvents, EventsOfDataAssetsFindTheirTargetsWhenInvoked) {
    // A conversation line's event is read outside any scene: its targets are looked up by path
    // each time it fires, in whatever scene is loaded then.
    auto data = test::MakeData({{"scenes.json", kScenes}, {"scenes/menu.json", MenuScene("[]")}});
    DataErrors errors;
    DecodeContext ctx;
    ctx.errors = &errors;
    // Stands at the head of each fault line, as the last check of this test shows. No such file
    // has to exist, since the JSON is given inline.
    ctx.file = "data/conversations/test.json";
    BoundEvent ev;
    const Json j = Json::parse(R"([{"target": "Logic", "component": "UiProbe", "op": "Add", "arg": 3},
                                   {"target": "Logic", "component": "UiProbe", "op": "Click"}])");
    ASSERT_TRUE(Codec<BoundEvent>::Read(j, ev, ctx, "/lines/0/events")) << errors.Joined();
    // Describe writes one line for each call, with the argument in the brackets and empty brackets
    // when there is none.
    EXPECT_EQ(ev.Describe(), "Logic UiProbe.Add(3)\nLogic UiProbe.Click()");

    test::TestGame g(data);
    // The event was read before this engine existed and holds only paths, so a failed lookup must
    // be harmless. The same event then works once the scene is up.
    ev.Invoke(*g.engine);  // nothing loaded yet: nothing happens
    ASSERT_TRUE(g.engine->StartScene(0));
    ev.Invoke(*g.engine);
    auto* probe = g.engine->Find("Logic")->GetComponent<UiProbe>();
    EXPECT_EQ(probe->lastArg, 3);
    EXPECT_EQ(probe->clicks, 1);

    const Json bad = Json::parse(R"([{"target": "Logic", "component": "UiProbe", "op": "Ad", "arg": 3}])");
    EXPECT_FALSE(Codec<BoundEvent>::Read(bad, ev, ctx, "/lines/1/events"));
    // The same DataErrors served the good read above, so a count of one also shows that the good
    // read left nothing behind. The full path is the base given to Read, then the call's index and
    // the key: /lines/1/events, /0, /op.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.lines()[0].find("data/conversations/test.json: /lines/1/events/0/op"), std::string::npos)
        << errors.lines()[0];
}

// ---- bulk usable operations ----------------------------------------------------------------------

TEST_F(UiFixture, EveryButtonUsableOrUnusable) {
    int n = 0;
    Button* portal = CountingButton("portal (1)", {0, 0}, n);
    Button* nav = CountingButton("NavButton", {0, 100}, n);
    Button* hidden = CountingButton("Hidden", {0, 200}, n);
    hidden->gameObject().SetActive(false);

    SetAllButtonsUsable(e(), false);
    EXPECT_FALSE(portal->interactable);
    EXPECT_FALSE(nav->interactable);
    EXPECT_TRUE(hidden->interactable);  // only shown buttons count by default

    // The last argument takes in hidden buttons as well.
    SetAllButtonsUsable(e(), false, true);
    EXPECT_FALSE(hidden->interactable);

    // The predicate gives the flag its value: portal matches and turns from false to true, while
    // nav does not match and stays false.
    SetButtonsUsableWhere(e(), [](const Button& b) { return b.gameObject().name == "portal (1)"; });
    EXPECT_TRUE(portal->interactable);
    EXPECT_FALSE(nav->interactable);
}

// ---- text input ----------------------------------------------------------------------------------

TEST(InputText, CleansUtf8AndCountsCharacters) {
    // The literal is split because a hex escape takes every hex digit that follows: \x7f joined to
    // the c would be read as one escape. The two control characters and the newline are dropped.
    EXPECT_EQ(CleanUtf8("ab\x01\x7f"
                        "c\n"),
              "abc");
    EXPECT_EQ(CleanUtf8("\xC3\xA7\xC3\xA3o"), "\xC3\xA7\xC3\xA3o");  // "ção"
    // Only the bad bytes go, never the letter after them. C3 and E2 82 each lack their last byte,
    // C0 AF is a slash written too long, and ED A0 80 encodes a surrogate, so x, y, z and the mark
    // remain.
    EXPECT_EQ(CleanUtf8("x\xC3"
                        "y\xE2\x82"
                        "z\xC0\xAF\xED\xA0\x80!"),
              "xyz!");  // cut, overlong, surrogate
    // Three characters in five bytes.
    EXPECT_EQ(Utf8Length("\xC3\xA7\xC3\xA3o"), 3u);
}

TEST_F(UiFixture, InputFieldTakesTypedTextWithinItsLimit) {
    GameObject* go = Box("Name", nullptr, {0, 0}, {300, 60});
    auto* field = go->AddComponent<InputField>();
    // Counts characters, not bytes: the text kept below has four characters but takes five bytes.
    field->characterLimit = 4;
    GameObject* shown = e().CreateObject("Text", go);
    field->textComponent.reset(shown->AddComponent<Text>());
    std::string ended;
    // The event passes the final text as the string kind of OpArg; std::get would throw on any
    // other kind.
    field->onEndEdit.AddListener(nullptr, [&ended](const OpArg& a) { ended = std::get<std::string>(a); });

    // Typing before focus goes nowhere.
    e().input.QueueText("zz");
    // This frame also uses up the queued letters. Were they kept, they would turn up in the field
    // once it has focus.
    game.Frames(1);
    EXPECT_EQ(field->text, "");

    Click({0, 0});
    EXPECT_TRUE(field->isFocused());
    e().input.QueueText("Jo\xC3\xA3o!");  // five characters, six bytes
    game.Frames(1);
    EXPECT_EQ(field->text, "Jo\xC3\xA3o");
    // The shown label follows the field's own text, cut to the limit as well.
    EXPECT_EQ(shown->GetComponent<Text>()->text, "Jo\xC3\xA3o");

    // Each Backspace press needs its own frame with the key down, and a frame with it up in
    // between, or the second would look like one long hold. The first press removes the o, the
    // second the two-byte letter.
    e().input.BeginFrame();
    e().input.SetKey(Key::Backspace, true);
    e().Frame(1.0f / 60.0f);
    e().input.SetKey(Key::Backspace, false);
    game.Frames(1);
    e().input.BeginFrame();
    e().input.SetKey(Key::Backspace, true);
    e().Frame(1.0f / 60.0f);
    e().input.SetKey(Key::Backspace, false);
    EXPECT_EQ(field->text, "Jo");  // the two-byte letter went whole

    // A press elsewhere ends the edit.
    Click({500, 300});
    EXPECT_FALSE(field->isFocused());
    // The event fires when focus is lost, with the text as it stands after the deletions.
    EXPECT_EQ(ended, "Jo");
}

// ---- joystick ------------------------------------------------------------------------------------

TEST_F(UiFixture, JoystickAxisFollowsTheDrag) {
    // The base is 200 wide, so a full push is 100 units from its centre. Later moves give (-550 +
    // 600) / 100 = 0.5, and (-900 + 600) / 100 = -3, which is held at -1.
    GameObject* base = Box("Stick", nullptr, {-600, -300}, {200, 200});
    auto* stick = base->AddComponent<Joystick>();
    GameObject* knob = Box("Knob", base, {0, 0}, {80, 80});
    stick->handle.reset(knob->GetComponent<RectTransform>());

    ui().Route(Ev(PointerEvent::Kind::Down, At({-600, -300}), 1));
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    ui().Route(Ev(PointerEvent::Kind::Move, At({-550, -300}), 1));
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    ui().Route(Ev(PointerEvent::Kind::Move, At({-900, -300}), 1));  // well outside: clamped
    EXPECT_FLOAT_EQ(stick->Horizontal(), -1.0f);
    // The knob is clamped along with the axis and stops at the rim, 100 units left of the centre.
    EXPECT_FLOAT_EQ(knob->GetComponent<RectTransform>()->anchoredPosition.x, -100.0f);
    // Another finger does not steal it.
    ui().Route(Ev(PointerEvent::Kind::Move, At({-500, -300}), 2));
    // Finger 2 is at the right-hand rim and would give 1 if it were heard. The stick obeys only
    // the finger that pressed it.
    EXPECT_FLOAT_EQ(stick->Horizontal(), -1.0f);
    ui().Route(Ev(PointerEvent::Kind::Up, At({-900, -300}), 1));
    // Letting go brings both the axis and the knob back to zero; otherwise the hero would go on
    // walking.
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(knob->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0.0f));
}

// ---- drawing -------------------------------------------------------------------------------------

TEST_F(UiFixture, DrawsShownGraphicsInTreeOrderWithTheirLooks) {
    const glm::vec4 red{1, 0, 0, 1};
    GameObject* a = Box("Back", nullptr, {0, 0}, {100, 50});
    a->GetComponent<Image>()->color = red;
    auto* locked = a->AddComponent<Button>();
    locked->interactable = false;
    // A mirrored quarter fill from the top: clockwise on its own, so it shows on the upper left.
    GameObject* b = Box("Fill", nullptr, {0, 0}, {40, 40});
    // Unmirrored, a quarter turn clockwise from the top fills the upper right, x 960 to 980. The
    // negative x scale flips it to 940 to 960, with y from 520 to 540 either way.
    b->transform.localScale = {-1, 1, 1};
    auto* fill = b->GetComponent<Image>();
    fill->fillMethod = FillMethod::Radial;
    fill->fillOrigin = 2;
    fill->fillAmount = 0.25f;
    Box("Hidden", nullptr, {0, 0}, {10, 10})->SetActive(false);
    // The draw list is filled during a frame, and the button's grey look is applied there too.
    game.Frames(1);

    const DrawList& list = e().GetSystem<RenderSystem>()->canvasItems();
    // Back and Fill only: the hidden box adds no item, and the canvas root has no graphic.
    ASSERT_EQ(list.items.size(), 2u);
    const DrawItem& back = list.items[0];
    EXPECT_EQ(back.kind, DrawItem::Kind::Quad);
    // The rectangle is given by its top left corner: 960 - 50 = 910 and 540 - 25 = 515.
    EXPECT_EQ(back.dst, (Rect{910, 515, 100, 50}));
    // The button's look multiplies the image's own colour and does not replace it.
    EXPECT_EQ(back.colour, red * locked->disabledColor);

    const DrawItem& tri = list.items[1];
    ASSERT_EQ(tri.kind, DrawItem::Kind::Triangles);
    // Also guards the division by vertexCount at the end.
    ASSERT_GT(tri.vertexCount, 0u);
    glm::vec2 centroid{0.0f};
    for (std::uint32_t i = 0; i < tri.vertexCount; ++i) {
        // All items share one vertex array, so an item's vertices start at its firstVertex.
        const glm::vec2 v = list.vertices[tri.firstVertex + i].pos;
        EXPECT_GE(v.x, 940 - 1e-3);
        EXPECT_LE(v.x, 980 + 1e-3);
        EXPECT_GE(v.y, 520 - 1e-3);
        EXPECT_LE(v.y, 540 + 1e-3);  // the upper half only
        centroid += v;
    }
    // The bounds above allow the whole width, so they would pass an unmirrored fill too. The mean
    // x left of the centre line is what proves the flip.
    EXPECT_LT(centroid.x / static_cast<float>(tri.vertexCount), 960.0f);
}

// ---- runner commands -----------------------------------------------------------------------------

TEST_F(UiFixture, RunnerClickAndType) {
    ScriptCommandFn click = FindScriptCommand("click");
    ScriptCommandFn type = FindScriptCommand("type");
    // An unknown command name gives a null function, so both are checked before the first call.
    ASSERT_TRUE(click && type);
    int n = 0;
    Button* b = CountingButton("portal (1)", {0, 0}, n);
    std::string error;

    // The runner splits its line into words, and the command joins them again with a space to get
    // the object's name.
    ASSERT_TRUE(click(e(), {"portal", "(1)"}, error)) << error;
    game.Frames(1);
    EXPECT_EQ(n, 1);

    // The cases run in order on the same button, and each arrange starts from what the one before
    // left behind, so they cannot be reordered.
    struct Fail {
        std::function<void()> arrange;
        const char* name;
        const char* why;
    };
    // Declared outside the table because one case sets it and the next reads it; the lambdas hold
    // it by reference.
    GameObject* cover = nullptr;
    const Fail fails[] = {
        {[] {}, "nothing", "no object named \"nothing\""},
        {[&] { b->interactable = false; }, "portal (1)", "is not usable"},
        {[&] {
             // Made usable again first, so that being hidden is the only reason left to refuse the
             // click.
             b->interactable = true;
             b->gameObject().SetActive(false);
         },
         "portal (1)", "is not shown"},
        {[&] {
             b->gameObject().SetActive(true);
             // Made last, so it draws over the button, and at 500 by 500 it covers the button's
             // centre.
             cover = Box("Curtain", nullptr, {0, 0}, {500, 500});
         },
         "portal (1)", "covered at its centre by \"Canvas/Curtain\""},
        {[&] { cover->SetActive(false); }, "Canvas", "has no button"},
    };
    for (const auto& f : fails) {
        f.arrange();
        // Cleared so that a message from the previous case cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(click(e(), {f.name}, error)) << f.name;
        EXPECT_NE(error.find(f.why), std::string::npos) << error;
    }

    // Nothing has been focused so far, and the refusal must say so instead of dropping the text
    // silently.
    EXPECT_FALSE(type(e(), {"Ana"}, error));
    EXPECT_NE(error.find("no text input has focus"), std::string::npos);
    GameObject* go = Box("NameInput", nullptr, {0, -300}, {300, 60});
    auto* field = go->AddComponent<InputField>();
    // The click command accepts a text input as well as a button, and this click is what gives the
    // field its focus.
    ASSERT_TRUE(click(e(), {"NameInput"}, error)) << error;
    game.Frames(1);
    ASSERT_TRUE(type(e(), {"Ana", "Lu"}, error)) << error;
    game.Frames(1);
    // The words are joined with a single space, as the click command does with names.
    EXPECT_EQ(field->text, "Ana Lu");
}

}  // namespace
}  // namespace rw::ui
