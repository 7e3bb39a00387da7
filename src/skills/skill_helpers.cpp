/*
 * Answers the skills' shared questions about the hero's blessing, contacts and distances, keeps no
 * state, and passes a part's trigger contacts up to its parent.
 */
#include "skills/skill_helpers.h"

#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/game_object.h"
#include "platform/physics/physics.h"
#include "platform/reflect.h"

namespace rw {

RW_COMPONENT(SkillContactRelay) {}

void SkillContactRelay::OnTriggerEnter(const Contact& c) {
    GameObject* up = gameObject().parent();
    if (!up) return;
    const Ref<GameObject> keep(up);
    // A handler may destroy the parent or change its component list, so keep and the size are
    // checked again on every pass and the loop goes by index.
    for (std::size_t i = 0; keep && i < up->components().size(); ++i) {
        Component* comp = up->components()[i].get();
        if (!comp->destroyed_ && comp->isActiveAndEnabled()) comp->OnTriggerEnter(c);
    }
}

namespace skills {

bool Blessed(const Player* hero) {
    return hero && hero->blessingActive;
}

Enemy* EnemyOf(const Contact& c) {
    return c.other ? c.other->GetComponent<Enemy>() : nullptr;
}

bool PartOfPlayerSkill(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent())
        if (g->CompareTag("PlayerSkill")) return true;
    return false;
}

void RestartContacts(GameObject& go) {
    for (Collider* col : go.GetComponents<Collider>()) {
        // A shape that is off stays off; without this check the switch below would turn it on.
        if (!col->enabled()) continue;
        col->SetEnabled(false);
        col->SetEnabled(true);
    }
}

// (0, 0, 5) and (3, 4, 0) give 25; compare the result with a squared radius.
float FlatDistance2(glm::vec3 a, glm::vec3 b) {
    const glm::vec2 d(a.x - b.x, a.y - b.y);
    return glm::dot(d, d);
}

}  // namespace skills
}  // namespace rw
