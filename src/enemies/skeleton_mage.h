// The skeleton mage: keeps its distance and conjures magic circles that fire at where the hero
// stood. It walks in until the hero is within reach and it stands no further out than 8.5 from
// the middle of the field; each circle stands tilted toward the hero, five times the mage's size.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "enemies/enemy.h"

namespace rw {

class SkeletonMage : public Enemy {
  public:
    TemplateRef magicCircle;  // carries a MagicCircle
    Ref<GameObject> circleSpawn;

    void BehaviourRanged() override;
    // The cast frame of its attack: one circle at the spawn point.
    void CreateSkeletonMagic();

    // Where a circle conjured at `spawn` stands: its depth is the spawn point's height.
    static glm::vec3 CirclePosition(glm::vec3 spawn) { return {spawn.x, spawn.y, spawn.y}; }
    // Turns the circle's forward axis toward `forward` with its up axis as near the world's up as
    // it can be (the world's up itself when `forward` has no length).
    static glm::quat FacingRotation(glm::vec3 forward);

  protected:
    void Creation() override;
};

}  // namespace rw
