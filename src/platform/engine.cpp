/*
 * Builds game objects from definitions, runs their lifecycle hooks and drives the frame.
 * BuildObject makes a tree inside a Build, and FinishBuild resolves its references, hands the
 * objects to the engine and wakes them. objects_ owns the objects and each object owns its
 * components, while components_ lists those components as bare pointers in the order they are
 * updated. Destroying is mostly put off: Destroy queues, and FlushDestroys near the end of Frame
 * calls the hooks and then frees the memory. Hooks may create, destroy or switch objects at nearly
 * any point, so loops here go by index or through Ref handles.
 */
#include "platform/engine.h"
#include "platform/log.h"

#include "platform/engine_build.h"
#include "platform/engine_settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace rw {

namespace {
// The list is made on first use, so a hook can be added during static initialisation of another
// source file without depending on which one runs first.
std::vector<void (*)()>& ResetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}
void RunResetHooks() {
    for (auto* h : ResetHooks()) h();
}
}  // namespace

// Hooks are never removed and run in the order added, at the start and at the end of every Engine.
void AddEngineResetHook(void (*hook)()) {
    ResetHooks().push_back(hook);
}

void Engine::ProgramFault(const std::string& what) {
    LogError("program fault: " + what);
    std::abort();
}

const char* FramePhaseName(FramePhase p) {
    // Indexed by the enum's value with no range check, so the names must stay in the order of
    // FramePhase, one for each phase.
    static const char* const names[] = {"pointer",      "fixed",     "start",     "update",
                                        "routines",     "animation", "late",      "draw",
                                        "end-of-frame", "destroy",   "scene-load"};
    return names[static_cast<std::size_t>(p)];
}

Engine::Engine(EngineConfig config) : random(config.seed), data_(std::move(config.data)) {
    // Runs before the settings and data are looked at, so state kept outside the engine starts
    // afresh for this one.
    RunResetHooks();
    if (!data_) data_ = std::make_shared<DataSet>();
    // Settings passed in the config stay the caller's and must outlive the engine; without them
    // the engine makes its own and owns it.
    settings_ = config.settings;
    if (!settings_) {
        ownedSettings_ = std::make_unique<MemorySettings>();
        settings_ = ownedSettings_.get();
    }
    objectsPerLoadFrame_ = std::max(1, config.objectsPerLoadFrame);
    // Without an "engine" entry in the data, the time values keep their defaults.
    if (const auto* e = data_->Get<EngineSettings>("engine")) {
        time.fixedDeltaTime = e->fixedStep;
        time.maxStepsPerFrame = e->maxStepsPerFrame;
    }
}

Engine::~Engine() {
    // Components first (their OnDestroy may still look at systems), then the systems.
    for (auto& r : routines_)
        if (r.h) r.h.destroy();
    // Coroutine frames go before the objects, since destroying a frame runs the destructors of its
    // locals, and these may still refer to objects.
    routines_.clear();
    for (auto& o : objects_) {
        for (auto& c : o->components_) c->destroyed_ = true;
    }
    objects_.clear();
    components_.clear();
    // Objects of an unfinished load are owned by the build and not by objects_, so they are freed
    // here, also ahead of the systems.
    if (asyncBuild_) asyncBuild_->created.clear();
    systems_.clear();
    RunResetHooks();
}

// ---- objects -------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto go = std::make_unique<GameObject>(*this, name);
    GameObject* raw = go.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    }
    // No FinishBuild follows for an object made this way, so it is marked built and listed at
    // once. lastActive_ is taken after the parent is linked, because being active in the hierarchy
    // depends on the parents.
    raw->built_ = true;
    raw->lastActive_ = raw->activeInHierarchy();
    objects_.push_back(std::move(go));
    return raw;
}

// Goes depth first, parents before children. The new objects belong to b.created and are not found
// by the engine's searches until FinishBuild; no hook is called here. The returned pointer is not
// an owner.
GameObject* Engine::BuildObject(const ObjectDef& def, GameObject* parent, Build& b) {
    auto go = std::make_unique<GameObject>(*this, def.name);
    GameObject* raw = go.get();
    raw->tag = def.tag;
    raw->layer = def.layer;
    raw->activeSelf_ = def.active;
    raw->transform.localPosition = def.position;
    raw->transform.localRotation = glm::angleAxis(glm::radians(def.rotation), glm::vec3(0, 0, 1));
    raw->transform.localScale = def.scale;
    raw->instanceRoot_ = !def.templateName.empty();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    } else {
        b.roots.push_back(raw);
    }
    b.created.push_back(std::move(go));
    for (const auto& cd : def.components) {
        auto c = Registry::Create(*cd.type);
        c->owner_ = raw;
        c->enabled_ = cd.enabled;
        // References to other objects may name something not built yet, so the context carries
        // b.pending, where they wait for FinishBuild.
        DecodeContext ctx;
        ctx.errors = &b.errors;
        ctx.file = def.file;
        ctx.data = data_.get();
        ctx.self = raw;
        ctx.pending = &b.pending;
        ReadFields(*cd.type, FieldTarget(c.get()), *cd.fields, ctx, cd.jsonPath);
        raw->components_.push_back(std::move(c));
    }
    for (const auto& child : def.children) BuildObject(child, raw, b);
    return raw;
}

// "Root/Child/..." from the first root of that name that has the rest of the path.
template <class Roots>
static GameObject* FindFromRoots(const Roots& roots, const std::string& path) {
    // "Hud/Bar/Fill" splits into the root name "Hud" and the rest "Bar/Fill". Without a slash,
    // substr takes the whole path as the name.
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& r : roots) {
        // Works for a list of bare pointers and for one of unique_ptr alike.
        GameObject* o = &*r;
        if (o->parent() || o->destroying() || o->name != first) continue;
        if (slash == std::string::npos) return o;
        if (GameObject* g = o->FindChild(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

// "." and "./..." seen from `self`; null for a scene-wide path.
static GameObject* FindLocal(GameObject* self, const std::string& path) {
    if (path == ".") return self;
    if (!IsInstancePath(path) || !self) return nullptr;
    // "." is the object itself, but "./Arm" starts at the root of the instance it belongs to:
    // substr(2) drops the "./" and "Arm" is looked up below that root.
    GameObject* root = self->InstanceRoot();
    return root ? root->FindChild(path.substr(2)) : nullptr;
}

// The order matters: references are resolved before any hook runs, and all objects are listed
// before the first Awake, so that hook can find every other object of the build.
void Engine::FinishBuild(Build& b, bool runHooks) {
    for (auto& p : b.pending) {
        GameObject* target = nullptr;
        if (p.path == "." || IsInstancePath(p.path)) {
            target = FindLocal(p.self, p.path);
        } else {
            // This build's own parentless objects are tried first. The new objects are not in
            // objects_ yet, so FindByPath can only give older ones.
            target = FindFromRoots(b.roots, p.path);
            if (!target) target = FindByPath(p.path);
        }
        // A target that is missing and one that assign refuses are reported alike. The build goes
        // on in both cases.
        if (!target || !p.assign(target))
            b.errors.AddLine(p.jsonPath + ": unresolved reference \"" + p.path + "\" (" + p.expected + ")");
    }
    for (const auto& line : b.errors.lines()) LogError("data: " + line);

    // Hooks can destroy objects made here, so the later loops hold Ref handles and ask each one
    // again.
    std::vector<Ref<GameObject>> made;
    made.reserve(b.created.size());
    for (auto& go : b.created) {
        go->built_ = true;
        made.emplace_back(go.get());
        for (auto& c : go->components_) components_.push_back(c.get());
        objects_.push_back(std::move(go));
    }
    b.created.clear();
    for (auto& r : made) {
        if (GameObject* go = r.get()) go->lastActive_ = go->activeInHierarchy();
    }
    // The caller that passes false takes on calling the creation hooks itself.
    if (!runHooks) return;
    for (auto& r : made) {
        GameObject* go = r.get();
        if (!go || go->destroying_ || !go->activeInHierarchy()) continue;
        // By index, because an Awake may add components to this object and move the vector's
        // storage.
        for (std::size_t i = 0; i < go->components_.size(); ++i) RunCreationHooks(*go->components_[i]);
    }
}

GameObject* Engine::BuildInstance(const ObjectDef& def, GameObject* parent, const glm::vec3* position,
                                  const glm::quat* rotation) {
    Build b;
    // Built as a root even when it will have a parent. Parent, position and rotation are all set
    // before FinishBuild, so Awake sees the object in its final place.
    GameObject* root = BuildObject(def, nullptr, b);
    root->instanceRoot_ = true;  // whatever it was built from, "./" starts here
    if (parent) {
        root->parent_ = parent;
        parent->children_.push_back(root);
    }
    if (position) root->transform.SetPosition(*position);
    if (rotation) root->transform.SetRotation(*rotation);
    FinishBuild(b, true);
    return root;
}

GameObject* Engine::Instantiate(const ObjectDef& def, GameObject* parent) {
    return BuildInstance(def, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const TemplateRef& t, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
    // A reference with its definition already found is used as it is; otherwise the name is looked
    // up now. An unknown name is logged and gives null, so callers must check.
    const ObjectDef* def = t.def ? t.def : data_->FindTemplate(t.name);
    if (!def) {
        LogError("no template \"" + t.name + "\"");
        return nullptr;
    }
    return BuildInstance(*def, parent, &position, &rotation);
}

GameObject* Engine::Instantiate(const std::string& templateName, const glm::vec3& position,
                                const glm::quat& rotation, GameObject* parent) {
    return Instantiate(TemplateRef{templateName, data_->FindTemplate(templateName)}, position, rotation,
                       parent);
}

void Engine::SubtreeOf(GameObject* go, std::vector<GameObject*>& out) const {
    // Appends to out without clearing it, each parent before its children. Callers walk this list
    // and not the live children_, which hooks may change.
    out.push_back(go);
    for (GameObject* c : go->children_) SubtreeOf(c, out);
}

void Engine::Destroy(GameObject* go, float delay) {
    if (!go || !go->Alive() || go->destroying_) return;
    if (delay > 0.0f) {
        // Due by game time, which follows timeScale: at time 10 a delay of 1.5 falls due at 11.5,
        // and while timeScale is 0 it never gets nearer. Until then the object is fully alive.
        delayed_.push_back({Ref<GameObject>(go), time.time + delay});
        return;
    }
    std::vector<GameObject*> sub;
    SubtreeOf(go, sub);
    // The whole subtree is marked at once, so searches and updates skip it from now on, but only
    // its top is queued, as DestroyNow walks the subtree itself.
    for (GameObject* o : sub) o->destroying_ = true;
    destroyQueue_.push_back(go);
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    // The component is not marked, so it keeps running until the flush. Queued twice, it is still
    // torn down once, because the flush skips one already destroyed.
    componentDestroyQueue_.push_back(c);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    // The mark is put on the root, so keeping a child keeps the whole tree it hangs in.
    if (go) go->Root()->persistent_ = true;
}

void Engine::DestroyNow(GameObject* go) {
    if (!go || !go->Alive()) return;
    // Two passes: every component of the subtree is disabled before the first OnDestroy is called,
    // so no OnDestroy finds a neighbour still enabled.
    std::vector<GameObject*> sub;
    SubtreeOf(go, sub);
    for (GameObject* o : sub) {
        o->destroying_ = true;
        for (auto& c : o->components_) TearDownComponent(*c);
    }
    for (GameObject* o : sub) {
        for (auto& s : systems_) s->OnObjectDestroying(*o);
        for (auto& c : o->components_) {
            // OnDestroy is paired with Awake: a component that was never active, and so never
            // woken, gets neither.
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
            c->destroyed_ = true;
            c->MarkDead();
        }
        // Dead objects keep their memory until FlushDestroys compacts the lists, so bare pointers
        // still in the queue can be asked whether they are alive.
        o->MarkDead();
    }
    if (go->parent_) {
        auto& sib = go->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), go), sib.end());
        go->parent_ = nullptr;
    }
}

void Engine::FlushDestroys() {
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (!it->go) {
            it = delayed_.erase(it);
        } else if (time.time + kTimeEpsilon >= it->due) {
            // Only queues the object; the rounds below destroy it in this same flush.
            Destroy(it->go.get());
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;  // nothing to compact
    // OnDestroy may destroy more; a few rounds settle it.
    for (int round = 0; round < 8 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        // The queue is taken over first, since an OnDestroy may add to destroyQueue_ while this
        // loop runs. What it adds waits for the next round.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* go : queue) DestroyNow(go);
        auto cqueue = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : cqueue) {
            if (c->destroyed_ || !c->Alive()) continue;
            TearDownComponent(*c);
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            c->MarkDead();
        }
    }
    // Compact: drop dead components and objects.
    components_.erase(
        std::remove_if(components_.begin(), components_.end(), [](Component* c) { return !c->Alive(); }),
        components_.end());
    // components_ had to be cleaned above, before any component is freed here, because its test
    // reads each component through a bare pointer. Dead objects are skipped, as they go whole in
    // the next step.
    for (auto& o : objects_) {
        if (!o->Alive()) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(),
                                [](const std::unique_ptr<Component>& c) { return !c->Alive(); }),
                 cs.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return !o->Alive(); }),
                   objects_.end());
}

// The first match in the order of objects_ wins; inactive objects and those being destroyed are
// not found.
GameObject* Engine::Find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->name == name && !o->destroying_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o->tag == tag && !o->destroying_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->tag == tag && !o->destroying_ && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject* Engine::FindByPath(const std::string& path) const {
    // Unlike Find, this does not ask whether the root is active.
    return FindFromRoots(objects_, path);
}

GameObject* Engine::FindFrom(GameObject* from, const std::string& path) const {
    if (path == "." || IsInstancePath(path)) return FindLocal(from, path);
    return FindByPath(path);
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->parent_) out.push_back(o.get());
    return out;
}

// ---- lifecycle -----------------------------------------------------------------------------------

void Engine::AdoptComponent(Component& c, bool runHooks) {
    components_.push_back(&c);
    if (runHooks && c.gameObject().activeInHierarchy()) RunCreationHooks(c);
}

// Can be called again at any time: awoken_ lets Awake through once, and enabledSeen_ lets OnEnable
// through once for each time the component is enabled. Both flags are set before the call, so a
// hook that leads back here does not repeat itself.
void Engine::RunCreationHooks(Component& c) {
    if (c.destroyed_ || c.gameObject().destroying_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have destroyed or disabled the component or its object, so everything is tested
    // afresh.
    if (c.destroyed_ || !c.Alive()) return;
    if (c.enabled_ && !c.enabledSeen_ && c.gameObject().activeInHierarchy()) {
        c.enabledSeen_ = true;
        c.OnEnable();
        // A component switched off and on before its Start can be queued twice; Frame checks
        // started_, so Start still runs once.
        if (!c.started_) startQueue_.emplace_back(&c);
    }
}

void Engine::OnActiveChanged(GameObject& go, bool /*wasActiveInHierarchy*/) {
    std::vector<GameObject*> sub;
    SubtreeOf(&go, sub);
    std::vector<Ref<GameObject>> refs(sub.begin(), sub.end());
    for (auto& r : refs) {
        GameObject* o = r.get();
        if (!o) continue;
        // Read anew for each object, since an earlier hook in this loop may have switched things
        // again.
        const bool now = o->activeInHierarchy();
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (now) {
                RunCreationHooks(c);
            } else {
                DisableComponent(c);
            }
        }
        // Systems are told only of a real change: a child that was already inactive by itself
        // stays so when its parent is switched off, and is passed over.
        if (o->lastActive_ != now) {
            o->lastActive_ = now;
            for (auto& s : systems_) s->OnObjectActiveChanged(*o, now);
        }
    }
}

void Engine::OnComponentEnabledChanged(Component& c) {
    if (c.isActiveAndEnabled()) {
        RunCreationHooks(c);
    } else {
        DisableComponent(c);
    }
}

void Engine::DisableComponent(Component& c) {
    // Keeps OnDisable paired with OnEnable: a component that was never enabled, or is already
    // disabled, is left alone.
    if (!c.enabledSeen_) return;
    c.enabledSeen_ = false;
    StopRoutines(c);
    c.OnDisable();
}

void Engine::TearDownComponent(Component& c) {
    DisableComponent(c);
    StopRoutines(c);  // any that OnDisable started
    RemoveSceneLoadedListeners(&c);
}

// ---- the frame -----------------------------------------------------------------------------------

void Engine::Frame(float unscaledDt) {
    using Clock = std::chrono::steady_clock;
    auto mark = Clock::now();
    auto lap = [&](FramePhase p) {
        const auto now = Clock::now();
        // Each lap stores the time since the lap before it, so the phases must be closed in the
        // order they run.
        phaseMs_[static_cast<std::size_t>(p)] = std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    };
    auto active = [](Component* c) {
        // A component gets no update of any kind before its Start has run, so one added in the
        // middle of a frame is passed over until the start phase has reached it.
        return c->started_ && c->enabled_ && !c->destroyed_ && !c->gameObject().destroying_ &&
               c->gameObject().activeInHierarchy();
    };

    if (walking_) ProgramFault("Frame from inside a frame");
    walking_ = true;
    time.unscaledDeltaTime = unscaledDt;
    time.deltaTime = unscaledDt * time.timeScale;
    time.unscaledTime += unscaledDt;
    time.time += time.deltaTime;
    ++time.frameCount;

    for (auto& s : systems_) s->PointerPhase();
    lap(FramePhase::Pointer);

    // Time is saved up and spent in whole steps. With a step of 0.02, a frame of 0.05 runs two
    // steps and leaves 0.01 for the next; kTimeEpsilon keeps rounding from losing a step that is
    // just due.
    fixedAccumulator_ += time.deltaTime;
    int steps = 0;
    const double step = time.fixedDeltaTime;
    const float frameDelta = time.deltaTime;
    while (fixedAccumulator_ + kTimeEpsilon >= step && steps < time.maxStepsPerFrame) {
        time.inFixedStep = true;
        time.deltaTime = time.fixedDeltaTime;  // FixedUpdate reads the step as its frame time
        // By index, as FixedUpdate may add components and so move the vector's storage. The Update
        // and LateUpdate loops do the same.
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i]; active(c)) c->FixedUpdate();
        for (auto& s : systems_) s->FixedStep(time.fixedDeltaTime);
        time.inFixedStep = false;
        // Put back after every step, because the phases that follow read deltaTime as the length
        // of the frame.
        time.deltaTime = frameDelta;
        fixedAccumulator_ -= step;
        ++steps;
    }
    if (steps == time.maxStepsPerFrame && fixedAccumulator_ > step)
        fixedAccumulator_ = 0.0;  // drop the backlog
    lap(FramePhase::Fixed);

    // Components queued by a Start are reached by this same loop, so they start in this frame too.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c || c->started_ || !c->isActiveAndEnabled() || c->gameObject().destroying_) continue;
        c->started_ = true;
        c->Start();
    }
    // One that was disabled before its turn stays queued and starts in the first frame that finds
    // it active; dead and started ones are dropped.
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [](const Ref<Component>& r) { return !r || r->started_; }),
                      startQueue_.end());
    lap(FramePhase::Start);

    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; active(c)) c->Update();
    lap(FramePhase::Update);

    RunRoutines(false);
    lap(FramePhase::Routines);

    for (auto& s : systems_) s->AnimationPhase(time.deltaTime);
    lap(FramePhase::Animation);

    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; active(c)) c->LateUpdate();
    for (auto& s : systems_) s->LatePhase();
    lap(FramePhase::Late);

    for (auto& s : systems_) s->DrawPhase();
    lap(FramePhase::Draw);

    RunRoutines(true);
    lap(FramePhase::EndOfFrame);

    // After drawing, so an object destroyed during this frame keeps its memory through all the
    // phases above.
    FlushDestroys();
    lap(FramePhase::Destroy);

    // Cleared before the scene work, which runs outside the walk over the components.
    walking_ = false;
    if (pendingScene_ >= 0) {
        const int target = pendingScene_;
        // Cleared before StartScene, so a scene asked for while this one starts is kept for the
        // next frame. A direct scene change also takes the place of this frame's step of an async
        // load.
        pendingScene_ = -1;
        std::string error;
        if (!StartScene(target, &error)) LogError(error);
    } else if (async_) {
        StepAsyncLoad();
    }
    lap(FramePhase::SceneLoad);
}

}  // namespace rw
