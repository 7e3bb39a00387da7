// The walkable village: the hero strolls between the shop, the forge, the Sage's tower and the
// portal, the camera follows him, and standing by a place offers its panel (E, or a click on the
// offer). Sprites that cycle through frames (villagers breathing, the portal's swirl), and the
// small markers that float up from a purchase.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/controls.h"

namespace rw {

class StartUI;

// Steps a SpriteRenderer or a UI Image on the same object through `frames`.
class SpriteCycle : public Component {
  public:
    std::vector<std::string> frames;
    float frameTime = 0.5f;
    float phase = 0.0f;  // seconds into the cycle at the start, so neighbours do not breathe in step

    void Update() override;

  private:
    float clock_ = 0.0f;
};

// A place by the road: while the hero stands within `radius`, its `offer` (a button) is shown.
// The offer can be used exactly when `standsFor`, the menu's button for the same place, can: the
// story's restrictions reach the menu, and an offer hidden while they changed must not miss them.
class VillageSpot : public Component {
  public:
    float radius = 2.5f;
    Ref<ui::Button> offer;
    Ref<ui::Button> standsFor;
};

class VillageWalker : public Component {
  public:
    float speed = 4.0f;  // units a second
    float minX = -16.0f;
    float maxX = 16.0f;
    float cameraMinX = -7.0f;
    float cameraMaxX = 7.0f;
    std::vector<std::string> idleFrames;
    std::vector<std::string> walkFrames;
    float frameTime = 0.15f;
    Ref<StartUI> startUI;

    void Start() override;
    void Update() override;
    // The spot the hero stands by, or null.
    VillageSpot* NearestSpot() const;
    // True while the hero may walk: the base menu is up and nothing lies over it.
    bool FreeToWalk() const;

  private:
    float clock_ = 0.0f;
    bool walking_ = false;
};

// Rises and fades, for the "-20" and "+1" markers of a purchase.
class FloatUp : public Component {
  public:
    float speed = 60.0f;  // canvas units a second
    float life = 0.5f;

    void Update() override;

  private:
    float age_ = 0.0f;
};

// Fades a graphic in and out (the start screen's call to press a key).
class Blink : public Component {
  public:
    float period = 1.2f;
    float lowest = 0.25f;

    void Update() override;
};

}  // namespace rw
