// The JSON steps of the reflection codecs: reflect.h only declares the JSON library, so every
// read of a value's shape and every write of a value happens here, compiled once.
#include <nlohmann/json.hpp>

#include "platform/asset_ref.h"
#include "platform/reflect.h"

namespace rw {

Json FieldWriter::operator()(const void* obj) const {
    Json out;
    into(obj, out);
    return out;
}

// Gives compact text of at most 80 bytes, plus "..." when something was cut, so a huge value
// cannot flood a fault message.
std::string ShownValue(const Json& j) {
    constexpr std::size_t kShown = 80;
    // The default error handler throws on a string that is not valid UTF-8; `replace` substitutes
    // a replacement character, so reporting a bad value does not itself fail.
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kShown) {
        // Cut on a character boundary, so the message stays UTF-8.
        std::size_t cut = kShown;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        // With a three-byte character at bytes 79 to 81, text[80] is a continuation byte, so `cut`
        // steps back to 79 and the whole character is dropped.
        text = text.substr(0, cut) + "...";
    }
    return text;
}

std::string FoundValue(const Json& j) {
    // Null's type name and its dump are the same word, so the general form would read "null null".
    if (j.is_null()) return "null";
    return std::string(j.type_name()) + " " + ShownValue(j);
}

// `size` is set only on success; an empty list succeeds with 0.
bool ReadListSize(const Json& j, std::size_t& size, DecodeContext& ctx, const std::string& path,
                  const std::string& what) {
    if (!j.is_array()) {
        ctx.Fail(path, "expected a list of " + what + ", found " + std::string(j.type_name()));
        return false;
    }
    size = j.size();
    return true;
}

bool ExpectObject(const Json& j, DecodeContext& ctx, const std::string& path, const std::string& what) {
    if (j.is_object()) return true;
    ctx.Fail(path, "expected " + what + ", found " + std::string(j.type_name()));
    return false;
}

bool ReadMembers(const Json& j, const std::function<bool(const std::string& key, const Json& value)>& read) {
    bool ok = true;
    // `read` stands before `&& ok` so that it runs for every member even after one has failed, and
    // one pass reports all their faults.
    for (auto it = j.begin(); it != j.end(); ++it) ok = read(it.key(), it.value()) && ok;
    return ok;
}

// `i` must be below the list's size: the const operator[] does not check it, and an index past the
// end is undefined behaviour.
const Json& ItemOf(const Json& list, std::size_t i) {
    return list[i];
}

Json& ItemOf(Json& list, std::size_t i) {
    return list[i];
}

bool ReadName(const Json& j, std::string& out, DecodeContext& ctx, const std::string& path,
              const std::string& expected) {
    if (!j.is_string()) {
        ctx.Fail(path, "expected " + expected + ", found " + std::string(j.type_name()));
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool IsNull(const Json& j) {
    return j.is_null();
}

void WriteNull(Json& out) {
    out = nullptr;
}

void WriteList(Json& out, std::size_t size) {
    out = Json::array();
    // Every slot exists from the start, so filling them through ItemOf does not grow the array,
    // and references to its items stay valid meanwhile.
    for (std::size_t i = 0; i < size; ++i) out.push_back(nullptr);
}

void WriteObject(Json& out) {
    out = Json::object();
}

// Adds a missing key with a null value, and turns a null `object` into an object first.
Json& MemberOf(Json& object, const std::string& key) {
    return object[key];
}

void WriteCopy(const Json& value, Json& out) {
    out = value;
}

// Falls back to the bare number when no name fits, so the value is not lost: with names {"a",
// "b"}, 1 is written as "b", but 2 and -1 as numbers.
void WriteNamedValue(int v, const EnumNames* names, Json& out) {
    const auto i = static_cast<std::size_t>(v);
    if (names && v >= 0 && i < names->names.size()) {
        out = names->names[i];
    } else {
        out = v;
    }
}

void WriteNameOrNull(const std::string& name, Json& out) {
    if (name.empty()) {
        out = nullptr;
    } else {
        out = name;
    }
}

void WriteObjectPath(const GameObject* go, Json& out) {
    if (go) {
        out = ObjectPathOf(go);
    } else {
        out = nullptr;
    }
}

void CheckFieldName(FieldInfo& f, const NameCheck& check) {
    // The field's former reader moves into the new closure, which then takes its place; repeated
    // wrapping therefore stacks the checks.
    f.read = [check, plain = std::move(f.read)](void* obj, const Json& j, DecodeContext& ctx,
                                                const std::string& path) {
        if (!plain(obj, j, ctx, path)) return false;
        // Without a data set there is nothing to check names against, and a value that is no
        // string carries no name; both pass as `plain` left them.
        if (!ctx.data || !j.is_string()) return true;
        const auto& name = j.get_ref<const std::string&>();
        if (name.empty() || check.known(*ctx.data, name)) return true;
        ctx.Fail(path, UnknownName(check.what, name, check.names(*ctx.data)));
        return false;
    };
}

void NameFieldValues(FieldInfo& f, const std::string& what, std::vector<std::string> names) {
    // Both closures below share ownership of the table, so it outlives this call and the pointer
    // `names` hands out lasts as long as either closure does.
    auto table = std::make_shared<const EnumNames>(EnumNames{what, std::move(names)});
    f.read = [table, plain = std::move(f.read)](void* obj, const Json& j, DecodeContext& ctx,
                                                const std::string& path) {
        if (!j.is_string()) return plain(obj, j, ctx, path);
        int v = 0;
        // The name becomes its number, which goes through the field's own reader, so a named value
        // is stored just as a written number would be.
        return ReadNamedValue(j, v, *table, false, ctx, path) && plain(obj, Json(v), ctx, path);
    };
    f.names = [table] { return table.get(); };
}

bool ExpectArgs(const Json& args, std::size_t count, DecodeContext& ctx, const std::string& path) {
    return ExpectArgs(args, count, count, ctx, path);
}

std::size_t ArgCount(const Json& args) {
    return args.is_array() ? args.size() : 1;
}

bool ExpectArgs(const Json& args, std::size_t least, std::size_t most, DecodeContext& ctx,
                const std::string& path) {
    if (args.is_array() && args.size() >= least && args.size() <= most) return true;
    // Limits 1 and 2 read "expected 1 to 2 arguments", equal limits of 1 read "expected 1
    // argument".
    const std::string count =
        least == most ? std::to_string(most) : std::to_string(least) + " to " + std::to_string(most);
    ctx.Fail(path, "expected " + count + " argument" + (most == 1 ? "" : "s") + ", found " +
                       std::to_string(args.is_array() ? args.size() : 1));
    return false;
}

void Codec<bool>::Write(const bool& v, Json& out) {
    out = v;
}
void Codec<int>::Write(const int& v, Json& out) {
    out = v;
}
// JSON numbers are held as doubles, so 0.1f is widened and dumps as 0.10000000149011612.
void Codec<float>::Write(const float& v, Json& out) {
    out = v;
}
void Codec<double>::Write(const double& v, Json& out) {
    out = v;
}
void Codec<std::string>::Write(const std::string& v, Json& out) {
    out = v;
}
void Codec<glm::vec2>::Write(const glm::vec2& v, Json& out) {
    out = Json::array({v.x, v.y});
}
void Codec<glm::vec3>::Write(const glm::vec3& v, Json& out) {
    out = Json::array({v.x, v.y, v.z});
}
void Codec<glm::vec4>::Write(const glm::vec4& v, Json& out) {
    out = Json::array({v.x, v.y, v.z, v.w});
}
void Codec<TemplateRef>::Write(const TemplateRef& v, Json& out) {
    WriteNameOrNull(v.name, out);
}

// Replaces whatever `out` held; a type without fields gives {} rather than null.
void WriteFields(const TypeInfo& type, const void* obj, Json& out) {
    out = Json::object();
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t; t = t->base) chain.push_back(t);
    // The chain runs from the type up to its root, so it is walked backwards: for B with base A,
    // A's fields are written first, and a field of B with the same name overwrites A's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) f.write.into(obj, out[f.name]);
}

Json WriteFields(const TypeInfo& type, const void* obj) {
    Json out;
    WriteFields(type, obj, out);
    return out;
}

}  // namespace rw
