// The engine's systems, in the order they take their turn within each phase of the frame
// (Engine::Frame says which phases there are). Nothing else adds an engine system.
#include "platform/anim/animator.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_system.h"

namespace rw {

void InstallEngineSystems(Engine& engine) {
    engine.AddSystem<PhysicsWorld>(engine);     // fixed steps: bodies, then contact callbacks
    engine.AddSystem<AnimationSystem>(engine);  // animators and their clip events
    engine.AddSystem<AudioMixer>(engine);       // voices follow their sources in the late phase
    engine.AddSystem<RenderSystem>(engine);     // trails, particles and the world's draw list
    engine.AddSystem<ui::UiSystem>(engine);     // pointer events; draws onto the canvas made above
}

}  // namespace rw
