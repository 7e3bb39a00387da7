/*
 * Moves the box's anchored position with an eased slide: SlideTo records the start and the target,
 * Update advances t_ from 0 to 1, and a t_ of 1 means the box is at rest.
 */
#include "dialogue/dialogue_box_motion.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/ui/rect_transform.h"

namespace rw {

void DialogueBoxMotion::Awake() {
    // A box starts where it is closed, so it never flashes at its open place on the first frame.
    if (auto* rt = gameObject().GetComponent<ui::RectTransform>()) rt->anchoredPosition = Goal();
    t_ = 1.0f;
}

glm::vec2 DialogueBoxMotion::Goal() const {
    if (target < 0 || target >= static_cast<int>(placements.size())) return closedPosition;
    return placements[static_cast<std::size_t>(target)];
}

void DialogueBoxMotion::SlideTo(int placement) {
    auto* rt = gameObject().GetComponent<ui::RectTransform>();
    target = placement;
    // Starts from the current place, so a slide interrupted halfway turns without a jump.
    from_ = rt ? rt->anchoredPosition : Goal();
    t_ = slideSeconds > 0.0f ? 0.0f : 1.0f;
    if (rt && t_ >= 1.0f) rt->anchoredPosition = Goal();
}

void DialogueBoxMotion::Update() {
    if (t_ >= 1.0f) return;
    auto* rt = gameObject().GetComponent<ui::RectTransform>();
    if (!rt) return;
    t_ = std::min(1.0f, t_ + engine().time.unscaledDeltaTime / slideSeconds);
    // Halfway through the time, a t_ of 0.5 gives 1 - 0.5 * 0.5 = 0.75 of the distance.
    const float ease = 1.0f - (1.0f - t_) * (1.0f - t_);  // quick out, soft landing
    rt->anchoredPosition = from_ + (Goal() - from_) * ease;
}

RW_COMPONENT(DialogueBoxMotion) {
    RW_FIELD(placements);
    RW_FIELD(closedPosition);
    RW_FIELD(slideSeconds);
    RW_FIELD(target);
    RW_OP(SlideTo);
}

}  // namespace rw
