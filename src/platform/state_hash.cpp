/*
 * Reduces the running engine's state to one 64-bit number, so two states can be compared by
 * comparing hashes. StateHash feeds clock, random generator, scene and live objects into one
 * Hasher, whose running value depends on everything fed before, so the order of the calls is part
 * of the result. HashText and ParseHash carry that number to text and back.
 */
#include "platform/state_hash.h"

#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace rw {

namespace {

// 64-bit FNV-1a: simple, stable across builds and machines, and quick on short values.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(T v) {
        // Hashes the raw bytes, so the type's width counts and floats compare bit for bit: 0.0 and
        // -0.0 give different hashes.
        Bytes(&v, sizeof v);
    }
    void Text(const std::string& s) {
        // The length goes first to mark where each text ends: "ab" then "c" would otherwise feed
        // the same bytes as "a" then "bc".
        Value(s.size());
        Bytes(s.data(), s.size());
    }
    // A tag before each value, so [1, 2] and [12] or "1" and 1 differ.
    void Json(const nlohmann::json& j) {
        Value(static_cast<std::uint8_t>(j.type()));
        switch (j.type()) {
            case nlohmann::json::value_t::object:
                Value(j.size());
                // nlohmann::json keeps object keys sorted, so the order in which fields were
                // written does not matter.
                for (const auto& [k, v] : j.items()) {
                    Text(k);
                    Json(v);
                }
                break;
            case nlohmann::json::value_t::array:
                Value(j.size());
                for (const auto& v : j) Json(v);
                break;
            case nlohmann::json::value_t::string:
                Text(j.get_ref<const std::string&>());
                break;
            case nlohmann::json::value_t::boolean:
                Value(j.get<bool>());
                break;
            case nlohmann::json::value_t::number_integer:
                Value(j.get<std::int64_t>());
                break;
            case nlohmann::json::value_t::number_unsigned:
                Value(j.get<std::uint64_t>());
                break;
            case nlohmann::json::value_t::number_float:
                Value(j.get<double>());
                break;
            // A null has no content to add; its tag alone stands for it.
            default:
                break;
        }
    }
};

}  // namespace

std::uint64_t StateHash(const Engine& engine) {
    Hasher h;
    h.Value(engine.time.frameCount);
    h.Value(engine.time.time);
    h.Value(engine.time.timeScale);
    h.Value(engine.random.seed());
    h.Value(engine.random.used());
    h.Value(engine.activeSceneIndex());
    nlohmann::json fields;
    for (const auto& o : engine.objects()) {
        // Inactive objects and those being destroyed leave no trace in the hash.
        if (!o->activeInHierarchy() || o->destroying()) continue;
        h.Text(o->name);
        h.Text(o->tag);
        h.Value(o->layer);
        const glm::vec3 p = o->transform.position();
        h.Value(p.x);
        h.Value(p.y);
        h.Value(p.z);
        for (const auto& c : o->components()) {
            if (!c->type()) continue;
            h.Text(c->TypeName());
            h.Value(c->enabled());
            // Starts from an empty value for each component, so no field of the one before is
            // hashed again.
            fields = nlohmann::json();
            WriteFields(*c->type(), FieldTarget(c.get()), fields);
            h.Json(fields);
        }
    }
    return h.h;
}

std::string HashText(std::uint64_t hash) {
    // 16 digits and the terminating zero; small values are padded, so 255 gives
    // "00000000000000ff".
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

std::optional<std::uint64_t> ParseHash(const std::string& text) {
    // Takes only the form HashText writes, so strtoull below never meets a sign, a space, a "0x"
    // or a number too large for 64 bits.
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    return std::strtoull(text.c_str(), nullptr, 16);
}

}  // namespace rw
