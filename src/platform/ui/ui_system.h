// The UI system of one Engine: routes this frame's pointer events (engine.input.PointerEvents())
// to the UI at the start of the frame, feeds typed text to the focused text input, and draws every
// shown canvas after the world (lower sortingOrder first, each tree in order).
//
// Installed on every engine. Game code reaches it as rw::ui::UiOf(engine).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/ui/controls.h"

namespace rw::ui {

class UiSystem final : public rw::System {
  public:
    static constexpr glm::vec2 kReferenceSurface{1920.0f, 1080.0f};

    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // The drawing surface in canvas units (the letterboxed 1920 x 1080 canvas of the game).
    glm::vec2 surfaceSize = kReferenceSurface;

    void PointerPhase() override;
    void DrawPhase() override;

    // Routes one pointer event now (PointerPhase does this for the frame's events).
    void Route(const PointerEvent& e);
    // The object of the top-most raycast-target graphic at `p` (surface, y down), or null.
    GameObject* Raycast(glm::vec2 p) const;
    // Every shown graphic in draw order with its placement (drawing, tests).
    void ForEachGraphic(const std::function<void(Graphic&, const UiPlacement&)>& fn) const;

    InputField* focused() const { return focused_.get(); }
    void Focus(InputField* field);  // ends the edit of the previous one; null: none

    // Brings every Selectable's look up to date (done before drawing).
    void RefreshLooks();

    // Where a script's `drag` holds the pointer down, until its `release`.
    std::optional<glm::vec2> scriptDrag;

  private:
    struct PointerState {
        std::vector<Ref<GameObject>> hovered;  // the hit chain, hit object first
        Ref<GameObject> pressTarget;
        glm::vec2 pressPosition{0.0f};
        bool down = false;
    };
    void UpdateHover(PointerState& s, const std::vector<GameObject*>& chain, const PointerData& d);
    void TypeText();

    Engine& engine_;
    std::map<int, PointerState> pointers_;
    Ref<InputField> focused_;
    mutable std::vector<Canvas*> roots_;  // ForEachGraphic's, kept so drawing allocates nothing
};

UiSystem& UiOf(Engine& engine);

// The listener components of an object that may receive events now.
std::vector<PointerListener*> ListenersOf(const GameObject& go);

// ---- making buttons usable in bulk ---------------------------------------------------------------
// "Shown" buttons are those on objects active in the hierarchy; with includeHidden every button of
// the loaded objects counts.
void ForEachButton(Engine& engine, bool includeHidden, const std::function<void(Button&)>& fn);
void SetAllButtonsUsable(Engine& engine, bool usable, bool includeHidden = false);
// Each button becomes usable exactly when `usable(button)` holds.
void SetButtonsUsableWhere(Engine& engine, const std::function<bool(const Button&)>& usable,
                           bool includeHidden = false);

// The first shown, usable button, toggle or text input of an object of that name, in creation
// order; null with a one-line reason in `why` when there is none.
Selectable* FindClickable(Engine& engine, const std::string& name, std::string& why);

}  // namespace rw::ui
