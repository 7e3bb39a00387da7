// Every foe on the field wears the rim of the place it fights in: a pixel of the art round its
// shape, light on the dark realms and dark on the bright ones, so a foe in its realm's own colours
// (orange imps on the volcano, a violet mage in the void) still stands out from it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"

namespace rw {

class ScenaryManager;

class FoeRims : public Component {
  public:
    Ref<ScenaryManager> scenery;
    // One rim colour per background entry of the scenery (its `Scenaries` order); past the end or
    // with alpha 0, no rim.
    std::vector<glm::vec4> rims;

    void LateUpdate() override;
    // The rim for the shown background.
    glm::vec4 Current() const;

  private:
    std::vector<class Enemy*> foes_;
    std::vector<class SpriteRenderer*> sprites_;
};

}  // namespace rw
