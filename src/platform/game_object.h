// A named thing in a scene: tag, layer, active flag, a Transform, ordered children and components.
//
// Objects are created and destroyed only through the Engine (CreateObject, Instantiate, Destroy);
// the Engine owns their memory. Destroy is carried out at the end of the frame; a Ref reads null
// from then on.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/transform.h"

namespace rw {

class Engine;

class GameObject : public Tracked {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{*this};

    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool destroying() const { return destroying_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    std::size_t ChildCount() const { return children_.size(); }
    // Re-parents (nullptr: to the scene root). With worldPositionStays the world pose is kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // A descendant by path "A/B/C" (direct children first level), or nullptr.
    GameObject* FindChild(const std::string& path) const;
    // The path from the root, "Root/Child/Grandchild".
    std::string Path() const;
    GameObject* Root();
    // The root of the template instance this object belongs to (itself when it is one), or nullptr
    // for an object that came from no template.
    GameObject* InstanceRoot();

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first. Inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* c : children_)
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (GameObject* c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Adds a component of a registered type (Awake/OnEnable run at once when the object is active).
    template <class T>
    T* AddComponent() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    Component* AddComponentByName(const std::string& typeName);
    Component* FindComponentByName(const std::string& typeName) const;

    // Engine bookkeeping.
    void AttachComponent(std::unique_ptr<Component> c, bool runHooks = true);
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool persistent_ = false;    // survives scene changes (root objects only)
    bool built_ = false;         // creation hooks may run (false while a scene or instance is being built)
    bool lastActive_ = false;    // active-in-hierarchy as systems were last told
    bool instanceRoot_ = false;  // built as the root of a template instance
    std::vector<std::unique_ptr<Component>> components_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;

  private:
    Engine* engine_;
};

}  // namespace rw
