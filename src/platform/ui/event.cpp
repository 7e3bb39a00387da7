/*
 * Runs bindable events and reads and writes their data form. Reading checks each call's component,
 * operation and constant against the reflection registry, then asks for its target object to be
 * resolved once the scene or template is built. Invoking goes through Run, which makes the data
 * calls in order and then calls the code listeners that are still live. Calls and listeners are
 * kept apart: reading new data replaces the first and leaves the second.
 */
#include "platform/ui/event.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/engine.h"

namespace rw {

const OpInfo* FindOperation(const std::string& componentType, const std::string& op) {
    const TypeInfo* t = Registry::Get().Find(componentType);
    // The registry also holds plain reflected structs, such as EventCallFile below, and these are
    // not valid targets.
    if (!t || !t->isComponent) return nullptr;
    return t->FindOp(op);
}

void BoundEvent::AddListener(const Tracked* owner, std::function<void()> fn) {
    // Wraps the handler to ignore the value, so both kinds of listener share one list and keep the
    // order they were added in.
    AddListener(owner, std::function<void(const OpArg&)>([f = std::move(fn)](const OpArg&) { f(); }));
}

void BoundEvent::AddListener(const Tracked* owner, std::function<void(const OpArg&)> fn) {
    // Holds the owner's life token rather than the owner, so a listener can be found dead after
    // its owner is gone. A null token means no owner and counts as live.
    listeners_.push_back({owner ? owner->Life() : nullptr, std::move(fn)});
}

// Skips dead listeners without removing them; Run does the removal.
std::size_t BoundEvent::ListenerCount() const {
    std::size_t n = 0;
    for (const auto& l : listeners_)
        if (!l.life || l.life->alive) ++n;
    return n;
}

void BoundEvent::Invoke(GameObject* context, const OpArg& value) {
    // Without a context there is no engine to search paths with, so only data calls already
    // resolved can run; listeners run either way.
    Run(context ? &context->engine() : nullptr, context, value);
}

void BoundEvent::Invoke(Engine& engine, const OpArg& value) {
    Run(&engine, nullptr, value);
}

void BoundEvent::Run(Engine* engine, GameObject* context, const OpArg& value) {
    // Copies, because a handler may rebind this very event or destroy its owner.
    const std::vector<EventCall> callsNow = calls;
    for (const auto& call : callsNow) {
        // Prefers the object bound at build time and searches by path only when that reference is
        // empty.
        GameObject* go = call.resolved.get();
        if (!go) {
            if (engine)
                go = engine->FindFrom(context, call.target);
            else if (call.target == ".")
                go = context;
        }
        if (!go || go->destroying()) continue;
        // Looked up on every run, because the component may have gone from the object since
        // loading.
        Component* c = go->FindComponentByName(call.component);
        if (!c || !c->type()) continue;
        const OpInfo* op = c->type()->FindOp(call.op);
        if (!op) continue;
        // A constant from the data wins over the event's value. When a toggle turns on, a call
        // without `arg` to a bool operation gets true, while one with `arg` false still gets
        // false. Operations without an argument get the empty variant.
        const bool useValue = std::holds_alternative<std::monostate>(call.arg) && op->arg != ArgKind::None;
        op->call(FieldTarget(c), useValue ? value : call.arg);
    }
    // Dead listeners are dropped after the data calls, so those whose owners died during these
    // calls go too.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) { return l.life && !l.life->alive; }),
                     listeners_.end());
    // Handlers may change listeners_ while this copy is walked: a listener added now first runs at
    // the next Invoke, and one cleared now still runs this time. Liveness is tested again for each
    // entry because an earlier handler may have ended a later one's owner.
    const std::vector<Listener> now = listeners_;
    for (const auto& l : now)
        if (!l.life || l.life->alive) l.fn(value);
}

std::string BoundEvent::Describe() const {
    std::string out;
    for (const auto& c : calls) {
        if (!out.empty()) out += "\n";
        out += c.target + " " + c.component + "." + c.op + "(";
        if (!std::holds_alternative<std::monostate>(c.arg)) out += OpArgText(c.arg);
        out += ")";
    }
    return out;
}

// ---- codecs ------------------------------------------------------------------------------------

// Reads `arg` as the kind the operation takes, so a call fails at load rather than doing the wrong thing.
static bool ReadArg(const Json& j, ArgKind kind, OpArg& out, DecodeContext& ctx, const std::string& path) {
    // Each case reads into a local of the exact type, so the variant holds the alternative the
    // operation expects: a JSON 1 for a float operation is stored as the float 1, not as an int.
    switch (kind) {
        case ArgKind::None:
            ctx.Fail(path, "the operation takes no argument");
            return false;
        case ArgKind::Bool: {
            bool b = false;
            if (!Codec<bool>::Read(j, b, ctx, path)) return false;
            out = b;
            return true;
        }
        case ArgKind::Int: {
            int i = 0;
            if (!Codec<int>::Read(j, i, ctx, path)) return false;
            out = i;
            return true;
        }
        case ArgKind::Float: {
            float f = 0.0f;
            if (!Codec<float>::Read(j, f, ctx, path)) return false;
            out = f;
            return true;
        }
        case ArgKind::String: {
            std::string s;
            if (!Codec<std::string>::Read(j, s, ctx, path)) return false;
            out = s;
            return true;
        }
        case ArgKind::Several:
            break;  // refused where the call is read
    }
    return false;
}

namespace {

// A call as written; the component, the operation and the constant are checked once read.
struct EventCallFile {
    std::string target = ".";
    std::string component;
    std::string op;
    // Kept as raw JSON because its type depends on the operation, which is known only after the
    // other fields are read.
    std::optional<JsonValue> arg;
};

}  // namespace

RW_REFLECT_IMPL(EventCallFile, void, "EventCall") {
    RW_FIELD(target);
    RW_FIELD(component).Required("a component name");
    RW_FIELD(op).Required("an operation of the component");
    RW_FIELD(arg);
}

bool Codec<EventCall>::Read(const Json& j, EventCall& out, DecodeContext& ctx, const std::string& path) {
    // Starts from a fresh call so that no old argument or resolved object survives a reread.
    out = EventCall{};
    static const TypeInfo* const fileType = Registry::Get().Find(std::type_index(typeid(EventCallFile)));
    EventCallFile f;
    if (!ExpectObject(j, ctx, path, Name()) || !ReadFields(*fileType, &f, j, ctx, path)) return false;
    out.target = std::move(f.target);
    out.component = std::move(f.component);
    out.op = std::move(f.op);
    bool ok = true;

    // An unknown component or operation ends the read, since the later checks depend on both.
    const TypeInfo* type = Registry::Get().Find(out.component);
    if (!type || !type->isComponent) {
        ctx.Fail(path + "/component",
                 UnknownName("component", out.component, Registry::Get().ComponentNames()));
        return false;
    }
    const OpInfo* op = type->FindOp(out.op);
    if (!op) {
        ctx.Fail(path + "/op", UnknownName("operation", out.op, type->OpNames(), out.component));
        return false;
    }
    if (op->arg == ArgKind::Several) {
        ctx.Fail(path + "/op", "\"" + out.op + "\" takes arguments an event cannot hold; call it from code");
        return false;
    }
    // A bad constant only clears `ok`, so a wrong target is still looked at in the same pass.
    if (f.arg && !ReadArg(*f.arg->value, op->arg, out.arg, ctx, path + "/arg")) ok = false;

    // The target must exist where the event lives; resolved now when building so "." and
    // template-relative paths reach the right object.
    EventCall* slot = &out;
    // Copied into the callback, which may run only at build time, after this function has
    // returned. The callback also keeps `slot`, so the EventCall must stay at its address until
    // then.
    const std::string component = out.component;
    const Json targetJson = out.target;
    // ReadObjectPath stands before `ok` in the && so that it runs even when the argument has
    // already failed.
    ok = ReadObjectPath(targetJson, ctx, path + "/target", nullptr, component,
                        [slot, component](GameObject* go) {
                            if (!go->FindComponentByName(component)) return false;
                            slot->resolved.reset(go);
                            return true;
                        }) &&
         ok;
    return ok;
}

// `resolved` is not written, as reading rebuilds it from the target path.
void Codec<EventCall>::Write(const EventCall& v, Json& j) {
    j = Json::object();
    j["target"] = v.target;
    j["component"] = v.component;
    j["op"] = v.op;
    struct V {
        // std::visit needs a case for every alternative; the test below keeps this one from being
        // used.
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(bool b) const { return b; }
        Json operator()(int i) const { return i; }
        Json operator()(float f) const { return f; }
        Json operator()(const std::string& s) const { return s; }
    };
    // The key is left out when there is no constant, so the call, once read back, still takes the
    // event's own value.
    if (!std::holds_alternative<std::monostate>(v.arg)) j["arg"] = std::visit(V{}, v.arg);
}

bool Codec<BoundEvent>::Read(const Json& j, BoundEvent& out, DecodeContext& ctx, const std::string& path) {
    // Rebinding from data replaces the data calls only; code listeners stay.
    out.calls.clear();
    // A null leaves the event with no data calls, the list having just been cleared.
    if (j.is_null()) return true;
    // Reserve first: pending references keep pointers into the list until the build resolves them.
    if (j.is_array()) out.calls.reserve(j.size());
    return Codec<std::vector<EventCall>>::Read(j, out.calls, ctx, path);
}

}  // namespace rw
