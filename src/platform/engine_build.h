// What the engine keeps while it builds a scene or a template instance (engine internals).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"

namespace rw {

struct Engine::Build {
    std::vector<std::unique_ptr<GameObject>> created;  // depth first
    std::vector<GameObject*> roots;
    std::vector<PendingRef> pending;
    DataErrors errors;
    const SceneDef* scene = nullptr;
};

// Game-time comparisons allow for the rounding of summed frame times.
inline constexpr double kTimeEpsilon = 1e-7;

}  // namespace rw
