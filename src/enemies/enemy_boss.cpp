// The base boss: attacks chosen by remaining health, and below three tenths of its health a laser
// special that sweeps a line from the boss across the field, burning a hero who does not hold a
// shield toward it.
#include "battle/camera_shake.h"
#include "core/comfort.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/effects.h"

namespace rw {

namespace {
constexpr float kReach = 2.0f;     // nearer than this the boss strikes instead of walking
constexpr float kTouching = 0.1f;  // nearer than this it does nothing
constexpr float kSpecialShare = 0.3f;
constexpr float kGentleLaserWidth = 0.6f;  // reduced flashes: the beam this much as wide
constexpr float kGentleLaserAlpha = 0.55f;
constexpr float kLowShare = 0.5f;
constexpr float kHighShare = 0.8f;
constexpr int kSpecialDraws = 3;  // the special starts on one draw of 0 .. 2
constexpr int kSpecialHit = 2;
constexpr float kSpecialWait = 10.0f;
constexpr float kSpecialRetry = 5.0f;
constexpr int kAttackDraws = 5;  // an attack is chosen on a draw of 0 .. 4
constexpr int kFirstAttackDraws = 1;
constexpr float kLungeOffset = 2.0f;
constexpr float kLaserShrink = 0.1f;  // width lost per second
constexpr int kLaserDamage = 1;
constexpr float kLaserPush = 0.5f;
constexpr float kLaserRate = 0.1f;  // seconds between two burns
constexpr float kBurstLife = 1.0f;
}  // namespace

// The boss's fall ends what is left of its own wave (the minions it called). A boss beaten
// before lets the run go on, and the next realm's first wave is already coming on when this runs:
// its foes are left alone (struck down with the boss, or standing up with no health at all).
void Enemy::KillTheWave() {
    if (died) return;
    for (Enemy* other : engine().FindObjectsOfType<Enemy>()) {
        if (other != this && other->waveNum != diedInWave) continue;
        other->health = 0;
        other->dead = true;
    }
    died = true;
}

void Enemy::BehaviourBoss() {
    Engine& e = engine();
    const bool busy = InState("Attack2") || InState("Attack") || InState("Special");
    if (!attacking && !busy) FaceHero();
    SetBool("Attacking", attacking);
    SetBool("Attack2", attack2);
    SetBool("SpecialAttack", specialAttack);
    const float share = totalHealth > 0 ? static_cast<float>(health) / static_cast<float>(totalHealth) : 0.0f;
    if (dis > kReach) {
        if (share <= kSpecialShare && specialCooldown <= 0.0f) {
            if (e.random.Range(0, kSpecialDraws) == kSpecialHit) {
                specialAttack = true;
                SetBool("SpecialAttack", true);
                specialCooldown = kSpecialWait;
            } else {
                specialCooldown = kSpecialRetry;
            }
        }
        if (!attacking && !busy) WalkStep(playerAtRight ? 1.0f : -1.0f);
    } else if (dis > kTouching) {
        if (atkCD <= 0.0f) {
            if (share >= kHighShare) {
                attacking = true;
            } else {
                const bool low = e.random.Range(0, kAttackDraws) <= kFirstAttackDraws;
                // Below half health the second attack comes three times in five.
                const bool first = share < kLowShare ? low : !low;
                if (first) {
                    attacking = true;
                    SetBool("Attacking", true);
                } else {
                    attack2 = true;
                    SetBool("Attack2", true);
                }
            }
            atkCD = attackCooldown;
        }
        moving = false;
    }
    if (attacking) {
        ArmHitObject(kLungeOffset);
        if (RunAttackClock()) attacking = false;
    }
    Laser(e.time.deltaTime);
}

void Enemy::Laser(float dt) {
    Player* hero = player.get();
    if (!special) {
        if (laser) laser->SetActive(false);
        curWidth = inicialWidth;
        if (hero) hero->onAir = false;
        return;
    }
    if (!lstart || !lend) return;
    const glm::vec3 a = lstart->transform.position();
    const glm::vec3 b = lend->transform.position();
    curWidth -= kLaserShrink * dt;
    if (laser) {
        if (auto* line = laser->GetComponent<LineRenderer>()) {
            line->SetPositionCount(2);
            line->SetPosition(0, a);
            line->SetPosition(1, b);
            line->startWidth = line->endWidth = curWidth;
            // With reduced flashes the beam's glow is drawn thinner and fainter; it hurts the same.
            if (ReduceFlashes(engine())) {
                line->startWidth = line->endWidth = curWidth * kGentleLaserWidth;
                line->startColor.a = line->endColor.a = kGentleLaserAlpha;
            }
        }
    }
    laserCollisionTime -= dt;
    PhysicsWorld* world = PhysicsWorld::Of(engine());
    const LineHit hit =
        world ? world->LineTest(glm::vec2(a), glm::vec2(b), static_cast<std::uint32_t>(layerMask))
              : LineHit{};
    if (hit && hero && hit.object && hit.object->GetComponentInParent<Player>() == hero) {
        const bool facingAway = playerAtRight ? hero->facingRight : !hero->facingRight;
        if ((!hero->defending || facingAway) && laserCollisionTime <= 0.0f) {
            hero->TakeDamage(kLaserDamage, glm::vec2(playerAtRight ? kLaserPush : -kLaserPush, 0.0f), false);
            ShakeForHit(engine(), HeavyHit::Laser);
            laserCollisionTime = kLaserRate;
            if (laserExplosion) {
                const glm::vec3 at(hit.point.x, hit.point.y, 0.0f);
                if (GameObject* burst = engine().Instantiate(laserExplosion, at, transform().rotation()))
                    engine().Destroy(burst, kBurstLife);
            }
        }
    }
    if (laser) laser->SetActive(true);
}

}  // namespace rw
