/*
 * Fills in the number on the first frame and kicks it once, then counts its life down and destroys
 * the object; a value or direction set after that first frame has no effect here.
 */
#include "enemies/damage_text.h"

#include "core/general_game_manager.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/text_mesh.h"

namespace rw {

namespace {
constexpr int kKickBase = 50;
constexpr float kUpFactor = 4.0f;
}  // namespace

RW_COMPONENT(DamageText) {
    RW_FIELD(dir);
    RW_FIELD(lifeTime);
    RW_FIELD(parry);
    RW_FIELD(rnd);
    RW_FIELD(multiplier);
    RW_FIELD(value);
}

void DamageText::Start() {
    gm = GeneralGameManager::gmmInstance;
    rb = gameObject().GetComponent<Body>();
    tm = gameObject().GetComponentInChildren<TextMesh>();
    std::string text = GeneralGameManager::SimplifiedValue(value);
    if (parry) text = "<size=50%>COUNTER!<size=100%><br>" + text;
    if (tm) tm->text = text;

    // A sideways kick of 10 to 89 and an upward one of 120 to 276; gravity does the rest.
    rnd = engine().random.Range(-40, 40);
    // The draw leaves out its upper end, so rnd is -40 to 39. The base of 50 keeps the factor
    // above zero, and the text flies along dir, not against it.
    multiplier = static_cast<float>(rnd + kKickBase);
    if (rb) rb->AddForce(multiplier * dir);
    rnd = engine().random.Range(-20, 20);
    multiplier = static_cast<float>(rnd + kKickBase);
    if (rb) rb->AddForce(glm::vec2(0.0f, multiplier * kUpFactor));
}

void DamageText::Update() {
    lifeTime -= engine().time.deltaTime;
    if (lifeTime <= 0.0f) engine().Destroy(&gameObject());
}

}  // namespace rw
