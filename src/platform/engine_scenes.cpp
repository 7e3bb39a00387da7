// Scenes: the first scene, plain loads at the end of the frame, background loads, notifications.
#include <algorithm>
#include <cstdio>

#include "platform/engine.h"
#include "platform/engine_build.h"

namespace rw {

// ---- scenes --------------------------------------------------------------------------------------

std::string Engine::activeSceneName() const {
    const auto& t = data_->SceneTable();
    return activeScene_ >= 0 && activeScene_ < static_cast<int>(t.size()) ? t[activeScene_] : std::string();
}

void Engine::UnloadScene() {
    // Destroying a root takes its subtree along, and kept roots are passed over. Destroy only
    // queues, so the flush must follow before SwitchScene tells the systems that the old objects
    // are gone.
    for (GameObject* r : Roots())
        if (!r->persistent_) Destroy(r);
    FlushDestroys();
}

// The order matters: activeScene_ changes before FinishBuild so that creation hooks already read
// the new index, and the scene-loaded handlers come last, when the new objects are in place.
void Engine::SwitchScene(int index, Build* build) {
    UnloadScene();
    for (auto& s : systems_) s->OnSceneUnloaded();
    if (onSceneSwitch) onSceneSwitch(index);
    activeScene_ = index;
    // Components that went with the old scene left null entries here; those on kept objects stay
    // queued for their Start.
    startQueue_.erase(
        std::remove_if(startQueue_.begin(), startQueue_.end(), [](const Ref<Component>& r) { return !r; }),
        startQueue_.end());
    if (build) FinishBuild(*build, true);
    NotifySceneLoaded(index);
}

bool Engine::StartScene(int index, std::string* error) {
    if (walking_) ProgramFault("StartScene from inside a frame (LoadScene switches at its end)");
    const auto& table = data_->SceneTable();
    if (index < 0 || index >= static_cast<int>(table.size())) {
        if (error) *error = "no scene with index " + std::to_string(index);
        return false;
    }
    const SceneDef* scene = data_->FindScene(table[index]);
    if (!scene) {
        if (error) *error = "no scene \"" + table[index] + "\"";
        return false;
    }
    Build b;
    for (const auto& def : scene->objects) BuildObject(def, nullptr, b);
    SwitchScene(index, &b);
    return true;
}

void Engine::LoadScene(int index) {
    pendingScene_ = index;
}

void Engine::LoadScene(const std::string& name) {
    const int i = data_->SceneIndex(name);
    if (i >= 0) pendingScene_ = i;
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncLoad>();
    op->sceneIndex = index;
    const auto& table = data_->SceneTable();
    // A bad index gives a handle that is done at once with progress still 0, so code waiting on
    // isDone does not hang, and a load already under way is left alone.
    if (index < 0 || index >= static_cast<int>(table.size()) || !data_->FindScene(table[index])) {
        op->isDone = true;
        return op;
    }
    async_ = op;
    asyncBuild_ = std::make_unique<Build>();
    asyncBuild_->scene = data_->FindScene(table[index]);
    asyncNext_ = 0;
    asyncTotal_ = 0;
    for (const auto& o : asyncBuild_->scene->objects) asyncTotal_ += o.CountObjects();
    return op;
}

void Engine::StepAsyncLoad() {
    if (!async_) return;
    const SceneDef* scene = asyncBuild_->scene;
    const std::size_t total = asyncTotal_;
    if (asyncNext_ >= scene->objects.size()) {
        // Everything was built last frame and the loading screen has seen 100 %: switch now.
        auto op = async_;
        // Both members are emptied before the switch because the hooks and handlers it runs may
        // call LoadSceneAsync; clearing them afterwards would throw that new load away.
        auto build = std::move(asyncBuild_);
        async_.reset();
        SwitchScene(op->sceneIndex, build.get());
        op->isDone = true;
        return;
    }
    std::size_t budget = static_cast<std::size_t>(objectsPerLoadFrame_);
    while (asyncNext_ < scene->objects.size() && budget > 0) {
        const ObjectDef& def = scene->objects[asyncNext_++];
        BuildObject(def, nullptr, *asyncBuild_);
        // A root is built whole, so a frame can overshoot: with a budget of 64, roots of 40 and 50
        // objects are both built. The min keeps the unsigned budget from wrapping below 0.
        budget -= std::min(budget, def.CountObjects());
    }
    const std::size_t built = asyncBuild_->created.size();
    async_->progress =
        total == 0 ? 1.0f : std::min(1.0f, static_cast<float>(built) / static_cast<float>(total));
    if (asyncNext_ >= scene->objects.size()) async_->progress = 1.0f;
}

void Engine::AddSceneLoadedListener(Component* owner, std::function<void(int)> handler) {
    sceneListeners_.push_back({owner, owner ? owner->Life() : nullptr, std::move(handler)});
}

void Engine::RemoveSceneLoadedListeners(Component* owner) {
    sceneListeners_.erase(std::remove_if(sceneListeners_.begin(), sceneListeners_.end(),
                                         [owner](const Listener& l) { return l.owner == owner; }),
                          sceneListeners_.end());
}

void Engine::NotifySceneLoaded(int index) {
    // Handlers may add or remove listeners, which would invalidate a loop over the member itself.
    // One added during the walk first hears of the next scene.
    auto listeners = sceneListeners_;
    for (auto& l : listeners) {
        // The life token is tested first: the owner may already be freed, and its fields can be
        // read only while the token says alive.
        if (l.owner && (!l.life->alive || l.owner->destroyed_ || l.owner->gameObject().destroying_)) continue;
        l.fn(index);
    }
    for (auto& s : systems_) s->OnSceneLoaded(index);
}

}  // namespace rw
