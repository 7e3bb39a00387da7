#include "enemies/skeleton_mage.h"

#include <cmath>

#include "enemies/missiles.h"
#include "hero/player.h"
#include "platform/engine.h"

namespace rw {

namespace {
// The mage's own values, set by its creation step before the wave scales them.
constexpr int kMageHealth = 6;
constexpr float kMageSpeed = 0.5f;
constexpr float kMageReach = 12.0f;
constexpr float kMageMissileCD = 6.0f;
constexpr int kMageDamage = 3;

constexpr float kMageInnerEdge = 8.5f;  // it walks on while further out than this
constexpr float kCircleSpeed = 3.0f;    // of the circle's missile
constexpr float kCircleScale = 5.0f;
constexpr float kCircleLife = 10.0f;  // removed by then at the latest
constexpr float kLeastLength = 1e-6f;
}  // namespace

RW_COMPONENT_BASE(SkeletonMage, Enemy) {
    RW_FIELD(magicCircle);
    RW_FIELD(circleSpawn);
    RW_OP(CreateSkeletonMagic);
}

void SkeletonMage::Creation() {
    type = kRanged;
    enemyName = Enemies::SkeletonMage;
    health = kMageHealth;
    moveSpeed = kMageSpeed;
    atkDist = kMageReach;
    baseProjectileCD = kMageMissileCD;
    dmg = kMageDamage;
}

// The base pattern, walking on to 8.5 from the middle, and without noting the hero's side: the
// circle aims by where the hero stood, not by the side it was on.
void SkeletonMage::BehaviourRanged() {
    RangedStep(kMageInnerEdge, false);
}

glm::quat SkeletonMage::FacingRotation(glm::vec3 forward) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float len = glm::length(forward);
    if (len < kLeastLength) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 z = forward / len;
    glm::vec3 x = glm::cross(up, z);
    // Straight up or down: any turn about the vertical will do; keep the world's x.
    if (glm::length(x) < kLeastLength) x = glm::vec3(1.0f, 0.0f, 0.0f);
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

void SkeletonMage::CreateSkeletonMagic() {
    Engine& en = engine();
    Transform& tr = transform();
    const glm::vec3 spawn = circleSpawn ? circleSpawn->transform.position() : tr.position();
    const glm::vec3 at = CirclePosition(spawn);
    const glm::vec3 hero = player ? player->transform().position() : at;
    if (magicCircle) {
        if (GameObject* go = en.Instantiate(magicCircle, at, FacingRotation(at - hero))) {
            if (auto* circle = go->GetComponent<MagicCircle>()) {
                circle->speed = kCircleSpeed;
                circle->dmg = dmg;
                circle->creator = &gameObject();
                circle->dir = projectileDir;
                circle->playerAtRight = playerAtRight;
            }
            // A left-facing mage's circle is mirrored with it.
            go->transform.SetLocalScale(tr.localScale * kCircleScale);
            en.Destroy(go, kCircleLife);
        }
    }
    projectileCD = baseProjectileCD;
}

}  // namespace rw
