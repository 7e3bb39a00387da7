#include "battle/ui_manager.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "core/general_game_manager.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/graphics.h"

namespace rw {

namespace {
constexpr float kNumberLife = 0.5f;
constexpr float kEffectLife = 0.3f;
constexpr int kHealthPotion = 1;
constexpr int kManaPotion = 2;
}  // namespace

RW_COMPONENT(UIManager) {
    RW_FIELD(SkillImages);
    RW_FIELD(healTxt);
    RW_FIELD(mpTxt);
    RW_FIELD(healEffect);
    RW_FIELD(manaEffect);
    RW_FIELD(potionCooldown);
    RW_FIELD(potionTimer);
    RW_FIELD(equippedPotion);
    RW_FIELD(potions);
    RW_FIELD(combo);
    RW_FIELD(comboTime);
    RW_FIELD(playerGold);
    RW_FIELD(dialogueBox);
    RW_OP(PotionLeft);
    RW_OP(PotionRight);
    RW_OP(UsePotion);
    RW_OP(AddToCombo);
    RW_OP(ResetCombo);
    RW_OP(InfiniteMana);
}

void UIManager::Start() {
    player = engine().FindObjectOfType<Player>();
    gmManager = GeneralGameManager::gmmInstance;
    am = AudioManager::instance;
    if (player && gmManager) {
        player->potions = gmManager->potions;
        player->mpPotions = gmManager->mpPotions;
    }
    combo = 0;
    potionCooldown = 1.0f;
    potionTimer = 0.0f;
    equippedPotion = kHealthPotion;
}

void UIManager::Update() {
    const float dt = engine().time.deltaTime;
    potionTimer -= dt;
    if (!(gmManager && gmManager->paused)) {
        comboTime -= dt;
        if (comboTime <= 0.0f) combo = 0;
    }
}

void UIManager::PotionRight() {
    ++equippedPotion;
    if (equippedPotion > static_cast<int>(potions.size())) equippedPotion = 1;
}

void UIManager::PotionLeft() {
    --equippedPotion;
    if (equippedPotion < 1) equippedPotion = static_cast<int>(potions.size());
}

void UIManager::UsePotion() {
    if (potionTimer > 0.0f || !player) return;
    Player& p = *player;
    if (equippedPotion == kHealthPotion) {
        if (p.potions <= 0 || p.curHealth == p.maxHealth) return;
        --p.potions;
        potionTimer = potionCooldown;
        const float before = p.curHealth;
        p.curHealth = std::min(p.maxHealth, p.curHealth + kHealthShare * p.maxHealth);
        ShowPotion(healTxt, healEffect, static_cast<int>(p.curHealth - before));
    } else if (equippedPotion == kManaPotion) {
        if (p.mpPotions <= 0 || p.curMana == p.maxMana) return;
        --p.mpPotions;
        potionTimer = potionCooldown;
        const float before = p.curMana;
        p.curMana = std::min(p.maxMana, p.curMana + kManaShare * p.maxMana);
        ShowPotion(mpTxt, manaEffect, static_cast<int>(p.curMana - before));
    }
}

void UIManager::ShowPotion(const TemplateRef& number, const TemplateRef& effect, int amount) {
    Player& p = *player;
    GameObject* hero = &p.gameObject();
    if (number) {
        GameObject* at = p.healPop ? p.healPop.get() : hero;
        if (GameObject* n =
                engine().Instantiate(number, at->transform.position(), glm::quat(1, 0, 0, 0), at)) {
            if (auto* tm = n->GetComponentInChildren<TextMesh>())
                tm->text = GeneralGameManager::SimplifiedValue(amount);
            engine().Destroy(n, kNumberLife);
        }
    }
    if (effect) {
        if (GameObject* e =
                engine().Instantiate(effect, hero->transform.position(), glm::quat(1, 0, 0, 0), hero))
            engine().Destroy(e, kEffectLife);
    }
}

void UIManager::AddToCombo() {
    ++combo;
    comboTime = kComboTime;
}

void UIManager::ResetCombo() {
    combo = 0;
    comboTime = 0.0f;
}

void UIManager::InfiniteMana() {
    if (player) player->infiniteMana = !player->infiniteMana;
}

}  // namespace rw
