#include "battle/wave_manager.h"

#include "battle/level_manager.h"
#include "enemies/enemy.h"
#include "platform/engine.h"

namespace rw {

RW_COMPONENT(WaveManager) {
    RW_FIELD(levelManager);
    RW_FIELD(enemies);
    RW_FIELD(enemyWaitTimes);
    RW_FIELD(sides);

    RW_FIELD(waitTimer);
    RW_FIELD(skipWait);
}

void WaveManager::Start() {
    levelManager = engine().FindObjectOfType<LevelManager>();
    created.assign(enemyWaitTimes.size(), false);
    enemies.clear();
    for (GameObject* holder : gameObject().children()) enemies.emplace_back(holder);
}

void WaveManager::Update() {
    const LevelManager* lm = levelManager.get();
    waitTimer += engine().time.deltaTime;
    if (!lm) return;  // no sequencer, no spawn points
    if (lm->skipWait) skipWait = true;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        GameObject* holder = enemies[i].get();
        if (!holder) continue;
        GameObject* body = holder->Child(0);
        Enemy* e = body ? body->GetComponent<Enemy>() : nullptr;
        if (!e) continue;
        // The extra delay keeps a wave that became live during the countdown waiting for it.
        float d = LevelManager::kWaveWait;
        if ((lm->actualWaveNumber == 1 && lm->circles == 0) || lm->justEntered || lm->skipWait) d = 0.0f;
        if (skipWait) d = 0.0f;
        if (waitTimer >= e->waitTime + d && !e->created) {
            const Ref<GameObject>& spawn = e->side == 0 ? lm->rightSpawn : lm->leftSpawn;
            if (spawn) body->transform.SetPosition(e->AdaptSpawnPos(spawn->transform.position()));
            e->RemoveKinematic();
            e->created = true;
        }
        if (e->created && e->dead) {
            // The entry that moves into place i is looked at on the next frame.
            enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace rw
