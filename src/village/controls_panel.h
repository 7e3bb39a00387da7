// The comfort panel of the options: the player's keys and the comfort settings.
//
// Each row names an action and shows the keyboard key and the controller button that play it;
// pressing the row's button asks for a new one, and the next key or controller button pressed
// takes the action (Escape asks nothing and keeps the old one). A controller has no spare
// buttons, so an action moved to a button swaps with the action that button had. A key that another action
// has is refused, with a line that says whose it is and the refusal sound, and both rows are marked. "Default
// keys" puts every key back. The keys are kept in the stored settings ("bind.<action's key>"), so they hold
// from the next start on, and the HUD's hints name them. The toggles keep the comfort settings
// (core/comfort.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/ref.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

namespace rw {

class AudioManager;

struct ControlRow {
    std::string key;         // the game's key of the action ("Z": the sword)
    std::string en, pt;      // the action's name, for the refusal line
    Ref<ui::Button> button;  // shows the key, asks for a new one
    Ref<ui::Text> keyText;   // the key's name on the button
    Ref<ui::Graphic> mark;   // shown on a refused key's two rows
};

class ControlsPanel : public Component {
  public:
    std::vector<ControlRow> rows;
    Ref<ui::Text> notice;  // what the last change did
    Ref<ui::Toggle> flashesToggle, largeTextToggle;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void Open();
    void Close();
    void ResetKeys();
    void SetReduceFlashes(bool on);
    void SetLargeText(bool on);
    // Asks for a new key for row `index` (its button does this).
    void Choose(int index);
    // Gives the row being chosen the keyboard key `physical`; false when it is refused.
    bool Take(Key physical);
    // Gives the row being chosen a controller button; false when it is refused.
    bool TakePad(PadButton b);
    int choosing() const { return choosing_; }
    // Escape is this panel's now (a row waits for its key, or Escape just stopped the wait): the
    // village's Escape steps back nowhere.
    bool HoldsEscape() const;

  private:
    int Language() const;
    void Say(const std::string& en, const std::string& pt, bool refused);
    void Refresh();
    int RowWithKey(Key physical) const;
    int RowOfLogical(Key logical) const;
    std::vector<Key> ActionKeys() const;
    void StorePad();
    int choosing_ = -1;
    std::int64_t chosenAt_ = -1;
    std::int64_t escapedAt_ = -1;  // the frame Escape stopped a wait  // the frame the row was chosen: the
                                   // press that chose it is not its key
    int refusedA_ = -1, refusedB_ = -1;
};

}  // namespace rw
