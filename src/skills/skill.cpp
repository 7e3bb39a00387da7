/*
 * Readies a cast copy for use and lets its animation lock and free the hero. Start does its work
 * only when IsCastCopy finds the hero above the object. The hooks act through the player reference
 * that Start fills in, and do nothing while it is null.
 */
#include "skills/skill.h"

#include "audio/audio_manager.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace rw {

RW_COMPONENT(Skill) {
    RW_FIELD(player);
    RW_FIELD(offset);
    RW_FIELD(am);
    RW_FIELD(iOffset);
    RW_FIELD(lightColor);
    RW_FIELD(duration);
    RW_FIELD(cd);
    RW_FIELD(cost);
    RW_FIELD(minHits);
    RW_FIELD(maxHits);
    RW_FIELD(multiplier);
    RW_FIELD(playerFacingRight);
    // "type" names the component in scene and template data, so the field goes by another key.
    t.Field("skillType", &Skill::type).Named("skill type", {"Offensive", "Defensive", "BuffAura"});
    RW_FIELD(sName);
    RW_FIELD(description);
    RW_FIELD(sNamePt);
    RW_FIELD(descriptionPt);
    RW_FIELD(damageFormula);
    RW_FIELD(locked);
    RW_OP(SetPlayerCanMove);
    RW_OP(SetPlayerCanNotMove);
    RW_OP(SetPlayerUndamageableTrue);
    RW_OP(SetPlayerUndamageableFalse);
}

// Looks from the parent upwards, so an object without one is a plain record. The answer changes
// once a copy is detached, as LunarWave and RunicMine do in their own Start.
bool Skill::IsCastCopy() const {
    const GameObject* up = gameObject().parent();
    return up && up->GetComponentInParent<Player>() != nullptr;
}

void Skill::Start() {
    // The records the game state keeps as data are no casts: they stay silent.
    if (!IsCastCopy()) return;
    player = engine().FindObjectOfType<Player>();
    iOffset = offset;
    playerFacingRight = player && player->facingRight;
    locked = true;
    am = AudioManager::instance;
    if (am) am->PlaySound("skill");
}

// Undoes SetPlayerCanNotMove; an animation that locks the hero has to raise this event too, as
// nothing else here clears the flag.
void Skill::SetPlayerCanMove() {
    if (player) player->skillMoveLocked = false;
}

void Skill::SetPlayerCanNotMove() {
    if (player) player->skillMoveLocked = true;
}

void Skill::SetPlayerUndamageableTrue() {
    if (player) player->SetUndamageableTrue();
}

void Skill::SetPlayerUndamageableFalse() {
    if (player) player->SetUndamageableFalse();
}

}  // namespace rw
