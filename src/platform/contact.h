// What a contact callback receives: the other object and the two shapes that touch.
//
// Filled by the physics system after each fixed step. `other` is the object carrying the other
// shape; for a shape on a child of a body, `otherBody` is the object owning the body. The pointers
// are valid during the callback only; keep a Ref to hold on to anything.
#pragma once

#include <glm/vec2.hpp>

namespace rw {

class GameObject;
class Collider;

struct Contact {
    GameObject* other = nullptr;  // the object that owns the other shape
    Collider* otherCollider = nullptr;
    Collider* selfCollider = nullptr;
    GameObject* otherBody = nullptr;  // the object owning the other shape's body (may equal `other`)
    glm::vec2 point{0.0f};            // a world contact point, when the physics knows one
    glm::vec2 normal{0.0f};           // from self towards other, for solid contacts
};

}  // namespace rw
