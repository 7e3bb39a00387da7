// Keyboard and controller play of a scene's panels: while a panel is open (and the keyboard menu
// is not), the arrow keys (or W, A, S, D; a controller's d-pad and stick) move a highlight between
// the panel's usable buttons, Tab steps through them in reading order, and one of `pressKeys`
// (Return, Space, Z and a controller's A by default) presses the highlighted one. A controller's B
// presses the first usable entry of `backs` (the panel's way back). The first shown entry of
// `layers` is the panel that has the keys; `extras` (the back button) join it. A panel that has
// just opened takes presses only after `settleSeconds` and once the press keys were let go, so a
// key mashed in the fight does not press the first button of a panel that opens under it.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/ref.h"
#include "platform/ui/controls.h"

namespace rw {

class StartUI;

class KeyboardNavigator : public Component {
  public:
    std::vector<Ref<GameObject>> layers;  // topmost first
    std::vector<Ref<ui::Selectable>> extras;
    std::vector<Ref<ui::Selectable>> backs;
    // The panels' ways out (X, Back): the highlight never starts on one (extras neither).
    std::vector<Ref<ui::Selectable>> closers;
    std::vector<std::string> pressKeys{"Return", "Space", "Z", "Confirm"};
    float settleSeconds = 0.0f;  // unscaled seconds
    Ref<StartUI> startUI;

    void Start() override;
    void Update() override;

    // The controls the keys choose from now, in reading order (top to bottom, left to right).
    std::vector<ui::Selectable*> Candidates() const;
    ui::Selectable* focused() const { return focused_.get(); }
    // The candidate nearest to `from` in direction `dir` (screen space, y down), or null.
    static ui::Selectable* Step(const std::vector<ui::Selectable*>& all, const ui::Selectable* from,
                                glm::vec2 dir);

  private:
    // Where the highlight starts on a panel: its first usable control that is not a way out.
    ui::Selectable* FirstChoice(const std::vector<ui::Selectable*>& all) const;
    void Focus(ui::Selectable* s);
    GameObject* ActiveLayer() const;
    bool PressKeyDown() const;
    bool PressKeyHeld() const;
    Ref<ui::Selectable> focused_;
    Ref<GameObject> layer_;   // the panel that had the keys last frame
    std::vector<Key> press_;  // pressKeys, read at the start
    double openedAt_ = 0.0;   // unscaled time the panel with the keys opened
    bool armed_ = false;      // the press keys were let go since it opened
};

}  // namespace rw
