/*
 * Sets the wave beside the hero on its first frame, keeps it invisible there and lets it travel
 * once released. Update polls the hero's lunarWaveMove flag and calls SetMoveTrue, which shows the
 * wave, leaves the mark and sets move. The look picked in Start decides whether contacts are
 * restarted, and contacts with enemies deal their damage in OnTriggerEnter.
 */
#include "skills/lunar_wave.h"

#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"
#include "skills/skill.h"
#include "skills/skill_helpers.h"

namespace rw {

RW_COMPONENT(LunarWave) {
    RW_FIELD(skill);
    RW_FIELD(player);
    RW_FIELD(sr);
    RW_FIELD(sprites);
    RW_FIELD(particlesNormal);
    RW_FIELD(particlesBless);
    RW_FIELD(mark);
    RW_FIELD(cut);
    RW_FIELD(pL);
    RW_FIELD(pR);
    RW_FIELD(speed);
    RW_FIELD(i);
    RW_FIELD(move);
    RW_FIELD(t);
    RW_FIELD(d);
    RW_FIELD(multiplier);
    RW_FIELD(flickTime);
    RW_OP(SetMoveTrue);
}

namespace {
void ShowAll(const std::vector<Ref<GameObject>>& list, bool on) {
    for (const Ref<GameObject>& g : list)
        if (g) g->SetActive(on);
}
// Reads the look chosen in Start, not the hero, so a wave cast blessed keeps its repeated strikes
// after the blessing ends. OnTriggerEnter asks the hero instead, so the damage factor follows the
// blessing at the moment of the hit.
bool Blessed(const LunarWave& w) {
    return w.sr && w.sprites.size() > 1 && w.sr->sprite == w.sprites[1];
}
}  // namespace

void LunarWave::Start() {
    if (pL) pL->SetActive(false);
    if (pR) pR->SetActive(false);
    // Detached first, so that the scale and position set below are not relative to the hero and
    // the wave stays put when the hero walks on.
    gameObject().SetParent(nullptr);
    if (!sr) sr = Ref<SpriteRenderer>(gameObject().GetComponent<SpriteRenderer>());
    if (sr) sr->color.a = 0.0f;
    move = false;
    skill = Ref<Skill>(gameObject().GetComponent<Skill>());
    player = engine().FindObjectOfType<Player>();
    const bool blessed = skills::Blessed(player.get());
    const std::size_t look = blessed ? 1 : 0;
    if (sr && look < sprites.size()) sr->sprite = sprites[look];
    ShowAll(blessed ? particlesNormal : particlesBless, false);
    const bool right = (skill && skill->playerFacingRight) || (player && player->facingRight);
    const float dir = right ? 1.0f : -1.0f;
    i = right ? 1 : -1;
    glm::vec3 s = transform().localScale;
    s.x = -kScale * dir;
    transform().SetLocalScale(s);
    const glm::vec3 hero = player ? player->transform().position() : transform().position();
    transform().SetPosition(hero + glm::vec3(dir, kRise, 0.0f));
    if (player) player->lunarWave = true;
    t = 0.0f;
    multiplier = skill ? skill->multiplier : 1.0f;
    flickTime = 0.0f;
}

void LunarWave::Update() {
    const float dt = engine().time.deltaTime;
    t += dt;
    flickTime += dt;
    if (move) transform().Translate(glm::vec3(static_cast<float>(i) * speed * dt, 0.0f, 0.0f), true);
    // SetMoveTrue clears the flag, so one release leaves one mark. Travel begins on the next
    // frame, as the step above has already been passed.
    if (player && player->lunarWaveMove) SetMoveTrue();
    if (t >= kLife) {
        if (cut) engine().Destroy(cut.get());
        engine().Destroy(&gameObject());
    }
    if (Blessed(*this) && flickTime >= kFlick) {
        skills::RestartContacts(gameObject());
        flickTime = 0.0f;
    }
}

void LunarWave::SetMoveTrue() {
    if (i == -1 && pL) pL->SetActive(true);
    if (i == 1 && pR) pR->SetActive(true);
    const glm::vec3 hero = player ? player->transform().position() : transform().position();
    if (GameObject* m = engine().Instantiate(mark, hero, transform().rotation())) {
        m->transform.SetLocalScale(glm::vec3(-kScale * static_cast<float>(i), kScale, kScale));
        engine().Destroy(m, kLife);
        cut = Ref<GameObject>(m);
    }
    if (player) player->lunarWaveMove = false;
    if (sr) sr->color.a = 1.0f;
    move = true;
}

void LunarWave::OnTriggerEnter(const Contact& c) {
    Enemy* e = skills::EnemyOf(c);
    if (!e || !player) return;
    const float magic = static_cast<float>(player->magicDamage);
    const float sword = static_cast<float>(player->attack + player->swordAttack);
    // With magicDamage 40, attack 10, swordAttack 20 and multiplier 1 this is 20 + 30 = 50, or 75
    // while blessed; a fraction is dropped when it is dealt.
    float x = multiplier * (magic * kMagicShare + sword);
    if (skills::Blessed(player.get())) x *= skills::kBlessedFactor;
    d = x;
    e->TakeDamage(static_cast<int>(x), glm::vec2(0.0f));
}

}  // namespace rw
