// Base class of every behaviour attached to a GameObject.
//
// Lifecycle, all on the game thread:
//   Awake       once, when the object first becomes active in a built scene or instance
//   OnEnable    each time the component becomes active and enabled
//   Start       once, before its first Update (in the frame's Start phase)
//   FixedUpdate each physics step while active and enabled
//   Update      each frame while active and enabled; LateUpdate after animators
//   OnDisable   each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy   once, when the object or component is destroyed (only if Awake ran)
// Contact hooks come after each physics step. Routines started with StartRoutine stop when the
// component is disabled or destroyed.
#pragma once

#include <string>

#include "platform/contact.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace rw {

class Engine;
class GameObject;
class Transform;
struct TypeInfo;

class Component : public Tracked {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Reflection: the registered type of this component (set when created by the registry).
    const TypeInfo* type() const { return type_; }
    const std::string& TypeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnTriggerExit(const Contact&) {}
    virtual void OnCollisionEnter(const Contact&) {}
    virtual void OnCollisionExit(const Contact&) {}

    // Starts a routine: it runs at once up to its first wait, then resumes as its waits come due.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Engine bookkeeping; not for game code.
    bool awoken_ = false;
    bool started_ = false;
    bool enabledSeen_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;

  private:
    friend class GameObject;
    friend class Registry;
    friend class Engine;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
};

}  // namespace rw
