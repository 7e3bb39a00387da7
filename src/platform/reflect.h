// The reflection registry: every component type (and every plain struct kept in component fields)
// registers its data name, its fields and its named operations next to its class:
//
//   RW_COMPONENT(Player) {
//       RW_FIELD(speed);                           // data name = member name
//       RW_FIELD(arrow);                           // TemplateRef, Ref<...>, lists, structs...
//       t.Field("skillType", &Player::type);       // a data name of its own
//       RW_OP(SetAttackingTrue);
//   }
//   RW_COMPONENT_BASE(Skeleton, Enemy) { ... }     // inherits Enemy's fields and operations
//   RW_STRUCT(Sound) { RW_FIELD(name); }
//
// The same registry builds objects from data, binds events by name and dumps state as JSON.
// Type descriptions are static facts of the program; a duplicate data name is a start-up error.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/data_errors.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/template_ref.h"

namespace rw {

using Json = nlohmann::json;
class Engine;
class DataSet;
struct ObjectDef;

// A constant argument of a named operation (button, animation or dialogue event).
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;
std::string OpArgText(const OpArg& a);

// Where field decoding reports faults and leaves references to resolve.
struct PendingRef {
    std::string path;      // object path, "." = the owning object
    std::string jsonPath;  // for messages
    std::string expected;  // "GameObject" or a component name
    GameObject* self = nullptr;
    std::function<bool(GameObject*)> assign;  // false when the target lacks the component
};

struct DecodeContext {
    DataErrors* errors = nullptr;
    std::string file;
    const DataSet* data = nullptr;
    GameObject* self = nullptr;                  // the object being built (null when only validating)
    std::vector<PendingRef>* pending = nullptr;  // build: references resolved after the tree exists
    Engine* liveEngine = nullptr;                // live edits: references resolve at once by path
    // Validation: does `path` (seen from the object being checked) name an object carrying the
    // component `componentType` (null: any object)? Sets `why` when not.
    std::function<bool(const std::string& path, const std::type_info* componentType, std::string& why)>
        checkRef;

    void Fail(const std::string& jsonPath, const std::string& message) const {
        if (errors) errors->Add(file, jsonPath, message);
    }
};

// The names of an enumeration's values (value i is names[i]), so data and scripts may write
// "Radial" for 3. Registered next to the enumeration: RW_ENUM_NAMES(FillMethod, "fill method",
// "None", "Horizontal", "Vertical", "Radial").
struct EnumNames {
    std::string what;  // "fill method", for messages
    std::vector<std::string> names;
};
const EnumNames* FindEnumNames(const std::type_index& type);
void AddEnumNames(const std::type_index& type, EnumNames names);
// Reads a name of `names` (or any integer, checked against the names when `inRange`) as its number.
bool ReadNamedValue(const Json& j, int& out, const EnumNames& names, bool inRange, DecodeContext& ctx,
                    const std::string& path);

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(void* obj, const Json& value, DecodeContext& ctx, const std::string& path)> read;
    std::function<Json(const void* obj)> write;
    // Value names when the field is an enumeration or a number with named values (else null).
    std::function<const EnumNames*()> names;
};

// What an operation takes. Several: two or more arguments, or one a constant cannot hold (a
// vector); such an operation is called from code and from scripts, never bound in data.
enum class ArgKind { None, Bool, Int, Float, String, Several };

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* obj, const OpArg& arg)> call;
    // Operations of kind Several: the arguments as a JSON array, each decoded as a field of its
    // type would be; false (with the fault in ctx) when they do not decode.
    std::function<bool(void* obj, const Json& args, DecodeContext& ctx, const std::string& path)>
        callWithArgs;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::type_index baseType = typeid(void);
    const TypeInfo* base = nullptr;

    const FieldInfo* FindField(const std::string& n) const;
    const OpInfo* FindOp(const std::string& n) const;
    bool IsA(const TypeInfo* other) const;
    std::vector<std::string> FieldNames() const;
    std::vector<std::string> OpNames() const;
};

class Registry {
  public:
    static Registry& Get();

    void Add(TypeInfo info);
    // Links base types and reports duplicates; call once at start-up. Returns fault lines.
    std::vector<std::string> Finalize();

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(const std::type_index& t) const;
    std::vector<std::string> ComponentNames() const;
    std::unique_ptr<Component> Create(const std::string& name) const;
    static std::unique_ptr<Component> Create(const TypeInfo& type);

  private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<std::string> duplicates_;
};

// Checks a TypeInfo call with the right pointer: components are passed as Component*.
inline void* FieldTarget(Component* c) {
    return static_cast<void*>(c);
}

// ---- field codecs --------------------------------------------------------------------------

template <class T, class = void>
struct Codec {
    // Any class without its own codec must be a registered struct.
    static bool Read(const Json& j, T& out, DecodeContext& ctx, const std::string& path);
    static Json Write(const T& v);
    static std::string Name();
};

template <>
struct Codec<bool> {
    static bool Read(const Json& j, bool& out, DecodeContext& ctx, const std::string& path);
    static Json Write(const bool& v) { return v; }
    static std::string Name() { return "a boolean"; }
};
template <>
struct Codec<int> {
    static bool Read(const Json& j, int& out, DecodeContext& ctx, const std::string& path);
    static Json Write(const int& v) { return v; }
    static std::string Name() { return "an integer"; }
};
template <>
struct Codec<float> {
    static bool Read(const Json& j, float& out, DecodeContext& ctx, const std::string& path);
    static Json Write(const float& v) { return v; }
    static std::string Name() { return "a number"; }
};
template <>
struct Codec<double> {
    static bool Read(const Json& j, double& out, DecodeContext& ctx, const std::string& path);
    static Json Write(const double& v) { return v; }
    static std::string Name() { return "a number"; }
};
template <>
struct Codec<std::string> {
    static bool Read(const Json& j, std::string& out, DecodeContext& ctx, const std::string& path);
    static Json Write(const std::string& v) { return v; }
    static std::string Name() { return "a string"; }
};
template <>
struct Codec<glm::vec2> {
    static bool Read(const Json& j, glm::vec2& out, DecodeContext& ctx, const std::string& path);
    static Json Write(const glm::vec2& v) { return Json::array({v.x, v.y}); }
    static std::string Name() { return "[x, y]"; }
};
template <>
struct Codec<glm::vec3> {
    static bool Read(const Json& j, glm::vec3& out, DecodeContext& ctx, const std::string& path);
    static Json Write(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static std::string Name() { return "[x, y, z]"; }
};
// Colours and other 4-vectors: [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<glm::vec4> {
    static bool Read(const Json& j, glm::vec4& out, DecodeContext& ctx, const std::string& path);
    static Json Write(const glm::vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static std::string Name() { return "[r, g, b, a] or \"#RRGGBB\""; }
};
// An enumeration with registered names is read by name or number and written by name; one
// without names is a number.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const Json& j, E& out, DecodeContext& ctx, const std::string& path) {
        int v = 0;
        const EnumNames* names = FindEnumNames(typeid(E));
        if (names ? !ReadNamedValue(j, v, *names, true, ctx, path) : !Codec<int>::Read(j, v, ctx, path))
            return false;
        out = static_cast<E>(v);
        return true;
    }
    static Json Write(const E& v) {
        const EnumNames* names = FindEnumNames(typeid(E));
        const auto i = static_cast<std::size_t>(v);
        if (names && i < names->names.size()) return names->names[i];
        return static_cast<int>(v);
    }
    static std::string Name() {
        const EnumNames* names = FindEnumNames(typeid(E));
        return names ? "a " + names->what : "an integer";
    }
};
template <>
struct Codec<TemplateRef> {
    static bool Read(const Json& j, TemplateRef& out, DecodeContext& ctx, const std::string& path);
    static Json Write(const TemplateRef& v) { return v.name.empty() ? Json() : Json(v.name); }
    static std::string Name() { return "a template name"; }
};

// Resolves an object path against live objects (runner edits) or queues it (building).
bool ReadObjectPath(const Json& j, DecodeContext& ctx, const std::string& path,
                    const std::type_info* componentType, const std::string& expected,
                    std::function<bool(GameObject*)> assign);
std::string ObjectPathOf(const GameObject* go);

template <class T>
struct Codec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& out, DecodeContext& ctx, const std::string& path) {
        out.reset();
        Ref<T>* slot = &out;
        if constexpr (std::is_same_v<T, GameObject>) {
            return ReadObjectPath(j, ctx, path, nullptr, "GameObject", [slot](GameObject* go) {
                slot->reset(go);
                return true;
            });
        } else {
            return ReadObjectPath(j, ctx, path, &typeid(T), Name(), [slot](GameObject* go) {
                T* c = go->GetComponent<T>();
                slot->reset(c);
                return c != nullptr;
            });
        }
    }
    static Json Write(const Ref<T>& v) {
        if (!v) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return ObjectPathOf(v.get());
        } else {
            return ObjectPathOf(&v->gameObject());
        }
    }
    static std::string Name();
};

template <class T>
struct Codec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& out, DecodeContext& ctx, const std::string& path) {
        if (!j.is_array()) {
            ctx.Fail(path,
                     "expected a list of " + Codec<T>::Name() + ", found " + std::string(j.type_name()));
            return false;
        }
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i)
            ok = Codec<T>::Read(j[i], out[i], ctx, path + "/" + std::to_string(i)) && ok;
        return ok;
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Codec<T>::Write(e));
        return a;
    }
    static std::string Name() { return "a list"; }
};

// A value that may be left out: empty when absent (null reads as absent too), written as null.
template <class T>
struct Codec<std::optional<T>> {
    static bool Read(const Json& j, std::optional<T>& out, DecodeContext& ctx, const std::string& path) {
        out.reset();
        if (j.is_null()) return true;
        T v{};
        if (!Codec<T>::Read(j, v, ctx, path)) return false;
        out = std::move(v);
        return true;
    }
    static Json Write(const std::optional<T>& v) { return v ? Codec<T>::Write(*v) : Json(); }
    static std::string Name() { return Codec<T>::Name(); }
};

// An object of values by name: {"Idle": {...}, "Walk": {...}}.
template <class T>
struct Codec<std::map<std::string, T>> {
    static bool Read(const Json& j, std::map<std::string, T>& out, DecodeContext& ctx,
                     const std::string& path) {
        if (!j.is_object()) {
            ctx.Fail(path, "expected an object of " + Codec<T>::Name() + " by name, found " +
                               std::string(j.type_name()));
            return false;
        }
        out.clear();
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it)
            ok = Codec<T>::Read(it.value(), out[it.key()], ctx, path + "/" + it.key()) && ok;
        return ok;
    }
    static Json Write(const std::map<std::string, T>& v) {
        Json o = Json::object();
        for (const auto& [k, e] : v) o[k] = Codec<T>::Write(e);
        return o;
    }
    static std::string Name() { return "an object by name"; }
};

// Reads the fields of a registered struct or component from a JSON object, reporting unknown
// (with a suggestion) and mistyped fields. `obj` is T* for structs and Component* for components.
bool ReadFields(const TypeInfo& type, void* obj, const Json& j, DecodeContext& ctx, const std::string& path,
                const std::vector<std::string>& skipKeys = {});
Json WriteFields(const TypeInfo& type, const void* obj);

// Reads a whole data file (its "format" aside) into a registered struct; a check pass for the
// rules across fields follows in the file's loader.
template <class T>
bool ReadDataFile(const Json& json, T& out, const std::string& file, DataErrors& errors,
                  const DataSet* data = nullptr) {
    DecodeContext ctx;
    ctx.errors = &errors;
    ctx.file = file;
    ctx.data = data;
    const std::size_t before = errors.size();
    const TypeInfo* info = Registry::Get().Find(std::type_index(typeid(T)));
    if (!info) {
        ctx.Fail("", "internal: " + std::string(typeid(T).name()) + " is not a registered struct");
        return false;
    }
    if (!json.is_object()) {
        ctx.Fail("", "expected an object, found " + std::string(json.type_name()));
        return false;
    }
    return ReadFields(*info, &out, json, ctx, "", {"format"}) && errors.size() == before;
}

template <class T, class V>
bool Codec<T, V>::Read(const Json& j, T& out, DecodeContext& ctx, const std::string& path) {
    const TypeInfo* info = Registry::Get().Find(std::type_index(typeid(T)));
    if (!info) {
        ctx.Fail(path, "internal: type without a codec or registration");
        return false;
    }
    if (!j.is_object()) {
        ctx.Fail(path, "expected an object (" + info->name + "), found " + std::string(j.type_name()));
        return false;
    }
    return ReadFields(*info, &out, j, ctx, path);
}
template <class T, class V>
Json Codec<T, V>::Write(const T& v) {
    const TypeInfo* info = Registry::Get().Find(std::type_index(typeid(T)));
    return info ? WriteFields(*info, &v) : Json();
}
template <class T, class V>
std::string Codec<T, V>::Name() {
    const TypeInfo* info = Registry::Get().Find(std::type_index(typeid(T)));
    return info ? info->name : "an object";
}
template <class T>
std::string Codec<Ref<T>>::Name() {
    if constexpr (std::is_same_v<T, GameObject>) {
        return "GameObject";
    } else {
        const TypeInfo* info = Registry::Get().Find(std::type_index(typeid(T)));
        return info ? info->name : "a component";
    }
}

// ---- describing a type ---------------------------------------------------------------------

template <class T>
class TypeBuilder {
  public:
    using Type = T;
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    static T* Cast(void* obj) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(obj));
        } else {
            return static_cast<T*>(obj);
        }
    }
    static const T* Cast(const void* obj) { return Cast(const_cast<void*>(obj)); }

    // A field whose data name differs from the member's; RW_FIELD(member) when they are the same.
    // A member of a base class is accepted as a member of T.
    template <class M, class C>
    TypeBuilder& Field(const std::string& name, M C::*baseMember) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
        M T::*member = baseMember;
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<M>::Name();
        f.read = [member](void* obj, const Json& j, DecodeContext& ctx, const std::string& path) {
            return Codec<M>::Read(j, Cast(obj)->*member, ctx, path);
        };
        f.write = [member](const void* obj) { return Codec<M>::Write(Cast(obj)->*member); };
        if constexpr (std::is_enum_v<M>) f.names = [] { return FindEnumNames(typeid(M)); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Names for the values of the field just added, a number: data may write "Defensive" for 1.
    // Any number is still read, and the field is written (dumped) as its number.
    //   RW_FIELD(type).Named("skill type", {"Offensive", "Defensive", "BuffAura"});
    TypeBuilder& Named(const std::string& what, std::vector<std::string> names) {
        FieldInfo& f = info_.fields.back();
        auto table = std::make_shared<const EnumNames>(EnumNames{what, std::move(names)});
        f.read = [table, plain = std::move(f.read)](void* obj, const Json& j, DecodeContext& ctx,
                                                    const std::string& path) {
            if (!j.is_string()) return plain(obj, j, ctx, path);
            int v = 0;
            return ReadNamedValue(j, v, *table, false, ctx, path) && plain(obj, Json(v), ctx, path);
        };
        f.names = [table] { return table.get(); };
        return *this;
    }

    TypeBuilder& Op(const std::string& name, void (T::*fn)()) {
        return AddOp(name, ArgKind::None, [fn](T* t, const OpArg&) { (t->*fn)(); });
    }
    TypeBuilder& Op(const std::string& name, void (T::*fn)(bool)) {
        return AddOp(name, ArgKind::Bool, [fn](T* t, const OpArg& a) { (t->*fn)(ArgAs<bool>(a)); });
    }
    TypeBuilder& Op(const std::string& name, void (T::*fn)(int)) {
        return AddOp(name, ArgKind::Int, [fn](T* t, const OpArg& a) { (t->*fn)(ArgAs<int>(a)); });
    }
    TypeBuilder& Op(const std::string& name, void (T::*fn)(float)) {
        return AddOp(name, ArgKind::Float, [fn](T* t, const OpArg& a) { (t->*fn)(ArgAs<float>(a)); });
    }
    TypeBuilder& Op(const std::string& name, void (T::*fn)(const std::string&)) {
        return AddOp(name, ArgKind::String, [fn](T* t, const OpArg& a) { (t->*fn)(ArgAs<std::string>(a)); });
    }
    TypeBuilder& Op(const std::string& name, void (T::*fn)(std::string)) {
        return AddOp(name, ArgKind::String, [fn](T* t, const OpArg& a) { (t->*fn)(ArgAs<std::string>(a)); });
    }
    // Operations of any other shape: give the argument kind and a callable (T&, const OpArg&).
    TypeBuilder& OpWith(const std::string& name, ArgKind kind, std::function<void(T&, const OpArg&)> f) {
        return AddOp(name, kind, [f](T* t, const OpArg& a) { f(*t, a); });
    }

    // Operations of any other shape (several arguments, a vector, a result that is dropped).
    template <class R, class... A>
    TypeBuilder& Op(const std::string& name, R (T::*fn)(A...)) {
        return AddAnyOp<A...>(name, [fn](T* t, std::decay_t<A>&... a) { (t->*fn)(a...); });
    }
    template <class R, class... A>
    TypeBuilder& Op(const std::string& name, R (T::*fn)(A...) const) {
        return AddAnyOp<A...>(name, [fn](T* t, std::decay_t<A>&... a) { (t->*fn)(a...); });
    }

    template <class A>
    static constexpr ArgKind KindOf() {
        if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
        if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
        if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
        if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
        return ArgKind::Several;
    }

    template <class A>
    static A ArgAs(const OpArg& a) {
        if constexpr (std::is_same_v<A, bool>) {
            if (auto* b = std::get_if<bool>(&a)) return *b;
            if (auto* i = std::get_if<int>(&a)) return *i != 0;
            return false;
        } else if constexpr (std::is_same_v<A, int>) {
            if (auto* i = std::get_if<int>(&a)) return *i;
            if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
            if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
            return 0;
        } else if constexpr (std::is_same_v<A, float>) {
            if (auto* f = std::get_if<float>(&a)) return *f;
            if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
            return 0.0f;
        } else {
            if (auto* s = std::get_if<std::string>(&a)) return *s;
            return std::string();
        }
    }

  private:
    template <class... A>
    static constexpr ArgKind KindOfArgs() {
        if constexpr (sizeof...(A) == 0) {
            return ArgKind::None;
        } else if constexpr (sizeof...(A) == 1) {
            return (KindOf<std::decay_t<A>>(), ...);
        } else {
            return ArgKind::Several;
        }
    }
    template <class... A, class F>
    TypeBuilder& AddAnyOp(const std::string& name, F invoke) {
        constexpr std::size_t n = sizeof...(A);
        constexpr ArgKind kind = KindOfArgs<A...>();
        AddOp(name, kind, [invoke](T* t, [[maybe_unused]] const OpArg& a) {
            if constexpr (kind == ArgKind::None) {
                invoke(t);
            } else if constexpr (kind != ArgKind::Several) {
                std::tuple<std::decay_t<A>...> v{ArgAs<std::decay_t<A>>(a)...};
                std::apply([&](auto&... x) { invoke(t, x...); }, v);
            }
            // Several: refused at load, a constant cannot hold its arguments.
        });
        info_.ops.back().callWithArgs = [invoke](void* obj, const Json& args, DecodeContext& ctx,
                                                 const std::string& path) {
            if (!args.is_array() || args.size() != n) {
                ctx.Fail(path, "expected " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") +
                                   ", found " + std::to_string(args.is_array() ? args.size() : 1));
                return false;
            }
            std::tuple<std::decay_t<A>...> v{};
            if (!ReadArgs(args, v, ctx, path, std::index_sequence_for<A...>{})) return false;
            std::apply([&](auto&... x) { invoke(Cast(obj), x...); }, v);
            return true;
        };
        return *this;
    }
    template <class Tuple, std::size_t... I>
    static bool ReadArgs(const Json& args, Tuple& v, DecodeContext& ctx, const std::string& path,
                         std::index_sequence<I...>) {
        bool ok = true;
        ((ok = Codec<std::tuple_element_t<I, Tuple>>::Read(args[I], std::get<I>(v), ctx,
                                                           path + "/" + std::to_string(I)) &&
               ok),
         ...);
        return ok;
    }

    TypeBuilder& AddOp(const std::string& name, ArgKind kind, std::function<void(T*, const OpArg&)> f) {
        OpInfo op;
        op.name = name;
        op.arg = kind;
        op.call = [f](void* obj, const OpArg& a) { f(Cast(obj), a); };
        info_.ops.push_back(std::move(op));
        return *this;
    }
    TypeInfo& info_;
};

template <class T, class Base = void>
struct TypeRegistrar {
    TypeRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
        TypeInfo info;
        info.name = name;
        info.type = std::type_index(typeid(T));
        if constexpr (std::is_base_of_v<Component, T>) {
            info.isComponent = true;
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        if constexpr (!std::is_void_v<Base>) info.baseType = std::type_index(typeid(Base));
        TypeBuilder<T> b(info);
        describe(b);
        Registry::Get().Add(std::move(info));
    }
};

#define RW_REFLECT_IMPL(Type, Base, Name)                                                      \
    static void RwDescribe_##Type(::rw::TypeBuilder<Type>& t);                                 \
    static const ::rw::TypeRegistrar<Type, Base> rwRegistrar_##Type{Name, &RwDescribe_##Type}; \
    static void RwDescribe_##Type([[maybe_unused]] ::rw::TypeBuilder<Type>& t)

template <class Builder>
using ReflectedType = typename std::remove_reference_t<Builder>::Type;

// Inside a description: a field or an operation whose data name is the member's own name.
#define RW_FIELD(member) t.Field(#member, &::rw::ReflectedType<decltype(t)>::member)
#define RW_OP(member) t.Op(#member, &::rw::ReflectedType<decltype(t)>::member)

#define RW_ENUM_NAMES_AT(Line, Type, What, ...) \
    static const bool rwEnumNames_##Line = (::rw::AddEnumNames(typeid(Type), {What, {__VA_ARGS__}}), true)
#define RW_ENUM_NAMES_LINE(Line, Type, What, ...) RW_ENUM_NAMES_AT(Line, Type, What, __VA_ARGS__)
#define RW_ENUM_NAMES(Type, What, ...) RW_ENUM_NAMES_LINE(__LINE__, Type, What, __VA_ARGS__)

#define RW_COMPONENT(Type) RW_REFLECT_IMPL(Type, void, #Type)
#define RW_COMPONENT_BASE(Type, Base) RW_REFLECT_IMPL(Type, Base, #Type)
#define RW_STRUCT(Type) RW_REFLECT_IMPL(Type, void, #Type)

}  // namespace rw
