// A field that names an asset of the data set ("clip": "coins", "conversation": "en/first_visit"):
// null is none; a string is looked up among the assets of its type when the data is at hand, and
// a name that is not there is a fault worded by UnknownName.
#pragma once

#include <string>

#include "platform/data.h"
#include "platform/reflect.h"

namespace rw {

// The name itself: false with "expected <expected>, found <type>" unless `j` is a string.
bool ReadName(const Json& j, std::string& out, DecodeContext& ctx, const std::string& path,
              const std::string& expected);

// Reads `name` and finds `asset` of type A by it; `expected` words a value that is not a name,
// `kind` an unknown name ("sound clip").
template <class A>
bool ReadAssetName(const Json& j, std::string& name, const A*& asset, DecodeContext& ctx,
                   const std::string& path, const std::string& expected, const std::string& kind) {
    name.clear();
    asset = nullptr;
    if (IsNull(j)) return true;
    if (!ReadName(j, name, ctx, path, expected)) return false;
    if (!ctx.data) return true;
    asset = ctx.data->Get<A>(name);
    if (asset) return true;
    ctx.Fail(path, UnknownName(kind, name, ctx.data->Names<A>()));
    return false;
}

}  // namespace rw
