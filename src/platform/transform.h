// Position, rotation and scale of a GameObject, relative to its parent.
//
// Units are world units (the battle camera shows 10 units from top to bottom). Rotation is a
// quaternion; 2D code mostly uses EulerZ() / SetEulerZ() in degrees. World values are computed on
// demand from the parent chain. `changeCount` grows on every write, so systems (physics) can tell
// that code moved an object.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rw {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    // Local values (relative to the parent).
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    void SetLocalPosition(const glm::vec3& local);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    void SetLocalRotation(const glm::quat& local);
    void SetLocalScale(const glm::vec3& s);
    // Scale in world space, ignoring rotation (product of the chain's scales).
    glm::vec3 lossyScale() const;

    float EulerZ() const;  // world rotation about z, degrees in (-180, 180]
    void SetEulerZ(float degrees);
    float LocalEulerZ() const;
    void SetLocalEulerZ(float degrees);

    glm::vec3 right() const;  // world x axis
    glm::vec3 up() const;     // world y axis

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    void Touch() { ++changeCount; }
    std::uint32_t changeCount = 0;

  private:
    GameObject& owner_;
};

}  // namespace rw
