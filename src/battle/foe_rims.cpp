#include "battle/foe_rims.h"

#include "battle/scenary_manager.h"
#include "enemies/enemy.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"

namespace rw {

RW_COMPONENT(FoeRims) {
    RW_FIELD(scenery);
    RW_FIELD(rims);
}

glm::vec4 FoeRims::Current() const {
    const ScenaryManager* s = scenery.get();
    if (!s || s->n < 0 || s->n >= static_cast<int>(rims.size())) return glm::vec4(0.0f);
    return rims[static_cast<std::size_t>(s->n)];
}

// Every frame, since foes come in with every wave and the realm changes under them in the abyss.
void FoeRims::LateUpdate() {
    const glm::vec4 rim = Current();
    foes_ = engine().FindObjectsOfType<Enemy>();
    for (Enemy* foe : foes_) {
        sprites_.clear();
        foe->gameObject().GetComponentsInChildren(sprites_, false);
        for (SpriteRenderer* sr : sprites_) sr->outline = rim;
    }
}

}  // namespace rw
