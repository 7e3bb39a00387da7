/*
 * Launches a set of orbs and flies each one along a curve to an enemy or a spot on the ground. The
 * launcher does its work in Awake: it sorts the enemies in reach, shares them out and hands each
 * orb its target, control point and multiplier through MakeOrb. From then on an orb is on its own:
 * it rises, dives along the curve and ends in Burst, on contact or after resting on its target, or
 * runs out of life.
 */
#include "skills/homing_skill.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "skills/skill.h"
#include "skills/skill_helpers.h"

namespace rw {

RW_COMPONENT(HomingSkill) {
    RW_FIELD(skill);
    RW_FIELD(player);
    RW_FIELD(projectile);
    RW_FIELD(enemies);
    RW_FIELD(controlPoints);
    RW_FIELD(blankTargets);
    RW_FIELD(nProjectiles);
    RW_FIELD(actualTarget);
    RW_FIELD(j);
}

RW_COMPONENT(HomingProjectile) {
    RW_FIELD(player);
    RW_FIELD(time);
    RW_FIELD(inicialPos);
    RW_FIELD(targetFinalPos);
    RW_FIELD(control);
    RW_FIELD(target);
    RW_FIELD(explosion);
    RW_FIELD(groundTarget);
    RW_FIELD(hasTarget);
    RW_FIELD(trail1);
    RW_FIELD(trail2);
    RW_FIELD(t);
    RW_FIELD(rnd);
    RW_FIELD(rnd2);
    RW_FIELD(tAlive);
    RW_FIELD(multiplier);
    RW_FIELD(c);
    RW_OP(Burst);
}

namespace {
constexpr float kGroundY = -2.0f;
// Where orbs with no enemy land: the middle first, then further out to each side in turn.
constexpr float kBlankX[] = {0, 2, -2, 4, -4, 6, -6, 8, -8, 10, -10};
// Compared with a squared distance, so it stands for a gap of 0.00001 units.
constexpr float kSamePoint = 1e-10f;
}  // namespace

// Everything happens as the copy is made; on its first frame it is gone.
void HomingSkill::Awake() {
    skill = Ref<Skill>(gameObject().GetComponent<Skill>());
    player = engine().FindObjectOfType<Player>();
    nProjectiles = skills::Blessed(player.get()) ? kBlessedOrbs : kOrbs;
    blankTargets.clear();
    for (float x : kBlankX) blankTargets.emplace_back(x, kGroundY, 0.0f);

    enemies.clear();
    for (Enemy* e : engine().FindObjectsOfType<Enemy>()) {
        const float x = e->transform().position().x;
        if (e && !e->dead && x >= -kReach && x <= kReach) enemies.emplace_back(e);
    }
    const glm::vec3 from = transform().position();
    // Nearest first, so when there are fewer orbs than enemies the far ones go without.
    std::stable_sort(enemies.begin(), enemies.end(), [&](const Ref<Enemy>& a, const Ref<Enemy>& b) {
        return skills::FlatDistance2(a->transform().position(), from) <
               skills::FlatDistance2(b->transform().position(), from);
    });
    actualTarget = 0;
    for (int k = 0; k < nProjectiles; ++k) {
        if (enemies.empty()) {
            MakeOrb(k, nullptr);
            continue;
        }
        // Targets are dealt in turn and start over at the end of the list: with three enemies,
        // five orbs go to 0, 1, 2, 0, 1.
        MakeOrb(k, &enemies[static_cast<std::size_t>(actualTarget)]->gameObject());
        actualTarget += 1;
        if (actualTarget >= static_cast<int>(enemies.size())) actualTarget = 0;
    }
}

void HomingSkill::MakeOrb(int k, GameObject* target) {
    GameObject* orb = engine().Instantiate(projectile, transform().position(), transform().rotation());
    auto* p = orb ? orb->GetComponent<HomingProjectile>() : nullptr;
    if (!p) return;
    const auto i = static_cast<std::size_t>(k);
    if (i < controlPoints.size() && controlPoints[i]) p->control = controlPoints[i]->transform.position();
    p->multiplier = skill ? skill->multiplier : 1.0f;
    // Kept apart from target, so the orb can tell never having had an enemy from having lost it in
    // flight.
    p->hasTarget = target != nullptr;
    if (target)
        p->target = Ref<GameObject>(target);
    else if (i < blankTargets.size())
        p->groundTarget = blankTargets[i];
}

void HomingSkill::Start() {
    if (AudioManager* am = AudioManager::instance) am->PlaySound("goUp");
    engine().Destroy(&gameObject());
}

// Leaves alone what MakeOrb has filled in: control, target, groundTarget, hasTarget and
// multiplier.
void HomingProjectile::Start() {
    player = engine().FindObjectOfType<Player>();
    t = 0.0f;
    time = 0.0f;
    // Scales the speed along the curve, so dives take between about 0.91 and 1 second and orbs
    // loosed together drift apart.
    rnd = engine().random.Range(1.0f, 1.1f);
    rnd2 = engine().random.Range(-1.0f, 1.0f);
    if (GameObject* look = gameObject().Child(1)) look->SetActive(skills::Blessed(player.get()));
    c = 0.0f;
    tAlive = 0.0f;
}

void HomingProjectile::Update() {
    const float dt = engine().time.deltaTime;
    tAlive += dt;
    if (target) {
        const glm::vec3 tp = target->transform.position();
        // Remembered while the target exists; once it is gone the orb dives to its last x and z at
        // landing height.
        targetFinalPos = glm::vec3(tp.x, kLandY, tp.z);
    }
    t += dt;
    Transform& tr = transform();
    if (t < kRise) {
        tr.Translate(glm::vec3(0.0f, kRiseSpeed * dt, 0.0f), true);
        // Rewritten on every rising frame, so the curve starts exactly where the rise stopped.
        inicialPos = tr.position();
        return;
    }
    const glm::vec3 p2 = !hasTarget ? groundTarget : target ? target->transform.position() : targetFinalPos;
    const float s = time;
    // A quadratic Bezier curve: s = 0 gives inicialPos, s = 1 gives p2, and s = 0.5 mixes a
    // quarter of each with half of control. As p2 is read anew each frame, the curve bends after a
    // moving enemy.
    tr.SetPosition((1.0f - s) * (1.0f - s) * inicialPos + 2.0f * (1.0f - s) * s * control + s * s * p2);
    // At the end of the curve the orb sits on the target's own position. If no contact bursts it
    // there, it bursts by itself after kOnTarget seconds.
    if (hasTarget && target && glm::dot(tr.position() - p2, tr.position() - p2) < kSamePoint) {
        c += dt;
        if (c >= kOnTarget) {
            Burst();
            return;
        }
    }
    if (time < 1.0f)
        time += dt * rnd;
    else
        time = 1.0f;
    // Ends an orb that has met nothing, without the explosion that Burst would make.
    if (tAlive >= kLife) engine().Destroy(&gameObject());
}

void HomingProjectile::OnTriggerEnter(const Contact& contact) {
    // Once burst, further contacts are ignored, so one orb hurts at most one enemy. That may be
    // any enemy in its way, not just its target.
    if (burst_ || !contact.other) return;
    if (Enemy* e = skills::EnemyOf(contact)) {
        const float magic = player ? static_cast<float>(player->magicDamage) : 0.0f;
        const float m = skills::Blessed(player.get()) ? skills::kBlessedFactor : 1.0f;
        e->TakeDamage(static_cast<int>(multiplier * magic * m), glm::vec2(0.0f));
    }
    GameObject* o = contact.other;
    // The hero's own parts never stop an orb. Nor does the ground while the orb rises from the
    // hero's feet or dives at a living target, whose place is at its feet on the ground: the orb
    // bursts on the target itself.
    if (o->GetComponentInParent<Player>() || o->CompareTag("PlayerSkill") || o->CompareTag("EnemyAttack"))
        return;
    if (o->CompareTag("Ground") && (t < kRise || (hasTarget && target))) return;
    Burst();
}

void HomingProjectile::Burst() {
    if (burst_) return;
    // Set first, so contacts and outside calls that follow cannot make a second explosion.
    burst_ = true;
    for (const Ref<GameObject>& tr : {trail1, trail2}) {
        if (!tr) continue;
        // Each trail gets its own delayed end and is then detached; left as a child it would
        // vanish with the orb instead of fading out.
        engine().Destroy(tr.get(), kTrailFade);
        tr->SetParent(nullptr);
    }
    if (explosion) engine().Instantiate(explosion, transform().position(), transform().rotation());
    engine().Destroy(&gameObject());
}

}  // namespace rw
