// Options (language, movement controls, sound), the keyboard menu, Escape, the developer tools,
// the developer's note, deleting the save and quitting.
#include "build_config.h"
#include "core/counters.h"
#include "core/general_game_manager.h"
#include "hero/player_stats.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "village/controls_panel.h"
#include "village/start_ui.h"

namespace rw {

namespace {

// Where the keyboard menu's sliding frame stands when shown and when slid out.
constexpr glm::vec2 kDeskMenuShown{-377.92f, -53.75f};
// The frame keeps its height and moves 1164.38 units to the left, from -377.92 to -1542.3, so only
// x differs between the two positions.
constexpr glm::vec2 kDeskMenuHidden{-1542.3f, -53.75f};
// Has to agree with the cases of the switch in MoveDeskMenuWKeyboard, where a static_assert holds
// it at 6.
constexpr int kDeskMenuItems = 6;
// Granted both by AddGold and by the G key in DeveloperKeys, so one change here alters both.
constexpr int kDevGold = 10'000'000;
constexpr int kDevSmallGold = 1000;
// The developer's note opens only on a build of this platform number, which none of ours is.
constexpr int kNotePlatform = 13;

// A reference with no object behind it is skipped, so callers can pass panels that a scene does
// not have.
void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* go = o.get()) go->SetActive(on);
}

void Tint(const Ref<ui::Button>& b, const glm::vec4& c) {
    if (!b) return;
    if (auto* image = b->gameObject().GetComponent<ui::Graphic>()) image->SetColor(c);
}

// The text is looked for on the button's first child only; a button whose label sits elsewhere
// keeps its old text.
void SetLabel(const Ref<ui::Button>& b, const std::string& text) {
    if (!b) return;
    if (GameObject* child = b->gameObject().Child(0))
        if (auto* label = child->GetComponent<ui::Text>()) label->SetText(text);
}

}  // namespace

// The number is used as the language index of the texts: 0 is English and 1 is Portuguese. Without
// a manager nothing changes, not even the device's locale, so the locale and the stored choice do
// not drift apart here.
void StartUI::SetLanguage(int l) {
    if (!gm) return;
    engine().device.SelectLocale(l);
    gm->systemLanguage = l;
    gm->Save();
}

// RefreshOptions reads the stored value back to tint the buttons: 0 marks mButButton and 1 marks
// mAnaButton. Nothing has to be redrawn here for that reason.
void StartUI::SetMovementType(int m) {
    if (!gm) return;
    gm->controlType = m;
    gm->Save();
}

void StartUI::OpenDeleteSave() {
    Show(deleteSavePanel, true);
}

void StartUI::BackDeleteSave() {
    Show(deleteSavePanel, false);
}

// Deleting the save also starts the game state over: left as it was, the next save would write the
// old progress straight back and the deletion would not have happened.
void StartUI::ConfirmDeleteSave() {
    // The stored settings are wiped even when there is no manager. With one, the state is reset
    // before the first scene loads, so that scene does not start from the old progress.
    engine().settings().DeleteAll();
    if (!gm) return;
    gm->StartOver();
    gm->LoadFirstScene();
}

void StartUI::AddGold() {
    // The sum goes through AddCapped because repeated grants add up quickly: 10,000,000 at a time
    // passes the range of a signed 32-bit integer at the 215th press.
    if (gm) gm->totalGold = AddCapped(gm->totalGold, kDevGold);
}

void StartUI::OpenNote() {
    if (gm && gm->buildPlatform == kNotePlatform) Show(notePanel, true);
}

void StartUI::CloseGame() {
    // Saves only once hasLoaded is set, so quitting earlier does not write a state that was never
    // loaded over the stored one. The save has to come before Quit.
    if (gm && gm->hasLoaded) gm->Save();
    engine().device.Quit();
}

// Picks the four texts by language and then writes them to whichever labels exist. For a language
// other than 0 or 1 the strings keep what they held before, and the labels are set to that.
void StartUI::NoteTexts() {
    const int l = Language();
    if (l == 0) {
        devNoteTxt = "Developer's note";
        noteTxt =
            "This game is a single person work, created without any funding. Sorry for the lack of variety. "
            "I hope "
            "you have fun nonetheless. If you can, please rate and/or leave a review in the store.";
        thxTxt = "Thank you for playing.";
        contactTxt = std::string("Contact: ") + build::kContactAddress;
    } else if (l == 1) {
        devNoteTxt = "Nota do desenvolvedor";
        noteTxt =
            "Este jogo é um trabalho de uma única pessoa, criado sem nenhum financiamento. Desculpe pela "
            "falta de "
            "variedade. Eu espero que você se divirta mesmo assim. Se puder, por favor avalie e/ou deixe uma "
            "review "
            "na loja.";
        thxTxt = "Obrigado por jogar.";
        contactTxt = std::string("Contato: ") + build::kContactAddress;
    }
    if (devNote) devNote->SetText(devNoteTxt);
    if (note) note->SetText(noteTxt);
    if (thx) thx->SetText(thxTxt);
    if (contact) contact->SetText(contactTxt);
}

// Each key is tested on its own, not in an else chain, so several can act in one call. The gold
// keys change only the state in memory, while Alpha0 also saves.
void StartUI::DeveloperKeys() {
    if (!gm || !gm->isDevBuild) return;
    const Input& in = engine().input;
    GeneralGameManager& g = *gm;
    if (in.GetKeyDown(Key::G)) g.totalGold = AddCapped(g.totalGold, kDevGold);
    if (in.GetKeyDown(Key::Period)) g.totalGold = AddCapped(g.totalGold, kDevSmallGold);
    if (in.GetKeyDown(Key::B)) ui::SetAllButtonsUsable(engine(), true);
    if (in.GetKeyDown(Key::Comma)) g.totalGold = 0;
    if (in.GetKeyDown(Key::Alpha0)) {
        g.swordLevel = g.bowLevel = g.healthLevel = 1;
        g.atk = g.mag = g.end = g.dex = g.spe = 1;
        // The hero's components hold their own copies of the levels, so they are reset together
        // with the manager's; otherwise the running scene would go on using the old values until
        // it read them again.
        if (equip) equip->swordLevel = equip->bowLevel = equip->healthLevel = 1;
        if (stats) stats->attack = stats->magic = stats->endurance = stats->dextery = stats->speed = 1;
        g.Save();
    }
    if (in.GetKeyDown(Key::Delete)) engine().settings().DeleteAll();
}

// Step 28 of the refresh: panels by build, the selection tints, the keyboard menu and Escape.
void StartUI::RefreshOptions() {
    // The manager is used without a check, so gm must be set before this is called.
    const GeneralGameManager& g = *gm;
    Show(mobileOptionsPanel, g.buildPlatform == 0);
    Show(googleStuffPanel, true);
    // The button is only ever hidden here, never shown again: it stays as it is when the build is
    // a developer one and showDevOpPanel is on.
    if (!(g.isDevBuild && showDevOpPanel) && devOptionsButton)
        devOptionsButton->gameObject().SetActive(false);
    const glm::vec4 white{1.0f};
    // The chosen button gets selecColor and the other goes back to white, since a tint stays until
    // it is replaced. A value other than 0 or 1 leaves both as they were.
    if (g.controlType == 0) {
        Tint(mButButton, selecColor);
        Tint(mAnaButton, white);
    } else if (g.controlType == 1) {
        Tint(mAnaButton, selecColor);
        Tint(mButButton, white);
    }
    if (g.systemLanguage == 0) {
        Tint(lEngButton, selecColor);
        Tint(lPorButton, white);
    } else if (g.systemLanguage == 1) {
        Tint(lPorButton, selecColor);
        Tint(lEngButton, white);
    }
    if (Shown(desktopMenu)) {
        DesktopMenu();
    } else {
        // While the menu is hidden the selection goes back to the first item, so it always opens
        // there, and the frame is parked off to the side.
        dMenuIndex = 0;
        if (deskMenuParent)
            if (auto* rect = deskMenuParent->GetComponent<ui::RectTransform>())
                rect->SetLocalPosition(kDeskMenuHidden);
        SetLabel(hideDeskMenuBtn, ">");
    }
    const ControlsPanel* keys = engine().FindObjectOfType<ControlsPanel>();
    // The order of the tests matters: ClosePopUp presses a button as a side effect, so it runs
    // only after Escape is known to be down and the controls panel is not holding it. If it closes
    // something, the press is used up and the menu does not toggle.
    if (engine().input.GetKeyDown(Key::Escape) && !(keys && keys->HoldsEscape()) && !ClosePopUp()) {
        Return();
        Show(desktopMenu, !Shown(desktopMenu));
    }
}

// Presses the first close button that is active and usable, running that button's own action, and
// stops there. One Escape therefore closes one pop-up, and the order of popUpCloses decides which
// when several are open.
bool StartUI::ClosePopUp() {
    for (const Ref<ui::Button>& close : popUpCloses)
        if (ui::Button* b = close.get(); b && b->gameObject().activeInHierarchy() && b->IsInteractable()) {
            b->Press();
            return true;
        }
    return false;
}

void StartUI::DesktopMenu() {
    if (deskMenuParent)
        if (auto* rect = deskMenuParent->GetComponent<ui::RectTransform>())
            rect->SetLocalPosition(kDeskMenuShown);
    SetLabel(hideDeskMenuBtn, "<");
    MoveDeskMenuWKeyboard();
}

void StartUI::MoveDeskMenuWKeyboard() {
    // The highlight is drawn before the keys are read, so a move made in this call shows at the
    // next one. Empty slots are skipped but still count as positions.
    for (std::size_t i = 0; i < dMenuItems.size(); ++i) {
        if (!dMenuItems[i]) continue;
        if (auto* image = dMenuItems[i]->GetComponent<ui::Image>()) {
            const bool selected = static_cast<int>(i) == dMenuIndex;
            image->SetSprite(selected ? selectedI : baseI);
            image->SetColor(selected ? selCo : unselCo);
        }
    }
    const Input& in = engine().input;
    const int count = static_cast<int>(dMenuItems.size());
    // The selection wraps at both ends: with six items, down from 5 gives 6 % 6 = 0, and up from 0
    // gives 5. The count test keeps an empty list from dividing by zero.
    if (count > 0 && (in.GetKeyDown(Key::S) || in.GetKeyDown(Key::DownArrow)))
        dMenuIndex = (dMenuIndex + 1) % count;
    if (count > 0 && (in.GetKeyDown(Key::W) || in.GetKeyDown(Key::UpArrow)))
        dMenuIndex = dMenuIndex - 1 < 0 ? count - 1 : dMenuIndex - 1;
    if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::Z)) {
        // Uses the index as just moved, so an arrow and Return in the same call open the new item.
        // The cases follow the order of dMenuItems, and the menu closes afterwards even if the
        // index matches no case.
        switch (dMenuIndex) {
            case 0:
                OpenEnter();
                break;
            case 1:
                OpenCharacter();
                break;
            case 2:
                OpenSmith();
                break;
            case 3:
                OpenSage();
                break;
            case 4:
                OpenShop();
                break;
            case 5:
                OpenOptions();
                break;
            default:
                break;
        }
        Show(desktopMenu, false);
    }
    static_assert(kDeskMenuItems == 6, "the menu opens six panels");
}

void StartUI::ShowDesktopMenu() {
    // Toggles the menu only while none of these seven panels is open. The list holds pointers to
    // the members so that the references are not copied.
    for (const auto* p :
         {&opPanel, &devOpPanel, &charPanel, &shopPanel, &smithPanel, &sagePanel, &enterPanel})
        if (Shown(*p)) return;
    Show(desktopMenu, !Shown(desktopMenu));
}

void StartUI::SetDeskMenuItemWMouse(int index) {
    // The index is stored unchecked. One outside the list highlights no item and opens nothing on
    // Return.
    dMenuIndex = index;
}

// ---- the sound switches and the menu's pointer helper ------------------------------------------

RW_COMPONENT(MuteAudio) {
    RW_FIELD(gm);
    RW_OP(MuteBGMToggle);
    RW_OP(MuteSFXToggle);
}

void MuteAudio::Start() {
    gm = GeneralGameManager::gmmInstance;
}

// The argument is true when sound is on, the opposite of the stored flag, hence the negation
// below. The mixer works in decibels, where 0 leaves the volume unchanged. It is set before the
// manager is looked up, so the music still switches when the choice cannot be saved.
void MuteAudio::MuteBGMToggle(bool notMuted) {
    if (AudioMixer* mixer = engine().GetSystem<AudioMixer>())
        mixer->SetFloat("bgmVol", notMuted ? 0.0f : AudioMixer::kSilentDb);
    if (!gm) gm = GeneralGameManager::gmmInstance;
    if (!gm) return;
    gm->bgmMuted = !notMuted;
    gm->Save();
}

void MuteAudio::MuteSFXToggle(bool notMuted) {
    if (AudioMixer* mixer = engine().GetSystem<AudioMixer>())
        mixer->SetFloat("sfxVol", notMuted ? 0.0f : AudioMixer::kSilentDb);
    if (!gm) gm = GeneralGameManager::gmmInstance;
    if (!gm) return;
    gm->sfxMuted = !notMuted;
    gm->Save();
}

RW_COMPONENT(OnMouseOverHelper) {
    RW_FIELD(startUI);
    RW_FIELD(index);
}

void OnMouseOverHelper::Awake() {
    if (!startUI) startUI = engine().FindObjectOfType<StartUI>();
}

void OnMouseOverHelper::OnPointerEnter(const ui::PointerData&) {
    // Tried again here in case no StartUI existed yet at Awake; a reference that is already set is
    // kept.
    if (!startUI) startUI = engine().FindObjectOfType<StartUI>();
    if (startUI) startUI->SetDeskMenuItemWMouse(index);
}

}  // namespace rw
