/*
 * Moves a keyboard focus over the controls of the village's open panel and presses them. On each
 * frame Update gathers the usable controls from Candidates, keeps or replaces the focused one, and
 * then handles Tab and directions, Cancel and the press keys, in that order. The first active
 * entry of layers is the panel served; when it changes, focus starts over and pressing is disarmed
 * until the keys are released and settleSeconds have passed. While the desktop menu or a dialogue
 * is up, the focus is removed and input is left alone.
 */
#include "village/keyboard_nav.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/ui_system.h"
#include "village/start_ui.h"
#include "village/village_look.h"

namespace rw {

RW_COMPONENT(KeyboardNavigator) {
    RW_FIELD(layers);
    RW_FIELD(extras);
    RW_FIELD(backs);
    RW_FIELD(closers);
    RW_FIELD(pressKeys);
    RW_FIELD(settleSeconds);
    RW_FIELD(startUI);
}

namespace {

glm::vec2 CentreOf(const ui::Selectable* s) {
    ui::UiPlacement p;
    // A null or unplaced control counts as being at (0, 0).
    if (!s || !ui::PlacementOf(s->gameObject(), p)) return glm::vec2(0.0f);
    return p.SurfaceRect().center();
}

// Something drawn over a control (the abyss's lock) keeps the keys off it, as it keeps the pointer.
bool Reachable(Engine& engine, const ui::Selectable* s) {
    // The ray hits whatever is on top at the centre, which may be a label inside the control, so
    // the search climbs from the hit through its parents until it meets the control.
    for (GameObject* o = ui::UiOf(engine).Raycast(CentreOf(s)); o; o = o->parent())
        if (o == &s->gameObject()) return true;
    return false;
}

void MarkFocus(ui::Selectable* s, bool on) {
    if (!s) return;
    if (auto* frame = s->gameObject().GetComponent<SkinFrame>()) {
        frame->focused = on;  // the house skin draws its own highlight
    } else {
        s->focused = on;  // a ring around it
    }
}

}  // namespace

void KeyboardNavigator::Start() {
    if (!startUI) startUI = engine().FindObjectOfType<StartUI>();
    // Names that match no key are dropped, so press_ holds real keys.
    for (const std::string& name : pressKeys)
        if (const Key k = KeyFromName(name); k != Key::None) press_.push_back(k);
}

bool KeyboardNavigator::PressKeyDown() const {
    const Input& in = engine().input;
    return std::any_of(press_.begin(), press_.end(), [&](Key k) { return in.GetKeyDown(k); });
}

bool KeyboardNavigator::PressKeyHeld() const {
    const Input& in = engine().input;
    return std::any_of(press_.begin(), press_.end(), [&](Key k) { return in.GetKey(k); });
}

GameObject* KeyboardNavigator::ActiveLayer() const {
    // The order of layers is their priority: with two panels active, the earlier entry gets the
    // keys.
    for (const auto& l : layers)
        if (l && l->activeInHierarchy()) return l.get();
    return nullptr;
}

std::vector<ui::Selectable*> KeyboardNavigator::Candidates() const {
    std::vector<ui::Selectable*> out;
    // Without an active layer nothing is offered, not even the extras.
    GameObject* layer = ActiveLayer();
    if (!layer) return out;
    std::vector<ui::Selectable*> found;
    layer->GetComponentsInChildren<ui::Selectable>(found);
    Engine& e = engine();
    for (ui::Selectable* s : found)
        if (s->IsInteractable() && Reachable(e, s)) out.push_back(s);
    // An extra may also lie inside the layer and must not be listed twice: Tab looks up the first
    // copy and steps to the one after it, so a second copy right behind would hold the focus in
    // place.
    for (const auto& x : extras)
        if (x && x->IsInteractable() && Reachable(e, x.get()) &&
            std::find(out.begin(), out.end(), x.get()) == out.end())
            out.push_back(x.get());
    std::stable_sort(out.begin(), out.end(), [](const ui::Selectable* a, const ui::Selectable* b) {
        const glm::vec2 ca = CentreOf(a), cb = CentreOf(b);
        if (std::abs(ca.y - cb.y) > 24.0f) return ca.y < cb.y;
        return ca.x < cb.x;
    });
    return out;
}

ui::Selectable* KeyboardNavigator::Step(const std::vector<ui::Selectable*>& all, const ui::Selectable* from,
                                        glm::vec2 dir) {
    // Returns null when nothing lies in that direction, and the focus then stays put.
    const glm::vec2 origin = CentreOf(from);
    ui::Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (ui::Selectable* s : all) {
        if (s == from) continue;
        const glm::vec2 d = CentreOf(s) - origin;
        const float along = d.x * dir.x + d.y * dir.y;
        // Skips controls behind or level with the start; more than 1 unit of progress along dir is
        // needed.
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Going right, a control at (100, 0) from here scores 100 and one at (60, 30) scores 60 +
        // 2 * 30 = 120, so the farther one straight ahead wins.
        const float score = along + 2.0f * across;  // straight ahead beats a little to the side
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    return best;
}

ui::Selectable* KeyboardNavigator::FirstChoice(const std::vector<ui::Selectable*>& all) const {
    // The panel's own work first: Return on a panel just opened does what the panel is for, not
    // a way out (the village's Back and a panel's X read first, at the top right), nor a button
    // that would refuse.
    const auto isBack = [this](const ui::Selectable* s) {
        for (const auto* list : {&extras, &closers})
            for (const auto& b : *list)
                if (b.get() == s) return true;
        return false;
    };
    ui::Selectable* notBack = nullptr;
    for (ui::Selectable* s : all) {
        if (isBack(s)) continue;
        if (!s->refused) return s;
        if (!notBack) notBack = s;
    }
    // Next comes the first refusing control that is not a way out, and last the front of the list,
    // so `all` must not be empty.
    return notBack ? notBack : all.front();
}

void KeyboardNavigator::Focus(ui::Selectable* s) {
    // Unmarked before the new one is marked, so focusing the same control again leaves it
    // highlighted.
    MarkFocus(focused_.get(), false);
    focused_ = s;
    MarkFocus(s, true);
}

void KeyboardNavigator::Update() {
    const StartUI* ui = startUI.get();
    const bool menuUp = ui && ui->desktopMenu && ui->desktopMenu->activeInHierarchy();
    const bool talking = ui && ui->dialogueBox && ui->dialogueBox->activeInHierarchy();
    const std::vector<ui::Selectable*> all =
        menuUp || talking ? std::vector<ui::Selectable*>{} : Candidates();
    if (all.empty()) {
        Focus(nullptr);
        // Forgetting the layer makes the same panel count as newly opened when a dialogue over it
        // ends, with a new first choice and a new settling time.
        layer_ = nullptr;
        return;
    }
    // A panel that has just opened takes the keys from the next frame: the key that opened it
    // (Return on the keyboard menu, E by a door) must not also press its first button.
    GameObject* layer = ActiveLayer();
    const bool fresh = layer != layer_.get();
    layer_ = layer;
    if (fresh) {
        openedAt_ = engine().time.unscaledTime;
        armed_ = false;
    }
    // Both conditions must hold: with settleSeconds at 0.2 and Return held for 0.5 seconds,
    // pressing is armed once Return is up. It stays armed until the layer changes. Unscaled time
    // keeps this independent of the game's time scale.
    if (!armed_ && !PressKeyHeld() && engine().time.unscaledTime - openedAt_ >= settleSeconds) armed_ = true;
    ui::Selectable* current = focused_.get();
    // The focused control may have been disabled, hidden or covered since the last frame; focus
    // then moves to a first choice without disarming.
    if (fresh || !current || std::find(all.begin(), all.end(), current) == all.end()) {
        current = FirstChoice(all);
        Focus(current);
    }
    if (fresh) return;
    const Input& in = engine().input;
    // A text input being typed into keeps every key but Tab and the arrows down.
    const ui::InputField* typing = ui::UiOf(engine()).focused();
    // While typing, the Up and Down arrows still move the focus, but Left, Right and the letters
    // do not.
    ui::Selectable* next = nullptr;
    if (in.GetKeyDown(Key::Tab)) {
        const auto it = std::find(all.begin(), all.end(), current);
        // `current` is known to be in the list by now, so the lookup succeeds; after the last
        // control Tab wraps to the first.
        next = (it + 1 == all.end()) ? all.front() : *(it + 1);
    } else if (in.GetKeyDown(Key::DownArrow) || (!typing && in.GetKeyDown(Key::S))) {
        next = Step(all, current, {0.0f, 1.0f});
    } else if (in.GetKeyDown(Key::UpArrow) || (!typing && in.GetKeyDown(Key::W))) {
        next = Step(all, current, {0.0f, -1.0f});
    } else if (!typing && (in.GetKeyDown(Key::LeftArrow) || in.GetKeyDown(Key::A))) {
        next = Step(all, current, {-1.0f, 0.0f});
    } else if (!typing && (in.GetKeyDown(Key::RightArrow) || in.GetKeyDown(Key::D))) {
        next = Step(all, current, {1.0f, 0.0f});
    }
    if (next) {
        // Typing ends before the focus moves, so the letter keys steer again afterwards.
        if (typing) ui::UiOf(engine()).Focus(nullptr);
        Focus(next);
        return;
    }
    if (in.GetKeyDown(Key::Cancel)) {
        if (typing) ui::UiOf(engine()).Focus(nullptr);
        // The first usable entry takes the Cancel, even if it is no button and nothing gets
        // pressed. This sits before the typing check so that Cancel also works from inside a text
        // input.
        for (const auto& b : backs)
            if (b && b->IsInteractable() && Reachable(engine(), b.get())) {
                if (auto* button = dynamic_cast<ui::Button*>(b.get())) button->Press();
                return;
            }
        return;
    }
    if (typing) return;
    // The press goes to `current`, which was checked against this frame's candidates above.
    if (armed_ && PressKeyDown()) {
        if (auto* button = dynamic_cast<ui::Button*>(current)) {
            button->Press();
        } else if (auto* toggle = dynamic_cast<ui::Toggle*>(current)) {
            toggle->SetIsOn(!toggle->isOn);
        } else if (auto* field = dynamic_cast<ui::InputField*>(current)) {
            field->ActivateInputField();
        }
    }
}

}  // namespace rw
