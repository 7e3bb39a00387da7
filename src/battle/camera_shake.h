// The jolt of the heaviest hits: the charged slash, a boss's blow and the laser shake the battle's
// picture for a moment (the camera's drawing only; game time, the physics and every position stay
// as they are). The stored setting "cameraShake" turns it off ("0"); the options panel writes it.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/controls.h"

namespace rw {

class Engine;
class SettingsStore;

inline constexpr const char* kCameraShakeSetting = "cameraShake";

// How hard each kind of blow shakes the picture.
enum class HeavyHit { ChargedSlash, BossBlow, Laser };

// On unless the setting says "0".
bool CameraShakeOn(SettingsStore& settings);
// Shakes the main camera for a blow of this kind, when the setting allows it.
void ShakeForHit(Engine& engine, HeavyHit hit);

// The options panel's switch for it: shows the stored choice whenever it is shown, and stores what
// the player picks.
class CameraShakeOption : public Component {
  public:
    Ref<ui::Toggle> toggle;

    void OnEnable() override;
    void SetShake(bool on);
};

}  // namespace rw
