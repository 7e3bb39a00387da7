#include "battle/camera_shake.h"

#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/settings.h"

namespace rw {

RW_COMPONENT(CameraShakeOption) {
    RW_FIELD(toggle);
    RW_OP(SetShake);
}

namespace {

struct Jolt {
    float amplitude;  // world units (a sixteenth is one pixel of the art)
    float seconds;
};
// A few pixels of the art and a fifth of a second: felt, never in the way of reading the fight.
constexpr Jolt kJolts[] = {{0.09f, 0.18f}, {0.14f, 0.26f}, {0.06f, 0.14f}};

}  // namespace

bool CameraShakeOn(SettingsStore& settings) {
    return settings.GetString(kCameraShakeSetting, "1") != "0";
}

void ShakeForHit(Engine& engine, HeavyHit hit) {
    if (!CameraShakeOn(engine.settings())) return;
    if (Camera* cam = Camera::Main(engine)) {
        const Jolt& j = kJolts[static_cast<int>(hit)];
        cam->Shake(j.amplitude, j.seconds);
    }
}

void CameraShakeOption::OnEnable() {
    if (!toggle) return;
    toggle->SetIsOnWithoutNotify(CameraShakeOn(engine().settings()));
    toggle->ApplyToggleLook();
}

void CameraShakeOption::SetShake(bool on) {
    engine().settings().Set(kCameraShakeSetting, on ? "1" : "0");
}

}  // namespace rw
