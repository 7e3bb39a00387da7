// World-space text (damage numbers, labels in the scene), drawn and sorted like a sprite.
// `characterSize` is the height of one line in world units at 100 % (times the object's y scale);
// rich-text tags <size=N%>, <color=#RRGGBB>, </color> and <br> are understood when richText is set.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace rw {

class TextMesh final : public Component {
  public:
    enum Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    enum Alignment { Left, Center, Right };

    std::string text;
    float characterSize = 0.5f;
    glm::vec4 color{1.0f};
    int anchor = MiddleCenter;  // which point of the text block sits on the object's position
    int alignment = Center;     // of lines within the block
    bool richText = true;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

}  // namespace rw
