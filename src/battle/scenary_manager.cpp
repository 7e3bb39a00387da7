#include "battle/scenary_manager.h"

#include <cmath>

#include "battle/level_manager.h"
#include "core/general_game_manager.h"
#include "hero/player.h"
#include "platform/engine.h"

namespace rw {

RW_STRUCT(SpriteList) {
    RW_FIELD(sprites);
}

RW_COMPONENT(ScenaryManager) {
    RW_FIELD(levelManager);
    RW_FIELD(elements);
    RW_FIELD(SpriteSets);
    RW_FIELD(Forests);
    RW_FIELD(Scenaries);
    RW_FIELD(m);
    RW_FIELD(n);
    RW_FIELD(lastN);
    RW_OP(SetSprites);
}

RW_COMPONENT(RealmLayer) {
    RW_FIELD(follow);
    RW_FIELD(drift);
    RW_FIELD(wrapWidth);
}

int ScenaryManager::Index() {
    const GeneralGameManager* gm = gameManager.get();
    m = gm ? gm->gameMode : (levelManager ? levelManager->gameMode : 0);
    if (m == 1) return kAbyssScenary;
    return levelManager ? levelManager->circles : 0;
}

void ScenaryManager::Start() {
    gameManager = GeneralGameManager::gmmInstance;
    if (!levelManager) levelManager = engine().FindObjectOfType<LevelManager>();
    n = Index();
    SetSprites();
    lastN = n;
}

void ScenaryManager::Update() {
    n = Index();
    if (n != lastN) SetSprites();
    lastN = n;
}

void ScenaryManager::SetSprites() {
    GameObject* shown = n >= 0 && n < static_cast<int>(Scenaries.size()) ? Scenaries[n].get() : nullptr;
    for (const Ref<GameObject>& s : Scenaries) {
        GameObject* g = s.get();
        if (!g) continue;
        if (g == shown)
            g->SetActive(true);
        else
            g->SetActive(false);
    }
}

void RealmLayer::Start() {
    home_ = transform().localPosition;
    if (Player* p = engine().FindObjectOfType<Player>()) hero_ = &p->gameObject();
}

void RealmLayer::LateUpdate() {
    drifted_ += drift * engine().time.deltaTime;
    if (wrapWidth > 0.0f) drifted_ = std::fmod(drifted_, wrapWidth);
    const float heroX = hero_ ? hero_->transform.position().x : 0.0f;
    glm::vec3 p = home_;
    p.x += drifted_ - heroX * follow;
    transform().localPosition = p;
}

}  // namespace rw
