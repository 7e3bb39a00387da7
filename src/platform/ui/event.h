// A bindable event: a list of calls to named operations of components, written in data, plus
// listeners added by code at run time. Buttons, toggles, pointer triggers and dialogue lines use it.
//
// Data form (a list; every entry one call, run in order):
//   [{"target": "Canvas/ShopPanel", "component": "StartUI", "op": "OpenShop"},
//    {"target": ".", "component": "PlayerMovement", "op": "LeftPress"},
//    {"target": "Village", "component": "StartUI", "op": "SetLanguage", "arg": 1}]
// `target` is an object path from a scene root (or from the template root), "." for the object that
// carries the event. The component and operation are checked against the reflection registry at
// load; the constant `arg` must suit the operation (a number for int and float operations, a
// boolean for bool ones, a string for string ones). A call without `arg` to an operation that
// takes one receives the event's own value (a toggle passes its new state, a text input its text;
// a button has none, so such an operation gets 0, false or "").
//
// Invoke runs on the game thread; a call whose target is gone, or lacks the component, does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/reflect.h"

namespace rw {

class Engine;

struct EventCall {
    std::string target = ".";
    std::string component;
    std::string op;
    OpArg arg;                 // std::monostate when none was given
    Ref<GameObject> resolved;  // filled when the owning scene or template is built
};

class BoundEvent {
  public:
    std::vector<EventCall> calls;

    // Runs every data call, then every live listener. `context` is the object that carries the
    // event (where "." points, and whose engine resolves paths); `value` is the event's own value.
    void Invoke(GameObject* context, const OpArg& value = {});
    void Invoke(Engine& engine, const OpArg& value = {});  // for events held by data assets

    // A listener lives as long as its owner (a component or object); pass nullptr to tie it to nothing.
    void AddListener(const Tracked* owner, std::function<void()> fn);
    void AddListener(const Tracked* owner, std::function<void(const OpArg&)> fn);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const;
    bool empty() const { return calls.empty() && ListenerCount() == 0; }

    // The calls as text, one per line ("Canvas/Shop StartUI.OpenShop(1)"), for dumps and messages.
    std::string Describe() const;

  private:
    struct Listener {
        std::shared_ptr<LifeToken> life;  // null: always live
        std::function<void(const OpArg&)> fn;
    };
    void Run(Engine* engine, GameObject* context, const OpArg& value);
    std::vector<Listener> listeners_;
};

// Finds the named operation on a component of the named type; null when either is unknown.
const OpInfo* FindOperation(const std::string& componentType, const std::string& op);

template <>
struct Codec<EventCall> {
    static bool Read(const Json& j, EventCall& out, DecodeContext& ctx, const std::string& path);
    static void Write(const EventCall& v, Json& out);
    static std::string Name() { return "an event call {target, component, op, arg}"; }
};

template <>
struct Codec<BoundEvent> {
    static bool Read(const Json& j, BoundEvent& out, DecodeContext& ctx, const std::string& path);
    static void Write(const BoundEvent& v, Json& out) { Codec<std::vector<EventCall>>::Write(v.calls, out); }
    static std::string Name() { return "a list of event calls"; }
};

}  // namespace rw
