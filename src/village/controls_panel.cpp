/*
 * Lets the player rebind keys and controller buttons and switch the comfort settings. A row's
 * button calls Choose, which stores the row in choosing_; from the next frame Update reads the
 * first press and passes it to TakePad or Take, or ends the wait on Escape. Those two change the
 * live bindings and the stored settings together, so the change works now and can be restored
 * later. Each outcome clears choosing_, puts a line in the notice through Say and redraws the rows
 * with Refresh, which reads the bindings afresh.
 */
#include "village/controls_panel.h"

#include "audio/audio_manager.h"
#include "core/comfort.h"
#include "core/general_game_manager.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace rw {

RW_STRUCT(ControlRow) {
    RW_FIELD(key);
    RW_FIELD(en);
    RW_FIELD(pt);
    RW_FIELD(button);
    RW_FIELD(keyText);
    RW_FIELD(mark);
}

RW_COMPONENT(ControlsPanel) {
    RW_FIELD(rows);
    RW_FIELD(notice);
    RW_FIELD(flashesToggle);
    RW_FIELD(largeTextToggle);
    RW_OP(Open);
    RW_OP(Close);
    RW_OP(ResetKeys);
    RW_OP(SetReduceFlashes);
    RW_OP(SetLargeText);
}

namespace {
constexpr const char* kRefusedSound = "block";  // the dull knock of a refused key
}  // namespace

void ControlsPanel::Start() {
    // The listener captures the row's index, not the row, so the order of rows must stay fixed
    // after this.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (ui::Button* b = rows[i].button.get())
            b->onClick.AddListener(this, [this, i] { Choose(static_cast<int>(i)); });
    // Set without notifying, so that showing the stored value does not count as the player
    // changing it.
    if (flashesToggle) flashesToggle->SetIsOnWithoutNotify(ReduceFlashes(engine()));
    if (largeTextToggle) largeTextToggle->SetIsOnWithoutNotify(LargeText(engine()));
    Refresh();
}

// Drops a pending wait, so a panel closed halfway does not take the first key pressed after it is
// reopened.
void ControlsPanel::OnDisable() {
    choosing_ = -1;
    refusedA_ = refusedB_ = -1;
    if (notice) notice->SetText("");
}

// 1 selects Portuguese and other values English. Without a game manager the device's locale
// decides.
int ControlsPanel::Language() const {
    if (const GeneralGameManager* gm = GeneralGameManager::gmmInstance)
        return gm->systemLanguage == 1 ? 1 : 0;
    return engine().device.SelectedLocale() == 1 ? 1 : 0;
}

void ControlsPanel::Say(const std::string& en, const std::string& pt, bool refused) {
    if (notice) notice->SetText(Language() == 1 ? pt : en);
    if (refused)
        if (AudioManager* audio = AudioManager::instance) audio->PlaySound(kRefusedSound);
}

// Compares the keys bound at the moment, not the rows' own names: if the "Z" action sits on X,
// asking for X finds its row. The first match wins; -1 means the key is free among the rows.
int ControlsPanel::RowWithKey(Key physical) const {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (engine().keyBindings.PhysicalOf(KeyFromName(rows[i].key)) == physical) return static_cast<int>(i);
    return -1;
}

void ControlsPanel::Refresh() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlRow& r = rows[i];
        const bool asking = static_cast<int>(i) == choosing_;
        if (r.keyText) {
            const Key logical = KeyFromName(r.key);
            std::string shown = ShortKeyName(engine().keyBindings.PhysicalOf(logical));
            // PadButton::Count stands for "no button", in which case the row shows the keyboard
            // key alone.
            if (const PadButton pad = engine().keyBindings.PadOf(logical); pad != PadButton::Count)
                shown += std::string(" \u00b7 ") + PadButtonName(pad);
            r.keyText->SetText(asking ? "..." : shown);
        }
        const bool marked = static_cast<int>(i) == refusedA_ || static_cast<int>(i) == refusedB_;
        if (r.mark) r.mark->gameObject().SetActive(marked);
    }
    if (flashesToggle) flashesToggle->SetIsOnWithoutNotify(ReduceFlashes(engine()));
    if (largeTextToggle) largeTextToggle->SetIsOnWithoutNotify(LargeText(engine()));
}

void ControlsPanel::Open() {
    gameObject().SetActive(true);
}

void ControlsPanel::Close() {
    gameObject().SetActive(false);
}

void ControlsPanel::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(rows.size())) return;
    choosing_ = index;
    chosenAt_ = engine().time.frameCount;
    // A new attempt clears the marks of the last refusal; the Refresh below hides them.
    refusedA_ = refusedB_ = -1;
    Say("Press the new key or button for " + rows[static_cast<std::size_t>(index)].en + " (Esc keeps it)",
        "Aperte a nova tecla ou botão de " + rows[static_cast<std::size_t>(index)].pt + " (Esc mantém)",
        false);
    Refresh();
}

bool ControlsPanel::Take(Key physical) {
    if (choosing_ < 0 || physical == Key::None) return false;
    const ControlRow& row = rows[static_cast<std::size_t>(choosing_)];
    const Key logical = KeyFromName(row.key);
    const int other = RowWithKey(physical);
    // Pressing the key the row already has is not a conflict and goes through as a normal bind. A
    // refusal changes no binding and ends the wait, so the player must press the row's button
    // again.
    if (other >= 0 && other != choosing_) {
        const ControlRow& o = rows[static_cast<std::size_t>(other)];
        refusedA_ = choosing_;
        refusedB_ = other;
        choosing_ = -1;
        Say(ShortKeyName(physical) + " is already " + o.en + "'s key: give " + o.en + " another first",
            ShortKeyName(physical) + " já é a tecla de " + o.pt + ": dê outra a " + o.pt + " antes", true);
        Refresh();
        return false;
    }
    engine().keyBindings.Bind(logical, physical);
    // A key is its own default, so putting "Z" back on Z removes the stored entry; only a
    // differing key is written.
    if (physical == logical)
        engine().settings().Delete(KeyBindings::SettingKey(logical));
    else
        engine().settings().Set(KeyBindings::SettingKey(logical), KeyName(physical));
    choosing_ = -1;
    Say(row.en + ": " + ShortKeyName(physical), row.pt + ": " + ShortKeyName(physical), false);
    Refresh();
    return true;
}

std::vector<Key> ControlsPanel::ActionKeys() const {
    std::vector<Key> out;
    for (const ControlRow& r : rows) out.push_back(KeyFromName(r.key));
    return out;
}

// Looks up the game's own key of an action, unlike RowWithKey, which looks up the key now bound to
// it.
int ControlsPanel::RowOfLogical(Key logical) const {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (KeyFromName(rows[i].key) == logical) return static_cast<int>(i);
    return -1;
}

// Every action whose button differs from the default is kept, so the whole layout comes back.
void ControlsPanel::StorePad() {
    // A newly built KeyBindings serves as the reference for the default layout; static, so it is
    // built once.
    static const KeyBindings defaults;
    for (const ControlRow& r : rows) {
        const Key logical = KeyFromName(r.key);
        const PadButton now = engine().keyBindings.PadOf(logical);
        if (now == defaults.PadOf(logical) || now == PadButton::Count)
            engine().settings().Delete(KeyBindings::PadSettingKey(logical));
        else
            engine().settings().Set(KeyBindings::PadSettingKey(logical), PadButtonName(now));
    }
}

bool ControlsPanel::TakePad(PadButton b) {
    if (choosing_ < 0 || b == PadButton::Count) return false;
    const ControlRow& row = rows[static_cast<std::size_t>(choosing_)];
    const Key logical = KeyFromName(row.key);
    KeyBindings& kb = engine().keyBindings;
    // Finds the first other row that uses this button. Keys on it that belong to no row give -1
    // and are passed over.
    int other = -1;
    for (Key k : kb.PadKeys(b))
        if (const int r = RowOfLogical(k); r >= 0 && r != choosing_ && other < 0) other = r;
    // Must be read before BindPad changes it: it decides whether a swap is possible and names the
    // button the other action gets. With the chosen action on A and the other on B, pressing B
    // leaves `from` as A.
    const PadButton from = kb.PadOf(logical);
    if (other >= 0 && from == PadButton::Count) {
        // Nothing to swap with: the other action would lose its only button.
        const ControlRow& o = rows[static_cast<std::size_t>(other)];
        refusedA_ = choosing_;
        refusedB_ = other;
        choosing_ = -1;
        Say(std::string(PadButtonName(b)) + " is " + o.en + "'s button, and " + row.en +
                " has none to give back",
            std::string(PadButtonName(b)) + " é o botão de " + o.pt + ", e " + row.pt +
                " não tem outro para trocar",
            true);
        Refresh();
        return false;
    }
    kb.BindPad(logical, b, ActionKeys());
    // A swap alters two actions, so the whole layout is stored rather than the chosen row alone.
    StorePad();
    choosing_ = -1;
    if (other >= 0) {
        const ControlRow& o = rows[static_cast<std::size_t>(other)];
        Say(row.en + ": " + PadButtonName(b) + " (" + o.en + " moved to " + PadButtonName(from) + ")",
            row.pt + ": " + PadButtonName(b) + " (" + o.pt + " foi para " + PadButtonName(from) + ")", false);
    } else {
        Say(row.en + ": " + PadButtonName(b), row.pt + ": " + PadButtonName(b), false);
    }
    Refresh();
    return true;
}

// Reset acts on the bindings in use; deleting the stored entries as well keeps the old choices
// from coming back at the next start.
void ControlsPanel::ResetKeys() {
    engine().keyBindings.Reset();
    for (const ControlRow& r : rows) {
        engine().settings().Delete(KeyBindings::SettingKey(KeyFromName(r.key)));
        engine().settings().Delete(KeyBindings::PadSettingKey(KeyFromName(r.key)));
    }
    choosing_ = refusedA_ = refusedB_ = -1;
    Say("Every key is back to its default", "Todas as teclas voltaram ao padrão", false);
    Refresh();
}

void ControlsPanel::SetReduceFlashes(bool on) {
    engine().settings().SetInt(kReduceFlashesSetting, on ? 1 : 0);
}

void ControlsPanel::SetLargeText(bool on) {
    // Stored first, because ApplyComfortTexts receives the engine and not the new value.
    engine().settings().SetInt(kLargeTextSetting, on ? 1 : 0);
    ApplyComfortTexts(engine());
}

bool ControlsPanel::HoldsEscape() const {
    // Update has already cleared choosing_ when it handles Escape, so the frame number answers for
    // code that asks later in that same frame.
    return choosing_ >= 0 || escapedAt_ == engine().time.frameCount;
}

void ControlsPanel::Update() {
    if (choosing_ < 0 || engine().time.frameCount == chosenAt_) return;
    // The controller is read first: if a button and a key go down in one frame, the button wins
    // and the key is ignored.
    if (const PadButton b = engine().input.PadButtonDown(); b != PadButton::Count) {
        TakePad(b);
        return;
    }
    const Key physical = engine().input.PhysicalKeyDown();
    if (physical == Key::None) return;
    // Caught before Take, so Escape cannot become an action's key here.
    if (physical == Key::Escape) {
        choosing_ = -1;
        escapedAt_ = engine().time.frameCount;
        Say("", "", false);
        Refresh();
        return;
    }
    Take(physical);
}

}  // namespace rw
