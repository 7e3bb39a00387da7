/*
 * Uses the hero's mana as its clock: a maximum of 60 lasts a minute, and mana spent or gained
 * meanwhile shortens or lengthens the blessing.
 */
#include "skills/goddess_blessing.h"

#include "hero/player.h"
#include "platform/engine.h"

namespace rw {

RW_COMPONENT(GoddessBlessing) {
    RW_FIELD(player);
}

void GoddessBlessing::Start() {
    player = engine().FindObjectOfType<Player>();
    if (player) player->curMana = player->maxMana;
}

void GoddessBlessing::Update() {
    if (!player) {
        engine().Destroy(&gameObject());
        return;
    }
    // Set before the drain, so the frame that empties the mana still ends with the flag off.
    player->blessingActive = true;
    player->curMana -= kDrain * engine().time.deltaTime;
    if (player->curMana <= 0.0f) {
        player->blessingActive = false;
        engine().Destroy(&gameObject());
    }
}

}  // namespace rw
