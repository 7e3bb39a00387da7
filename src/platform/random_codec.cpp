// Reading and writing a random source kept in a component's field.
#include <nlohmann/json.hpp>

#include "platform/reflect.h"

namespace rw {

bool Codec<Random>::Read(const Json& j, Random& out, DecodeContext& ctx, const std::string& path) {
    if (!j.is_object() || !j.contains("seed") || !j.contains("used") || !j["seed"].is_number_unsigned() ||
        !j["used"].is_number_unsigned()) {
        ctx.Fail(path, "expected " + Name() + ", found " + j.dump());
        return false;
    }
    out.Restore(j["seed"].get<std::uint64_t>(), j["used"].get<std::uint64_t>());
    return true;
}

void Codec<Random>::Write(const Random& v, Json& out) {
    out = Json{{"seed", v.seed()}, {"used", v.used()}};
}

}  // namespace rw
