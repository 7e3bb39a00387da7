// Every system of the game, in frame order: the engine's (InstallEngineSystems, the one list of
// them), then the game's own. The game and the tests make their engines with it.
#pragma once

namespace rw {

class Engine;

void InstallSystems(Engine& engine);

}  // namespace rw
