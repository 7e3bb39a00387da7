// Where a battle can be seen and stood on: the ground line (the top of the object tagged "Ground")
// and the part of the field the main camera shows. The hero is kept inside the view and on the
// ground; foes are kept off each other's heads and the hero's. Both are measured each time they
// are asked for, so a camera or a ground that moves is followed.
#pragma once

#include "platform/component.h"

namespace rw {

class Engine;
class GameObject;

struct FieldBounds {
    bool hasGround = false;
    float groundY = 0.0f;  // the ground line
    float groundLeft = 0.0f, groundRight = 0.0f;
    bool hasView = false;
    float viewLeft = 0.0f, viewRight = 0.0f, viewBottom = 0.0f, viewTop = 0.0f;
};

// `ground` is the object tagged "Ground" (null: none is looked for); the view is the main camera's.
FieldBounds MeasureField(Engine& engine, const GameObject* ground);

// Which way a body resting above the ground line at (x, y) slides off what holds it up: away from
// the nearest living foe or hero under it (`self` excluded), and toward the middle of the view when
// that side has no room. +1 right, -1 left.
float SlideOffDirection(Engine& engine, const GameObject& self, float x, float y, const FieldBounds& field);

}  // namespace rw
