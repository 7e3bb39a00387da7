/*
 * Works out where anchored UI rectangles land on the drawing surface. PlacementOf climbs the
 * parents to the nearest Canvas, CanvasPlacement makes the root placement there, and
 * ChildPlacement adds one level at a time on the way back down. No result is stored, so a query
 * reads the current fields and costs a walk up the tree. The maths runs y up throughout;
 * SurfaceRect and SurfacePoint do the flip to y down at the end.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/ui_system.h"

namespace rw::ui {

RW_COMPONENT(Canvas) {
    RW_FIELD(referenceResolution);
    RW_FIELD(matchWidthOrHeight);
    RW_FIELD(sortingOrder);
}

RW_COMPONENT(RectTransform) {
    RW_FIELD(anchorMin);
    RW_FIELD(anchorMax);
    RW_FIELD(pivot);
    RW_FIELD(anchoredPosition);
    RW_FIELD(sizeDelta);
}

float Canvas::ScaleFactor(glm::vec2 surface) const {
    // A zero or negative size has no usable ratio or logarithm. The fallback of 1 also keeps
    // CanvasPlacement, which divides by this factor, finite.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || surface.x <= 0.0f ||
        surface.y <= 0.0f)
        return 1.0f;
    // Blend in log space so that matching halfway treats growing and shrinking alike.
    const float w = std::log2(surface.x / referenceResolution.x);
    const float h = std::log2(surface.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1920 x 1080 reference on a 3840 x 1080 surface, w is 1 and h is 0; a match of 0.5
    // gives 2^0.5, about 1.41, where a linear blend would give 1.5.
    return std::exp2(w + (h - w) * m);
}

glm::vec2 Canvas::SurfaceSize() const {
    if (const UiSystem* ui = engine().GetSystem<UiSystem>()) return ui->surfaceSize;
    return UiSystem::kReferenceSurface;
}

float Canvas::ScaleFactor() const {
    return ScaleFactor(SurfaceSize());
}

UiRect UiPlacement::SurfaceRect() const {
    const glm::vec2 a = origin + scale * local.min;
    const glm::vec2 b = origin + scale * local.max;
    // A negative scale swaps the corners, so they are sorted again before the flip; the upper edge
    // in y up (hi.y) then becomes min.y.
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 hi = glm::max(a, b);
    return {{lo.x, surfaceHeight - hi.y}, {hi.x, surfaceHeight - lo.y}};
}

glm::vec2 UiPlacement::SurfacePoint(glm::vec2 p) const {
    const glm::vec2 s = origin + scale * p;
    return {s.x, surfaceHeight - s.y};
}

UiPlacement CanvasPlacement(const Canvas& canvas, glm::vec2 surface) {
    const float k = canvas.ScaleFactor(surface);
    UiPlacement p;
    p.origin = surface * 0.5f;
    p.scale = glm::vec2(k);
    // Half the surface in canvas units: 1920 x 1080 at a scale of 2 gives 480 x 270. The local
    // origin is the centre, matching `origin` above.
    const glm::vec2 half = surface / (2.0f * k);
    p.local = {-half, half};
    p.surfaceHeight = surface.y;
    return p;
}

UiPlacement ChildPlacement(const UiPlacement& parent, const RectTransform* rt, glm::vec2 localScale) {
    // These values hold when there is no RectTransform: anchors at opposite corners and no extra
    // size make the object fill its parent.
    glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, anchored{0.0f}, sizeDelta{0.0f};
    if (rt) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        anchored = rt->anchoredPosition;
        sizeDelta = rt->sizeDelta;
    }
    const glm::vec2 psize = parent.local.size();
    const glm::vec2 a0 = parent.local.min + psize * anchorMin;
    const glm::vec2 a1 = parent.local.min + psize * anchorMax;
    // Under a parent 1920 wide, anchors 0 and 1 with a sizeDelta of -100 give a width of 1820.
    const glm::vec2 size = (a1 - a0) + sizeDelta;
    const glm::vec2 pivotInParent = a0 + (a1 - a0) * pivot + anchored;

    UiPlacement p;
    p.origin = parent.origin + parent.scale * pivotInParent;
    // The object's own scale is left out of `origin` and of the size in `local`, so it scales or
    // mirrors the object about its pivot and passes on to its children.
    p.scale = parent.scale * localScale;
    p.local = {-size * pivot, size * (glm::vec2(1.0f) - pivot)};
    p.surfaceHeight = parent.surfaceHeight;
    return p;
}

static glm::vec2 Scale2(const GameObject& go) {
    return {go.transform.localScale.x, go.transform.localScale.y};
}

bool PlacementOf(const GameObject& go, UiPlacement& out) {
    // Tested before the parent, so a canvas nested in another starts afresh from the whole
    // surface. `out` is written only on success.
    if (const Canvas* c = go.GetComponent<Canvas>()) {
        out = CanvasPlacement(*c, c->SurfaceSize());
        return true;
    }
    const GameObject* parent = go.parent();
    if (!parent) return false;
    UiPlacement pp;
    if (!PlacementOf(*parent, pp)) return false;
    out = ChildPlacement(pp, go.GetComponent<RectTransform>(), Scale2(go));
    return true;
}

UiPlacement RectTransform::Placement() const {
    UiPlacement p;
    if (!PlacementOf(gameObject(), p)) {
        // Not under a canvas: lay out against the reference surface so sizes still read sensibly.
        UiPlacement root;
        root.origin = UiSystem::kReferenceSurface * 0.5f;
        root.local = {-UiSystem::kReferenceSurface * 0.5f, UiSystem::kReferenceSurface * 0.5f};
        root.surfaceHeight = UiSystem::kReferenceSurface.y;
        p = ChildPlacement(root, this, Scale2(gameObject()));
    }
    return p;
}

UiRect RectTransform::CanvasRect() const {
    return Placement().SurfaceRect();
}

glm::vec2 RectTransform::CanvasPosition() const {
    return Placement().SurfacePoint({0.0f, 0.0f});
}

// The parent's rectangle size in the parent's own units (the reference surface at the top).
static UiRect ParentLocalRect(const RectTransform& rt) {
    const GameObject* parent = rt.gameObject().parent();
    UiPlacement pp;
    // The fallback covers both an object with no parent and a parent that is under no canvas.
    if (parent && PlacementOf(*parent, pp)) return pp.local;
    return {-UiSystem::kReferenceSurface * 0.5f, UiSystem::kReferenceSurface * 0.5f};
}

glm::vec2 RectTransform::RectSize() const {
    const glm::vec2 psize = ParentLocalRect(*this).size();
    return psize * (anchorMax - anchorMin) + sizeDelta;
}

void RectTransform::SetSize(glm::vec2 size) {
    const glm::vec2 psize = ParentLocalRect(*this).size();
    // The inverse of RectSize: a width of 1820 in a parent 1920 wide with anchors 0 and 1 stores
    // -100. A later change of the parent's size changes the result again.
    sizeDelta = size - psize * (anchorMax - anchorMin);
}

glm::vec2 RectTransform::LocalPosition() const {
    const UiRect pr = ParentLocalRect(*this);
    const glm::vec2 a0 = pr.min + pr.size() * anchorMin;
    const glm::vec2 a1 = pr.min + pr.size() * anchorMax;
    // The same sum as pivotInParent in ChildPlacement. The parent's local origin is its pivot, so
    // the result is relative to that.
    return a0 + (a1 - a0) * pivot + anchoredPosition;
}

void RectTransform::SetLocalPosition(glm::vec2 p) {
    // anchoredPosition adds one to one to the local position, so moving it by the difference is
    // enough, whatever the anchors are.
    anchoredPosition += p - LocalPosition();
}

Canvas* RectTransform::canvas() const {
    // Starts at the object itself, so an object that carries a Canvas gets its own.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace rw::ui
