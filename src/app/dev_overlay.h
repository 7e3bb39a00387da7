// Developer overlay (--dev, F3): the time each phase of the frame took, drawn over everything.
#pragma once

namespace rw {

class Engine;

// Adds the overlay's system; install it after every other, so it draws last.
void InstallDevOverlay(Engine& engine);

}  // namespace rw
