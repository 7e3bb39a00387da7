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
//
// The JSON library is only declared here: every step that reads or writes a JSON value is a
// function in reflect.cpp, so a file with a description block does not compile the library.
// Codecs write into a value they are given (`Write(v, out)`); a file that works with JSON values
// itself includes <nlohmann/json.hpp>.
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
#include <nlohmann/json_fwd.hpp>

#include "platform/component.h"
#include "platform/data_errors.h"
#include "platform/game_object.h"
#include "platform/random.h"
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

// A field's writer: `write(obj)` gives the value (where the JSON library is included),
// `write.into(obj, out)` writes it into `out`.
struct FieldWriter {
    std::function<void(const void* obj, Json& out)> into;
    Json operator()(const void* obj) const;
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(void* obj, const Json& value, DecodeContext& ctx, const std::string& path)> read;
    FieldWriter write;
    // Value names when the field is an enumeration or a number with named values (else null).
    std::function<const EnumNames*()> names;
    // Set when the field must be given: what it holds, for the fault when it is not.
    std::string required;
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
    bool hasRequired = false;  // a field of its own is required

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

// A whole number that an int holds (18446744073709551615 is not -1), and a number that a float
// holds (1e39 is not infinity): false for anything else.
bool IntOf(const Json& j, int& out);
bool FloatOf(const Json& j, float& out);

// A value as a message shows it: its JSON text, bytes that are not UTF-8 replaced, cut short past
// a line's worth.
std::string ShownValue(const Json& j);
// What a message says was found: `number 3`, `string "x"`, `null`, `object {"a": 1}`.
std::string FoundValue(const Json& j);

// A kind of name the data set holds (sprites, sorting layers): whether it holds `name`, and every
// one it holds, for the hint.
struct NameCheck {
    const char* what;  // "sprite", for messages
    bool (*known)(const DataSet& data, const std::string& name);
    std::vector<std::string> (*names)(const DataSet& data);
};
// Makes a string field a name of that kind (TypeBuilder::NameOf).
void CheckFieldName(FieldInfo& f, const NameCheck& check);

// Lets a number field be written by the names of its values as well (TypeBuilder::Named).
void NameFieldValues(FieldInfo& f, const std::string& what, std::vector<std::string> names);
// An operation's arguments: false with a fault unless `args` is a list of `count`.
bool ExpectArgs(const Json& args, std::size_t count, DecodeContext& ctx, const std::string& path);
// How many arguments a call's list holds.
std::size_t ArgCount(const Json& args);
// Between `least` and `most` of them.
bool ExpectArgs(const Json& args, std::size_t least, std::size_t most, DecodeContext& ctx,
                const std::string& path);

// Checks a TypeInfo call with the right pointer: components are passed as Component*.
inline void* FieldTarget(Component* c) {
    return static_cast<void*>(c);
}

// ---- field codecs --------------------------------------------------------------------------

// The JSON steps the codec templates are built from (reflect.cpp).
// A list: its size, or a fault "expected a list of <what>" when `j` is not one.
bool ReadListSize(const Json& j, std::size_t& size, DecodeContext& ctx, const std::string& path,
                  const std::string& what);
// An object: false with "expected <what>, found ..." when `j` is not one.
bool ExpectObject(const Json& j, DecodeContext& ctx, const std::string& path, const std::string& what);
// Each member of an object, in order; false when any `read` is.
bool ReadMembers(const Json& j, const std::function<bool(const std::string& key, const Json& value)>& read);
const Json& ItemOf(const Json& list, std::size_t i);
bool IsNull(const Json& j);
void WriteNull(Json& out);
// `out` becomes a list of `size` nulls / an empty object; the slots are then written in place.
void WriteList(Json& out, std::size_t size);
Json& ItemOf(Json& list, std::size_t i);
void WriteObject(Json& out);
Json& MemberOf(Json& object, const std::string& key);
// A value with names, written by name when it has one (else as its number).
void WriteNamedValue(int v, const EnumNames* names, Json& out);
// A name, or null when empty: how named assets (templates, clips, conversations...) are written.
void WriteNameOrNull(const std::string& name, Json& out);

template <class T, class = void>
struct Codec {
    // Any class without its own codec must be a registered struct.
    static bool Read(const Json& j, T& out, DecodeContext& ctx, const std::string& path);
    static void Write(const T& v, Json& out);
    static std::string Name();
};

template <>
struct Codec<bool> {
    static bool Read(const Json& j, bool& out, DecodeContext& ctx, const std::string& path);
    static void Write(const bool& v, Json& out);
    static std::string Name() { return "a boolean"; }
};
template <>
struct Codec<int> {
    static bool Read(const Json& j, int& out, DecodeContext& ctx, const std::string& path);
    static void Write(const int& v, Json& out);
    static std::string Name() { return "an integer"; }
};
template <>
struct Codec<float> {
    static bool Read(const Json& j, float& out, DecodeContext& ctx, const std::string& path);
    static void Write(const float& v, Json& out);
    static std::string Name() { return "a number"; }
};
template <>
struct Codec<double> {
    static bool Read(const Json& j, double& out, DecodeContext& ctx, const std::string& path);
    static void Write(const double& v, Json& out);
    static std::string Name() { return "a number"; }
};
template <>
struct Codec<std::string> {
    static bool Read(const Json& j, std::string& out, DecodeContext& ctx, const std::string& path);
    static void Write(const std::string& v, Json& out);
    static std::string Name() { return "a string"; }
};
template <>
struct Codec<glm::vec2> {
    static bool Read(const Json& j, glm::vec2& out, DecodeContext& ctx, const std::string& path);
    static void Write(const glm::vec2& v, Json& out);
    static std::string Name() { return "[x, y]"; }
};
// A random source kept in a field is written as where it stands, {"seed": S, "used": N}, and read
// back to stand there again (a replay's start, a snapshot).
template <>
struct Codec<Random> {
    static bool Read(const Json& j, Random& out, DecodeContext& ctx, const std::string& path);
    static void Write(const Random& v, Json& out);
    static std::string Name() { return "{\"seed\": S, \"used\": N}"; }
};
template <>
struct Codec<glm::vec3> {
    static bool Read(const Json& j, glm::vec3& out, DecodeContext& ctx, const std::string& path);
    static void Write(const glm::vec3& v, Json& out);
    static std::string Name() { return "[x, y, z]"; }
};
// Colours and other 4-vectors: [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<glm::vec4> {
    static bool Read(const Json& j, glm::vec4& out, DecodeContext& ctx, const std::string& path);
    static void Write(const glm::vec4& v, Json& out);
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
    static void Write(const E& v, Json& out) {
        WriteNamedValue(static_cast<int>(v), FindEnumNames(typeid(E)), out);
    }
    static std::string Name() {
        const EnumNames* names = FindEnumNames(typeid(E));
        return names ? "a " + names->what : "an integer";
    }
};
template <>
struct Codec<TemplateRef> {
    static bool Read(const Json& j, TemplateRef& out, DecodeContext& ctx, const std::string& path);
    static void Write(const TemplateRef& v, Json& out);
    static std::string Name() { return "a template name"; }
};

// Resolves an object path against live objects (runner edits) or queues it (building).
bool ReadObjectPath(const Json& j, DecodeContext& ctx, const std::string& path,
                    const std::type_info* componentType, const std::string& expected,
                    std::function<bool(GameObject*)> assign);
std::string ObjectPathOf(const GameObject* go);
// The object's path, or null for none.
void WriteObjectPath(const GameObject* go, Json& out);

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
    static void Write(const Ref<T>& v, Json& out) {
        if constexpr (std::is_same_v<T, GameObject>) {
            WriteObjectPath(v ? v.get() : nullptr, out);
        } else {
            WriteObjectPath(v ? &v->gameObject() : nullptr, out);
        }
    }
    static std::string Name();
};

template <class T>
struct Codec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& out, DecodeContext& ctx, const std::string& path) {
        std::size_t size = 0;
        if (!ReadListSize(j, size, ctx, path, Codec<T>::Name())) return false;
        out.clear();
        out.resize(size);
        bool ok = true;
        for (std::size_t i = 0; i < size; ++i)
            ok = Codec<T>::Read(ItemOf(j, i), out[i], ctx, path + "/" + std::to_string(i)) && ok;
        return ok;
    }
    static void Write(const std::vector<T>& v, Json& out) {
        WriteList(out, v.size());
        for (std::size_t i = 0; i < v.size(); ++i) Codec<T>::Write(v[i], ItemOf(out, i));
    }
    static std::string Name() { return "a list"; }
};

// A value that may be left out: empty when absent (null reads as absent too), written as null.
template <class T>
struct Codec<std::optional<T>> {
    static bool Read(const Json& j, std::optional<T>& out, DecodeContext& ctx, const std::string& path) {
        out.reset();
        if (IsNull(j)) return true;
        T v{};
        if (!Codec<T>::Read(j, v, ctx, path)) return false;
        out = std::move(v);
        return true;
    }
    static void Write(const std::optional<T>& v, Json& out) {
        if (v) {
            Codec<T>::Write(*v, out);
        } else {
            WriteNull(out);
        }
    }
    static std::string Name() { return Codec<T>::Name(); }
};

// An object of values by name: {"Idle": {...}, "Walk": {...}}.
template <class T>
struct Codec<std::map<std::string, T>> {
    static bool Read(const Json& j, std::map<std::string, T>& out, DecodeContext& ctx,
                     const std::string& path) {
        if (!ExpectObject(j, ctx, path, "an object of " + Codec<T>::Name() + " by name")) return false;
        out.clear();
        bool ok = true;
        ReadMembers(j, [&](const std::string& key, const Json& value) {
            ok = Codec<T>::Read(value, out[key], ctx, path + "/" + key) && ok;
            return true;
        });
        return ok;
    }
    static void Write(const std::map<std::string, T>& v, Json& out) {
        WriteObject(out);
        for (const auto& [k, e] : v) Codec<T>::Write(e, MemberOf(out, k));
    }
    static std::string Name() { return "an object by name"; }
};

// The entries of an object by name, each kept as written, to be read as a T later: by a reader
// that needs the rest of the file first, or that gives each entry faults of its own. Points into
// the JSON it was read from, which must outlive it.
template <class T>
struct EntriesOf {
    std::vector<std::pair<std::string, const Json*>> items;
};
// `out` becomes a copy of `value`.
void WriteCopy(const Json& value, Json& out);

// One value kept as written, for a check that needs other fields first (an argument whose kind
// its operation tells). Points into the JSON it was read from, like EntriesOf.
struct JsonValue {
    const Json* value = nullptr;
};
template <>
struct Codec<JsonValue> {
    static bool Read(const Json& j, JsonValue& out, DecodeContext&, const std::string&) {
        out.value = &j;
        return true;
    }
    static void Write(const JsonValue& v, Json& out) {
        if (v.value) {
            WriteCopy(*v.value, out);
        } else {
            WriteNull(out);
        }
    }
    static std::string Name() { return "a value"; }
};

template <class T>
struct Codec<EntriesOf<T>> {
    static bool Read(const Json& j, EntriesOf<T>& out, DecodeContext& ctx, const std::string& path) {
        out.items.clear();
        if (!ExpectObject(j, ctx, path, Name())) return false;
        return ReadMembers(j, [&](const std::string& key, const Json& value) {
            out.items.emplace_back(key, &value);
            return true;
        });
    }
    static void Write(const EntriesOf<T>& v, Json& out) {
        WriteObject(out);
        for (const auto& [key, value] : v.items) WriteCopy(*value, MemberOf(out, key));
    }
    static std::string Name() { return "an object of " + Codec<T>::Name() + " by name"; }
};

// Reads the fields of a registered struct or component from a JSON object, reporting unknown
// (with a suggestion), mistyped and missing required fields. `obj` is T* for structs and Component* for
// components.
bool ReadFields(const TypeInfo& type, void* obj, const Json& j, DecodeContext& ctx, const std::string& path,
                const std::vector<std::string>& skipKeys = {});
Json WriteFields(const TypeInfo& type, const void* obj);
void WriteFields(const TypeInfo& type, const void* obj, Json& out);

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
    if (!ExpectObject(json, ctx, "", "an object")) return false;
    return ReadFields(*info, &out, json, ctx, "", {"format"}) && errors.size() == before;
}

template <class T, class V>
bool Codec<T, V>::Read(const Json& j, T& out, DecodeContext& ctx, const std::string& path) {
    const TypeInfo* info = Registry::Get().Find(std::type_index(typeid(T)));
    if (!info) {
        ctx.Fail(path, "internal: type without a codec or registration");
        return false;
    }
    if (!ExpectObject(j, ctx, path, "an object (" + info->name + ")")) return false;
    return ReadFields(*info, &out, j, ctx, path);
}
template <class T, class V>
void Codec<T, V>::Write(const T& v, Json& out) {
    const TypeInfo* info = Registry::Get().Find(std::type_index(typeid(T)));
    if (info) {
        WriteFields(*info, &v, out);
    } else {
        WriteNull(out);
    }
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
        f.write.into = [member](const void* obj, Json& out) { Codec<M>::Write(Cast(obj)->*member, out); };
        if constexpr (std::is_enum_v<M>) f.names = [] { return FindEnumNames(typeid(M)); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The field just added must be given; `what` says what it holds, for the fault when it is not:
    //   RW_FIELD(lines).Required("the conversation's lines")
    //   -> missing required entry "lines" (the conversation's lines)
    TypeBuilder& Required(const std::string& what) {
        info_.fields.back().required = what;
        info_.hasRequired = true;
        return *this;
    }

    // The field just added, a string, names something the data set holds: a name it does not hold
    // is a fault where it is written, with the likely one; "" names nothing.
    //   RW_FIELD(sprite).NameOf(kSpriteNames)
    TypeBuilder& NameOf(const NameCheck& check) {
        CheckFieldName(info_.fields.back(), check);
        return *this;
    }

    // Names for the values of the field just added, a number: data may write "Defensive" for 1.
    // Any number is still read, and the field is written (dumped) as its number.
    //   RW_FIELD(type).Named("skill type", {"Offensive", "Defensive", "BuffAura"});
    TypeBuilder& Named(const std::string& what, std::vector<std::string> names) {
        NameFieldValues(info_.fields.back(), what, std::move(names));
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
    // The same, called with the first `least` arguments or more: the ones left out take their zero
    // value (0, false, a zero vector), as `call Enemy.TakeDamage 7` is a hit with no push.
    template <class R, class... A>
    TypeBuilder& Op(const std::string& name, R (T::*fn)(A...), std::size_t least) {
        return AddAnyOp<A...>(
            name, [fn](T* t, std::decay_t<A>&... a) { (t->*fn)(a...); }, least);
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
    TypeBuilder& AddAnyOp(const std::string& name, F invoke, std::size_t least = sizeof...(A)) {
        constexpr std::size_t n = sizeof...(A);
        constexpr ArgKind kind = KindOfArgs<A...>();
        AddOp(name, kind, [invoke](T* t, [[maybe_unused]] const OpArg& a) {
            if constexpr (kind == ArgKind::None) {
                invoke(t);
            } else if constexpr (kind != ArgKind::Several) {
                std::tuple<std::decay_t<A>...> v{ArgAs<std::decay_t<A>>(a)...};
                std::apply([&](auto&... x) { invoke(t, x...); }, v);
            } else {
                (void)invoke;  // Several: refused at load, a constant cannot hold its arguments.
            }
        });
        info_.ops.back().callWithArgs = [invoke, least](void* obj, const Json& args, DecodeContext& ctx,
                                                        const std::string& path) {
            if (!ExpectArgs(args, least, n, ctx, path)) return false;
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
        // Arguments left out keep the zero value they were made with.
        ((ok = (I >= ArgCount(args) ||
                Codec<std::tuple_element_t<I, Tuple>>::Read(ItemOf(args, I), std::get<I>(v), ctx,
                                                            path + "/" + std::to_string(I))) &&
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
