// The engine context: one running game. Holds time, input, random, device, stored settings,
// the data set, every live object, the scene table and the engine systems (physics, animation,
// drawing, UI, audio) that take part in the frame.
//
// Frame order (Engine::Frame, the one place it is written down):
//   UI pointer events -> fixed steps (FixedUpdate, physics, contact callbacks) -> Start of new
//   components -> Update -> routines due -> animators (and their events) -> LateUpdate and late
//   systems -> draw -> end-of-frame routines -> pending destroys -> pending scene load.
//
// Changing the tree from inside the frame: CreateObject, Instantiate, AddComponent, SetParent,
// SetActive, Destroy and LoadScene may be called from any hook, routine or callback. New objects and
// components join the walks safely (they are walked by index and start in the next Start phase);
// destroys and scene switches wait for the end of the frame. The calls that cannot be made safe
// from inside the walks (StartScene, AddSystem, and Frame itself) stop the program with a message
// naming the call: that is a mistake in the program, not in the data.
//
// Nothing here is a process-wide global: a test makes an Engine, runs it, and throws it away.
// One-of-a-kind statics that game classes keep are cleared through RW_ON_ENGINE_RESET.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/key_bindings.h"
#include "platform/locale.h"
#include "platform/random.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "platform/settings.h"
#include "platform/time.h"

namespace rw {

// An engine service that takes part in the frame. Systems are added once, at start-up.
class System {
  public:
    virtual ~System() = default;
    virtual void PointerPhase() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AnimationPhase(float /*dt*/) {}
    virtual void LatePhase() {}
    virtual void DrawPhase() {}
    // An object (and with it its components) is about to be destroyed.
    virtual void OnObjectDestroying(GameObject&) {}
    // Its active-in-hierarchy state changed (restart contacts, hide sprites...).
    virtual void OnObjectActiveChanged(GameObject&, bool /*active*/) {}
    virtual void OnSceneLoaded(int /*index*/) {}
    // The old scene is gone and the new one not yet built: only the objects kept across scenes are left.
    virtual void OnSceneUnloaded() {}
};

// A background scene load; `progress` runs from 0 to 1, then the engine switches scenes.
struct AsyncLoad {
    int sceneIndex = -1;
    float progress = 0.0f;
    bool isDone = false;
};

enum class FramePhase {
    Pointer,
    Fixed,
    Start,
    Update,
    Routines,
    Animation,
    Late,
    Draw,
    EndOfFrame,
    Destroy,
    SceneLoad,
    Count
};
const char* FramePhaseName(FramePhase p);

struct EngineConfig {
    std::shared_ptr<const DataSet> data;
    SettingsStore* settings = nullptr;  // not owned; a MemorySettings is made when null
    std::uint64_t seed = 1;
    int objectsPerLoadFrame = 64;  // background loads build this many objects a frame
};

void AddEngineResetHook(void (*hook)());
struct EngineResetRegistrar {
    explicit EngineResetRegistrar(void (*hook)()) { AddEngineResetHook(hook); }
};
#define RW_ON_ENGINE_RESET(Id)                                                    \
    static void RwReset_##Id();                                                   \
    static const ::rw::EngineResetRegistrar rwResetRegistrar_##Id{&RwReset_##Id}; \
    static void RwReset_##Id()

// The engine's systems, added in the order they take their turn in each phase of the frame, are
// listed in one place: InstallEngineSystems (engine_systems.cpp). The game's InstallSystems
// (core/systems.h) calls it, then adds the game's own; the game and the tests call that.
void InstallEngineSystems(class Engine& engine);

class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time time;
    Random random;
    Input input;
    // The player's keys: which keyboard key gives which of the game's keys (the back end
    // translates through them; scripts and the bot press the game's keys directly).
    KeyBindings keyBindings;
    Device device;
    SettingsStore& settings() { return *settings_; }
    const DataSet& data() const { return *data_; }
    bool touchBuild = false;  // --touch
    bool devBuild = false;    // --dev

    // ---- systems
    template <class T, class... A>
    T& AddSystem(A&&... args) {
        if (walking_) ProgramFault("AddSystem from inside a frame (systems are installed before the first)");
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        systemIndex_[std::type_index(typeid(T))] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }
    // A system an engine service cannot do without; an engine made without InstallEngineSystems
    // is a mistake in the program, reported and stopped here rather than left to crash later.
    template <class T>
    T& RequireSystem(const char* what) const {
        if (T* s = GetSystem<T>()) return *s;
        ProgramFault(std::string(what) +
                     " needs its engine system; make the engine with InstallEngineSystems");
    }

    // ---- objects
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Copies a template. The root goes to world `position` / `rotation` (under `parent` when given).
    GameObject* Instantiate(const TemplateRef& t, const glm::vec3& position,
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0), GameObject* parent = nullptr);
    GameObject* Instantiate(const std::string& templateName, const glm::vec3& position,
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0), GameObject* parent = nullptr);
    // With the template's own position (relative to `parent` when given).
    GameObject* Instantiate(const ObjectDef& def, GameObject* parent = nullptr);
    // Destroys at the end of this frame, or once `delay` seconds of game time have passed.
    void Destroy(GameObject* go, float delay = 0.0f);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* go);

    // Finding: active objects only, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : objects_)
            if (!o->destroying_ && o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (!o->destroying_ && o->activeInHierarchy())
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    // By path "Root/Child" from a root object, active or not.
    GameObject* FindByPath(const std::string& path) const;
    // A data reference seen from `from`: "." is `from`, "./A/B" starts at its template instance's
    // root, anything else is FindByPath.
    GameObject* FindFrom(GameObject* from, const std::string& path) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> Roots() const;

    // ---- scenes
    // Builds `index` at once (the first scene) and sends the scene-loaded notification. Not from
    // inside a frame: LoadScene switches at its end.
    bool StartScene(int index, std::string* error = nullptr);
    void LoadScene(int index);  // at the end of this frame
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int index);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;
    // Scene-loaded handlers belong to a component and end with it.
    void AddSceneLoadedListener(Component* owner, std::function<void(int)> handler);
    void RemoveSceneLoadedListeners(Component* owner);

    // Called in every scene switch once the old scene's objects are gone and before the new
    // one's creation hooks run, with the new scene's index: the one moment at which only the
    // objects kept across scenes exist (the replays record and restore a run's start here).
    std::function<void(int index)> onSceneSwitch;

    // ---- the frame
    void Frame(float unscaledDt);
    // Game time not yet spent on a fixed step; carried from frame to frame.
    double fixedAccumulator() const { return fixedAccumulator_; }
    void SetFixedAccumulator(double seconds) { fixedAccumulator_ = seconds; }
    const std::array<double, static_cast<std::size_t>(FramePhase::Count)>& phaseMilliseconds() const {
        return phaseMs_;
    }

    // ---- routines (through Component::StartRoutine)
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutines(Component& owner);
    bool RoutineRunning(RoutineHandle h) const;
    std::size_t RoutineCount() const { return routines_.size(); }

    // ---- engine bookkeeping used by GameObject and Component
    void OnActiveChanged(GameObject& go, bool wasActiveInHierarchy);
    void OnComponentEnabledChanged(Component& c);
    void RunCreationHooks(Component& c);
    void AdoptComponent(Component& c, bool runHooks);

  private:
    [[noreturn]] static void ProgramFault(const std::string& what);
    struct Build;
    struct RoutineEntry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        Routine::Handle h;
        bool running = false;
        bool stop = false;
        bool endOfFrame = false;
        std::int64_t frame = 0;
        double due = 0.0;
    };
    struct Delayed {
        Ref<GameObject> go;
        double due = 0.0;
    };
    struct Listener {
        Component* owner = nullptr;
        std::shared_ptr<LifeToken> life;
        std::function<void(int)> fn;
    };

    GameObject* BuildObject(const ObjectDef& def, GameObject* parent, Build& b);
    GameObject* BuildInstance(const ObjectDef& def, GameObject* parent, const glm::vec3* position,
                              const glm::quat* rotation);
    void FinishBuild(Build& b, bool runHooks);
    void SwitchScene(int index, Build* build);
    void UnloadScene();
    void DestroyNow(GameObject* go);
    // OnDisable (once) with its routines stopped; TearDown also drops what outlives a disable.
    void DisableComponent(Component& c);
    void TearDownComponent(Component& c);
    void FlushDestroys();
    void StepAsyncLoad();
    void NotifySceneLoaded(int index);
    void ResumeRoutine(std::size_t i);
    void ArmWait(RoutineEntry& e);
    void RunRoutines(bool endOfFrame);
    void SubtreeOf(GameObject* go, std::vector<GameObject*>& out) const;

    std::shared_ptr<const DataSet> data_;
    std::unique_ptr<SettingsStore> ownedSettings_;
    SettingsStore* settings_ = nullptr;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // live components in creation order
    std::vector<Ref<Component>> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Delayed> delayed_;
    std::vector<RoutineEntry> routines_;
    std::uint64_t nextRoutineId_ = 1;
    std::vector<Listener> sceneListeners_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    std::shared_ptr<AsyncLoad> async_;
    std::unique_ptr<Build> asyncBuild_;
    std::size_t asyncNext_ = 0;
    std::size_t asyncTotal_ = 0;  // objects in the scene being loaded
    int objectsPerLoadFrame_ = 64;
    double fixedAccumulator_ = 0.0;
    std::array<double, static_cast<std::size_t>(FramePhase::Count)> phaseMs_{};
    bool iteratingRoutines_ = false;
    bool walking_ = false;  // inside Frame, before its scene-load phase
};

}  // namespace rw
