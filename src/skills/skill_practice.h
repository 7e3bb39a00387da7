// For the arena, where no game state hands the hero its skills: it fills the hero's three slots
// (all bought) with three skills, and Tab moves them on to the next three, so every skill can be
// tried against the arena's foes.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class SkillPractice : public Component {
  public:
    std::vector<int> slots{0, 1, 2};  // the ids in the slots
    int skillCount = 10;

    void Start() override;
    void Update() override;
    // Moves the slots on to the next three skills, cooldowns cleared.
    void NextSkills();

  private:
    void Give();
};

}  // namespace rw
