#include "platform/reflect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/engine.h"

namespace rw {

// Picks the text by the alternative held. Strings are quoted so that "1" and the integer 1 stay
// distinguishable; floats come out with six decimals, 1.5 as 1.500000.
std::string OpArgText(const OpArg& a) {
    struct V {
        std::string operator()(std::monostate) const { return "(none)"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    };
    return std::visit(V{}, a);
}

// ---- TypeInfo / Registry ---------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    // Walks from the type itself towards its root, so a derived field hides a base field of the
    // same name. The base links exist only after Registry::Finalize; before that just the type's
    // own fields are found. The result points into the `fields` vector and lasts only while that
    // vector is unchanged.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

// A type counts as its own kind. A null `other` gives false, because the walk stops before
// comparing a null link.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

// Own names come first, then each base's, in registration order; ReadFields passes them on for its
// unknown-field message. A name hidden by a derived field appears twice.
std::vector<std::string> TypeInfo::FieldNames() const {
    std::vector<std::string> out;
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields) out.push_back(f.name);
    return out;
}

std::vector<std::string> TypeInfo::OpNames() const {
    std::vector<std::string> out;
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& o : t->ops) out.push_back(o.name);
    return out;
}

Registry& Registry::Get() {
    // Built on first use, so registrars that are static objects in other source files can add to
    // it whatever order those files are initialised in.
    static Registry registry;
    return registry;
}

void Registry::Add(TypeInfo info) {
    for (const auto& t : types_) {
        if (t->name == info.name) {
            // The first registration wins. The fault is kept, not reported, since registrars run
            // before start-up code can collect it; Finalize hands it over.
            duplicates_.push_back("two types are registered under the data name \"" + info.name + "\"");
            return;
        }
    }
    // Each TypeInfo has its own allocation, so growing the vector does not move it. Base links and
    // the type pointer in each created component depend on that address.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
}

std::vector<std::string> Registry::Finalize() {
    std::vector<std::string> faults = duplicates_;
    for (auto& t : types_) {
        // void is the default baseType and means no base was declared. Bases are looked up here,
        // not in Add, because a derived type may be registered before its base.
        if (t->baseType == std::type_index(typeid(void))) continue;
        t->base = Find(t->baseType);
        if (!t->base) faults.push_back("type \"" + t->name + "\" names a base type that is not registered");
    }
    return faults;
}

const TypeInfo* Registry::Find(const std::string& name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* Registry::Find(const std::type_index& type) const {
    for (const auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

std::vector<std::string> Registry::ComponentNames() const {
    std::vector<std::string> out;
    for (const auto& t : types_)
        if (t->isComponent) out.push_back(t->name);
    return out;
}

std::unique_ptr<Component> Registry::Create(const std::string& name) const {
    const TypeInfo* t = Find(name);
    return t ? Create(*t) : nullptr;
}

std::unique_ptr<Component> Registry::Create(const TypeInfo& type) {
    // Plain structs have no factory, as TypeRegistrar fills `create` only for Component types.
    if (!type.create) return nullptr;
    auto c = type.create();
    // The component keeps the address of `type`, so the description must outlive it; those held by
    // the registry do.
    c->type_ = &type;
    return c;
}

// ---- codecs ------------------------------------------------------------------------------------

static bool TypeFault(const Json& j, DecodeContext& ctx, const std::string& path,
                      const std::string& expected) {
    ctx.Fail(path, "expected " + expected + ", found " + FoundValue(j));
    return false;
}

bool Codec<bool>::Read(const Json& j, bool& out, DecodeContext& ctx, const std::string& path) {
    if (!j.is_boolean()) return TypeFault(j, ctx, path, Name());
    out = j.get<bool>();
    return true;
}

bool Codec<int>::Read(const Json& j, int& out, DecodeContext& ctx, const std::string& path) {
    // Read as a signed number, 18446744073709551615 would be -1.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX))
        return TypeFault(j, ctx, path, "an integer within 32 bits");
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return TypeFault(j, ctx, path, "an integer within 32 bits");
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (d == static_cast<double>(static_cast<long long>(d)) && d >= INT32_MIN && d <= INT32_MAX) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return TypeFault(j, ctx, path, Name());
}

bool IntOf(const Json& j, int& out) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned() ? j.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)
                               : (j.get<long long>() < INT32_MIN || j.get<long long>() > INT32_MAX))
        return false;
    out = j.get<int>();
    return true;
}

bool FloatOf(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

bool Codec<float>::Read(const Json& j, float& out, DecodeContext& ctx, const std::string& path) {
    if (!FloatOf(j, out))
        return TypeFault(j, ctx, path, j.is_number() ? "a number within the range of a float" : Name());
    return true;
}

bool Codec<double>::Read(const Json& j, double& out, DecodeContext& ctx, const std::string& path) {
    if (!j.is_number()) return TypeFault(j, ctx, path, Name());
    out = j.get<double>();
    return true;
}

bool Codec<std::string>::Read(const Json& j, std::string& out, DecodeContext& ctx, const std::string& path) {
    if (!j.is_string()) return TypeFault(j, ctx, path, Name());
    out = j.get<std::string>();
    return true;
}

static bool ReadFloats(const Json& j, float* out, std::size_t minN, std::size_t maxN, DecodeContext& ctx,
                       const std::string& path, const std::string& expected) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) return TypeFault(j, ctx, path, expected);
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!FloatOf(j[i], out[i]))
            return TypeFault(j, ctx, path,
                             j[i].is_number() ? expected + " within the range of a float" : expected);
    return true;
}

bool Codec<glm::vec2>::Read(const Json& j, glm::vec2& out, DecodeContext& ctx, const std::string& path) {
    float v[2] = {0, 0};
    if (!ReadFloats(j, v, 2, 2, ctx, path, Name())) return false;
    out = {v[0], v[1]};
    return true;
}

bool Codec<glm::vec3>::Read(const Json& j, glm::vec3& out, DecodeContext& ctx, const std::string& path) {
    float v[3] = {0, 0, 0};
    // Two numbers are enough: [4, 5] gives (4, 5, 0). Reading into a scratch array leaves `out`
    // untouched on a fault.
    if (!ReadFloats(j, v, 2, 3, ctx, path, Name())) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

static bool HexColour(const std::string& s, glm::vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 255, so the six-digit form is opaque. "#FF8000" has size 7, the loop runs
    // for i = 0 to 2, and v becomes 255, 128, 0, 255.
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned byte = 0;
        if (std::sscanf(s.c_str() + 1 + i * 2, "%2x", &byte) != 1) return false;
        v[i] = byte;
    }
    // sscanf alone is too lenient: it takes "1G" as 1 and accepts a sign or leading space, so
    // every character is checked before `out` is written.
    for (char c : s.substr(1))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    out = glm::vec4(v[0], v[1], v[2], v[3]) / 255.0f;
    return true;
}

bool Codec<glm::vec4>::Read(const Json& j, glm::vec4& out, DecodeContext& ctx, const std::string& path) {
    if (j.is_string()) {
        if (HexColour(j.get<std::string>(), out)) return true;
        return TypeFault(j, ctx, path, Name());
    }
    // Three numbers give an opaque colour, since the fourth defaults to 1.
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, v, 3, 4, ctx, path, Name())) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool Codec<TemplateRef>::Read(const Json& j, TemplateRef& out, DecodeContext& ctx, const std::string& path) {
    out = {};
    if (j.is_null()) return true;
    if (!j.is_string()) return TypeFault(j, ctx, path, Name());
    out.name = j.get<std::string>();
    // Without a data set the name is kept and `def` stays null, so the reference is accepted
    // unresolved.
    if (!ctx.data) return true;
    out.def = ctx.data->FindTemplate(out.name);
    if (!out.def) {
        ctx.Fail(path, UnknownName("template", out.name, ctx.data->TemplateNames()));
        return false;
    }
    return true;
}

namespace {
std::vector<std::pair<std::type_index, EnumNames>>& EnumTables() {
    static std::vector<std::pair<std::type_index, EnumNames>> tables;
    return tables;
}
}  // namespace

const EnumNames* FindEnumNames(const std::type_index& type) {
    // Returns the first table for the type, so a second registration has no effect. The pointer
    // goes into a growing vector: a later AddEnumNames may invalidate it.
    for (const auto& [t, names] : EnumTables())
        if (t == type) return &names;
    return nullptr;
}

void AddEnumNames(const std::type_index& type, EnumNames names) {
    EnumTables().emplace_back(type, std::move(names));
}

bool ReadNamedValue(const Json& j, int& out, const EnumNames& names, bool inRange, DecodeContext& ctx,
                    const std::string& path) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        const auto it = std::find(names.names.begin(), names.names.end(), s);
        if (it == names.names.end()) {
            ctx.Fail(path, UnknownName(names.what, s, names.names));
            return false;
        }
        out = static_cast<int>(it - names.names.begin());
        return true;
    }
    const int count = static_cast<int>(names.names.size());
    if (j.is_number_integer() && !(j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX) &&
        j.get<long long>() >= (inRange ? 0 : INT32_MIN) &&
        j.get<long long>() <= (inRange ? count - 1 : INT32_MAX)) {
        out = j.get<int>();
        return true;
    }
    const std::string found = FoundValue(j);
    ctx.Fail(path, "expected a " + names.what + " (a name" +
                       (inRange ? " or a number from 0 to " + std::to_string(count - 1) : " or a number") +
                       "), found " + found);
    return false;
}

bool ReadObjectPath(const Json& j, DecodeContext& ctx, const std::string& path,
                    const std::type_info* componentType, const std::string& expected,
                    std::function<bool(GameObject*)> assign) {
    // Null succeeds without calling `assign`; the Ref codec has already cleared its slot, so the
    // reference stays empty.
    if (j.is_null()) return true;
    if (!j.is_string()) return TypeFault(j, ctx, path, "an object path (string) to a " + expected);
    const std::string target = j.get<std::string>();
    // The modes are tried in order: resolve now on a live engine, queue while building, or only
    // check. With none of them set, a string path is accepted as it is.
    if (ctx.liveEngine) {
        GameObject* go = ctx.liveEngine->FindFrom(ctx.self, target);
        if (!go) {
            ctx.Fail(path, "no object at path \"" + target + "\"");
            return false;
        }
        if (!assign(go)) {
            ctx.Fail(path, "object \"" + target + "\" has no " + expected);
            return false;
        }
        return true;
    }
    if (ctx.pending) {
        // The target may not exist yet, so the lookup waits. `assign` holds a pointer to the field
        // being filled, which must stay at its address until the entry is resolved.
        ctx.pending->push_back({target, path, expected, ctx.self, std::move(assign)});
        return true;
    }
    if (ctx.checkRef) {
        std::string why;
        if (!ctx.checkRef(target, componentType, why)) {
            ctx.Fail(path, why);
            return false;
        }
    }
    return true;
}

std::string ObjectPathOf(const GameObject* go) {
    return go ? go->Path() : std::string();
}

bool ReadFields(const TypeInfo& type, void* obj, const Json& j, DecodeContext& ctx, const std::string& path,
                const std::vector<std::string>& skipKeys) {
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(skipKeys.begin(), skipKeys.end(), key) != skipKeys.end()) continue;
        const FieldInfo* f = type.FindField(key);
        const std::string fieldPath = path + "/" + key;
        if (!f) {
            ctx.Fail(fieldPath, UnknownName("field", key, type.FieldNames(), type.name));
            ok = false;
            continue;
        }
        ok = f->read(obj, it.value(), ctx, fieldPath) && ok;
    }
    for (const TypeInfo* t = &type; t; t = t->base) {
        if (!t->hasRequired) continue;
        for (const FieldInfo& f : t->fields) {
            if (f.required.empty() || j.contains(f.name)) continue;
            ctx.Fail(path + "/" + f.name, MissingEntry(f.name, f.required));
            ok = false;
        }
    }
    return ok;
}

}  // namespace rw
