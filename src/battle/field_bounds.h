// Where a battle can be seen and stood on: the ground line (the top of the object tagged "Ground")
// and the part of the field the main camera shows. The hero is kept inside the view and on the
// ground; foes are kept off each other's heads and the hero's. Both are measured each time they
// are asked for, so a camera or a ground that moves is followed.
#pragma once

#include <cmath>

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

// The slide of a body off what it rests on. It is moved, not pushed (a foe below walking the same
// way would carry it along by friction); the way is chosen once, or a body across two heads would
// sway between them, and turned about when something beside it stops it.
class Slide {
  public:
    // The way to move this frame, from the body's x now; `choose` gives the first way.
    template <class Choose>
    float Step(float x, float dt, Choose choose) {
        if (dir_ == 0.0f) Start(choose(), x);
        time_ += dt;
        if (time_ >= kTry) {
            const bool stopped = std::abs(x - from_) < kLeast;
            stops_ = stopped ? stops_ + 1 : 0;
            Start(stopped ? -dir_ : dir_, x);
        }
        return dir_;
    }
    // Stopped both ways: it is wedged between bodies taller than what holds it up.
    bool Wedged() const { return stops_ >= 2; }

  private:
    static constexpr float kTry = 0.3f;    // seconds given to one way
    static constexpr float kLeast = 0.6f;  // less than half the way it should have come: stopped
    void Start(float dir, float x) {
        dir_ = dir;
        from_ = x;
        time_ = 0.0f;
    }
    float dir_ = 0.0f;
    float from_ = 0.0f;
    float time_ = 0.0f;
    int stops_ = 0;
};

}  // namespace rw
