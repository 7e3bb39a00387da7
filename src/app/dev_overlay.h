// The frame overlay (F3): frames a second and frame time; with --dev the time of each phase.
#pragma once

namespace rw {

class Engine;

// Adds the overlay's system; install it after every other, so it draws last.
void InstallDevOverlay(Engine& engine);

}  // namespace rw
