// Options, the keyboard menu, Escape, the developer keys, the note panel, deleting the save and
// quitting.
#include <cctype>

#include <gtest/gtest.h>

#include "battle/camera_shake.h"
#include "core/comfort.h"
#include "platform/audio/audio_mixer.h"
#include "platform/renderer_setting.h"
#include "platform/ui/ui_system.h"
#include "village/controls_panel.h"
#include "village/keyboard_nav.h"
#include "village/renderer_option.h"
#include "village_world.h"

namespace rw {
namespace {

// Plays the village's menus as a player would and checks what is shown, what the game holds and
// what is stored. Each test builds its own test::Village, often from a prepared SaveState, and
// drives it by tapped keys, clicked buttons or direct StartUI calls. It then compares up to three
// places: the objects on the canvas, the live state behind gm(), and the record or settings on the
// store. Tints, labels and sprites are read after a further frame, while indices and stored values
// can be read straight after the action.
TEST(DesktopMenu, TheHighlightWrapsAtBothEnds) {
    test::Village v;
    v.Tap(Key::Escape);
    ASSERT_TRUE(v.Shown("Canvas/Desk Menu/Desk Menu Frame/Desktop Menu"));
    StartUI& ui = v.ui();
    EXPECT_EQ(ui.dMenuIndex, 0);
    v.Tap(Key::W);
    // Up from item 0 lands on 5, so the menu has six items and the index stays within 0 to 5.
    EXPECT_EQ(ui.dMenuIndex, 5);
    v.Tap(Key::S);
    EXPECT_EQ(ui.dMenuIndex, 0);
    // Up wraps 0 to 5, the first Down wraps back to 0, and the second reaches 1, so the arrows
    // follow the same rule as W and S.
    v.Tap(Key::UpArrow);
    v.Tap(Key::DownArrow);
    v.Tap(Key::DownArrow);
    EXPECT_EQ(ui.dMenuIndex, 1);
    // The index moves with the tap, but the sprites are compared a frame later, once the menu has
    // had an update to redraw its items.
    v.Frames(1);
    EXPECT_EQ(ui.dMenuItems[1]->GetComponent<ui::Image>()->sprite, "ui/menu_item_sel");
    EXPECT_EQ(ui.dMenuItems[0]->GetComponent<ui::Image>()->sprite, "ui/menu_item");
    v.Tap(Key::Return);
    EXPECT_TRUE(v.Shown("Canvas/Character Panel")) << "item 1 opens the character panel";
    EXPECT_FALSE(v.Shown("Canvas/Desk Menu/Desk Menu Frame/Desktop Menu"));
}

TEST(DesktopMenu, EscapeClosesThePanelAndTogglesTheMenu) {
    test::Village v;
    v.ui().OpenShop();
    // One Escape does two things here: it closes the shop, and it brings up the menu over the base
    // screen.
    v.Tap(Key::Escape);
    EXPECT_FALSE(v.Shown("Canvas/Shop Panel"));
    EXPECT_TRUE(v.Shown("Canvas/Base"));
    EXPECT_TRUE(v.Shown("Canvas/Desk Menu/Desk Menu Frame/Desktop Menu"));
    // The tab's arrow tells the menu's state: "<" while it is open, ">" once it is closed.
    EXPECT_EQ(v.Object("Menu Tab")->Child(0)->GetComponent<ui::Text>()->text, "<");
    v.Tap(Key::Escape);
    EXPECT_FALSE(v.Shown("Canvas/Desk Menu/Desk Menu Frame/Desktop Menu"));
    v.Frames(1);
    EXPECT_EQ(v.Object("Menu Tab")->Child(0)->GetComponent<ui::Text>()->text, ">");
}

// Escape over a pop-up of the options steps back to the options, and opens no menu beneath it.
TEST(DesktopMenu, EscapeClosesAPopUpOverTheOptionsFirst) {
    test::Village v;
    for (const char* popUp : {"Replays Button", "Comfort Button"}) {
        v.ui().OpenOptions();
        v.Frames(1);
        ASSERT_TRUE(v.Click(popUp));
        v.Frames(1);
        v.Tap(Key::Escape);
        // Both pop-ups are checked on both passes, whichever of them was opened.
        EXPECT_FALSE(v.Shown("Canvas/Replays Panel")) << popUp;
        EXPECT_FALSE(v.Shown("Canvas/Options Panel/Comfort Panel")) << popUp;
        EXPECT_TRUE(v.Shown("Canvas/Options Panel")) << popUp << ": back where it was opened from";
        EXPECT_FALSE(v.Shown("Canvas/Desk Menu/Desk Menu Frame/Desktop Menu")) << popUp;
        // With the pop-up gone, the next Escape reaches the options themselves.
        v.Tap(Key::Escape);
        EXPECT_FALSE(v.Shown("Canvas/Options Panel")) << popUp;
        v.ui().Return();
        // An Escape that closes a panel can leave the menu up, as the shop test shows. It is put
        // away by hand, or the next pass would find it open when it checks that no menu appeared
        // beneath the pop-up.
        v.ui().desktopMenu->SetActive(false);
        v.Frames(1);
    }
}

// The menu's tab and the walk hint's "Esc menu" show only where the menu can open: not in the
// tutorial, and the tab not while a panel is open. The options offer no note that cannot open.
TEST(DesktopMenu, ItsTabAndHintShowOnlyWhereItCanOpen) {
    test::Village v;
    v.Frames(1);
    EXPECT_TRUE(v.Shown("Menu Tab"));
    EXPECT_TRUE(v.Shown("Canvas/Base/Walk Hint"));
    EXPECT_FALSE(v.Shown("Canvas/Base/Walk Hint Tutorial"));
    v.ui().OpenShop();
    v.Frames(1);
    EXPECT_FALSE(v.Shown("Menu Tab")) << "the tab does nothing over a panel";
    v.ui().Return();
    // Clearing both flags puts a running village back into the tutorial; the next frame must swap
    // the tab and the hint without a scene change.
    v.gm().diedOnce = false;
    v.gm().defeated1Boss = false;
    v.Frames(1);
    EXPECT_FALSE(v.Shown("Menu Tab"));
    EXPECT_FALSE(v.Shown("Canvas/Base/Walk Hint"));
    EXPECT_TRUE(v.Shown("Canvas/Base/Walk Hint Tutorial"));
    v.ui().OpenOptions();
    v.Frames(1);
    EXPECT_TRUE(v.Shown("Canvas/Options Panel/Quit"));
    // Object also finds inactive objects, so null means that the button does not exist, not merely
    // that it is hidden.
    EXPECT_EQ(v.Object("Canvas/Options Panel/Note Button"), nullptr);
}

TEST(DesktopMenu, NeverStaysUpInTheTutorial) {
    test::Village v;
    // Just out of the story: neither the first death nor the first boss yet.
    v.gm().diedOnce = false;
    v.gm().defeated1Boss = false;
    // Asks for the menu directly, past the key handling, so the rule has to hold for callers other
    // than Escape too. The frame that follows leaves room for the menu to be put away by an update
    // instead of by the call itself.
    v.ui().ShowDesktopMenu();
    v.Frames(1);
    EXPECT_FALSE(v.Shown("Canvas/Desk Menu/Desk Menu Frame/Desktop Menu"));
    v.Tap(Key::Escape);
    v.Frames(1);
    EXPECT_FALSE(v.Shown("Canvas/Desk Menu/Desk Menu Frame/Desktop Menu"));
    EXPECT_TRUE(v.Shown("Canvas/Base/Menu Bar/Highlight")) << "the tutorial highlight";
}

TEST(DesktopMenu, ThePointerMovesTheHighlight) {
    test::Village v;
    v.Tap(Key::Escape);
    GameObject* item = v.Object("Item 3");
    ui::UiPlacement p;
    // PlacementOf reports through its result whether p was filled in, so p is used only after this
    // check.
    ASSERT_TRUE(ui::PlacementOf(*item, p));
    PointerEvent e;
    // A bare move with no press: hovering alone must take the highlight from item 0 to item 3.
    e.kind = PointerEvent::Kind::Move;
    e.canvas = p.SurfaceRect().center();
    ui::UiOf(v.engine()).Route(e);
    EXPECT_EQ(v.ui().dMenuIndex, 3);
}

TEST(Options, LanguageIsSavedAndTintsItsButton) {
    test::Village v;
    StartUI& ui = v.ui();
    ui.SetLanguage(1);
    // Read before any frame has run, so SetLanguage itself must save and not leave it to a later
    // update.
    EXPECT_EQ(v.Stored().systemLanguage, 1);
    v.Frames(1);
    EXPECT_EQ(ui.lPorButton->gameObject().GetComponent<ui::Graphic>()->color, ui.selecColor);
    // Plain white is the untinted state, so this shows that only the chosen language is marked.
    EXPECT_EQ(ui.lEngButton->gameObject().GetComponent<ui::Graphic>()->color, glm::vec4(1.0f));
    // A label outside the options changes as well, so the language reaches text that is already on
    // the canvas.
    EXPECT_EQ(v.Object("Canvas/Base/Menu Bar/Shop Button/Label")->GetComponent<ui::Text>()->text, "Loja");
    ui.SetMovementType(1);
    EXPECT_EQ(v.Stored().controlType, 1);
    v.Frames(1);
    EXPECT_EQ(ui.mAnaButton->gameObject().GetComponent<ui::Graphic>()->color, ui.selecColor);
}

TEST(Options, SoundSwitchesSetTheMixerAndAreSaved) {
    test::Village v;
    v.ui().OpenOptions();
    v.Frames(1);
    AudioMixer* mixer = v.engine().GetSystem<AudioMixer>();
    ASSERT_NE(mixer, nullptr);
    ASSERT_TRUE(v.Click("Music Toggle"));
    // GetFloat writes its answer here and returns whether it found the parameter. Each call is
    // asserted, because a failed one could leave the value of the check before.
    float db = 0.0f;
    ASSERT_TRUE(mixer->GetFloat("bgmVol", db));
    EXPECT_EQ(db, AudioMixer::kSilentDb);
    // The mute has to land in three places: the mixer for the sound now, the live state, and the
    // stored record for the next start.
    EXPECT_TRUE(v.gm().bgmMuted);
    EXPECT_TRUE(v.Stored().bgmMuted);
    ASSERT_TRUE(v.Click("Effects Toggle"));
    ASSERT_TRUE(mixer->GetFloat("sfxVol", db));
    EXPECT_EQ(db, AudioMixer::kSilentDb);
    EXPECT_TRUE(v.Stored().sfxMuted);
    ASSERT_TRUE(v.Click("Music Toggle"));
    ASSERT_TRUE(mixer->GetFloat("bgmVol", db));
    // db still held the silent level from the effects check, so a 0 here was freshly read from the
    // mixer.
    EXPECT_EQ(db, 0.0f);
    EXPECT_FALSE(v.Stored().bgmMuted);
}

// The screen shake switch stores its choice, and a village opened later shows it.
TEST(Options, TheScreenShakeSwitchIsStoredAndShown) {
    test::Village v;
    v.ui().OpenOptions();
    v.Frames(1);
    ASSERT_TRUE(v.Click("Comfort Button"));
    auto* toggle = v.Object("Shake Toggle")->GetComponent<ui::Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn);  // on unless turned off
    ASSERT_TRUE(v.Click("Shake Toggle"));
    // The switch is stored as text, "0" for off, and CameraShakeOn must read that same text as
    // off.
    EXPECT_EQ(v.game->settings.GetString(kCameraShakeSetting), "0");
    EXPECT_FALSE(CameraShakeOn(v.game->settings));

    // The second village has a store of its own, so the choice is written into it by hand in place
    // of carrying it over from the first.
    test::Village later;
    later.game->settings.Set(kCameraShakeSetting, "0");
    // The scene is started again after the setting is written, so that the toggle is built with
    // the stored choice already there.
    later.game->engine->StartScene(later.game->engine->activeSceneIndex());
    later.Frames(2);
    later.ui().OpenOptions();
    later.Frames(1);
    ASSERT_TRUE(later.Click("Comfort Button"));
    EXPECT_FALSE(later.Object("Shake Toggle")->GetComponent<ui::Toggle>()->isOn);
    // Pressing a switch that came up off must turn the shake on, which shows that the toggle's
    // state and the setting agree and are not merely drawn alike.
    ASSERT_TRUE(later.Click("Shake Toggle"));
    EXPECT_TRUE(CameraShakeOn(later.game->settings));
}

// The renderer buttons write the stored setting that the next start reads (the window is made
// before any scene, so the choice cannot apply at once), and the chosen one is tinted.
TEST(Options, RendererChoiceIsStoredForTheNextStart) {
    test::Village v;
    SettingsStore& store = v.engine().settings();
    v.ui().OpenOptions();
    v.Frames(1);
    const std::string row = "Canvas/Options Panel/Renderer/";
    auto tint = [&](const char* button) {
        return v.Object(row + button)->GetComponent<ui::Graphic>()->color;
    };
    EXPECT_EQ(tint("Auto"), v.ui().selecColor) << "nothing stored is auto";
    EXPECT_EQ(tint("Software"), glm::vec4(1.0f));
    EXPECT_TRUE(v.Shown(row + "Next Start"));

    std::string complaint;
    // Nothing stored counts as auto, so beginning with Software makes each click a real change.
    // Ending on Auto leaves "auto" in the store, which the check after the refused name relies on.
    for (const char* kind : {"Software", "GPU", "Auto"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(v.Click(row + kind));
        v.Frames(1);
        std::string name = kind;
        // The buttons are named for the player and the setting is lower case, so "GPU" is stored
        // as "gpu". The cast to unsigned char is needed because std::tolower is undefined for
        // negative values other than EOF.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(store.GetString(kRendererSetting), name);
        EXPECT_EQ(StoredRenderer(&store, complaint), name);
        EXPECT_EQ(complaint, "");
        EXPECT_EQ(tint(kind), v.ui().selecColor);
        // The tint must move and not pile up: exactly one of the three buttons is marked after
        // each click.
        for (const char* other : {"Software", "GPU", "Auto"}) {
            if (std::string(other) != kind) {
                EXPECT_EQ(tint(other), glm::vec4(1.0f)) << other;
            }
        }
    }

    // Not a renderer: nothing is written.
    auto* option = v.Object(row.substr(0, row.size() - 1))->GetComponent<RendererOption>();
    ASSERT_NE(option, nullptr);
    option->SetRenderer("vulkan");
    EXPECT_EQ(store.GetString(kRendererSetting), "auto");
}

// What the switch shows when the panel first opens: the stored choice; a stored value from
// elsewhere (an older build, a hand edit) is auto, which is also what the start uses, saying why.
TEST(Options, TheSwitchShowsTheStoredRenderer) {
    std::string complaint;
    EXPECT_EQ(StoredRenderer(nullptr, complaint), "auto") << "no store yet";
    EXPECT_EQ(complaint, "");
    const struct {
        const char* stored;
        const char* shown;
        const char* complaint;
    } cases[] = {
        {"gpu", "GPU", ""},
        {"software", "Software", ""},
        {"opengl", "Auto", "the stored setting \"renderer\" is \"opengl\"; using auto"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        test::Village v;
        // Written after the village is built but before the options open, so the tint must come
        // from what the store holds by the time the panel is shown.
        v.engine().settings().Set(kRendererSetting, c.stored);
        // The call matters here for the complaint it fills in; the name it returns need only not
        // be empty, because the button's tint below shows which one was chosen.
        EXPECT_NE(StoredRenderer(&v.engine().settings(), complaint), "");
        EXPECT_EQ(complaint, c.complaint);
        v.ui().OpenOptions();
        v.Frames(1);
        const std::string button = std::string("Canvas/Options Panel/Renderer/") + c.shown;
        EXPECT_EQ(v.Object(button)->GetComponent<ui::Graphic>()->color, v.ui().selecColor);
    }
}

TEST(Options, AMutedRecordShowsItsSwitchesOff) {
    SaveState record = test::VillageRecord();
    // Only the music is muted, so a mix-up between the two switches would show.
    record.bgmMuted = true;
    test::Village v(record);
    EXPECT_FALSE(v.ui().bgmToggle->isOn);
    EXPECT_TRUE(v.ui().sfxToggle->isOn);
}

TEST(Options, DeveloperKeysDoNothingInAPlayerBuild) {
    for (bool dev : {false, true}) {
        SaveState record = test::VillageRecord();
        // 500 and 7 differ from the 0 and 1 that the developer keys leave behind, so a key that
        // acts in the player build cannot go unseen.
        record.totalGold = 500;
        record.atk = 7;
        test::Village v(record, {.dev = dev});
        for (Key k : {Key::G, Key::Period, Key::Comma, Key::B, Key::Alpha0}) v.Tap(k);
        EXPECT_EQ(v.gm().totalGold, dev ? 0 : 500) << (dev ? "dev" : "player");
        EXPECT_EQ(v.gm().atk, dev ? 1 : 7);
        v.Tap(Key::Delete);
        // Delete removes the whole saved record in the developer build, and must leave it alone in
        // the other.
        EXPECT_EQ(v.game->settings.HasKey("save"), !dev);
    }
}

TEST(Options, TheNoteOpensOnNeitherBuild) {
    for (bool touch : {false, true}) {
        test::Village v(test::VillageRecord(), {.touch = touch});
        v.ui().OpenNote();
        EXPECT_FALSE(v.Shown("Canvas/Note Panel"));
        v.Frames(1);
        EXPECT_EQ(v.ui().thx->text, "Thank you for playing.");
        // activeSelf reads the group's own switch, so it does not matter that the options panel
        // around it was never opened.
        EXPECT_EQ(v.Object("Canvas/Options Panel/Movement")->activeSelf(), touch)
            << "movement controls on the touch build only";
    }
}

// Deleting starts a new game for real: the old progress is not written back by the next save.
TEST(Options, ConfirmingDeleteSaveStartsANewGame) {
    SaveState record = test::VillageRecord();
    // Gold and attack start away from a new game's 0 and 1, so progress that survives is visible.
    record.totalGold = 12'345;
    record.atk = 9;
    test::Village v(record);
    v.ui().OpenOptions();
    v.Frames(1);
    ASSERT_TRUE(v.Click("Delete Save"));
    // The first button only asks; the save goes on this second click.
    ASSERT_TRUE(v.Click("Confirm Delete"));
    // These frames carry the game into the story scene and give any late save a chance to write
    // the old progress back, which the stored record below would reveal.
    v.Frames(3);
    EXPECT_EQ(v.gm().totalGold, 0);
    EXPECT_EQ(v.gm().atk, 1);
    const SaveState stored = v.Stored();
    EXPECT_EQ(stored.totalGold, 0);
    EXPECT_EQ(stored.atk, 1);
    EXPECT_TRUE(stored.firstTime) << "a new game starts with the story";
    EXPECT_EQ(v.engine().activeSceneName(), "story");
}

TEST(Options, TheQuitButtonSavesAndQuits) {
    test::Village v;
    v.gm().totalGold = 77;  // a change no purchase has saved yet
    v.ui().OpenOptions();
    v.Frames(1);
    ASSERT_TRUE(v.Click("Quit"));
    // Quitting is a request flag on the device, so the test goes on running and can still read the
    // record.
    EXPECT_TRUE(v.engine().device.quitRequested);
    EXPECT_EQ(v.Stored().totalGold, 77);
}

TEST(Keyboard, APanelIsPlayedWithTheArrowsAndReturn) {
    SaveState record = test::VillageRecord();
    record.totalGold = 100;
    test::Village v(record);
    v.ui().OpenShop();
    v.Frames(1);
    auto* nav = v.engine().FindObjectOfType<KeyboardNavigator>();
    ASSERT_NE(nav, nullptr);
    const auto all = nav->Candidates();
    ASSERT_FALSE(all.empty());
    EXPECT_NE(nav->focused(), nullptr);
    // Walk the highlight to the potion purchase and press it.
    for (int i = 0; i < 20 && nav->focused() && nav->focused()->gameObject().name != "Buy Potion"; ++i)
        v.Tap(Key::Tab);
    // The walk also gives up after 20 Tabs, so the name is checked before Return buys whatever is
    // highlighted.
    ASSERT_EQ(nav->focused()->gameObject().name, "Buy Potion");
    v.Tap(Key::Return);
    EXPECT_EQ(v.gm().potions, 1);
    // The potion costs 20: 100 - 20 = 80.
    EXPECT_EQ(v.gm().totalGold, 80);
    // An arrow must move the highlight off the button just pressed, so a purchase does not trap it
    // there.
    v.Tap(Key::UpArrow);
    EXPECT_NE(nav->focused()->gameObject().name, "Buy Potion");
}

// Return on a panel just opened does what the panel is for: the highlight starts on its first
// control that can act, never on the Back button that reads first at the top right.
TEST(Keyboard, TheHighlightStartsOnThePanelsOwnWorkNotOnItsWayBack) {
    SaveState record = test::VillageRecord();
    // 100 gold covers the shop's 20-gold potion, so the shop has a purchase that can act.
    record.totalGold = 100;
    test::Village v(record);
    const struct {
        // A member function pointer, so one loop can open four different panels.
        void (StartUI::*open)();
        // Null where no particular control is demanded; the general rules in the loop still apply.
        const char* first;  // the control Return presses at once
    } panels[] = {{&StartUI::OpenEnter, "ButtonEnter"},
                  {&StartUI::OpenShop, nullptr},
                  {&StartUI::OpenSage, nullptr},
                  {&StartUI::OpenOptions, nullptr}};
    for (const auto& p : panels) {
        (v.ui().*p.open)();
        v.Frames(2);
        auto* nav = v.engine().FindObjectOfType<KeyboardNavigator>();
        ASSERT_NE(nav->focused(), nullptr);
        const std::string name = nav->focused()->gameObject().name;
        EXPECT_NE(name, "Return Button");
        // rfind with position 0 matches only at the start of the name, so npos means that the name
        // does not begin with "Close".
        EXPECT_EQ(name.rfind("Close", 0), std::string::npos) << name << ": a panel's X";
        // A refused control would make Return do nothing, so the highlight must not begin on one.
        EXPECT_FALSE(nav->focused()->refused) << name;
        if (p.first) {
            EXPECT_EQ(name, p.first);
        }
        // The panel is closed before the next one opens, so each highlight starts afresh.
        v.ui().Return();
        v.Frames(2);
    }
}

TEST(Keyboard, AControllersBGoesBackFromAPanel) {
    test::Village v;
    v.ui().OpenShop();
    v.Frames(2);
    ASSERT_TRUE(v.Shown("Canvas/Shop Panel"));
    // Cancel is tapped as an action, without going through a pad button.
    v.Tap(Key::Cancel);
    EXPECT_FALSE(v.Shown("Canvas/Shop Panel"));
}

TEST(ControlsPanel, AKeyIsMovedStoredRefusedWhenTakenAndReset) {
    test::Village v;
    v.ui().OpenOptions();
    v.Frames(1);
    GameObject* panelObject = v.engine().FindByPath("Canvas/Options Panel/Comfort Panel");
    ASSERT_NE(panelObject, nullptr);
    auto* panel = panelObject->GetComponent<ControlsPanel>();
    panel->Open();
    v.Frames(1);
    ASSERT_TRUE(v.Shown("Canvas/Options Panel/Comfort Panel"));
    // Rows are named after the action's default key and not after the key now bound to it, so "Z"
    // stays the sword's row even when J works it.
    auto keyText = [&](const std::string& row) {
        return v.engine()
            .FindByPath("Canvas/Options Panel/Comfort Panel/Key " + row + "/Key/Label")
            ->GetComponent<ui::Text>()
            ->text;
    };
    // Looks a row up by its action, so the test does not depend on the order of the rows; -1 means
    // there is no such row.
    auto rowOf = [&](const std::string& key) {
        for (std::size_t i = 0; i < panel->rows.size(); ++i)
            if (panel->rows[i].key == key) return static_cast<int>(i);
        return -1;
    };
    // The label shows the keyboard key, a middle dot, then the controller button.
    EXPECT_EQ(keyText("Z"), "Z \u00b7 A");

    // The sword to J: the next key pressed takes it, and it is kept.
    panel->Choose(rowOf("Z"));
    v.Frames(1);
    // Dots stand in for the key while the row waits for a press.
    EXPECT_EQ(keyText("Z"), "...");
    // The press is noted between BeginFrame and Frame, so it belongs to the frame in which the
    // panel looks for it.
    v.engine().input.BeginFrame();
    v.engine().input.NotePhysicalKeyDown(Key::J);
    v.engine().Frame(1.0f / 60.0f);
    // -1 means that no row is waiting any more.
    EXPECT_EQ(panel->choosing(), -1);
    EXPECT_EQ(keyText("Z"), "J \u00b7 A");
    EXPECT_EQ(v.engine().keyBindings.PhysicalOf(Key::Z), Key::J);
    EXPECT_EQ(v.engine().settings().GetString("bind.Z"), "J");

    // The bow to J as well: refused, said, both rows marked, nothing changed.
    panel->Choose(rowOf("X"));
    EXPECT_FALSE(panel->Take(Key::J));
    v.Frames(1);
    EXPECT_EQ(v.engine().keyBindings.PhysicalOf(Key::X), Key::X);
    // A refusal writes nothing at all, not even the key that the action already had.
    EXPECT_FALSE(v.engine().settings().HasKey("bind.X"));
    EXPECT_NE(panel->notice->text.find("already Sword"), std::string::npos) << panel->notice->text;
    EXPECT_TRUE(v.Shown("Canvas/Options Panel/Comfort Panel/Key X/Mark"));
    EXPECT_TRUE(v.Shown("Canvas/Options Panel/Comfort Panel/Key Z/Mark"));

    // Escape asks nothing and keeps the key.
    panel->Choose(rowOf("X"));
    // Key::None is no key, so it cannot be taken as a binding and the row goes on waiting.
    EXPECT_FALSE(panel->Take(Key::None));
    v.engine().input.BeginFrame();
    v.engine().input.NotePhysicalKeyDown(Key::Escape);
    v.engine().input.SetKey(Key::Escape, true);  // as the back end gives it: the key and its action
    v.engine().Frame(1.0f / 60.0f);
    EXPECT_EQ(panel->choosing(), -1);
    EXPECT_EQ(v.engine().keyBindings.PhysicalOf(Key::X), Key::X);
    EXPECT_TRUE(v.Shown("Canvas/Options Panel/Comfort Panel")) << "that Escape only stopped the wait";
    // SetKey holds a key until it is let go, so Escape is released before the next steps.
    v.engine().input.SetKey(Key::Escape, false);

    // The key that chose the row (Return on the button) is not taken as its new key.
    panel->Choose(rowOf("X"));
    v.engine().input.NotePhysicalKeyDown(Key::Return);
    // Update is called alone, without a whole engine frame, so only the panel's own handling of
    // the noted Return is tested.
    panel->Update();
    EXPECT_EQ(panel->choosing(), rowOf("X"));

    // A controller's button: the bow to A swaps with the sword, and the layout is kept.
    panel->Choose(rowOf("X"));
    // A clash on the controller is settled by a swap where the keyboard refuses: the bow takes A,
    // and the sword gets the bow's old button, X.
    EXPECT_TRUE(panel->TakePad(PadButton::A));
    const KeyBindings& kb = v.engine().keyBindings;
    EXPECT_EQ(kb.PadOf(Key::X), PadButton::A);
    EXPECT_EQ(kb.PadOf(Key::Z), PadButton::X);
    EXPECT_EQ(kb.PadOf(Key::Confirm), PadButton::A) << "A still confirms";
    EXPECT_EQ(v.engine().settings().GetString("bindpad.X"), "A");
    EXPECT_EQ(v.engine().settings().GetString("bindpad.Z"), "X");
    // A second KeyBindings filled from the settings alone shows that both halves of the swap were
    // stored, not just kept in memory.
    KeyBindings reloaded;
    reloaded.Load(v.engine().settings());
    EXPECT_EQ(reloaded.PadOf(Key::X), PadButton::A);
    EXPECT_EQ(reloaded.PadOf(Key::Z), PadButton::X);
    // Confirm (Return) has no button of its own to give back: Y, the potion's, is refused.
    panel->Choose(rowOf("Return"));
    EXPECT_FALSE(panel->TakePad(PadButton::Y));
    EXPECT_EQ(kb.PadOf(Key::W), PadButton::Y);
    v.Frames(1);
    // J comes from the first step and X from the swap; the two refusals in between left no trace.
    EXPECT_EQ(keyText("Z"), "J \u00b7 X");

    panel->ResetKeys();
    v.Frames(1);
    EXPECT_TRUE(v.engine().keyBindings.IsDefault());
    // A reset removes the stored entries instead of writing the defaults into them.
    EXPECT_FALSE(v.engine().settings().HasKey("bind.Z"));
    EXPECT_FALSE(v.engine().settings().HasKey("bindpad.X"));
    EXPECT_EQ(keyText("Z"), "Z \u00b7 A");
}

TEST(ControlsPanel, TheComfortTogglesAreStoredAndTheTextGrows) {
    test::Village v;
    GameObject* panelObject = v.engine().FindByPath("Canvas/Options Panel/Comfort Panel");
    ASSERT_NE(panelObject, nullptr);
    auto* panel = panelObject->GetComponent<ControlsPanel>();
    panel->SetReduceFlashes(true);
    EXPECT_TRUE(ReduceFlashes(v.engine()));
    EXPECT_EQ(v.engine().settings().GetInt(kReduceFlashesSetting), 1);
    // The flash goes from white to pure red. Reduced, it must keep more than half of its green; at
    // full strength it is the red itself, with green at 0.
    const glm::vec4 gentle = FlashColour(v.engine(), glm::vec4(1.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_GT(gentle.g, 0.5f) << "a gentle red flash only leans toward red";
    panel->SetReduceFlashes(false);
    EXPECT_EQ(FlashColour(v.engine(), glm::vec4(1.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)).g, 0.0f);

    ComfortText* dialogue = nullptr;  // the dialogue box's text, shown or not
    // Keeps the first ComfortText in object order; the test on dialogue stops later ones from
    // replacing it.
    for (const auto& o : v.engine().objects())
        if (auto* c = o->GetComponent<ComfortText>(); c && !dialogue) dialogue = c;
    ASSERT_NE(dialogue, nullptr);
    auto* text = dialogue->gameObject().GetComponent<ui::Text>();
    const float before = text->fontSize;
    panel->SetLargeText(true);
    EXPECT_FLOAT_EQ(text->fontSize, before * dialogue->scale);
    panel->SetLargeText(false);
    // Switching back must give exactly the first size, so turning the option on and off cannot
    // make the text drift.
    EXPECT_FLOAT_EQ(text->fontSize, before);
}

TEST(Keyboard, TheHeroWalksToThePortalAndEntersIt) {
    test::Village v;
    v.engine().input.SetKey(Key::D, true);
    v.Frames(200);
    // The key is let go before the portal is used, so the hero stands still while the offer is
    // checked and E is pressed.
    v.engine().input.SetKey(Key::D, false);
    v.Frames(1);
    EXPECT_TRUE(v.Shown("portal")) << "the portal's offer stands by the hero";
    v.Tap(Key::E);
    EXPECT_TRUE(v.Shown("Canvas/Portal Panel"));
}

}  // namespace
}  // namespace rw
