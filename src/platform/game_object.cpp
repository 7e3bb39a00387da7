/*
 * Keeps the object tree and each object's component list. Parent and child links are plain
 * pointers, changed together in SetParent, while components are owned by their object. Changes to
 * the active state and new components are passed on to the engine only once built_ is set, so a
 * half-built tree triggers no hooks from here.
 */
#include "platform/game_object.h"

#include <algorithm>
#include <sstream>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace rw {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    const bool was = activeInHierarchy();
    activeSelf_ = on;
    // Under an inactive parent the flag flips but the hierarchy state stays false, so the engine
    // is not told.
    if (built_ && was != activeInHierarchy()) engine_->OnActiveChanged(*this, was);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // The world pose has to be read while the old parent is still linked, since it depends on the
    // chain above.
    const glm::vec3 pos = transform.position();
    const glm::quat rot = transform.rotation();
    const glm::vec3 scale = transform.lossyScale();
    const bool was = activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        transform.SetPosition(pos);
        transform.SetRotation(rot);
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. An
        // axis where the parent is 0 keeps the world value, which avoids dividing by zero.
        const glm::vec3 ps = parent_ ? parent_->transform.lossyScale() : glm::vec3(1.0f);
        transform.localScale =
            glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                      ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    transform.Touch();
    if (built_ && was != activeInHierarchy()) engine_->OnActiveChanged(*this, was);
}

GameObject* GameObject::FindChild(const std::string& path) const {
    std::stringstream ss(path);
    // An empty path yields this object. Each level takes the first live match and never goes back:
    // if only the second of two children named A has a B, "A/B" gives nullptr.
    const GameObject* cur = this;
    for (std::string part; std::getline(ss, part, '/');) {
        const GameObject* next = nullptr;
        for (GameObject* c : cur->children_)
            if (c->name == part && !c->destroying_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

GameObject* GameObject::InstanceRoot() {
    for (GameObject* o = this; o; o = o->parent_)
        if (o->instanceRoot_) return o;
    return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, bool runHooks) {
    // typeid on a reference to a polymorphic object gives its real class, so a component handed
    // over as a plain Component still finds its own type entry.
    if (!c->type_) {
        const Component& made = *c;
        c->type_ = Registry::Get().Find(std::type_index(typeid(made)));
    }
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Owner and list are set before the engine adopts the component, because its hooks may already
    // look up their object or sibling components.
    if (built_) engine_->AdoptComponent(*raw, runHooks);
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
    auto c = Registry::Get().Create(typeName);
    if (!c) return nullptr;
    Component* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

Component* GameObject::FindComponentByName(const std::string& typeName) const {
    const TypeInfo* wanted = Registry::Get().Find(typeName);
    if (!wanted) return nullptr;
    for (const auto& c : components_)
        if (!c->destroyed_ && c->type() && c->type()->IsA(wanted)) return c.get();
    return nullptr;
}

}  // namespace rw
