#include "battle/boss.h"

#include "battle/ui_manager.h"
#include "platform/engine.h"

namespace rw {

RW_COMPONENT(Boss) {
    RW_FIELD(ui);
    RW_FIELD(bossNames);
    RW_FIELD(bossNamesPT);
    RW_FIELD(bossColors);
}

// Filled when the scene is built, so the HUD finds the names on its first frame whatever the
// order of the two.
void Boss::Awake() {
    ui = engine().FindObjectOfType<UIManager>();
    bossNames = {"Aingrass, the Ancient Gatekeeper",
                 "Undead Countess",
                 "Slime King",
                 "Horaing",
                 "Gandevril",
                 "Ult",
                 "Afirmaen",
                 "Natherval",
                 "Oehsard",
                 "Dark God's Fragment"};
    bossNamesPT = {"Aingrass, o Porteiro Ancestral",
                   "Grain",
                   "Bagra",
                   "Horaing",
                   "Gandevril",
                   "Ult",
                   "Afirmaen",
                   "Natherval",
                   "Oehsard",
                   "Fragmento do Deus Negro"};
    bossColors.emplace_back(1.0f, 1.0f, 0.0f, 1.0f);
}

}  // namespace rw
