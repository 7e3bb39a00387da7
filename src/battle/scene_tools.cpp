/*
 * Finds an object's definition by climbing to its root, noting child indices, then following them
 * down from the scene's definition; copying instantiates what that finds.
 */
#include "battle/scene_tools.h"

#include <algorithm>
#include <vector>

#include "platform/engine.h"

namespace rw {

const ObjectDef* SceneDefinitionOf(const Engine& engine, const GameObject& go) {
    // The child indices from the root down.
    std::vector<std::size_t> steps;
    const GameObject* o = &go;
    while (const GameObject* parent = o->parent()) {
        const auto& siblings = parent->children();
        const auto at = std::find(siblings.begin(), siblings.end(), o);
        steps.push_back(static_cast<std::size_t>(at - siblings.begin()));
        o = parent;
    }
    const SceneDef* scene = engine.data().FindScene(engine.activeSceneName());
    if (!scene) return nullptr;
    const auto root = std::find_if(scene->objects.begin(), scene->objects.end(),
                                   [&](const ObjectDef& d) { return d.name == o->name; });
    if (root == scene->objects.end()) return nullptr;
    const ObjectDef* def = &*root;
    // The steps were gathered from the object upwards, so they are replayed in reverse: child 2 of
    // the root's child 0 is stored as 2, 0 and followed as 0, 2.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (*it >= def->children.size()) return nullptr;
        def = &def->children[*it];
    }
    // Indices shift when siblings are removed after the scene is built, so a different name here
    // rejects the match.
    return def->name == go.name ? def : nullptr;
}

GameObject* CopySceneObject(Engine& engine, const GameObject& go, const glm::vec3& position,
                            const glm::quat& rotation) {
    const ObjectDef* def = SceneDefinitionOf(engine, go);
    if (!def) return nullptr;
    return engine.Instantiate(TemplateRef{go.name, def}, position, rotation);
}

}  // namespace rw
