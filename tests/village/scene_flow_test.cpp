// The start screen, the loading screen and the naming of the hero.
#include <gtest/gtest.h>

#include "core/scene_loading.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "village/name_transfer.h"
#include "village_world.h"

namespace rw {
namespace {

// A failed load is reported with EXPECT because the fatal ASSERT macros can be used only in
// functions returning void. The caller still gets the data set, so the errors are printed and the
// test goes on.
std::shared_ptr<DataSet> RealData() {
    auto d = std::make_shared<DataSet>();
    DataErrors errors;
    EXPECT_TRUE(d->Load(test::GameDataDir(), errors)) << errors.Joined();
    return d;
}

TEST(SceneFlow, AnyKeyOnTheStartScreenLoadsTheVillageThroughTheLoadingScreen) {
    auto data = RealData();
    test::TestGame g(data);
    ASSERT_TRUE(g.engine->StartScene(data->SceneIndex("start")));
    g.Frames(5);
    EXPECT_EQ(g.engine->activeSceneName(), "start") << "nothing pressed yet";
    // The frame is driven by hand here: the input frame is opened, the key goes down and the
    // engine then takes one step of a sixtieth of a second, so the press falls within that step.
    g.engine->input.BeginFrame();
    g.engine->input.SetKey(Key::Space, true);
    g.engine->Frame(1.0f / 60.0f);
    g.Frames(1);
    EXPECT_EQ(g.engine->activeSceneName(), "loading");
    const SceneLoading* loading = g.engine->FindObjectOfType<SceneLoading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->tipText->text.empty());
    // Loading may take a varying number of frames, so the loop waits for the scene to change but
    // gives up after 600.
    for (int i = 0; i < 600 && g.engine->activeSceneName() == "loading"; ++i) g.Frames(1);
    // Without a game state the loading screen goes to the village (which then starts the story).
    EXPECT_NE(GeneralGameManager::gmmInstance, nullptr);
    EXPECT_NE(g.engine->activeSceneName(), "battle");
}

// The title speaks the language the game goes on in: the stored one, else a new game's (English
// on the desktop, the phone's own on the touch build), on a system set to Portuguese.
TEST(SceneFlow, TheTitleSpeaksTheLanguageTheGameWill) {
    auto data = RealData();
    const struct {
        bool touch;
        int stored;  // -1: no record
        const char* press;
    } cases[] = {
        {false, -1, "Press any key to start"}, {false, 1, "Pressione qualquer tecla para come\u00e7ar"},
        {false, 0, "Press any key to start"},  {true, -1, "Toque para come\u00e7ar"},
        {true, 0, "Touch to start"},
    };
    for (const auto& c : cases) {
        test::TestGame g(data);
        g.engine->touchBuild = c.touch;
        g.engine->device.SetDeviceLanguage("Portuguese");
        g.engine->device.SelectLocale(1);
        if (c.stored >= 0) {
            SaveState record = test::VillageRecord();
            record.systemLanguage = c.stored;
            g.settings.Set("save", *Helper::WriteStored(record));
        }
        ASSERT_TRUE(g.engine->StartScene(data->SceneIndex("start")));
        g.Frames(2);
        GameObject* press = g.engine->FindByPath("Canvas/Press");
        ASSERT_NE(press, nullptr);
        EXPECT_EQ(press->GetComponent<ui::Text>()->text, c.press) << c.touch << " " << c.stored;
    }
}

TEST(SceneFlow, TheWindowsOwnKeysDoNotStartTheGame) {
    auto data = RealData();
    test::TestGame g(data);
    ASSERT_TRUE(g.engine->StartScene(data->SceneIndex("start")));
    g.Frames(2);
    Input& in = g.engine->input;
    // Full screen (F11, Alt+Enter, whose Enter the window keeps), a screenshot (F12), a modifier.
    for (const Key k : {Key::F11, Key::LeftAlt, Key::RightAlt, Key::F12, Key::LeftShift, Key::LeftControl}) {
        in.BeginFrame();
        in.SetKey(k, true);
        g.engine->Frame(1.0f / 60.0f);
        in.BeginFrame();
        in.SetKey(k, false);
        g.engine->Frame(1.0f / 60.0f);
        g.Frames(1);
        EXPECT_EQ(g.engine->activeSceneName(), "start") << KeyName(k);
    }
    in.BeginFrame();
    in.SetKey(Key::Z, true);
    g.engine->Frame(1.0f / 60.0f);
    g.Frames(1);
    EXPECT_EQ(g.engine->activeSceneName(), "loading") << "a key of the game starts it";
}

TEST(SceneFlow, TheLoadingScreensTargetPercentAndTips) {
    EXPECT_EQ(SceneLoading::TargetScene(false), scenes::kVillage);
    EXPECT_EQ(SceneLoading::TargetScene(true), scenes::kBattle);
    // The percentage is cut off, not rounded: 0.456 gives 45 and not 46, so 100% appears only when
    // loading is complete.
    EXPECT_EQ(SceneLoading::PercentText(0.456f), "45%");
    EXPECT_EQ(SceneLoading::PercentText(0.0f), "0%");
    EXPECT_EQ(SceneLoading::PercentText(1.0f), "100%");

    auto data = RealData();
    test::TestGame g(data);
    ASSERT_TRUE(g.engine->StartScene(data->SceneIndex("loading")));
    const SceneLoading* loading = g.engine->FindObjectOfType<SceneLoading>();
    ASSERT_NE(loading, nullptr);
    g.Frames(1);
    // Tip takes a position and a language, so both lists need the same length for a tip to exist
    // in each language.
    ASSERT_EQ(loading->tipEng.size(), 7u);
    ASSERT_EQ(loading->tipPor.size(), 7u);
    EXPECT_EQ(loading->Tip(4, 0), "Keep upgrading your stats and equips.");
    EXPECT_EQ(loading->Tip(4, 1), "Continue melhorando seus atributos e equipamentos.");
    EXPECT_EQ(loading->Tip(0, 1), "Os botões de espada e arco podem ser segurados para aumentar o dano.");
    EXPECT_EQ(loading->Tip(4, 2), "") << "a language the game does not speak shows no tip";
    const std::string shown = loading->tipText->text;
    // Which tip is shown is left open. It only has to come from the English list, since no other
    // language has been chosen.
    EXPECT_NE(std::find(loading->tipEng.begin(), loading->tipEng.end(), shown), loading->tipEng.end());
}

// White space around a name is trimmed and inside it is kept. Twenty letters are accepted, and 21
// are refused, not cut short. The row of ç passes at two bytes each in UTF-8, so the limit counts
// characters and not bytes. Control characters inside the name and bytes that are not valid UTF-8
// refuse the whole name.
TEST(Naming, WhatANameMayBe) {
    // Two of the literals are split after their escape because a hexadecimal escape takes in every
    // hex digit that follows, and the "a" would become part of it.
    const std::pair<const char*, const char*> cases[] = {
        {"Ana", "Ana"},
        {"  Ana  ", "Ana"},
        {"   ", ""},
        {" ", ""},
        {"", ""},
        {"\tJoão\n", "João"},
        {"Ana Maria", "Ana Maria"},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {"abcdefghijklmnopqrstu", ""},
        {"çççççççççççççççççççç", "çççççççççççççççççççç"},
        {"An\x01"
         "a",
         ""},
        {"An\x7f"
         "a",
         ""},
        {"Bad \xff name", ""},
    };
    for (const auto& [typed, kept] : cases) EXPECT_EQ(NameTransfer::CleanName(typed), kept) << typed;
}

// A record whose hero has no name yet: the story is done, the portal not entered.
SaveState BeforeThePortal() {
    SaveState r = test::VillageRecord();
    r.enteredPortal = false;
    r.name.reset();  // a new hero has no name yet
    return r;
}

// The game closed between the naming and the first run: the story comes again, and the box offers
// the name the hero has, rather than an empty box beside a plate that already shows it.
TEST(Naming, AHeroNamedBeforeFindsTheNameInTheBox) {
    SaveState r = BeforeThePortal();
    r.name = "Beatriz";
    test::Village v(r);
    auto* namer = v.engine().FindObjectOfType<NameTransfer>();
    ASSERT_NE(namer, nullptr);
    namer->ShowInputPanel();
    v.Frames(1);
    EXPECT_EQ(v.Object("Name Field")->GetComponent<ui::InputField>()->text, "Beatriz");
    ASSERT_TRUE(v.Click("inputBtn"));
    EXPECT_FALSE(v.Shown("Canvas/Name Panel"));
    EXPECT_EQ(v.gm().name, "Beatriz");
}

// The naming panel opened at once (in play the first visit's talk opens it: NamingAfterTheTalk).
struct NamingPanel {
    NamingPanel() : v(BeforeThePortal()) {
        namer = v.engine().FindObjectOfType<NameTransfer>();
        if (namer) namer->ShowInputPanel();
    }
    test::Village v;
    NameTransfer* namer = nullptr;
};

TEST(Naming, ARefusedNameKeepsThePanelOpenAndAGoodOneOpensThePortal) {
    NamingPanel n;
    test::Village& v = n.v;
    ASSERT_NE(n.namer, nullptr);
    EXPECT_TRUE(v.Shown("Canvas/Name Panel"));
    EXPECT_FALSE(v.Object("portal (1)")->GetComponent<ui::Button>()->interactable);
    auto* field = v.Object("Name Field")->GetComponent<ui::InputField>();
    field->SetText("   ");
    ASSERT_TRUE(v.Click("inputBtn"));
    EXPECT_TRUE(v.Shown("Canvas/Name Panel"));
    EXPECT_FALSE(v.Object("Name Hint")->GetComponent<ui::Text>()->text.empty());
    EXPECT_FALSE(v.gm().enteredPortal);

    v.engine().input.QueueText("  Ana ");
    field->SetText("");
    field->ActivateInputField();
    v.Frames(1);
    EXPECT_EQ(field->text, "Ana ") << "a name begins with its first letter";
    ASSERT_TRUE(v.Click("inputBtn"));
    EXPECT_FALSE(v.Shown("Canvas/Name Panel"));
    EXPECT_EQ(v.gm().name, "Ana");
    EXPECT_TRUE(v.gm().enteredPortal);
    EXPECT_TRUE(v.Object("portal (1)")->GetComponent<ui::Button>()->interactable);
    v.Frames(1);
    EXPECT_EQ(v.ui().nameText->text, "Ana");
}

TEST(Naming, AControllersAOnAnEmptyBoxTakesTheHerosPlainName) {
    NamingPanel n;
    test::Village& v = n.v;
    NameTransfer* namer = n.namer;
    ASSERT_NE(namer, nullptr);
    v.Frames(1);
    // The pad's A as it reaches the OK button: a press of Confirm in the frame of the click.
    v.engine().input.BeginFrame();
    v.engine().input.SetKey(Key::Confirm, true);
    namer->StoreName();
    EXPECT_EQ(v.gm().name, "Hero");
    EXPECT_EQ(v.Object("Name Field")->GetComponent<ui::InputField>()->text, "Hero");
    EXPECT_FALSE(v.Shown("Canvas/Name Panel"));
}

// A key as the window delivers it: down with the text it types, up the next frame.
void Press(test::Village& v, Key k, const std::string& typed = "") {
    Input& in = v.engine().input;
    in.BeginFrame();
    in.SetKey(k, true);
    in.PushText(typed);
    v.engine().Frame(1.0f / 60.0f);
    in.BeginFrame();
    in.SetKey(k, false);
    v.engine().Frame(1.0f / 60.0f);
}

void Type(test::Village& v, const std::string& word) {
    for (char c : word) {
        const Key k = KeyFromName(std::string(1, c));
        Press(v, k == Key::None ? Key::A : k, std::string(1, c));
    }
}

// The naming panel as the first visit's talk leaves it: reached by Space, the box has the keys.
struct NamingAfterTheTalk {
    NamingAfterTheTalk() : v(BeforeThePortal()) {
        v.ui().StartConversation(0);
        for (int i = 0; i < 200 && !v.Shown("Canvas/Name Panel"); ++i) Press(v, Key::Space, " ");
        field = v.Object("Name Field")->GetComponent<ui::InputField>();
    }
    test::Village v;
    ui::InputField* field = nullptr;
};

TEST(Naming, TheKeysTypeTheNameAndReturnTakesIt) {
    NamingAfterTheTalk n;
    test::Village& v = n.v;
    ASSERT_TRUE(v.Shown("Canvas/Name Panel"));
    ASSERT_TRUE(n.field->isFocused());
    // Still hurrying through the story: those Spaces are not the start of a name.
    Press(v, Key::Space, " ");
    Press(v, Key::Space, " ");
    EXPECT_EQ(n.field->text, "");

    // An empty name is refused with a reason, and the box keeps the keys.
    Press(v, Key::Return);
    EXPECT_TRUE(v.Shown("Canvas/Name Panel"));
    EXPECT_EQ(v.Object("Name Hint")->GetComponent<ui::Text>()->text, "Your hero needs a name.");
    EXPECT_TRUE(n.field->isFocused());

    // Letters are the name's: D and A do not walk the hero, E offers nothing behind the box.
    const float x = v.Object("Hero")->transform.position().x;
    Type(v, "Dea");
    EXPECT_EQ(n.field->text, "Dea");
    Input& in = v.engine().input;
    in.SetKey(Key::D, true);
    in.QueueText("d");
    v.Frames(30);
    in.SetKey(Key::D, false);
    v.Frames(1);
    EXPECT_FLOAT_EQ(v.Object("Hero")->transform.position().x, x);
    EXPECT_FALSE(v.Shown(v.ui().dialogueBox->name)) << "E by the Smith started no talk";

    Press(v, Key::Return);
    EXPECT_FALSE(v.Shown("Canvas/Name Panel"));
    EXPECT_EQ(v.gm().name, "Dead");
    EXPECT_TRUE(v.gm().enteredPortal);
    EXPECT_FALSE(v.Shown(v.ui().dialogueBox->name)) << "the Return that named him pressed nothing else";
}

TEST(Naming, ALongNameStaysInsideTheBox) {
    NamingAfterTheTalk n;
    test::Village& v = n.v;
    for (const std::string name : {"WWWWWWWWWWWWWWWWWWWW", "Maximiliano Pereira"}) {
        SCOPED_TRACE(name);
        n.field->SetText(name);
        v.Frames(1);
        ui::Text& shown = *n.field->textComponent;
        ui::UiPlacement p;
        ASSERT_TRUE(ui::PlacementOf(shown.gameObject(), p));
        const ui::UiRect box = p.SurfaceRect();
        const ui::TextLayout& layout = shown.Layout(p);
        ASSERT_FALSE(layout.runs.empty());
        float right = box.min.x;
        for (const auto& r : layout.runs)
            right = std::max(right, r.topLeft.x + ui::FontMetrics().measure(r.run.text, r.run.size).x);
        EXPECT_LE(right, box.max.x);
        EXPECT_EQ(layout.runs.size(), 1u) << "one line";
    }
}

}  // namespace
}  // namespace rw
