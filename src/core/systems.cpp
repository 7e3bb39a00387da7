#include "core/systems.h"

#include "platform/engine.h"

namespace rw {

void InstallSystems(Engine& engine) {
    InstallEngineSystems(engine);
    // The game's own systems follow here, in the order they take their turn.
}

}  // namespace rw
