// The hero's arrow: flies straight, breaks enemy missiles it meets (a full arrow flies on), and
// is removed by the enemy it hits, leaving a blast when fully drawn. An arrow that meets nothing
// is removed once it is past the field's edge or has flown maxLife seconds.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class Arrow : public Component {
  public:
    static constexpr int kFullDraw = 3;

    TemplateRef explosion;  // blast of a full arrow
    Ref<GameObject> tip;
    glm::vec2 dir{1.0f, 0.0f};
    float speed = 5.0f;
    int dmg = 0;
    int lvl = 0;  // 3 for a fully drawn arrow
    float maxLife = 5.0f;
    float fieldHalfWidth = 12.0f;  // |x| beyond which the arrow has left the field

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Contact& contact) override;
    // Called by the enemy the arrow hits.
    void TargetHit();
    // Removed already (by a target or a missile earlier in this step): it hits nothing more.
    bool spent() const { return spent_; }

  private:
    bool spent_ = false;  // removed this frame; hits later in the same step do not count
};

}  // namespace rw
