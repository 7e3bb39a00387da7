// Keyboard play of the village's panels: while a panel is open (and the keyboard menu is not),
// the arrow keys (or W, A, S, D) move a highlight between the panel's usable buttons, Tab steps
// through them in reading order, and Return, Space or Z presses the highlighted one. The first
// shown entry of `layers` is the panel that has the keys; `extras` (the back button) join it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/controls.h"

namespace rw {

class StartUI;

class KeyboardNavigator : public Component {
  public:
    std::vector<Ref<GameObject>> layers;  // topmost first
    std::vector<Ref<ui::Selectable>> extras;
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
    void Focus(ui::Selectable* s);
    GameObject* ActiveLayer() const;
    Ref<ui::Selectable> focused_;
    Ref<GameObject> layer_;  // the panel that had the keys last frame
};

}  // namespace rw
