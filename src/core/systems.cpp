#include "core/systems.h"

#include "platform/engine.h"
#include "services/local_ad_provider.h"

namespace rw {

void InstallSystems(Engine& engine) {
    InstallEngineSystems(engine);
    // The game's own systems follow here, in the order they take their turn.
    engine.AddSystem<LocalAdProvider>(engine);  // the advertising service
}

}  // namespace rw
