/*
 * Connects the Body and Collider components to the PhysicsWorld: enabling one registers it, and
 * disabling or destroying it takes it out again. No Box2D object is made here; the world builds
 * them when it next syncs, and reads the public fields then. The blocks at the end register the
 * fields for reflection.
 */
#include <algorithm>

#include <box2d/box2d.h>

#include "platform/physics/box2d_glue.h"
#include "platform/reflect.h"

namespace rw {

// ---- Body ---------------------------------------------------------------------------------------

Body::~Body() {
    if (world_) world_->Remove(*this);
}

void Body::AddForce(glm::vec2 force, ForceMode mode) {
    if (isKinematic) return;
    if (mode == ForceMode::Impulse) {
        // The floor keeps a zero mass from dividing by zero; an impulse of 6 on mass 2 adds 3 to
        // the velocity.
        velocity += force / std::max(mass, 1e-4f);
    } else {
        // Forces add up until the next sync hands over their sum.
        pendingForce_ += force;
    }
}

glm::vec2 Body::position() const {
    const glm::vec3 p = transform().position();
    return {p.x, p.y};
}

void Body::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(engine())) w->Add(*this);
}

void Body::OnDisable() {
    if (world_) world_->Remove(*this);
}

// ---- shapes -------------------------------------------------------------------------------------

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

bool Collider::IsTouching(const Collider& other) const {
    // An enabled shape has no fixture before its first sync and touches nothing until then. The
    // layer matrix is not consulted here.
    if (!fixture_ || !other.fixture_) return false;
    return physics_detail::Overlap(*fixture_, *other.fixture_);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(engine())) w->Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::OnDestroy() {
    // Sends the exits at once; a shape that is merely disabled has its contacts ended by the next
    // step.
    if (world_) world_->EndContactsOf(*this);
}

RW_COMPONENT(Body) {
    RW_FIELD(isKinematic);
    RW_FIELD(velocity);
    RW_FIELD(angularVelocity);
    RW_FIELD(gravityScale);
    RW_FIELD(mass);
    RW_FIELD(drag);
    RW_FIELD(angularDrag);
    RW_FIELD(fixedRotation);
    RW_OP(SetKinematic);
}

template <class T>
static void ColliderFields(TypeBuilder<T>& t) {
    RW_FIELD(isTrigger);
    RW_FIELD(offset);
    RW_FIELD(friction);
    RW_FIELD(bounciness);
}

RW_COMPONENT(BoxShape) {
    ColliderFields(t);
    RW_FIELD(size);
}

RW_COMPONENT(CircleShape) {
    ColliderFields(t);
    RW_FIELD(radius);
}

}  // namespace rw
