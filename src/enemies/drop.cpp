/*
 * Waits out `lifeTime`, then moves the drop according to `dropType`. Gold drifts while it waits,
 * then flies along a curve to the HUD's counter and adds its value to the run's gold on arrival. A
 * potion chases the hero while he has room for it and otherwise runs down a separate wait before
 * it goes. Start comes first, as it resets the flight and looks up the hero, the counter target
 * and the managers.
 */
#include "enemies/drop.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "battle/ui_manager.h"
#include "core/counters.h"
#include "core/general_game_manager.h"
#include "enemies/scaling.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/render/effects.h"
#include "platform/render/text_mesh.h"

namespace rw {

namespace {
const glm::vec3 kCounterPos{7.75f, 4.55f, 0.0f};  // where the HUD's gold counter is
// The curve's middle control point, a fixed place and not an offset from the drop. For gold
// starting at x = 0, halfway gives 0.25 * 0 + 0.5 * -9 + 0.25 * 7.75 = -2.56, so it swings left
// before turning to the counter.
const glm::vec3 kCurveControl{-9.0f, 5.0f, 0.0f};
constexpr float kPotionWait = 5.0f;
constexpr float kDesktopGold = 1.5f;
constexpr float kGoldReach = 0.1f;
constexpr float kPotionReach = 0.5f;
constexpr float kPotionSpeedUp = 0.5f;  // of its speed per second
constexpr float kTextLife = 0.3f;
constexpr float kTrailLinger = 0.5f;
constexpr float kLeastLength = 1e-5f;
constexpr int kTrailChild = 2;
constexpr int kDesktopBuild = 1;

float Distance2D(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.y - b.y));
}
}  // namespace

RW_COMPONENT(Drop) {
    RW_FIELD(trail);
    RW_FIELD(gDropText);
    RW_FIELD(txtPoint);
    RW_FIELD(dropType);
    RW_FIELD(lifeTime);
    RW_FIELD(goldValue);
    RW_FIELD(speed);
    RW_FIELD(dirX);
    RW_FIELD(dirY);
    RW_FIELD(dir);
    RW_FIELD(createdTxt);
    RW_FIELD(target);
    RW_FIELD(time);
    RW_FIELD(inicialPos);
    RW_FIELD(control);
    RW_FIELD(posSet);
    RW_FIELD(potionLife);
}

void Drop::Start() {
    Engine& e = engine();
    gm = GeneralGameManager::gmmInstance;
    uiManager = e.FindObjectOfType<UIManager>();
    player = e.FindObjectOfType<Player>();
    am = AudioManager::instance;
    createdTxt = false;
    posSet = false;
    target = e.FindWithTag("GoldTarget");
    if (target) target->transform.SetPosition(kCounterPos);
    time = 0.0f;
    potionLife = kPotionWait;
}

void Drop::Update() {
    const float dt = engine().time.deltaTime;
    lifeTime -= dt;
    if (lifeTime > 0.0f) {
        if (dropType == kGold) {
            transform().Translate(glm::vec3(0.0f, speed * dt, 0.0f), true);
            SetTrailEmitting(false);
        }
        return;
    }
    // Taken after the wait, since gold has drifted by then; a point stored in Start would make it
    // jump back.
    if (!posSet) {
        inicialPos = transform().position();
        control = kCurveControl;
        posSet = true;
    }
    if (dropType == kGold) Gold(dt);
    if (dropType == kPotion) Potion(dt);
}

void Drop::Gold(float dt) {
    Engine& e = engine();
    // Runs once per drop: besides the text, the flag keeps the desktop bonus from being applied to
    // `goldValue` again on every frame of the flight.
    if (!createdTxt) {
        // Without a game state the build itself says which it is.
        const bool desktop = gm ? gm->buildPlatform == kDesktopBuild : !e.touchBuild;
        if (desktop) goldValue = ScaledAmount(goldValue, kDesktopGold);
        const glm::vec3 at = txtPoint ? txtPoint->transform.position() : transform().position();
        if (gDropText) {
            if (GameObject* txt = e.Instantiate(gDropText, at, transform().rotation())) {
                if (auto* tm = txt->GetComponentInChildren<TextMesh>())
                    tm->text = "+" + GeneralGameManager::SimplifiedValue(goldValue);
                e.Destroy(txt, kTextLife);
            }
        }
        createdTxt = true;
    }
    SetTrailEmitting(true);
    // A drop with no counter to fly to ends where it is, its gold counted all the same.
    const glm::vec3 end = target ? target->transform.position() : transform().position();
    if (Distance2D(transform().position(), end) < kGoldReach) {
        // Detached before the drop is destroyed, so the trail can linger for half a second by
        // itself.
        if (trail) {
            trail->SetParent(nullptr);
            e.Destroy(trail.get(), kTrailLinger);
        }
        if (uiManager) uiManager->playerGold = AddCapped(uiManager->playerGold, goldValue);
        e.Destroy(&gameObject());
        return;
    }
    const float t = time;
    const float u = 1.0f - t;
    transform().SetPosition(u * u * inicialPos + 2.0f * u * t * control + t * t * end);
    // The flight takes about a second. A step may overshoot, say 0.99 + 0.02 = 1.01; the next
    // frame sets it back to exactly 1, which puts the drop on `end` for the reach test above.
    time = time < 1.0f ? time + dt : 1.0f;
}

void Drop::Potion(float dt) {
    Player* hero = player.get();
    if (!hero) return;
    // Checked every frame, so a waiting potion sets off once the hero has room; `potionLife` runs
    // only while he is full and is not refilled.
    if (hero->potions < hero->maxPotions) {
        const glm::vec3 at = transform().position();
        const glm::vec3 to = hero->transform().position();
        const glm::vec2 d(to.x - at.x, to.y - at.y);
        const float len = glm::length(d);
        dir = len > kLeastLength ? d / len : glm::vec2(0.0f);
        dirX = dir.x;
        dirY = dir.y;
        transform().Translate(glm::vec3(dir * speed * dt, 0.0f), true);
        // The growth compounds: with a speed of 4 and a dt of 0.1, it becomes 4.2, then 4.41.
        speed += speed * kPotionSpeedUp * dt;
        if (Distance2D(transform().position(), to) < kPotionReach) {
            if (am) am->PlaySound("potionup");
            hero->potions += 1;
            engine().Destroy(&gameObject());
        }
        return;
    }
    potionLife -= dt;
    if (potionLife <= 0.0f) engine().Destroy(&gameObject());
}

// Finds the trail by its place as the third child, so the order of the drop's children matters;
// without a trail renderer there, nothing happens.
void Drop::SetTrailEmitting(bool on) {
    GameObject* child = gameObject().Child(kTrailChild);
    if (!child) return;
    if (auto* tr = child->GetComponent<TrailRenderer>()) tr->emitting = on;
}

}  // namespace rw
