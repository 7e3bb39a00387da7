/*
 * On waking, copies the holder's side and wait time onto its first child's Enemy, if there is one.
 */
#include "battle/enemy_entry.h"

#include "enemies/enemy.h"

namespace rw {

RW_COMPONENT(EnemyEntry) {
    RW_FIELD(side);
    RW_FIELD(waitTime);
}

void EnemyEntry::Awake() {
    GameObject* body = gameObject().Child(0);
    if (Enemy* e = body ? body->GetComponent<Enemy>() : nullptr) {
        e->side = side;
        e->waitTime = waitTime;
    }
}

}  // namespace rw
