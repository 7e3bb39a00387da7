// The game's real data, read once for the whole benchmark program (shared by the benchmarks that
// only read it).
#pragma once

#include <memory>
#include <string>

#include "platform/data.h"

namespace rw::bench {

inline std::shared_ptr<DataSet> GameData() {
    static std::shared_ptr<DataSet> data = [] {
        auto d = std::make_shared<DataSet>();
        DataErrors errors;
        d->Load(std::string(RW_SOURCE_DIR) + "/data", errors);
        return d;
    }();
    return data;
}

}  // namespace rw::bench
