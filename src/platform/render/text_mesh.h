// World-space text (damage numbers, labels in the scene), drawn and sorted like a sprite.
// `characterSize` is the height of one line in world units at 100 % (times the object's y scale);
// rich-text tags <size=N%>, <color=#RRGGBB>, </color> and <br> are understood when richText is set.
// The block turns with the object's rotation about the anchor point.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/render/text_markup.h"

namespace rw {

class TextMesh final : public Component {
  public:
    enum Alignment { Left, Center, Right };

    std::string text;
    float characterSize = 0.5f;
    glm::vec4 color{1.0f};
    TextAnchor anchor = TextAnchor::MiddleCenter;  // which point of the block sits on the object
    int alignment = Center;                        // of lines within the block (Alignment)
    bool richText = true;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

}  // namespace rw
