// The look of the village's screens: one skin for every panel and button, text with a shadow,
// labels that follow the player's language, parallax scenery. The start and loading screens use
// the same pieces.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ui/graphics.h"

namespace rw {

// A framed box in the house skin: a dark one-pixel outline with cut corners, the fill colour, a
// light top edge and a shaded bottom edge. On a button (a Selectable on the same object) it has
// the button's looks: a bright rim on hover, the bevel turned over when pressed, greyed and faded
// when it cannot be used. `pixel` is the size of one skin pixel in canvas units.
class SkinFrame : public ui::Graphic {
  public:
    float pixel = 4.0f;
    glm::vec4 outline{0.09f, 0.07f, 0.12f, 1.0f};
    glm::vec4 hoverRim{1.0f, 0.86f, 0.42f, 1.0f};
    float bevel = 0.28f;   // how much lighter the top edge and darker the bottom edge are
    bool focused = false;  // the keyboard's highlight is on it: drawn like the pointer's hover

    void Draw(rw::Canvas& canvas, const ui::UiPlacement& placement) override;
};

// Text with a dark drop shadow, legible over scenery and panels alike.
class ShadowText : public ui::Text {
  public:
    glm::vec4 shadowColor{0.05f, 0.04f, 0.08f, 0.85f};
    float shadowOffset = 3.0f;  // canvas units at 100 %

    void Draw(rw::Canvas& canvas, const ui::UiPlacement& placement) override;
};

// A fixed label in both languages: sets the Text on its object from `en` or `pt` whenever the
// language changes (the game state's, or the device's before there is a game state).
class LocalizedText : public Component {
  public:
    std::string en;
    std::string pt;
    std::string enTouch;  // on the touch build, when given
    std::string ptTouch;

    void OnEnable() override;
    void Update() override;
    // The language shown now: 0 English, 1 Portuguese.
    int Language() const;

  private:
    int shown_ = -1;
};

// Scenery that follows the camera by `1 - factor`: 0 stays fixed on screen (the sky), 1 moves with
// the world (the ground); in between, farther layers slide less than nearer ones.
class ParallaxLayer : public Component {
  public:
    float factor = 0.5f;

    void Start() override;
    void LateUpdate() override;

  private:
    glm::vec3 home_{0.0f};
};

}  // namespace rw
