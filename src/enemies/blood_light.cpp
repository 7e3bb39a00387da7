#include "enemies/blood_light.h"

#include <algorithm>
#include <string>

#include "battle/ui_manager.h"
#include "enemies/damage_text.h"
#include "enemies/undead_boss.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/render/text_mesh.h"

namespace rw {

namespace {
constexpr float kFastest = 1.1f;   // flight speed factor, drawn from 1 .. this
constexpr float kArrived = 0.1f;   // this near its target it heals
constexpr float kFallenY = -2.2f;  // a target gone, it ends at this height under where it last was
constexpr float kLife = 3.0f;      // seconds before it fades unspent
constexpr float kNumberLife = 0.75f;
constexpr float kHealNumberLife = 0.5f;
}  // namespace

RW_COMPONENT(BloodLightHoming) {
    RW_FIELD(boss);
    RW_FIELD(time);
    RW_FIELD(inicialPos);
    RW_FIELD(targetFinalPos);
    RW_FIELD(control);
    RW_FIELD(target);
    RW_FIELD(groundTarget);
    RW_FIELD(hasTarget);
    RW_FIELD(rnd);
    RW_FIELD(tAlive);
    RW_FIELD(healTxt);
    RW_FIELD(heal);
    RW_FIELD(player);
    RW_OP(DamagePlayer);
    RW_OP(HealBoss);
}

void BloodLightHoming::Start() {
    Engine& e = engine();
    player = e.FindObjectOfType<Player>();
    boss = e.FindObjectOfType<UndeadBoss>();
    ui_ = e.FindObjectOfType<UIManager>();
    time = 0.0f;
    rnd = e.random.Range(1.0f, kFastest);
    tAlive = 0.0f;
    inicialPos = transform().position();
    DamagePlayer();
}

// Straight off the hero's health: no shield, parry, blessing or flinch comes into it.
void BloodLightHoming::DamagePlayer() {
    Player* hero = player.get();
    if (!hero) return;
    const float x = kDrain * hero->maxHealth;
    // Held at 0, as every other hurt is: the health shown never goes below nothing.
    hero->curHealth = std::max(hero->curHealth - x, 0.0f);
    if (!hero->damageTxt) return;
    GameObject* pop = hero->mDamagePop ? hero->mDamagePop.get() : &hero->gameObject();
    GameObject* n =
        engine().Instantiate(hero->damageTxt, pop->transform.position(), transform().rotation(), pop);
    if (!n) return;
    if (auto* number = n->GetComponent<DamageText>()) {
        number->value = static_cast<int>(x);
        number->lifeTime = kNumberLife;
    }
}

void BloodLightHoming::Update() {
    if (gone_) return;
    const float dt = engine().time.deltaTime;
    GameObject* to = target.get();
    const glm::vec3 at = transform().position();
    if (to) {
        const glm::vec3 t = to->transform.position();
        if (glm::length(glm::vec2(t.x - at.x, t.y - at.y)) < kArrived) {
            HealBoss();
            return;
        }
    }
    tAlive += dt;
    if (to) {
        const glm::vec3 t = to->transform.position();
        targetFinalPos = glm::vec3(t.x, kFallenY, t.z);
    }
    const glm::vec3 end = hasTarget ? (to ? to->transform.position() : targetFinalPos) : groundTarget;
    const float u = 1.0f - time;
    transform().SetPosition(u * u * inicialPos + 2.0f * u * time * control + time * time * end);
    time = time < 1.0f ? time + dt * rnd : 1.0f;
    if (tAlive >= kLife) {
        gone_ = true;
        engine().Destroy(&gameObject());
    }
}

void BloodLightHoming::HealBoss() {
    if (gone_) return;
    gone_ = true;
    // A fallen Countess is not brought back by a light still on its way.
    if (UndeadBoss* b = boss.get(); b && !b->dead) {
        const int h = static_cast<int>(kDrain * static_cast<float>(b->totalHealth));
        b->health = std::min(b->totalHealth, b->health + h);
        if (healTxt) {
            GameObject* pop = b->healPop ? b->healPop.get() : &b->gameObject();
            heal = engine().Instantiate(healTxt, pop->transform.position(), transform().rotation(), pop);
            if (GameObject* number = heal.get()) {
                if (auto* tm = number->GetComponentInChildren<TextMesh>()) tm->text = std::to_string(h);
                engine().Destroy(number, kHealNumberLife);
            }
        }
    }
    engine().Destroy(&gameObject());
}

}  // namespace rw
