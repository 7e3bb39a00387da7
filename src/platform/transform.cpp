/*
 * Computes world placement by walking up the parent chain on each call and stores only local
 * values, so there is no cache to refresh when a parent moves. World setters convert into the
 * parent's space before storing. Setters call Touch on this transform alone: children move with it
 * while their own counts stay put, and writing the public local fields directly is not counted.
 */
#include "platform/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"

namespace rw {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform : nullptr;
}

// Scale applies first, then rotation, then translation. With scale 2, a quarter turn and an offset
// of (1, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (1, 2).
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::WorldMatrix() const {
    const Transform* p = parent();
    return p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    // Only the parent's matrix is needed, as an object's own rotation and scale do not move its
    // origin. Under an unrotated parent at x = 10 with scale 2, local x = 1 gives 12.
    return p ? glm::vec3(p->WorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    // Undoes position(), so the parent chain must have no zero scale or the matrix has no inverse.
    localPosition = p ? glm::vec3(glm::inverse(p->WorldMatrix()) * glm::vec4(world, 1.0f)) : world;
    Touch();
}

void Transform::SetLocalPosition(const glm::vec3& local) {
    localPosition = local;
    Touch();
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    // Takes the parent's turn out first: for 120 degrees in the world under a parent at 90, the
    // local rotation is 30.
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
    Touch();
}

void Transform::SetLocalRotation(const glm::quat& local) {
    localRotation = local;
    Touch();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale = s;
    Touch();
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale : localScale;
}

// For a pure z turn, w and z are the cosine and sine of half the angle, so s and c become the sine
// and cosine of the full one. An angle set as 270 reads back as -90.
static float ZDegrees(const glm::quat& q) {
    // Angle about z of a rotation that is (for 2D play) only about z.
    const float s = 2.0f * (q.w * q.z + q.x * q.y);
    const float c = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    return glm::degrees(std::atan2(s, c));
}

static glm::quat ZQuat(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

float Transform::EulerZ() const {
    return ZDegrees(rotation());
}
void Transform::SetEulerZ(float degrees) {
    // Replaces the whole rotation, so any tilt about x or y is lost.
    SetRotation(ZQuat(degrees));
}
float Transform::LocalEulerZ() const {
    return ZDegrees(localRotation);
}
void Transform::SetLocalEulerZ(float degrees) {
    SetLocalRotation(ZQuat(degrees));
}

glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    if (worldSpace) {
        SetPosition(position() + delta);
    } else {
        // The delta is turned but not scaled, so its length stays in world units; TransformPoint
        // would apply the scale as well.
        SetPosition(position() + rotation() * delta);
    }
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

}  // namespace rw
