// Screen layout: a Canvas is the root of a UI tree on the 1920 x 1080 reference canvas; every UI
// object under it places itself with a RectTransform relative to its parent's rectangle.
//
// Units are reference-canvas units. Authoring follows the usual anchored-rectangle rules, with y up:
// anchors (0, 0) are the parent's bottom-left corner and (1, 1) its top-right; the object's pivot
// (0..1 inside its own rectangle) sits at the anchor reference point plus `anchoredPosition`; the
// rectangle's size is the anchors' span plus `sizeDelta` (so with equal anchors `sizeDelta` is the
// size). The object's Transform contributes its local scale (a negative x mirrors); its position and
// rotation are not used by UI objects.
//
// Results (CanvasRect, CanvasPosition) are on the drawing surface in canvas coordinates with the
// origin at the top-left and y down, the same space as rw::PointerEvent::canvas.
//
// The surface is the 1920 x 1080 reference unless the UI system is told otherwise; a Canvas scales
// its reference resolution to the surface, matching width, height or a blend of both.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace rw::ui {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class Canvas : public Component {
  public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;  // 0 follows the surface width, 1 its height
    int sortingOrder = 0;             // canvases with a higher order draw above and take pointers first

    // Canvas units to surface units for a surface of `surface` units.
    float ScaleFactor(glm::vec2 surface) const;
    float ScaleFactor() const;
    glm::vec2 SurfaceSize() const;  // the UI system's surface (the reference when there is none)
};

// Where a UI object's local space lands on the surface (y up): local point p maps to origin + scale * p.
// The local origin is the object's pivot; `local` is its rectangle in its own units.
struct UiPlacement {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    UiRect local;
    float surfaceHeight = 1080.0f;

    UiRect SurfaceRect() const;                          // y down, min/max ordered
    glm::vec2 SurfacePoint(glm::vec2 localPoint) const;  // y down
    bool flipX() const { return scale.x < 0.0f; }
    bool flipY() const { return scale.y < 0.0f; }
};

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Laid out from the parent chain up to the nearest Canvas, now.
    UiPlacement Placement() const;
    UiRect CanvasRect() const;
    glm::vec2 CanvasPosition() const;  // the pivot on the surface
    // Width and height in this object's own units (before scaling).
    glm::vec2 RectSize() const;
    // Sets sizeDelta so the rectangle gets this size with the current anchors.
    void SetSize(glm::vec2 size);
    // Places the pivot at `p` relative to the parent's pivot (the way a local position reads).
    void SetLocalPosition(glm::vec2 p);
    glm::vec2 LocalPosition() const;

    Canvas* canvas() const;  // the Canvas this object is laid out in, or null
};

// The placement of the root of a canvas on a surface of `surface` units.
UiPlacement CanvasPlacement(const Canvas& canvas, glm::vec2 surface);
// The placement of `child` (its RectTransform may be null: it then fills its parent) inside `parent`.
UiPlacement ChildPlacement(const UiPlacement& parent, const RectTransform* rect, glm::vec2 localScale);
// The object's placement by walking up to its canvas; false when it is under no canvas.
bool PlacementOf(const GameObject& go, UiPlacement& out);

}  // namespace rw::ui
