// Every screen and panel of both builds in both languages, opened as a player opens them and measured
// by the layout check: no text runs out of its box or off the screen, no picture or control cuts into
// a text, no two controls cover each other, and every text reads in the smallest window.
//
// With RW_SCREENS_DIR=DIR the same walk also writes a picture of every screen into DIR
// (build_language_screen.png), for a person to look at:
//   RW_SCREENS_DIR=/tmp/screens build/default/test_screens
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "battle/ui_manager.h"
#include "core/general_game_manager.h"
#include "core/replay_files.h"
#include "core/save_helper.h"
#include "core/save_state.h"
#include "dialogue/dialogue_manager.h"
#include "hero/player.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/ui_system.h"
#include "platform/window_limits.h"
#include "test_support.h"
#include "village/start_ui.h"

namespace rw::test {
namespace {

struct Build {
    bool touch = false;
    int language = 0;
    std::string Name() const { return std::string(touch ? "touch" : "desktop") + (language ? "_pt" : "_en"); }
};

// A game on the real data, walked screen by screen; each screen's faults are kept under its name.
class Walk {
  public:
    explicit Walk(Build b) : build_(b), game_(GameData()) {
        game_.engine->touchBuild = b.touch;
        if (const char* dir = std::getenv("RW_SCREENS_DIR")) shots_ = dir;
        if (!shots_.empty()) std::filesystem::create_directories(shots_);
    }

    Engine& engine() { return *game_.engine; }
    void Frames(int n) { game_.Frames(n); }
    StartUI* menu() { return engine().FindObjectOfType<StartUI>(); }
    UIManager* hud() { return engine().FindObjectOfType<UIManager>(); }

    // Starts from a record that has seen the story and met the villagers, rich enough to buy.
    void Village(bool firstVisit = false) {
        SaveState s;
        s.name = "Beatriz";
        s.firstTime = firstVisit;
        s.enteredPortal = s.diedOnce = !firstVisit;
        s.talkWithShop = s.talkWithSmith = s.talkWithSage = !firstVisit;
        s.systemLanguage = build_.language;
        s.totalGold = 123456;
        s.highestWave = 37;
        s.highestAbyssWave = 104;
        s.potions = 12;
        game_.settings.Set("save", *Helper::WriteStored(s));
        ASSERT_TRUE(engine().StartScene(GameData()->SceneIndex("village")));
        Frames(3);
    }
    void Scene(const std::string& name) {
        ASSERT_TRUE(engine().StartScene(GameData()->SceneIndex(name)));
        Frames(3);
    }
    // From the village through the portal into the first wave of the chosen realm.
    void Battle() {
        Village();
        StartUI* ui = menu();
        ASSERT_NE(ui, nullptr);
        ui->OpenEnter();
        Frames(1);
        ui->StartGame();
        for (int i = 0; i < 600 && engine().activeSceneName() != "battle"; ++i) Frames(1);
        ASSERT_EQ(engine().activeSceneName(), "battle");
        Frames(30);
    }

    // A shown, usable control by object name, clicked as the pointer would.
    void Click(const std::string& name) {
        std::string why;
        ui::Selectable* s = ui::FindClickable(engine(), name, why);
        ASSERT_NE(s, nullptr) << Where() << why;
        ui::UiPlacement p;
        ASSERT_TRUE(ui::PlacementOf(s->gameObject(), p));
        for (auto kind : {PointerEvent::Kind::Down, PointerEvent::Kind::Up}) {
            PointerEvent e;
            e.kind = kind;
            e.canvas = p.SurfaceRect().center();
            ui::UiOf(engine()).Route(e);
        }
        Frames(2);
    }
    void Show(const std::string& path, bool on) {
        GameObject* go = engine().FindByPath(path);
        ASSERT_NE(go, nullptr) << path;
        go->SetActive(on);
        Frames(1);
    }

    // Measures the screen as it is now (and pictures it).
    void Check(const std::string& screen) {
        screen_ = screen;
        ui::LayoutRules rules;
        rules.smallestWindowHeight = static_cast<float>(kMinWindowHeight);
        for (const ui::LayoutFault& f : ui::CheckLayout(engine(), rules)) {
            const std::string line = Where() + f.Line();
            if (std::find(faults_.begin(), faults_.end(), line) == faults_.end()) faults_.push_back(line);
        }
        if (!shots_.empty()) {
            std::string error;
            const std::string file = shots_ + "/" + build_.Name() + "_" + screen + ".png";
            EXPECT_TRUE(WriteOffscreenPng(engine(), file, error)) << error;
        }
    }
    // A text that moves (the "+1" of a training): measured at several moments of its life.
    void CheckOver(const std::string& screen, int frames, int every) {
        for (int f = 0; f < frames; f += every) {
            Frames(every);
            const bool shot = f == every * 2;
            const std::string keep = shots_;
            if (!shot) shots_.clear();
            Check(screen);
            shots_ = keep;
        }
    }

    std::string Where() const { return build_.Name() + " " + screen_ + ": "; }
    const std::vector<std::string>& faults() const { return faults_; }
    const Build& build() const { return build_; }

  private:
    Build build_;
    TestGame game_;
    std::string shots_;
    std::string screen_;
    std::vector<std::string> faults_;
};

void VillageScreens(Walk& w) {
    w.Village();
    w.Check("village");
    StartUI& ui = *w.menu();
    if (!w.build().touch) {
        ui.ShowDesktopMenu();
        w.Frames(2);
        w.Check("village_keyboard_menu");
        ui.Return();
        w.Frames(1);
    }
    ui.OpenShop();
    w.Frames(2);
    w.Check("shop");
    ui.ShowBagInfo();
    w.Frames(2);
    w.Check("shop_bag_info");
    ui.BuyBag();
    w.CheckOver("shop_after_bag", 60, 10);
    ui.Return();
    ui.OpenSmith();
    w.Frames(2);
    w.Check("smith");
    ui.Return();
    ui.OpenSage();
    w.Frames(2);
    w.Check("sage");
    w.Click("Raise");
    w.CheckOver("sage_after_training", 90, 10);
    ui.Return();
    ui.OpenEnter();
    w.Frames(2);
    w.Check("portal");
    ui.Return();
    ui.OpenCharacter();
    w.Frames(2);
    w.Check("character");
    ui.SetSelectedSkillSlot(1);
    w.Frames(2);
    w.Check("character_slot_offer");
    ui.CloseSlotOffer();
    ui.Return();
    ui.OpenOptions();
    w.Frames(2);
    w.Check("options");
    ui.OpenDeleteSave();
    w.Frames(2);
    w.Check("options_delete_save");
    ui.BackDeleteSave();
    w.Click("Achievements Button");
    w.Check("options_achievements");
    w.Click("Close Achievements");
    w.Click("Leaderboard Button");
    w.Check("options_leaderboard");
    w.Click("Close Leaderboard");
    w.Click("Comfort Button");
    w.Check("options_comfort");
    w.Show("Canvas/Options Panel/Comfort Panel", false);
    // Two runs in the list, one kept, so the rows' labels are measured too ("Guardada" is long).
    // (A folder of this process's own: the four builds are walked side by side.)
    w.engine().device.dataFolder = TempDir("screens-replays-" + std::to_string(::getpid()));
    const std::string replays = ReplayFolder(w.engine().device.dataFolder);
    std::filesystem::create_directories(replays + "/kept");
    for (const std::string& file :
         {replays + "/20270104-071528-realm1.rwr", replays + "/kept/20270104-061528-realm1.rwr"})
        std::ofstream(file)
            << "replay 1\nabout {\"started\": \"2027-01-04 07:15\", \"realm\": 10, \"waves\": 100, "
               "\"gold\": 123456, \"seconds\": 3725.4}\n";
    w.Click("Replays Button");
    w.Check("options_replays");
    w.Show("Canvas/Replays Panel", false);
    ui.Return();
    ui.UnlockSkill(3);
    w.Frames(2);
    w.Check("skill_unlocked");
}

void BattleScreens(Walk& w) {
    w.Battle();
    w.Check("battle");
    UIManager& hud = *w.hud();
    hud.SetPause();
    w.Frames(2);
    w.Check("battle_paused");
    hud.OpenReturnPanel();
    w.Frames(2);
    w.Check("battle_return_question");
    hud.BackReturn();
    hud.SetPause();
    w.Frames(2);
    Player* hero = w.engine().FindObjectOfType<Player>();
    ASSERT_NE(hero, nullptr);
    hero->canTakeDamage = true;
    hero->TakeDamage(1'000'000, glm::vec2(1.0f, 0.0f));
    w.Frames(120);
    w.Check("battle_death");
    if (w.build().touch) {
        // The first run's shut revive: its line stands where the offer was.
        w.Show("HUD/DeathPanel/Frame/Offer", false);
        w.Show("HUD/DeathPanel/Frame/ReviveLocked", true);
        w.Check("battle_death_first_run");
        w.Show("HUD/DeathPanel/Frame/ReviveLocked", false);
        w.Show("HUD/DeathPanel/Frame/Offer", true);
        // The advertisement itself, as the local provider shows it.
        ASSERT_NE(w.engine().Instantiate("services/ad_overlay", glm::vec3(0.0f)), nullptr);
        w.Frames(30);
        w.Check("battle_advertisement");
    }
}

void OtherScreens(Walk& w) {
    w.Scene("start");
    w.Check("title");
    w.Village(true);
    w.Frames(60);
    w.Check("story_first_visit");
}

class Screens : public ::testing::TestWithParam<Build> {};

TEST_P(Screens, EveryTextFitsAndNothingCoversIt) {
    std::vector<std::string> faults;
    for (auto* screens : {&OtherScreens, &VillageScreens, &BattleScreens}) {
        Walk w(GetParam());
        screens(w);
        faults.insert(faults.end(), w.faults().begin(), w.faults().end());
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Builds, Screens,
                         ::testing::Values(Build{false, 0}, Build{false, 1}, Build{true, 0}, Build{true, 1}),
                         [](const ::testing::TestParamInfo<Build>& i) { return i.param.Name(); });

}  // namespace
}  // namespace rw::test
