/*
 * Turns live scene objects into the numbers that keep bodies inside the field, and picks the way a
 * body slides off another's head. MeasureField reads the ground's box and the main camera, and
 * flags each half as measured when its source exists. SlideOffDirection looks for the nearest body
 * below, then lets the view's edges overrule the way that leads off it.
 */
#include "battle/field_bounds.h"

#include <cmath>

#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_renderer.h"

namespace rw {

namespace {
constexpr float kUnderReach = 1.2f;   // how far to the side a body may be and still hold one up
constexpr float kRoomToSlide = 1.0f;  // less room than this to the view's edge: slide the other way
}  // namespace

FieldBounds MeasureField(Engine& engine, const GameObject* ground) {
    FieldBounds f;
    if (ground) {
        if (const auto* box = ground->GetComponent<BoxShape>()) {
            const glm::vec3 at = ground->transform.position();
            const glm::vec3 s = ground->transform.lossyScale();
            const float cx = at.x + box->offset.x * s.x;
            const float cy = at.y + box->offset.y * s.y;
            // A mirrored ground has a negative scale; without fabs its left and right would swap
            // and the ground line would fall to the box's bottom.
            const float hw = std::fabs(box->size.x * s.x) / 2.0f;
            f.hasGround = true;
            f.groundY = cy + std::fabs(box->size.y * s.y) / 2.0f;
            f.groundLeft = cx - hw;
            f.groundRight = cx + hw;
        }
    }
    if (const Camera* cam = Camera::Main(engine)) {
        const glm::vec3 c = cam->transform().position();
        const float ppu = cam->PixelsPerUnit();
        f.hasView = ppu > 0.0f;
        if (f.hasView) {
            f.viewLeft = c.x - kCanvasHalfWidth / ppu;
            f.viewRight = c.x + kCanvasHalfWidth / ppu;
            f.viewBottom = c.y - kCanvasHalfHeight / ppu;
            f.viewTop = c.y + kCanvasHalfHeight / ppu;
        }
    }
    return f;
}

float SlideOffDirection(Engine& engine, const GameObject& self, float x, float y, const FieldBounds& field) {
    // Starting at the reach makes it the cut-off too: from x 2.0, bodies at 1.5 and 2.9 leave 1.5
    // as the nearest, and one at 3.3 is ignored.
    float best = kUnderReach;
    float under = x;
    bool found = false;
    auto consider = [&](const GameObject& go) {
        if (&go == &self) return;
        const glm::vec3 p = go.transform.position();
        const float dx = std::fabs(p.x - x);
        if (p.y >= y || dx >= best) return;
        best = dx;
        under = p.x;
        found = true;
    };
    for (const Enemy* e : engine.FindObjectsOfType<Enemy>())
        if (!e->dead) consider(e->gameObject());
    if (const Player* hero = engine.FindObjectOfType<Player>()) consider(hero->gameObject());
    const float middle = field.hasView ? (field.viewLeft + field.viewRight) / 2.0f : 0.0f;
    // Exactly above a body neither side leads off it, so the middle decides as if none were found.
    float dir = found && x != under ? (x > under ? 1.0f : -1.0f) : (x > middle ? -1.0f : 1.0f);
    if (field.hasView) {
        if (dir > 0.0f && field.viewRight - x < kRoomToSlide) dir = -1.0f;
        // In a view under 2 units wide both tests can fire, and right wins.
        if (dir < 0.0f && x - field.viewLeft < kRoomToSlide) dir = 1.0f;
    }
    return dir;
}

}  // namespace rw
