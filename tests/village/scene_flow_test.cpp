// The start screen, the loading screen and the naming of the hero.
#include <gtest/gtest.h>

#include "core/scene_loading.h"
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

TEST(Naming, ARefusedNameKeepsThePanelOpenAndAGoodOneOpensThePortal) {
    SaveState record = test::VillageRecord();
    record.enteredPortal = false;
    test::Village v(record);
    NameTransfer* namer = v.engine().FindObjectOfType<NameTransfer>();
    ASSERT_NE(namer, nullptr);
    namer->ShowInputPanel();
    EXPECT_TRUE(v.Shown("Canvas/Name Panel"));
    // The portal cannot be pressed while the name is being asked for. It comes back once a name
    // has been accepted.
    EXPECT_FALSE(v.Object("portal (1)")->GetComponent<ui::Button>()->interactable);
    auto* field = v.Object("Name Field")->GetComponent<ui::InputField>();
    field->SetText("   ");
    ASSERT_TRUE(v.Click("inputBtn"));
    EXPECT_TRUE(v.Shown("Canvas/Name Panel"));
    EXPECT_FALSE(v.Object("Name Hint")->GetComponent<ui::Text>()->text.empty());
    EXPECT_FALSE(v.gm().enteredPortal);

    v.engine().input.QueueText("  Ana ");
    field->SetText("");
    // Queued text goes to the active field during a frame, so the field must be activated before
    // the frame runs.
    field->ActivateInputField();
    v.Frames(1);
    // The field keeps the spaces as typed. They are trimmed only when the name is confirmed, as
    // the "Ana" below shows.
    EXPECT_EQ(field->text, "  Ana ");
    ASSERT_TRUE(v.Click("inputBtn"));
    EXPECT_FALSE(v.Shown("Canvas/Name Panel"));
    EXPECT_EQ(v.gm().name, "Ana");
    EXPECT_TRUE(v.gm().enteredPortal);
    EXPECT_TRUE(v.Object("portal (1)")->GetComponent<ui::Button>()->interactable);
    v.Frames(1);
    EXPECT_EQ(v.ui().nameText->text, "Ana");
}

}  // namespace
}  // namespace rw
