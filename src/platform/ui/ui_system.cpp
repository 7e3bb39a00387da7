/*
 * Walks the canvases, routes pointer and text input to the controls, and draws the UI. Drawing and
 * hit testing both go through ForEachGraphic, so the graphic that is drawn last over a point is
 * also the one the pointer finds there. PointerPhase sends the frame's pointer events through
 * Route and then gives the typed text to the focused field; DrawPhase refreshes the looks before
 * it draws. Hovered objects, press targets and the focus are kept as handles whose get() is tested
 * for null before use. The script commands queue input instead of calling controls, so they take
 * the same path as a real pointer or keyboard.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/canvas.h"
#include "platform/render/render_system.h"
#include "platform/script_commands.h"

namespace rw::ui {

UiSystem& UiOf(Engine& engine) {
    return engine.RequireSystem<UiSystem>("the UI");
}

// Asked anew for each delivery, so an object that was hidden or marked for destruction after the
// press gets no further events: its list is empty.
std::vector<PointerListener*> ListenersOf(const GameObject& go) {
    std::vector<PointerListener*> out;
    if (go.destroying() || !go.activeInHierarchy()) return out;
    for (const auto& c : go.components())
        if (!c->destroyed_ && c->enabled())
            if (auto* l = dynamic_cast<PointerListener*>(c.get())) out.push_back(l);
    return out;
}

// ---- walking the canvases ------------------------------------------------------------------------

namespace {

// Starts at the parent, so a canvas does not count as being under itself.
bool UnderCanvas(const GameObject& go) {
    for (const GameObject* o = go.parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

glm::vec2 Scale2(const GameObject& go) {
    return {go.transform.localScale.x, go.transform.localScale.y};
}

// An object's own graphics come before its children's, which puts parents underneath and later
// siblings on top. The object passed in is not tested for being active; callers do that before
// they descend.
void Walk(const GameObject& go, const UiPlacement& p, glm::vec2 surface,
          const std::function<void(Graphic&, const UiPlacement&)>& fn) {
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !c->destroyed_ && c->enabled()) fn(*g, p);
    for (GameObject* child : go.children()) {
        if (!child->activeSelf() || child->destroying()) continue;
        const Canvas* nested = child->GetComponent<Canvas>();
        // A nested canvas is placed against the surface rather than its parent's rectangle, but it
        // is still drawn at its place in the tree; its sortingOrder plays no part here.
        const UiPlacement cp = nested
                                   ? CanvasPlacement(*nested, surface)
                                   : ChildPlacement(p, child->GetComponent<RectTransform>(), Scale2(*child));
        Walk(*child, cp, surface, fn);
    }
}

}  // namespace

void UiSystem::ForEachGraphic(const std::function<void(Graphic&, const UiPlacement&)>& fn) const {
    // The roots in order of sortingOrder, those of one order as they come (an insertion sort: stable,
    // and unlike std::stable_sort it needs no buffer, for the few canvases there are).
    std::vector<Canvas*> roots;
    roots.swap(roots_);  // a walk inside a walk gets a list of its own
    // The list may still hold the previous walk's pointers; clearing drops them but keeps the
    // storage.
    roots.clear();
    for (const auto& o : engine_.objects()) {
        if (o->destroying() || !o->activeInHierarchy()) continue;
        Canvas* c = o->GetComponent<Canvas>();
        // Nested canvases are reached through Walk from their root; taking them here as well would
        // draw them twice.
        if (!c || !c->enabled() || UnderCanvas(*o)) continue;
        roots.push_back(c);
        // Moves the new canvas down past higher orders only: with 0 and 5 in the list, a 2 changes
        // places with the 5 and stops at the 0. An equal order stops the loop too, which keeps the
        // order of arrival.
        for (std::size_t i = roots.size() - 1; i > 0 && roots[i - 1]->sortingOrder > c->sortingOrder; --i)
            std::swap(roots[i - 1], roots[i]);
    }
    for (Canvas* c : roots) Walk(c->gameObject(), CanvasPlacement(*c, surfaceSize), surfaceSize, fn);
    // Hands the storage back for the next walk to reuse.
    roots.swap(roots_);
}

// Takes a point in surface coordinates, y down. The walk runs to its end and each hit replaces the
// one before, so the topmost graphic wins. Alpha is not looked at: an invisible graphic with
// raycastTarget set still catches the pointer. Null when nothing is hit.
GameObject* UiSystem::Raycast(glm::vec2 p) const {
    GameObject* hit = nullptr;
    ForEachGraphic([&](Graphic& g, const UiPlacement& place) {
        if (g.raycastTarget && g.Cover(place).Contains(p)) hit = &g.gameObject();
    });
    return hit;
}

// ---- pointer routing -----------------------------------------------------------------------------

namespace {

// The hit object comes first and its root last; a null hit gives an empty chain.
std::vector<GameObject*> ChainOf(GameObject* hit) {
    std::vector<GameObject*> chain;
    for (GameObject* o = hit; o; o = o->parent()) chain.push_back(o);
    return chain;
}

bool Contains(const std::vector<GameObject*>& chain, const GameObject* go) {
    return std::find(chain.begin(), chain.end(), go) != chain.end();
}

// The nearest object with a listener takes the press, so a press on a button's label reaches the
// button above it.
GameObject* PressTargetOf(const std::vector<GameObject*>& chain) {
    for (GameObject* o : chain)
        if (!ListenersOf(*o).empty()) return o;
    return nullptr;
}

}  // namespace

// Compares the old chain with the new one and notifies only the differences: going from a button's
// label to its icon sends the button neither an exit nor an enter. Exits are sent before enters.
void UiSystem::UpdateHover(PointerState& s, const std::vector<GameObject*>& chain, const PointerData& d) {
    std::vector<GameObject*> old;
    for (const auto& r : s.hovered)
        if (GameObject* g = r.get()) old.push_back(g);
    // The new list is stored before the first callback runs; the comparison below works on the
    // local copies.
    s.hovered.clear();
    for (GameObject* g : chain) s.hovered.emplace_back(g);
    for (GameObject* g : old)
        if (!Contains(chain, g))
            for (PointerListener* l : ListenersOf(*g)) l->OnPointerExit(d);
    for (GameObject* g : chain)
        if (!Contains(old, g))
            for (PointerListener* l : ListenersOf(*g)) l->OnPointerEnter(d);
}

void UiSystem::Route(const PointerEvent& e) {
    // Creates the state when a pointer id is seen for the first time.
    PointerState& s = pointers_[e.id];
    PointerData d{e.id, e.canvas, s.pressPosition};
    const std::vector<GameObject*> chain = ChainOf(Raycast(e.canvas));

    switch (e.kind) {
        case PointerEvent::Kind::Move:
            // A finger only hovers while it touches.
            if (e.id == 0 || s.down) UpdateHover(s, chain, d);
            // Drags go to the object that took the press, even when the pointer has left it, so a
            // control can follow the pointer beyond its own rectangle.
            if (s.down)
                if (GameObject* t = s.pressTarget.get())
                    for (PointerListener* l : ListenersOf(*t)) l->OnDrag(d);
            break;
        case PointerEvent::Kind::Down: {
            UpdateHover(s, chain, d);
            s.down = true;
            s.pressPosition = d.pressPosition = e.canvas;
            GameObject* target = PressTargetOf(chain);
            s.pressTarget.reset(target);
            // A press anywhere but on the focused field ends its edit, including a press on
            // nothing. This comes before OnPointerDown, so onEndEdit handlers run before the
            // pressed control reacts.
            if (InputField* f = focused_.get(); f && target != &f->gameObject()) Focus(nullptr);
            if (target)
                for (PointerListener* l : ListenersOf(*target)) l->OnPointerDown(d);
            break;
        }
        case PointerEvent::Kind::Up: {
            if (e.id == 0) UpdateHover(s, chain, d);
            GameObject* target = s.pressTarget.get();
            // The press is cleared before the callbacks; the local target keeps the object for the
            // calls below.
            s.down = false;
            s.pressTarget.reset();
            if (target) {
                for (PointerListener* l : ListenersOf(*target)) l->OnPointerUp(d);
                // A click needs the release to land on the target or something below it in the
                // tree. Pressing a button, sliding off and letting go sends it OnPointerUp but no
                // OnPointerClick.
                if (Contains(chain, target))
                    for (PointerListener* l : ListenersOf(*target)) l->OnPointerClick(d);
            }
            if (e.id != 0) {
                // A lifted finger hovers over nothing: the empty chain sends an exit to everything
                // it was on. The erase must stay last, because s refers to the erased entry.
                UpdateHover(s, {}, d);
                pointers_.erase(e.id);
            }
            break;
        }
    }
}

// The new focus is stored before onEndEdit is invoked, so a handler that asks for the focused
// field gets the new one. Focusing the same field again does nothing, which avoids a false end of
// edit.
void UiSystem::Focus(InputField* field) {
    InputField* previous = focused_.get();
    if (previous == field) return;
    focused_.reset(field);
    if (previous) previous->onEndEdit.Invoke(&previous->gameObject(), OpArg{previous->text});
}

void UiSystem::TypeText() {
    InputField* f = focused_.get();
    if (!f) return;
    // A field that became unusable while focused loses the focus, and this frame's text is not
    // inserted.
    if (!f->IsInteractable()) {
        Focus(nullptr);
        return;
    }
    Input& in = engine_.input;
    // Typed text goes in before Backspace is applied, so when both fall in one frame the deletion
    // follows the insertion.
    if (!in.TextThisFrame().empty()) f->Insert(in.TextThisFrame());
    if (in.GetKeyDown(Key::Backspace)) f->DeleteBack();
    const bool submit = in.GetKeyDown(Key::Return);
    // The keys that typed are the box's alone for the rest of the frame, the Return that ends the
    // edit among them (it must not also press the button the keyboard highlights).
    in.CaptureTyping();
    // The focus goes first, so onEndEdit fires before onSubmit, and a submit handler may focus
    // another field without having that undone here.
    if (submit) {
        Focus(nullptr);
        f->onSubmit.Invoke(&f->gameObject(), OpArg{f->text});
    }
}

void UiSystem::PointerPhase() {
    // Pointer events come first, so a press that moves or ends the focus decides where this
    // frame's text goes.
    for (const PointerEvent& e : engine_.input.PointerEvents()) Route(e);
    TypeText();
}

// ---- looks and drawing ---------------------------------------------------------------------------

void UiSystem::RefreshLooks() {
    // The controls of the active objects, walked in place: a list of them made every frame was an
    // allocation every frame. A look only sets colours and texts, so nothing is added meanwhile.
    for (const auto& o : engine_.objects()) {
        if (o->destroying() || !o->activeInHierarchy()) continue;
        for (const auto& owned : o->components()) {
            auto* s = dynamic_cast<Selectable*>(owned.get());
            // Disabled controls are refreshed as well; only destroyed ones are passed over.
            if (!s || s->destroyed_) continue;
            // The common look is applied first, and the toggle's or field's own look follows on
            // top of it.
            s->ApplyLook();
            if (auto* t = dynamic_cast<Toggle*>(s)) t->ApplyToggleLook();
            if (auto* f = dynamic_cast<InputField*>(s)) f->ApplyFieldLook();
        }
    }
}

namespace {

constexpr float kCaretWidth = 3.0f;
constexpr double kCaretBlinkSeconds = 0.5;

// The caret after the last character of a text element (at its aligned start when empty).
Rect CaretRect(Text& text, const UiPlacement& p) {
    const TextLayout& layout = text.Layout(p);
    const float size = text.fontSize * std::abs(p.scale.y);
    const float h = FontMetrics().lineHeight(size);
    const UiRect box = p.SurfaceRect();
    if (!layout.runs.empty()) {
        // The caret takes its height from the last run, whose size the markup may have made
        // different from the element's font size.
        const PlacedRun& last = layout.runs.back();
        const float w = FontMetrics().measure(last.run.text, last.run.size).x;
        return {last.topLeft.x + w, last.topLeft.y, kCaretWidth, FontMetrics().lineHeight(last.run.size)};
    }
    // Relies on the anchors counting row by row: the remainder by 3 is the column and the quotient
    // the row, so a value of 5 means right (2) and middle (1).
    const int a = static_cast<int>(text.alignment);
    const float x = a % 3 == 0 ? box.min.x : a % 3 == 1 ? box.center().x : box.max.x - kCaretWidth;
    const float y = a / 3 == 0 ? box.min.y : a / 3 == 1 ? box.center().y - h * 0.5f : box.max.y - h;
    return {x, y, kCaretWidth, h};
}

// The keys' highlight: a bright rim with a dark edge outside it, a little out from the control.
void DrawFocusRing(rw::Canvas& canvas, const UiRect& box) {
    // Plain surface units: the ring is equally thick around a scaled control.
    constexpr float kGap = 3.0f, kRim = 4.0f, kEdge = 2.0f;
    constexpr glm::vec4 kRimColour{1.0f, 0.86f, 0.42f, 1.0f};
    constexpr glm::vec4 kEdgeColour{0.09f, 0.07f, 0.12f, 1.0f};
    // Draws four bars inwards from a rectangle `out` units larger than the box. The side bars
    // leave out the height of the top and bottom ones, so no corner is painted twice.
    auto frame = [&](float out, float width, const glm::vec4& c) {
        const float x0 = box.min.x - out, y0 = box.min.y - out, x1 = box.max.x + out, y1 = box.max.y + out;
        canvas.FillRect({x0, y0, x1 - x0, width}, c);
        canvas.FillRect({x0, y1 - width, x1 - x0, width}, c);
        canvas.FillRect({x0, y0 + width, width, y1 - y0 - 2 * width}, c);
        canvas.FillRect({x1 - width, y0 + width, width, y1 - y0 - 2 * width}, c);
    };
    // The dark edge spans 9 to 7 units outside the box and the rim 7 to 3, which leaves a gap of 3
    // around the control.
    frame(kGap + kRim + kEdge, kEdge, kEdgeColour);
    frame(kGap + kRim, kRim, kRimColour);
}

}  // namespace

void UiSystem::DrawPhase() {
    // Done before the test for a renderer, so colours and texts are up to date even when nothing
    // is drawn.
    RefreshLooks();
    if (!engine_.GetSystem<RenderSystem>()) return;
    rw::Canvas& canvas = CanvasOf(engine_);
    InputField* field = focused_.get();
    // One pointer captured, so the std::function keeps it without an allocation each frame.
    const struct {
        rw::Canvas& canvas;
        Text* caretText;
        // On for the first half of each second: 2.3 s shows the caret, 2.7 s hides it. Unscaled
        // time keeps it blinking when the game's time is slowed or stopped.
        bool caretOn;
    } draw{canvas, field ? field->textComponent.get() : nullptr,
           std::fmod(engine_.time.unscaledTime, 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds};
    ForEachGraphic([d = &draw](Graphic& g, const UiPlacement& p) {
        g.Draw(d->canvas, p);
        // Ring and caret are drawn right after their own graphic, so whatever comes later in the
        // walk, such as a pop-up, covers them too.
        if (g.focusRing) DrawFocusRing(d->canvas, p.SurfaceRect());
        // The caret appears only when the walk reaches the field's text element, so a hidden field
        // shows none.
        if (&g == d->caretText && d->caretOn)
            d->canvas.FillRect(CaretRect(*d->caretText, p), d->caretText->DrawColor());
    });
}

// ---- buttons in bulk -----------------------------------------------------------------------------

void ForEachButton(Engine& engine, bool includeHidden, const std::function<void(Button&)>& fn) {
    // The callback runs while the object list is being walked, so it should not add objects to the
    // engine.
    for (const auto& o : engine.objects()) {
        if (o->destroying() || (!includeHidden && !o->activeInHierarchy())) continue;
        for (Button* b : o->GetComponents<Button>()) fn(*b);
    }
}

// Overwrites the flag on every button reached; earlier settings are not remembered, so a later
// call with true also enables buttons that were off before.
void SetAllButtonsUsable(Engine& engine, bool usable, bool includeHidden) {
    ForEachButton(engine, includeHidden, [usable](Button& b) { b.interactable = usable; });
}

void SetButtonsUsableWhere(Engine& engine, const std::function<bool(const Button&)>& usable,
                           bool includeHidden) {
    // Sets the flag both ways: a button the condition turns down is disabled, not left as it was.
    ForEachButton(engine, includeHidden, [&](Button& b) { b.interactable = usable(b); });
}

Selectable* FindClickable(Engine& engine, const std::string& name, std::string& why) {
    // These record how far the best candidate got, so the message names the last hurdle: no such
    // name, not shown, no control, or not usable. Several objects may share the name; the first
    // usable control wins, and `why` is written only on failure.
    bool named = false, shown = false, control = false;
    for (const auto& o : engine.objects()) {
        if (o->destroying() || o->name != name) continue;
        named = true;
        if (!o->activeInHierarchy()) continue;
        shown = true;
        for (Selectable* s : o->GetComponents<Selectable>()) {
            control = true;
            if (s->IsInteractable()) return s;
        }
    }
    if (!named)
        why = "no object named \"" + name + "\"";
    else if (!shown)
        why = "\"" + name + "\" is not shown";
    else if (!control)
        why = "\"" + name + "\" has no button";
    else
        why = "the button \"" + name + "\" is not usable";
    return nullptr;
}

// ---- runner commands -----------------------------------------------------------------------------

namespace {

// Puts a name or text of several words back together with single spaces, so "click Play Again"
// looks for "Play Again".
std::string Joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

}  // namespace

// click NAME: a pointer press and release at the centre of the first shown, usable button (or
// toggle, or text input) of that name, delivered with the next frame's input.
RW_SCRIPT_COMMAND(uiClick, "click", "NAME",
                  "a pointer click on the first shown, usable button, toggle or text input of that name") {
    const std::string name = Joined(args);
    if (name.empty()) {
        error = "usage: click NAME";
        return false;
    }
    UiSystem& ui = UiOf(engine);
    Selectable* s = FindClickable(engine, name, error);
    if (!s) return false;
    UiPlacement p;
    if (!PlacementOf(s->gameObject(), p)) {
        error = "\"" + name + "\" is not on a canvas";
        return false;
    }
    const glm::vec2 at = p.SurfaceRect().center();
    // The same hit test and climb as a real press, made in advance, so the command fails with a
    // reason instead of clicking something else.
    GameObject* hit = ui.Raycast(at);
    GameObject* target = PressTargetOf(ChainOf(hit));
    if (!hit) {
        error = "\"" + name + "\" shows nothing at its centre that catches the pointer";
        return false;
    }
    // Compares the object that would take the press, so a label or icon below the button counts as
    // the button. The message names the graphic that was hit, which may be a child of the covering
    // control.
    if (target != &s->gameObject()) {
        error = "\"" + name + "\" is covered at its centre by \"" + hit->Path() + "\"";
        return false;
    }
    // The move comes first so that the control is hovered before it is pressed. Pointer 0 is the
    // one Route lets hover without touching.
    engine.input.QueuePointer({PointerEvent::Kind::Move, at, 0});
    engine.input.QueuePointer({PointerEvent::Kind::Down, at, 0});
    engine.input.QueuePointer({PointerEvent::Kind::Up, at, 0});
    return true;
}

// drag NAME DX DY: the pointer pressed at the centre of the shown object NAME (the on-screen
// joystick, say) and moved by (DX, DY) canvas pixels, x right and y up, with the next frame's
// input. It stays pressed, as a thumb would, until `release`.
RW_SCRIPT_COMMAND(uiDrag, "drag", "NAME DX DY",
                  "the pointer pressed at the centre of NAME and moved by (DX, DY) canvas pixels, y up; held "
                  "until release") {
    if (args.size() != 3) {
        error = "usage: drag NAME DX DY";
        return false;
    }
    char* endX = nullptr;
    char* endY = nullptr;
    const float dx = std::strtof(args[1].c_str(), &endX);
    const float dy = std::strtof(args[2].c_str(), &endY);
    // strtof stops at the first character it cannot read, so "12px" leaves endX on the p and is
    // refused. It also accepts "nan" and "inf", which the finite test turns away.
    if (*endX != '\0' || *endY != '\0' || !std::isfinite(dx) || !std::isfinite(dy)) {
        error = "expected numbers DX DY, got \"" + args[1] + "\" \"" + args[2] + "\"";
        return false;
    }
    UiSystem& ui = UiOf(engine);
    // Set from a drag until its release. A second drag would press the same pointer again without
    // an Up in between.
    if (ui.scriptDrag) {
        error = "the pointer is still held by an earlier drag (release it first)";
        return false;
    }
    GameObject* target = nullptr;
    for (const auto& o : engine.objects())
        if (!o->destroying() && o->activeInHierarchy() && o->name == args[0]) {
            target = o.get();
            break;
        }
    UiPlacement p;
    if (!target) {
        error = "no shown object named \"" + args[0] + "\"";
        return false;
    }
    if (!PlacementOf(*target, p)) {
        error = "\"" + args[0] + "\" is not on a canvas";
        return false;
    }
    const glm::vec2 at = p.SurfaceRect().center();
    const std::vector<GameObject*> chain = ChainOf(ui.Raycast(at));
    // The target may be anywhere in the chain and needs no listener of its own: it is enough that
    // it or something below it in the tree is hit.
    if (std::find(chain.begin(), chain.end(), target) == chain.end()) {
        error = "\"" + args[0] + "\" does not catch the pointer at its centre";
        return false;
    }
    // The offset is in the object's units with y up, so it is scaled and y is negated: at a scale
    // of 0.5, "100 40" moves the pointer by 50 and -20. Dropping the sign of the scale keeps right
    // as right on a mirrored object.
    const glm::vec2 to = at + glm::vec2(dx * std::fabs(p.scale.x), -dy * std::fabs(p.scale.y));
    engine.input.QueuePointer({PointerEvent::Kind::Move, at, 0});
    engine.input.QueuePointer({PointerEvent::Kind::Down, at, 0});
    engine.input.QueuePointer({PointerEvent::Kind::Move, to, 0});
    // Remembered so that release can lift the pointer at the place where this drag left it.
    ui.scriptDrag = to;
    return true;
}

// release: lifts the pointer a `drag` holds, where it is, with the next frame's input.
RW_SCRIPT_COMMAND(uiRelease, "release", "", "lifts the pointer a drag holds") {
    UiSystem& ui = UiOf(engine);
    if (!ui.scriptDrag) {
        error = "no drag holds the pointer";
        return false;
    }
    engine.input.QueuePointer({PointerEvent::Kind::Up, *ui.scriptDrag, 0});
    // Clearing the position is what lets the next drag start.
    ui.scriptDrag.reset();
    return true;
}

// type TEXT: text input for the focused text input, delivered with the next frame's input.
RW_SCRIPT_COMMAND(uiType, "type", "TEXT", "text into the focused text input") {
    InputField* f = UiOf(engine).focused();
    if (!f) {
        error = "no text input has focus (click one first)";
        return false;
    }
    if (!f->IsInteractable()) {
        error = "the focused text input \"" + f->gameObject().name + "\" is not usable";
        return false;
    }
    // Queued rather than inserted, so the text passes through TypeText and goes to whichever field
    // has the focus by then.
    engine.input.QueueText(Joined(args));
    return true;
}

}  // namespace rw::ui
