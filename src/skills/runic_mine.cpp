/*
 * Places a rune near the hero and turns the first enemy contact into a blast. Start detaches the
 * mine, positions and mirrors it and picks the rune to show; OnTriggerEnter spawns the explosion,
 * writes its damage and destroys the mine. Both call Prepare, so the references and the blessing
 * factor are ready whichever of them runs first.
 */
#include "skills/runic_mine.h"

#include "audio/audio_manager.h"
#include "enemies/blasts.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"
#include "skills/skill.h"
#include "skills/skill_helpers.h"

namespace rw {

RW_COMPONENT(RunicMine) {
    RW_FIELD(skill);
    RW_FIELD(player);
    RW_FIELD(rune);
    RW_FIELD(blessRune);
    RW_FIELD(rL);
    RW_FIELD(rR);
    RW_FIELD(bRL);
    RW_FIELD(bRR);
    RW_FIELD(explosion);
    RW_FIELD(blessExplosion);
    RW_FIELD(f);
    RW_FIELD(i);
}

void RunicMine::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    skill = Ref<Skill>(gameObject().GetComponent<Skill>());
    player = engine().FindObjectOfType<Player>();
    // Read once: a blessing that starts or ends later changes neither the rune shown nor the
    // damage.
    i = skills::Blessed(player.get()) ? skills::kBlessedFactor : 1.0f;
}

void RunicMine::Start() {
    Prepare();
    if (AudioManager* am = AudioManager::instance) am->PlaySound("goUp");
    f = player && player->facingRight ? -1 : 1;
    for (const Ref<GameObject>& half : {rL, bRL})
        if (half)
            if (auto* s = half->GetComponent<SpriteRenderer>()) s->sortingLayerName = "Foreground";
    // Read before the detach and written back after it. With the hero at x = 4 facing right, f is
    // -1, so x becomes 3.85 and the x scale 1.
    glm::vec3 p = transform().position();
    if (player) p.x = player->transform().position().x + static_cast<float>(f) * kBehind;
    gameObject().SetParent(nullptr);
    transform().SetPosition(p);
    transform().SetLocalScale(glm::vec3(static_cast<float>(-f), 1.0f, 1.0f));
    const bool blessed = i > 1.0f;
    if (rune) rune->SetActive(!blessed);
    if (blessRune) blessRune->SetActive(blessed);
}

void RunicMine::OnTriggerEnter(const Contact& c) {
    if (fired_ || !skills::EnemyOf(c)) return;
    // Set before the blast is made, so a second contact arriving before the mine is gone makes no
    // second one.
    fired_ = true;
    Prepare();
    const bool plain = i <= 1.0f;  // the rune shown
    const glm::vec3 at = transform().position() + glm::vec3(0.0f, -kBlastDrop, 0.0f);
    if (GameObject* b = engine().Instantiate(plain ? explosion : blessExplosion, at, transform().rotation()))
        if (auto* blast = b->GetComponent<Explosion>()) {
            const float magic = player ? static_cast<float>(player->magicDamage) : 0.0f;
            const float m = skill ? skill->multiplier : 1.0f;
            // With multiplier 2, magic 50 and the blessing, the base is 150 and the roll gives 142
            // to 157, fraction dropped.
            blast->dmg = static_cast<int>(m * magic * i * engine().random.Range(kLeast, kMost));
        }
    engine().Destroy(&gameObject());
}

}  // namespace rw
