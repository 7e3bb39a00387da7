/*
 * Polls input each frame and requests the loading scene once; leaving_ is never cleared, so later
 * presses do nothing.
 */
#include "core/initial_scene.h"

#include "core/general_game_manager.h"
#include "platform/engine.h"

namespace rw {

RW_COMPONENT(InitialScene) {
    RW_OP(ChangeScene);
}

void InitialScene::Update() {
    const Input& in = engine().input;
    if (in.AnyKeyDown() || in.AnyPointerDown()) ChangeScene();
}

void InitialScene::ChangeScene() {
    if (leaving_) return;
    leaving_ = true;
    engine().LoadScene(scenes::kLoading);
}

}  // namespace rw
