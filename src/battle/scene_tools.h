// Small helpers the battle components share: showing and hiding scene objects through a checked
// reference, and copying an object of the loaded scene from the definition it was built from.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/game_object.h"
#include "platform/ref.h"

namespace rw {

class Engine;
struct ObjectDef;

// Shows or hides `go`; nothing when it is gone.
inline void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
// Shows or hides child `i` of `go`, when there is one.
inline void ShowChild(const GameObject& go, std::size_t i, bool on) {
    if (GameObject* c = go.Child(i)) c->SetActive(on);
}
inline bool Shown(const Ref<GameObject>& go) {
    const GameObject* g = go.get();
    return g && g->activeSelf();
}

// The definition a scene object was built from (the active scene's root of its root's name, then
// child by child in order), or null for an object that did not come from the scene data.
const ObjectDef* SceneDefinitionOf(const Engine& engine, const GameObject& go);

// A fresh copy of a scene object, built from its definition as a template would be, placed at
// `position` / `rotation` as a new root. Null when the object has no definition.
GameObject* CopySceneObject(Engine& engine, const GameObject& go, const glm::vec3& position,
                            const glm::quat& rotation);

}  // namespace rw
