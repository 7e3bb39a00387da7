/*
 * Puts foes picked by key in front of the hero, steps the wave number and keeps a text panel in
 * line with both. Each frame Update first releases the bodies summoned since its last run, then
 * reads the keys, which lead to Summon, SetWave or Clear, and redraws the panel if the wave or the
 * gold has changed. Wave numbers from keys and from scripts both pass through SetWave, which
 * clamps them and hands them to the level.
 */
#include "enemies/arena_director.h"

#include <algorithm>

#include "battle/level_manager.h"
#include "battle/ui_manager.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/ui/graphics.h"

namespace rw {

namespace {
constexpr Key kDigitKeys[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5,
                              Key::Alpha6, Key::Alpha7, Key::Alpha8, Key::Alpha9};
constexpr int kWavesPerRealm = 10;
}  // namespace

RW_COMPONENT(ArenaDirector) {
    RW_FIELD(foes);
    RW_FIELD(foeNames);
    RW_FIELD(heights);
    RW_FIELD(foeKeys);
    RW_FIELD(wave);
    RW_FIELD(panel);
    RW_FIELD(waveNumber);
    RW_FIELD(maxWave);
    RW_FIELD(distance);
    RW_FIELD(fieldEdge);
    RW_FIELD(groundY);
    t.OpWith("Summon", ArgKind::Int,
             [](ArenaDirector& d, const OpArg& a) { d.Summon(TypeBuilder<ArenaDirector>::ArgAs<int>(a)); });
    RW_FIELD(goldLabel);
    RW_OP(Clear);
    RW_OP(SetWave);
}

void ArenaDirector::Start() {
    level_ = engine().FindObjectOfType<LevelManager>();
    hero_ = engine().FindObjectOfType<Player>();
    ui_ = engine().FindObjectOfType<UIManager>();
    SetWave(waveNumber);
}

void ArenaDirector::Update() {
    // Runs before the keys are read, so a foe summoned further down waits for the next Update;
    // released in the same frame, it would still be made kinematic by its own set-up.
    for (const Ref<GameObject>& body : entering_)
        if (body)
            if (Enemy* foe = body->GetComponent<Enemy>()) foe->RemoveKinematic();
    entering_.clear();
    const Input& in = engine().input;
    ResolveKeys();
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] != Key::None && in.GetKeyDown(keys_[i])) Summon(static_cast<int>(i));
    if (in.GetKeyDown(Key::Period)) SetWave(waveNumber + 1);
    if (in.GetKeyDown(Key::Comma)) SetWave(waveNumber - 1);
    if (in.GetKeyDown(Key::Alpha0)) Clear();
    // Scripts may set the wave number directly.
    if (waveNumber != shownWave_) SetWave(waveNumber);
    ShowPanel();
}

Key ArenaDirector::FoeKey(std::size_t index) const {
    if (index < foeKeys.size() && !foeKeys[index].empty()) {
        const std::string& name = foeKeys[index];
        // Digits are written as themselves; the key table names them "Alpha1" and so on.
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return KeyFromName("Alpha" + name);
        return KeyFromName(name);
    }
    // Without a key name, the first nine foes get 1 to 9 and later ones get no key, though Summon
    // still takes their index.
    return index < std::size(kDigitKeys) ? kDigitKeys[index] : Key::None;
}

void ArenaDirector::ResolveKeys() {
    if (keys_.size() == foes.size()) return;
    keys_.clear();
    for (std::size_t i = 0; i < foes.size(); ++i) keys_.push_back(FoeKey(i));
}

// Splits the clamped number into full rounds of ten and a place from 1 to 10. Wave 20 gives 19 /
// 10 = 1 circle and 19 % 10 + 1 = wave 10; without taking 1 off first it would fall into the next
// circle.
void ArenaDirector::SetWave(int n) {
    waveNumber = std::clamp(n, 1, maxWave);
    if (level_) {
        level_->circles = (waveNumber - 1) / kWavesPerRealm;
        level_->actualWaveNumber = (waveNumber - 1) % kWavesPerRealm + 1;
    }
    // Wave numbers start at 1, so -1 matches none of them and ShowPanel gets past its early return
    // even when the wave is unchanged.
    shownWave_ = -1;
    ShowPanel();
    shownWave_ = waveNumber;
}

GameObject* ArenaDirector::Summon(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= foes.size() || !foes[index]) return nullptr;
    const float heroX = hero_ ? hero_->transform().position().x : 0.0f;
    // In front of the hero, on the side with more room.
    const float side = heroX <= 0.0f ? 1.0f : -1.0f;
    // With the default distance of 5, a hero at x = 3 gets the foe at -2. The clamp matters for
    // long distances: 10 from the middle ends at 8.5.
    const float x = std::clamp(heroX + side * distance, -fieldEdge, fieldEdge);
    const float lift = static_cast<std::size_t>(index) < heights.size() ? heights[index] : 0.0f;
    const glm::vec3 entry(x, groundY + lift, 0.0f);
    GameObject* holder =
        engine().Instantiate(foes[index], entry, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), wave.get());
    // The enemy is expected on the holder's first child; without one there, that child or null is
    // returned and nothing is queued for the physics.
    GameObject* body = holder ? holder->Child(0) : nullptr;
    Enemy* foe = body ? body->GetComponent<Enemy>() : nullptr;
    if (!foe) return body;
    const glm::vec3 at = foe->AdaptSpawnPos(entry);
    body->transform.SetPosition(at);
    foe->created = true;
    // Its own set-up, on its first frame, makes its body kinematic as a wave's foes are while they
    // wait; the wave hands them to the physics after that, and so does the arena.
    entering_.emplace_back(body);
    return body;
}

void ArenaDirector::Clear() {
    if (!wave) return;
    for (GameObject* holder : wave->children()) engine().Destroy(holder);
}

void ArenaDirector::ShowPanel() {
    const int gold = ui_ ? ui_->playerGold : 0;
    if (shownWave_ == waveNumber && shownGold_ == gold) return;
    shownGold_ = gold;
    if (goldLabel) goldLabel->SetText(std::to_string(gold));
    std::string text = "WAVE " + std::to_string(waveNumber) + "   (, .)\n";
    ResolveKeys();
    for (std::size_t i = 0; i < foeNames.size() && i < keys_.size(); ++i) {
        const Key k = keys_[i];
        if (k == Key::None) continue;
        std::string key = KeyName(k);
        // Cuts the five letters of "Alpha", so "Alpha3" is shown as "3".
        if (key.rfind("Alpha", 0) == 0) key = key.substr(5);
        text += key + "  " + foeNames[i] + "\n";
    }
    text += "0  clear the field";
    if (panel) panel->SetText(text);
}

}  // namespace rw
