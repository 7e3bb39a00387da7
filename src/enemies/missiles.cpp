/*
 * Moves enemy shots and ends them: an arrow that falls faster the longer it flies, a missile that
 * keeps one direction, and a spinning circle that launches such a missile. Whoever creates a
 * missile fills in its direction, speed and damage, and its Update then carries it on frame by
 * frame. Contacts lead to TargetHit for the arrow and Hit for the missile, where hit_ lets the
 * burst and the removal happen once. The circle notes the hero's position in Start, which must run
 * before ShootProjectile can aim by it.
 */
#include "enemies/missiles.h"

#include <cmath>

#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"

namespace rw {

namespace {
constexpr float kBurstLife = 1.0f;
constexpr float kArrowLife = 5.0f;
constexpr float kLeastHeading = 1e-5f;
constexpr float kSameVector = 1e-10f;
constexpr float kCircleSpin = 90.0f;   // degrees per second
constexpr float kCircleShrink = 5.0f;  // scale lost per second while fading
constexpr float kCircleGone = 2.5f;    // removed below this x scale

bool Same(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    // Squared lengths are compared, so 1e-10 here means the two vectors lie less than 1e-5 apart.
    return glm::dot(d, d) < kSameVector;
}

// An empty template or a failed Instantiate simply shows nothing, so callers need no check of
// their own.
void Burst(Engine& e, const TemplateRef& t, glm::vec3 at, const glm::quat& rot) {
    if (!t) return;
    if (GameObject* b = e.Instantiate(t, at, rot)) e.Destroy(b, kBurstLife);
}
}  // namespace

RW_COMPONENT(EnemyArrow) {
    RW_FIELD(explosion);
    RW_FIELD(tip);
    RW_FIELD(dir);
    RW_FIELD(speed);
    RW_FIELD(dmg);
    RW_FIELD(lifeTime);
    RW_FIELD(oldDir);
    RW_FIELD(newDir);
    RW_FIELD(headingDir);
    RW_FIELD(ySpeed);
    RW_FIELD(timeAlive);
    RW_FIELD(totalLife);
    RW_OP(TargetHit);
}

RW_COMPONENT(Projectile) {
    RW_FIELD(dmg);
    RW_FIELD(speed);
    RW_FIELD(creator);
    RW_FIELD(dir);
    RW_FIELD(explosion);
    RW_FIELD(explosionPoint);
    RW_FIELD(spawnEntity);
    RW_FIELD(notDir);
    RW_FIELD(playerAtRight);
    RW_FIELD(lookAtTarget);
    RW_OP(Hit);
    RW_OP(LookAtTarget);
}

RW_COMPONENT(MagicCircle) {
    RW_FIELD(projectile);
    RW_FIELD(speed);
    RW_FIELD(dmg);
    RW_FIELD(creator);
    RW_FIELD(dir);
    RW_FIELD(fade);
    RW_FIELD(playerPos);
    RW_FIELD(spawn);
    RW_FIELD(playerAtRight);
    RW_OP(ShootProjectile);
    RW_OP(Fade);
}

// ---- the enemy arrow ---------------------------------------------------------------------------

void EnemyArrow::Start() {
    ySpeed = 0.0f;
    timeAlive = 0.0f;
    // Start overwrites both values, so a lifetime set on the arrow before it runs has no effect.
    lifeTime = kArrowLife;
    totalLife = kArrowLife;
}

void EnemyArrow::Update() {
    const float dt = engine().time.deltaTime;
    timeAlive += dt;
    ySpeed += timeAlive / totalLife;
    Transform& tr = transform();
    oldDir = tr.position();
    tr.Translate(glm::vec3(dir * speed * dt, 0.0f));
    tr.Translate(glm::vec3(0.0f, -ySpeed * dt, 0.0f));
    lifeTime -= dt;
    // An arrow that runs out of time goes without splinters, since TargetHit is not called.
    if (lifeTime < 0.0f) engine().Destroy(&gameObject());
    newDir = tr.position();
    // The heading comes from the distance really covered, fall included, so the picture tips
    // downward as the arrow drops: a step of (0.03, -0.03) turns it to -45 degrees. A step too
    // short to normalise gives a zero heading, which atan2 turns into angle 0.
    const glm::vec3 step = newDir - oldDir;
    const float len = glm::length(step);
    headingDir = len > kLeastHeading ? step / len : glm::vec3(0.0f);
    if (GameObject* pic = gameObject().Child(0))
        pic->transform.SetEulerZ(glm::degrees(std::atan2(headingDir.y, headingDir.x)));
}

void EnemyArrow::OnTriggerEnter(const Contact& contact) {
    // Once grounded_ is set the arrow can no longer hurt the hero, though it still moves unseen
    // until its time is up.
    if (!contact.other || hit_ || grounded_) return;
    // It flies on through the ground for the rest of its five seconds; what the player sees is its
    // splinters where it went in, and nothing of it sinking through the field.
    if (contact.other->CompareTag("Ground")) {
        grounded_ = true;
        const glm::vec3 at = tip ? tip->transform.position() : transform().position();
        Burst(engine(), explosion, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (GameObject* pic = gameObject().Child(0)) pic->SetActive(false);
        return;
    }
    Player* hero = contact.other->GetComponent<Player>();
    if (!hero) return;
    // A raised shield stops arrows from both sides.
    if (!hero->defending) hero->TakeMissileHit(dmg, dir);
    // Reached with the shield up or down, so a blocked arrow bursts and disappears as well.
    TargetHit();
}

void EnemyArrow::TargetHit() {
    if (hit_) return;
    hit_ = true;
    const glm::vec3 at = tip ? tip->transform.position() : transform().position();
    Burst(engine(), explosion, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine().Destroy(&gameObject());
}

// ---- the straight missile ----------------------------------------------------------------------

void Projectile::Update() {
    // No lifetime is counted here. Enemy::FireMissile schedules the removal when it fires, and a
    // missile ended that way does not pass through Hit.
    transform().Translate(glm::vec3(dir * speed * engine().time.deltaTime, 0.0f));
}

void Projectile::OnTriggerEnter(const Contact& c) {
    if (c.other && c.other->CompareTag("Ground")) Hit();
}

void Projectile::Hit() {
    // A missile may be met by the hero and the ground in one step; it bursts once.
    if (hit_) return;
    hit_ = true;
    Engine& e = engine();
    const GameObject* point = gameObject().Child(0);
    explosionPoint = point ? point->transform.position() : transform().position();
    const glm::quat rot = transform().rotation();
    Burst(e, explosion, explosionPoint, rot);
    if (spawnEntity) {
        GameObject* holder = e.Instantiate(spawnEntity, explosionPoint, rot);
        GameObject* body = holder ? holder->Child(0) : nullptr;
        // The enemy is looked for on the holder's first child only; without one there, the spawned
        // object stays as its template made it.
        if (Enemy* hatched = body ? body->GetComponent<Enemy>() : nullptr) {
            // It falls at once, faces the way the missile flew and drops nothing.
            hatched->createdNormaly = false;
            if (auto* rb = body->GetComponent<Body>()) rb->SetKinematic(false);
            // Only a level flight sets the side. A slanting one such as (0.8, 0.6) matches neither
            // test and leaves playerAtRight as it was.
            if (Same(dir, glm::vec2(1.0f, 0.0f))) hatched->playerAtRight = true;
            if (Same(dir, glm::vec2(-1.0f, 0.0f))) hatched->playerAtRight = false;
            hatched->goldDrop = TemplateRef{};
            hatched->potionDrop = TemplateRef{};
        }
    }
    e.Destroy(&gameObject());
}

// ---- the magic circle --------------------------------------------------------------------------

void MagicCircle::Start() {
    fade = false;
    player = engine().FindObjectOfType<Player>();
    // Read once, so the shot goes to where the hero stood when the circle started, and he can step
    // out of its line.
    if (player) playerPos = player->transform().position();
    const GameObject* point = gameObject().Child(0);
    spawn = point ? point->transform.position() : transform().position();
}

void MagicCircle::Update() {
    const float dt = engine().time.deltaTime;
    Transform& tr = transform();
    tr.SetLocalRotation(tr.localRotation *
                        glm::angleAxis(glm::radians(kCircleSpin * dt), glm::vec3(0.0f, 0.0f, 1.0f)));
    if (!fade) return;
    // From an x scale of 5, losing 5 per second, the circle passes 2.5 and is removed after about
    // half a second.
    tr.SetLocalScale(tr.localScale - glm::vec3(kCircleShrink * dt));
    if (tr.localScale.x < kCircleGone) engine().Destroy(&gameObject());
}

void MagicCircle::ShootProjectile() {
    const glm::vec3 at = transform().position();
    // The aim is carried by the missile's rotation while its dir stays at +x. A hero noted 3 left
    // of and 3 below the circle gives atan2(-3, -3), or -135 degrees.
    const float a = std::atan2(playerPos.y - at.y, playerPos.x - at.x);
    const GameObject* point = gameObject().Child(0);
    const glm::vec3 from = point ? point->transform.position() : at;
    GameObject* go = engine().Instantiate(projectile, from, glm::angleAxis(a, glm::vec3(0.0f, 0.0f, 1.0f)));
    if (!go) return;
    if (auto* missile = go->GetComponent<Projectile>()) {
        missile->dmg = dmg;
        missile->speed = speed;
        // The creator recorded is the circle itself, not the circle's own creator.
        missile->creator = &gameObject();
        missile->dir = glm::vec2(1.0f, 0.0f);
        missile->notDir = true;
        missile->playerAtRight = playerAtRight;
    }
}

}  // namespace rw
