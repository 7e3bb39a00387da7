// Where the dialogue box sits: off screen while closed, or at one of its placements while open.
// The box's animator clips call SlideTo (-1 closed, else a placement index), and the box glides
// there over `slideSeconds` of real time, so a paused game still reads its dialogue.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class DialogueBoxMotion : public Component {
  public:
    std::vector<glm::vec2> placements;  // anchored positions of the open box, stepped by "NextRect"
    glm::vec2 closedPosition{0.0f};     // anchored position of the closed box (off screen)
    float slideSeconds = 0.2f;
    int target = -1;  // the placement being reached, -1 closed

    void Awake() override;
    void Update() override;
    void SlideTo(int placement);

  private:
    glm::vec2 Goal() const;
    glm::vec2 from_{0.0f};
    float t_ = 1.0f;
};

}  // namespace rw
