/*
 * Measures the UI as it stands and reports texts and controls that run out of their place or
 * collide. CheckLayout refreshes the looks, gathers the graphics that matter as Items in draw
 * order, marks those that a later picture hides whole, and then compares texts with their box, the
 * surface and the other items, and controls with each other. The marking needs the complete list,
 * and the comparisons need the marks, so the three passes cannot be merged. Rectangles are in
 * surface units with y down.
 */
#include "platform/ui/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "platform/render/image.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_system.h"

namespace rw::ui {

std::string LayoutFault::Line() const {
    std::string s = object;
    if (!text.empty()) {
        std::string one = text;  // a fault on one line
        // The search resumes at the replacement, which holds no line break itself, so the loop
        // moves on and ends.
        for (std::size_t at = one.find('\n'); at != std::string::npos; at = one.find('\n', at))
            one.replace(at, 1, " / ");
        s += " \"" + one + "\"";
    }
    return s + ": " + what;
}

// Joins the measured boxes of the runs after cutting their trailing spaces, which would widen the
// extent without showing anything. A text of spaces alone gives an empty rectangle.
UiRect DrawnExtent(Text& text, const UiPlacement& placement) {
    UiRect r;
    bool any = false;
    for (const PlacedRun& run : text.Layout(placement).runs) {
        std::string t = run.run.text;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        if (t.empty()) continue;
        const glm::vec2 size = FontMetrics().measure(t, run.run.size);
        const UiRect g{run.topLeft, run.topLeft + size};
        // The first box replaces r instead of being joined to it; otherwise the default (0, 0)
        // would stretch the extent to the corner of the surface.
        if (!any) {
            r = g;
            any = true;
        } else {
            r.min = glm::min(r.min, g.min);
            r.max = glm::max(r.max, g.max);
        }
    }
    return r;
}

namespace {

// One graphic as the check sees it. The pointers are borrowed from the live UI and serve a single
// CheckLayout call. Orders start at 1, which leaves 0 free to mean that nothing hides the item.
struct Item {
    GameObject* object = nullptr;
    Text* text = nullptr;           // a shown text
    Selectable* control = nullptr;  // a usable control (its object's rectangle)
    UiRect rect;                    // the glyphs of a text, the rectangle of anything else
    UiRect box;                     // a text's own box
    float alpha = 1.0f;
    float smallestRun = 0.0f;  // a text's smallest letters, in surface units
    std::size_t order = 0;     // draw order
    std::size_t veil = 0;      // the first later thing drawn that hides it whole (0: none)
};

// The part of a sprite's region that shows (alpha above a quarter), as fractions of the region,
// y down: a round icon in a square picture covers only its middle.
UiRect OpaqueBounds(const SpriteAsset& s) {
    const rw::Image& img = *s.image;
    img.Ready();
    // The bounds start inside out, so the first showing pixel sets all four, and x1 stays at -1
    // when no pixel shows.
    int x0 = s.width, y0 = s.height, x1 = -1, y1 = -1;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (img.At(s.x + x, s.y + y)[3] > 64) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    const glm::vec2 size(s.width, s.height);
    // The last column and row are indices, so one is added to reach their far edge: in a region 64
    // wide, showing pixels 16 to 47 give 0.25 to 0.75.
    return {glm::vec2(x0, y0) / size, glm::vec2(x1 + 1, y1 + 1) / size};
}

// What an image covers on the surface: its sprite's showing pixels, fitted as the image draws them.
UiRect ImageCover(const DataSet& data, const Image& image, const UiRect& rect) {
    const SpriteAsset* s = FindSprite(data, image.sprite);
    // Without a usable picture the element counts with its full rectangle.
    if (!s || !s->image || s->width <= 0 || s->height <= 0) return rect;
    UiRect r = rect;
    if (image.preserveAspect) {
        const glm::vec2 px(s->width, s->height), size = r.size();
        const float k = std::min(size.x / px.x, size.y / px.y);
        const glm::vec2 c = r.center(), fit = px * k;
        r = {c - fit * 0.5f, c + fit * 0.5f};
    }
    // Keyed by picture and region: names are only unique within one data set.
    static std::map<std::tuple<std::uint64_t, int, int>, UiRect> cache;
    const auto key = std::make_tuple(s->image->id, s->x, s->y);
    auto it = cache.find(key);
    // The pixel scan runs once for a key; the result stays in the static map, so later checks only
    // look it up.
    if (it == cache.end()) it = cache.emplace(key, OpaqueBounds(*s)).first;
    const UiRect f = it->second;
    return {r.min + f.min * r.size(), r.min + f.max * r.size()};
}

std::string PathOf(const GameObject& go) {
    std::string p = go.name;
    for (const GameObject* o = go.parent(); o; o = o->parent()) p = o->name + "/" + p;
    return p;
}

// An object counts as its own ancestor, so two graphics on one object are Related and are not held
// against each other.
bool IsAncestor(const GameObject* a, const GameObject* of) {
    for (const GameObject* o = of; o; o = o->parent())
        if (o == a) return true;
    return false;
}
bool Related(const Item& a, const Item& b) {
    return IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object);
}

// Rectangles that do not meet give a negative size on at least one axis, which Overlaps then reads
// as no overlap.
UiRect Intersection(const UiRect& a, const UiRect& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}
bool Overlaps(const UiRect& a, const UiRect& b, float slack) {
    const glm::vec2 s = Intersection(a, b).size();
    // Both axes must exceed the slack: with a slack of 3, a shared strip of 40 by 2 does not
    // count.
    return s.x > slack && s.y > slack;
}
bool ContainsRect(const UiRect& outer, const UiRect& inner, float slack) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}
bool Empty(const UiRect& r) {
    return r.size().x <= 0.0f || r.size().y <= 0.0f;
}

std::string Px(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f px", std::ceil(v));
    return b;
}

// Lists each side where inner sticks out by more than the slack, and returns an empty string when
// none does. An inner x range of 10 to 120 in an outer one of 0 to 100 gives "20 px on the right".
std::string Overflow(const UiRect& inner, const UiRect& outer, float slack) {
    std::string s;
    auto side = [&](float by, const char* name) {
        if (by <= slack) return;
        if (!s.empty()) s += ", ";
        s += Px(by) + " " + name;
    };
    side(outer.min.x - inner.min.x, "on the left");
    side(inner.max.x - outer.max.x, "on the right");
    side(outer.min.y - inner.min.y, "at the top");
    side(inner.max.y - outer.max.y, "at the bottom");
    return s;
}

}  // namespace

std::vector<LayoutFault> CheckLayout(Engine& engine, const LayoutRules& rules) {
    UiSystem& ui = UiOf(engine);
    // Must come first: the looks set the tints and fades that DrawColor multiplies in, and the
    // alpha tests below depend on them.
    ui.RefreshLooks();
    std::vector<Item> items;
    ui.ForEachGraphic([&](Graphic& g, const UiPlacement& p) {
        Item it;
        it.object = &g.gameObject();
        it.alpha = g.DrawColor().a;
        // Only kept items are counted, so an item's order is its index in the list plus one.
        it.order = items.size() + 1;
        it.rect = g.Cover(p);
        if (auto* t = dynamic_cast<Text*>(&g)) {
            if (t->text.empty() || it.alpha <= 0.0f) return;
            it.text = t;
            it.box = it.rect;
            it.rect = DrawnExtent(*t, p);
            if (Empty(it.rect)) return;
            // A start value that gets replaced: an extent that is not empty means at least one run
            // has more than spaces in it.
            it.smallestRun = 1e9f;
            for (const PlacedRun& r : t->Layout(p).runs)
                if (r.run.text.find_first_not_of(' ') != std::string::npos)
                    it.smallestRun = std::min(it.smallestRun, r.run.size);
        } else if (it.alpha < 0.1f) {
            // Invisible: a pointer catcher, or a picture faded out.
            if (!g.gameObject().GetComponent<Selectable>()) return;
        } else if (auto* image = dynamic_cast<ui::Image*>(&g);
                   image && image->fillMethod == FillMethod::None) {
            // Only images without a fill method are narrowed to their showing pixels; one that
            // uses a fill keeps its whole rectangle.
            it.rect = ImageCover(engine.data(), *image, it.rect);
            if (Empty(it.rect)) return;
        }
        // Looks at the graphic's own object only, so a label or icon on a child of a button is not
        // itself a control.
        if (auto* s = g.gameObject().GetComponent<Selectable>(); s && s->IsInteractable()) it.control = s;
        items.push_back(it);
    });

    // What a later, mostly opaque picture hides whole is behind it for the player.
    for (Item& it : items)
        for (const Item& later : items)
            if (later.order > it.order && !later.text && later.alpha >= 0.5f && !Related(it, later) &&
                ContainsRect(later.rect, it.rect, 0.0f)) {
                // Items are in draw order, so the first match is the earliest thing that hides
                // this one. Related items are left out, or a button would be hidden by its own
                // child picture.
                it.veil = later.order;
                break;
            }
    auto seenTogether = [](const Item& a, const Item& b) {
        const Item& first = a.order < b.order ? a : b;
        const Item& second = a.order < b.order ? b : a;
        // Suppose the earlier item is hidden by item 5. A second item of order 3 lies below that
        // veil too, so the two still meet; one of order 7 is drawn when the first is already out
        // of sight, so the pair is skipped.
        return first.veil == 0 || first.veil > second.order;
    };

    std::vector<LayoutFault> faults;
    const glm::vec2 surface = ui.surfaceSize;
    const UiRect screen{{0.0f, 0.0f}, surface};
    for (const Item& t : items) {
        if (!t.text) continue;
        const std::string path = PathOf(*t.object);
        const std::string plain = PlainText(t.text->text);
        if (t.veil) continue;  // hidden by a pop-up: judged when it is shown
        if (const std::string o = Overflow(t.rect, t.box, rules.slack); !o.empty())
            faults.push_back({path, plain, "runs " + o + " past its box"});
        // The surface edge gets no slack, unlike the text's own box.
        if (const std::string o = Overflow(t.rect, screen, 0.0f); !o.empty())
            faults.push_back({path, plain, "runs " + o + " off the screen"});
        if (rules.smallestWindowHeight > 0.0f) {
            // Converts surface units to window pixels: letters of 14 on a surface 1080 high come
            // out as 7 px in a window 540 high, below the default limit of 8.
            const float px = t.smallestRun * rules.smallestWindowHeight / surface.y;
            if (px < rules.smallestReadablePx)
                faults.push_back({path, plain, "is " + Px(px) + " high in the smallest window"});
        }
        for (const Item& o : items) {
            if (&o == &t || Related(t, o) || !seenTogether(t, o) || !Overlaps(t.rect, o.rect, rules.slack))
                continue;
            if (o.text) {
                // The loops meet each pair of texts twice; reporting only from the text drawn
                // first gives one fault for the pair.
                if (o.order > t.order)
                    faults.push_back({path, plain,
                                      "overlaps the text of " + PathOf(*o.object) + " \"" +
                                          PlainText(o.text->text) + "\""});
            } else if (!ContainsRect(o.rect, t.rect, rules.slack)) {
                // Reached only when the picture's edge cuts through the text. A picture that holds
                // the text whole, such as the panel under a caption, is no fault.
                faults.push_back(
                    {path, plain,
                     std::string(o.order > t.order ? "is partly covered by " : "is drawn over ") +
                         PathOf(*o.object)});
            }
        }
    }
    for (const Item& a : items) {
        // Text items are passed over because their rectangle is that of the glyphs, not that of
        // the control. The order test below reports a pair once, on the item drawn first.
        if (!a.control || a.text) continue;
        for (const Item& b : items)
            if (b.control && !b.text && b.order > a.order && a.control != b.control && !Related(a, b) &&
                seenTogether(a, b) && Overlaps(a.rect, b.rect, rules.slack))
                faults.push_back({PathOf(*a.object), "", "overlaps the control " + PathOf(*b.object)});
    }
    return faults;
}

}  // namespace rw::ui
