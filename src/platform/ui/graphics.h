// What a UI object shows: images (with fill amounts) and text. Both are Graphics: a colour, and a
// raycast-target flag that says whether the element catches the pointer (and so hides what lies
// below it from the pointer). Graphics draw in tree order: later siblings and children on top.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"

namespace rw {
class Canvas;
}

namespace rw::ui {

class Graphic : public Component {
  public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Set by the UI (not data): a button's state tint (hover, pressed, greyed) multiplies the colour;
    // `fade` scales the alpha (a toggle's check mark, an input field's placeholder).
    glm::vec4 tint{1.0f};
    float fade = 1.0f;
    // Set by its Selectable: the keys' (or a controller's) highlight is on it, drawn as a ring.
    bool focusRing = false;
    glm::vec4 DrawColor() const {
        glm::vec4 c = color * tint;
        c.a *= fade;
        return c;
    }
    void SetColor(const glm::vec4& c) { color = c; }
    void SetAlpha(float a) { color.a = a; }

    // Draws at `placement` through the drawing engine's canvas (a plain Graphic draws nothing).
    virtual void Draw(rw::Canvas& /*canvas*/, const UiPlacement& /*placement*/) {}
    // What it covers on the surface, for the pointer and the layout check: its rectangle.
    virtual UiRect Cover(const UiPlacement& placement) const { return placement.SurfaceRect(); }
};

// The dim behind a pop-up: fills the whole surface in its colour, whatever its own rectangle, and
// (a raycast target) keeps the pointer from what lies behind. Put it before the pop-up's frame on
// the pop-up's own object, so it comes and goes with the pop-up and draws under it.
class Backdrop : public Graphic {
  public:
    Backdrop() { color = {0.03f, 0.02f, 0.06f, 0.62f}; }
    UiRect Cover(const UiPlacement& placement) const override;
    void Draw(rw::Canvas& canvas, const UiPlacement& placement) override;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

// A point of a fill shape in the unit square of the image (x right, y up) — also its texture place.
struct FillVertex {
    glm::vec2 p{0.0f};
};
// The visible part of an image filled to `amount` (clamped to 0..1), as a triangle list in the unit
// square. Origins: horizontal 0 left / 1 right; vertical 0 bottom / 1 top; radial 0 bottom,
// 1 right, 2 top, 3 left, sweeping clockwise or counter-clockwise around the centre.
std::vector<FillVertex> FillShape(FillMethod method, float amount, int origin, bool clockwise);
// Area of a triangle list (tests, and an empty check).
float ShapeArea(const std::vector<FillVertex>& triangles);

class Image : public Graphic {
  public:
    std::string sprite;  // sprite name from data/art; empty: a plain rectangle of `color`
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetSprite(const std::string& name) { sprite = name; }
    void SetFillAmount(float f) { fillAmount = f; }
    // Sizes the rectangle to the sprite's pixels (one canvas unit per pixel).
    void SetNativeSize();
    // The sprite's width and height in pixels; zero when it has none.
    glm::vec2 SpritePixelSize() const;

    void Draw(rw::Canvas& canvas, const UiPlacement& placement) override;
};

class Text : public Graphic {
  public:
    std::string text;
    float fontSize = 36.0f;  // canvas units at 100 %
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1.0f;

    void SetText(const std::string& t) { text = t; }
    // The block laid out on the surface for the current rectangle (what Draw shows).
    const TextLayout& Layout(const UiPlacement& placement, const TextMetrics& metrics = FontMetrics());

    void Draw(rw::Canvas& canvas, const UiPlacement& placement) override;

  private:
    struct Key {
        std::string text;
        float size = 0.0f;
        glm::vec4 color{0.0f};
        UiRect box;
        TextAnchor anchor = TextAnchor::UpperLeft;
        bool rich = true, wrap = true;
        float spacing = 1.0f;
        const TextMetrics* metrics = nullptr;
        // All but the text, which the layout compares in place: copying a long line into a key
        // every frame only to compare it allocated every frame.
        bool SameLook(const Key& o) const {
            return size == o.size && color == o.color && box.min == o.box.min && box.max == o.box.max &&
                   anchor == o.anchor && rich == o.rich && wrap == o.wrap && spacing == o.spacing &&
                   metrics == o.metrics;
        }
    };
    Key key_;
    bool cached_ = false;
    TextLayout layout_;
};

}  // namespace rw::ui
