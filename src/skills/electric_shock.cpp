/*
 * Drives a lightning beam and the chains that follow it from three countdowns set in
 * ElectricShock::Start: beam time, time to the next chain tick, and life. While the beam lasts,
 * Update moves the head and lays segments behind it, and OnTriggerEnter marks the enemies touched.
 * ChainTick later picks out the marked enemies, links them and deals the shared damage. The lines
 * it spawns are given the shock's object, through which LineController learns whether to use the
 * blessed look. Start also locks the hero, and Update releases him when the beam time is up.
 */
#include "skills/electric_shock.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/render/effects.h"
#include "skills/skill.h"
#include "skills/skill_helpers.h"

namespace rw {

RW_COMPONENT(ElectricShock) {
    RW_FIELD(player);
    RW_FIELD(skill);
    RW_FIELD(am);
    RW_FIELD(lr);
    RW_FIELD(start);
    RW_FIELD(middle);
    RW_FIELD(end);
    RW_FIELD(sphere);
    RW_FIELD(eSphere);
    RW_FIELD(seg);
    RW_FIELD(speed);
    RW_FIELD(f);
    RW_FIELD(life);
    RW_FIELD(multiplier);
    RW_FIELD(m);
    RW_FIELD(lightningTime);
    RW_FIELD(dmgTime);
    RW_FIELD(b);
}

RW_COMPONENT(LineController) {
    RW_FIELD(lr);
    RW_FIELD(textures);
    RW_FIELD(bTextures);
    RW_FIELD(animationStep);
    RW_FIELD(fps);
    RW_FIELD(fpsCounter);
    RW_FIELD(parent);
    RW_FIELD(e1);
    RW_FIELD(e2);
    RW_FIELD(b);
}

namespace {
void Place(const Ref<GameObject>& go, glm::vec3 at) {
    if (go) go->transform.SetPosition(at);
}
// A missing object reads as the origin, so callers that care must check it first.
glm::vec3 At(const Ref<GameObject>& go) {
    return go ? go->transform.position() : glm::vec3(0.0f);
}
}  // namespace

void ElectricShock::Start() {
    life = kLife;
    lightningTime = kBeamTime;
    dmgTime = kFirstTick;
    player = engine().FindObjectOfType<Player>();
    skill = Ref<Skill>(gameObject().GetComponent<Skill>());
    // The main line sits on the middle object, not on this one.
    lr = middle ? Ref<LineRenderer>(middle->GetComponent<LineRenderer>()) : Ref<LineRenderer>();
    am = AudioManager::instance;
    if (player) {
        // The hero can neither move, be hurt nor use skills until Update sees the beam time run
        // out.
        player->SetCanMoveFalse();
        player->canTakeDamage = false;
        player->canUseSkills = false;
        player->SetAnimStandingStillTrue();
    }
    const glm::vec3 hero = player ? player->transform().position() : transform().position();
    Place(start, hero);
    Place(end, hero);
    Place(sphere, hero);
    // The sign of travel along x; without a hero the beam runs left.
    f = player && player->facingRight ? 1 : -1;
    b = skills::Blessed(player.get());
    m = b ? skills::kBlessedFactor : 1.0f;
    multiplier = skill ? skill->multiplier : 1.0f;
    if (am) am->PlaySound("electric");
}

void ElectricShock::Update() {
    const float dt = engine().time.deltaTime;
    lightningTime -= dt;
    life -= dt;
    dmgTime -= dt;
    if (speed == 0.0f) speed = kSpeed;
    // The head runs toward the hero's facing.
    if (end) {
        glm::vec3 p = end->transform.position();
        // In its one second the head covers about 20 units: from x = -5 facing right it gets to
        // 15, while from x = 5 it is held at 20.
        p.x = std::clamp(p.x + static_cast<float>(f) * speed * dt, -kHeadLimit, kHeadLimit);
        end->transform.SetPosition(p);
    }
    // The start point moves up as segments are laid, so this line only spans the stretch not yet
    // covered by them.
    if (lr) {
        lr->SetPositionCount(2);
        lr->SetPosition(0, At(start));
        lr->SetPosition(1, At(end));
    }
    // The beam's parts are hidden rather than the whole object destroyed, because the chain ticks
    // still run from it for the rest of its life.
    if (lightningTime <= 0.0f) {
        for (GameObject* ch : gameObject().children()) ch->SetActive(false);
        if (player) {
            player->SetCanMoveTrue();
            player->canTakeDamage = true;
            player->canUseSkills = true;
            player->SetAnimStandingStillFalse();
        }
        over_ = true;
    }
    if (life <= 0.0f) engine().Destroy(&gameObject());
    // At most one segment is laid a frame, and only when a whole unit is free. At 60 frames a
    // second the head gains a third of a unit per frame, so a segment comes about every third
    // frame.
    if (lightningTime > 0.0f && start && end && skills::FlatDistance2(At(start), At(end)) >= 1.0f) {
        const glm::vec3 from = At(start);
        const glm::vec3 step(static_cast<float>(f), 0.0f, 0.0f);
        if (GameObject* s = engine().Instantiate(seg, from, glm::quat(1, 0, 0, 0), middle.get())) {
            // Ties the segment to this shock even if another one is in the scene.
            if (auto* lc = s->GetComponent<LineController>()) lc->b = Ref<GameObject>(&gameObject());
            if (auto* line = s->GetComponent<LineRenderer>()) {
                line->SetPositionCount(2);
                line->SetPosition(0, from);
                line->SetPosition(1, from + step);
            }
        }
        // The next segment begins where this one ends.
        start->transform.SetPosition(from + step);
    }
    if (dmgTime <= 0.0f) ChainTick();
    Place(eSphere, At(end));
}

void ElectricShock::ChainTick() {
    std::vector<Enemy*> hit;
    for (Enemy* e : engine().FindObjectsOfType<Enemy>()) {
        const float x = e->transform().position().x;
        // The mark stays on the enemy, so one outside the reach is only passed over for this tick
        // and can join a later one.
        if (e && !e->dead && e->electrocuted && x >= -kReach && x <= kReach) hit.push_back(e);
    }
    const glm::vec3 from(kChainFrom, 0.0f, 0.0f);
    // The reference point lies left of the whole reach, so the order runs roughly left to right.
    // Enemies at equal distance keep the order they were found in.
    std::stable_sort(hit.begin(), hit.end(), [&](Enemy* a, Enemy* c) {
        return skills::FlatDistance2(a->transform().position(), from) <
               skills::FlatDistance2(c->transform().position(), from);
    });
    if (hit.size() >= 2) {
        // Neighbours in the sorted list are joined, so four enemies get three links. A lone enemy
        // gets no link but is still hit below.
        for (std::size_t k = 0; k + 1 < hit.size(); ++k) {
            GameObject* link = engine().Instantiate(seg, transform().position(), transform().rotation());
            if (!link) continue;
            if (auto* lc = link->GetComponent<LineController>()) {
                lc->b = Ref<GameObject>(&gameObject());
                lc->SetCurrent(&hit[k]->gameObject(), &hit[k + 1]->gameObject());
            }
            // A link lasts half a tick, so it is due to go before the next tick draws new ones.
            engine().Destroy(link, kLinkLife);
        }
    }
    const float magic = player ? static_cast<float>(player->magicDamage) : 0.0f;
    // The fraction is dropped before the hits are added up: unblessed with multiplier 1 and magic
    // 44, 8.8 becomes 8, and three enemies take 24 each, not 26.
    const int c = static_cast<int>(multiplier * magic * m / kShare);
    // Every chained foe takes c once for each foe in the chain (twice that when blessed). The
    // hits land together, so they are dealt as one: a wave of fifty would otherwise throw 2,500
    // numbers, flashes and cries into a single frame. A hit of 0 still counts 1, as each would.
    const int n = static_cast<int>(hit.size());
    const int times = b ? 2 * n : n;
    const int each = c == 0 ? 1 : c;
    for (Enemy* e : hit) {
        e->TakeDamage(each * times, glm::vec2(0.0f));
        e->canMove = false;
    }
    // Set afresh rather than added to, so a late frame delays the following ticks instead of
    // bunching them.
    dmgTime = kTick;
}

void ElectricShock::OnTriggerEnter(const Contact& c) {
    Enemy* e = skills::EnemyOf(c);
    if (!e) return;
    const float magic = player ? static_cast<float>(player->magicDamage) : 0.0f;
    e->TakeDamage(static_cast<int>(multiplier * magic * m), glm::vec2(0.0f));
    e->electrocuted = true;
    // Each touch renews the life in full: one at 0.8 s keeps the shock going until 10.8 s.
    life = kLife;
}

void ElectricShock::OnDestroy() {
    if (player) player->SetAnimStandingStillFalse();
}

// ---- lightning lines ---------------------------------------------------------------------------

void LineController::Start() {
    lr = Ref<LineRenderer>(gameObject().GetComponent<LineRenderer>());
    parent = true;
    // A line that was not given a shock looks for one itself; this must come before the width
    // below, which depends on it.
    if (!b)
        if (auto* shock = engine().FindObjectOfType<ElectricShock>())
            b = Ref<GameObject>(&shock->gameObject());
    if (lr && ShockBlessed()) {
        lr->startWidth = kBlessedWidth;
        lr->endWidth = kBlessedWidth;
    }
}

void LineController::SetCurrent(GameObject* first, GameObject* second) {
    e1 = Ref<GameObject>(first);
    e2 = Ref<GameObject>(second);
    parent = false;
}

bool LineController::ShockBlessed() const {
    const ElectricShock* s = b ? b->GetComponent<ElectricShock>() : nullptr;
    return s && s->b;
}

std::string LineController::Pick(const LineController& lc, bool blessed) {
    // Without blessed textures a blessed line falls back to the plain ones. The list comes from
    // the line passed in, so a holder can pick for its segments.
    const auto& from = blessed && !lc.bTextures.empty() ? lc.bTextures : lc.textures;
    if (from.empty()) return "";
    return from[static_cast<std::size_t>(engine().random.Range(0, static_cast<int>(from.size())))];
}

void LineController::Update() {
    fpsCounter += engine().time.deltaTime;
    // An fps of zero or less stops the texture changes and avoids the division. At 30 a change is
    // due after 1/30 s, at most one per frame.
    const bool due = fps > 0.0f && fpsCounter >= 1.0f / fps;
    if (due) {
        animationStep = textures.empty() ? 0 : (animationStep + 1) % static_cast<int>(textures.size());
        fpsCounter = 0.0f;
    }
    // A link whose shock is gone keeps the blessed look.
    const bool blessed = !b || ShockBlessed();
    if (gameObject().ChildCount() == 0) {
        // A childless line with no first enemy is a beam segment; its holder changes its texture.
        if (!e1) return;
        // With its second enemy gone, the link ends before its time.
        if (!e2) {
            engine().Destroy(&gameObject());
            return;
        }
        if (lr) {
            // The ends are read every frame so that the link follows moving enemies; only the
            // texture waits for its turn.
            lr->SetPositionCount(2);
            lr->SetPosition(0, e1->transform.position());
            lr->SetPosition(1, e2->transform.position());
            if (due) lr->texture = Pick(*this, blessed);
        }
        return;
    }
    if (!due) return;
    if (lr) lr->texture = Pick(*this, blessed);
    // Each segment draws its own random texture, so they change together but need not look alike.
    for (GameObject* ch : gameObject().children())
        if (auto* lc = ch->GetComponent<LineController>())
            if (lc->lr) lc->lr->texture = Pick(*lc, blessed);
}

}  // namespace rw
