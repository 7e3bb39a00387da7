/*
 * Polls the run's state each frame and switches backgrounds only when the wanted one changes. In
 * abyss mode the outer choice stays on one entry, while a second component follows the realm index
 * round the authored looks. Layers are placed separately, from their start position, their own
 * drift and the hero's x.
 */
#include "battle/scenary_manager.h"

#include <cmath>

#include "battle/level_manager.h"
#include "core/general_game_manager.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"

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

RW_COMPONENT(AbyssScenery) {
    RW_FIELD(levelManager);
    RW_FIELD(looks);
    RW_FIELD(tint);
    RW_FIELD(shown);
}

RW_COMPONENT(RealmLayer) {
    RW_FIELD(follow);
    RW_FIELD(drift);
    RW_FIELD(wrapWidth);
}

int ScenaryManager::Index() {
    const GeneralGameManager* gm = gameManager.get();
    // The game state's mode wins; the level manager's counts only when there is no game state.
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
        // Compares objects, not indices, so one shared by entries 2 and 5 stays on when either is
        // wanted. With n out of range nothing matches and all are hidden.
        if (g == shown)
            g->SetActive(true);
        else
            g->SetActive(false);
    }
}

void AbyssScenery::Start() {
    if (!levelManager) levelManager = engine().FindObjectOfType<LevelManager>();
    for (const Ref<GameObject>& look : looks) {
        if (!look) continue;
        std::vector<SpriteRenderer*> sprites;
        look->GetComponentsInChildren(sprites, true);
        for (SpriteRenderer* s : sprites) s->color *= tint;
    }
    Show(Wanted());
}

void AbyssScenery::Update() {
    const int want = Wanted();
    if (want != shown) Show(want);
}

// The authored realm the current abyss realm's waves come from.
int AbyssScenery::Wanted() const {
    const LevelManager* lm = levelManager.get();
    if (!lm) return looks.empty() ? -1 : 0;
    // Mode 1 is passed whatever the run's mode, so the index wraps: with 10 realms, realm 12 gives
    // slot 2.
    const int slot = LevelManager::RealmSlot(lm->circles, static_cast<int>(lm->realms.size()), 1);
    return slot < static_cast<int>(looks.size()) ? slot : -1;
}

void AbyssScenery::Show(int look) {
    for (std::size_t i = 0; i < looks.size(); ++i)
        if (GameObject* g = looks[i].get()) g->SetActive(static_cast<int>(i) == look);
    shown = look;
}

void RealmLayer::Start() {
    home_ = transform().localPosition;
    if (Player* p = engine().FindObjectOfType<Player>()) hero_ = &p->gameObject();
}

void RealmLayer::LateUpdate() {
    drifted_ += drift * engine().time.deltaTime;
    // fmod keeps the sign: at width 20, -20.5 becomes -0.5, so a leftward drift wraps too.
    if (wrapWidth > 0.0f) drifted_ = std::fmod(drifted_, wrapWidth);
    const float heroX = hero_ ? hero_->transform.position().x : 0.0f;
    glm::vec3 p = home_;
    // Starts from home_ each frame, so the hero's shift never piles up; with follow 0.2, a hero at
    // x 5 moves the layer 1 left.
    p.x += drifted_ - heroX * follow;
    transform().localPosition = p;
}

}  // namespace rw
