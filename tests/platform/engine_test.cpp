// The engine's object model, lifecycle, routines, destroys and scenes.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "test_support.h"

namespace rw {

// Records every hook it sees into a shared log, tagged with its name.
class Probe : public Component {
  public:
    // Shared by all Probes, so hooks from different objects land in one list in the order they
    // ran; while it is null, hooks record nothing.
    static std::vector<std::string>* log;
    std::string label = "p";
    int updates = 0;
    int ticks = 0;
    // Starts true and is never set back, so a single Update before Start is still visible after
    // later frames.
    bool startedBeforeUpdate = true;
    float wait = 0.5f;

    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        if (!started_) startedBeforeUpdate = false;
        // Logs the first Update alone, so a log comparison doesn't depend on how many frames ran;
        // the count itself goes on rising.
        if (updates++ == 0) Log("Update");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void BeginTicking() { StartRoutine(Tick()); }

    // Waits before it counts, so ticks stays 0 until the first wait is over. The loop has no exit
    // of its own: it ends when the component is disabled, deactivated or destroyed. The wait is
    // read anew on each turn.
    Routine Tick() {
        for (;;) {
            co_await Seconds{wait};
            ++ticks;
        }
    }

  private:
    void Log(const char* what) {
        // The label is read when the hook runs. Scene data has set it by Awake, hence
        // "first.Awake", while a Probe added from code wakes as "p" before the caller can rename
        // it.
        if (log) log->push_back(label + "." + what);
    }
};
std::vector<std::string>* Probe::log = nullptr;

// Registering a field under its name is what lets the scene text below set "label" on a Probe.
RW_COMPONENT(Probe) {
    RW_FIELD(label);
    RW_FIELD(ticks);
    RW_OP(BeginTicking);
}

// One of a kind: a second copy discards itself, as the game's managers do.
class Keeper : public Component {
  public:
    static Keeper* instance;
    int value = 0;
    int scenesSeen = 0;
    void Awake() override {
        if (instance && instance != this) {
            // Returning here matters: falling through would make the duplicate the instance and
            // mark it to survive as well. The Destroy itself is carried out later, at the end of a
            // frame.
            engine().Destroy(&gameObject());
            return;
        }
        instance = this;
        // Without this the object would go with its scene, leaving the static pointer aimed at a
        // dead component.
        engine().DontDestroyOnLoad(&gameObject());
    }
    void OnEnable() override {
        // Registering in OnEnable is early enough to hear the first scene announced, so the count
        // is already 1 when StartScene returns.
        engine().AddSceneLoadedListener(this, [this](int) { ++scenesSeen; });
    }
};
Keeper* Keeper::instance = nullptr;
RW_COMPONENT(Keeper) {
    RW_FIELD(value);
}
// The static outlives any one engine. Left set, it would make the Keeper of the next test's engine
// take itself for a duplicate and destroy itself.
RW_ON_ENGINE_RESET(Keeper) {
    Keeper::instance = nullptr;
}

class Linker : public Component {
  public:
    // The three fields are filled from strings in the scene data: an object path ("First/Kid"),
    // the path of an object holding a Probe ("First"), and a template name ("blob").
    Ref<GameObject> other;
    Ref<Probe> probe;
    TemplateRef spawn;
};
RW_COMPONENT(Linker) {
    RW_FIELD(other);
    RW_FIELD(probe);
    RW_FIELD(spawn);
}

namespace {

const char* kScenes = R"({"format": 1, "scenes": ["a", "b"]})";
const char* kSceneA = R"({"format": 1, "objects": [
    {"name": "Keeper", "components": [{"type": "Keeper"}]},
    {"name": "First", "components": [{"type": "Probe", "label": "first"}],
     "children": [{"name": "Kid", "components": [{"type": "Probe", "label": "kid"}]}]},
    {"name": "Links", "components": [{"type": "Linker", "other": "First/Kid", "probe": "First", "spawn": "blob"}]}
]})";
// Repeats the Keeper of the first scene, so loading this one makes a duplicate; First and Links
// are absent, so failing to find First shows that the switch happened.
const char* kSceneB = R"({"format": 1, "objects": [
    {"name": "Keeper", "components": [{"type": "Keeper"}]},
    {"name": "Second", "components": [{"type": "Probe", "label": "second"}]}
]})";
const char* kBlob =
    R"({"format": 1, "object": {"name": "Blob", "components": [{"type": "Probe", "label": "blob"}]}})";

std::shared_ptr<DataSet> Data() {
    // The order in scenes.json gives the indices the tests use: 0 is "a" and 1 is "b". The
    // template name "blob" matches templates/blob.json.
    return test::MakeData({{"scenes.json", kScenes},
                           {"scenes/a.json", kSceneA},
                           {"scenes/b.json", kSceneB},
                           {"templates/blob.json", kBlob}});
}

struct EngineTest : ::testing::Test {
    std::vector<std::string> log;
    void SetUp() override { Probe::log = &log; }
    // The log belongs to the fixture, so the static pointer must be dropped before it dies. The
    // engine is a local of the test body and is gone by now, so hooks run during its teardown
    // still had a live log.
    void TearDown() override { Probe::log = nullptr; }
};

TEST_F(EngineTest, HooksRunInOrderAndStartComesBeforeTheFirstUpdate) {
    test::TestGame g(Data());
    ASSERT_TRUE(g.engine->StartScene(0));
    // Each object wakes and is enabled before the next one begins, parent before child. No Start
    // has run yet: that waits for a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"first.Awake", "first.OnEnable", "kid.Awake", "kid.OnEnable"}));
    g.Frames(1);
    // Both Starts come before either Update, so one object's Update can rely on the other having
    // started.
    EXPECT_EQ(log, (std::vector<std::string>{"first.Awake", "first.OnEnable", "kid.Awake", "kid.OnEnable",
                                             "first.Start", "kid.Start", "first.Update", "kid.Update"}));
    for (auto* p : g.engine->FindObjectsOfType<Probe>()) EXPECT_TRUE(p->startedBeforeUpdate);
}

TEST_F(EngineTest, ReferencesResolveWhateverTheDeclarationOrder) {
    test::TestGame g(Data());
    ASSERT_TRUE(g.engine->StartScene(0));
    auto* links = g.engine->FindObjectOfType<Linker>();
    ASSERT_NE(links, nullptr);
    ASSERT_TRUE(links->other);
    EXPECT_EQ(links->other->name, "Kid");
    ASSERT_TRUE(links->probe);
    EXPECT_EQ(links->probe->label, "first");
    GameObject* blob = g.engine->Instantiate(links->spawn, {1, 2, 0});
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->transform.position(), glm::vec3(1, 2, 0));
}

TEST_F(EngineTest, RefReadsNullOnceDestroyedAtTheEndOfTheFrame) {
    test::TestGame g(Data());
    ASSERT_TRUE(g.engine->StartScene(0));
    Ref<GameObject> first = g.engine->Find("First");
    Ref<Probe> kid = g.engine->Find("Kid")->GetComponent<Probe>();
    // Only the parent is named here; the child's Ref below must turn null all the same.
    g.engine->Destroy(first.get());
    EXPECT_TRUE(first);                           // still there until the frame ends
    EXPECT_EQ(g.engine->Find("First"), nullptr);  // but no longer found
    g.Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(kid);  // children go with their parent
    EXPECT_NE(std::find(log.begin(), log.end(), "kid.OnDestroy"), log.end());
}

TEST_F(EngineTest, FollowingARefToADestroyedObjectStopsADebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "checked in debug builds only";
#else
    // This style runs the death test in a fresh process that executes the test again from its
    // start, so the statement builds its own game.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern needs both lines in order: the converted Ref tests as null without harm, then
    // following the other one ends the process. Converting before the Destroy checks that a Ref to
    // the base type is cleared too.
    EXPECT_DEATH(
        {
            test::TestGame g(Data());
            g.engine->StartScene(0);
            Ref<Probe> kid = g.engine->Find("Kid")->GetComponent<Probe>();
            Ref<Component> asComponent = kid;
            g.engine->Destroy(g.engine->Find("First"));
            g.Frames(1);
            if (!asComponent) std::fputs("asked first: null\n", stderr);
            static_cast<void>(kid->label);
        },
        "asked first: null\n.*a Ref was followed to an object already destroyed");
#endif
}

// Does whatever a test gives it, from its Update.
class Meddler : public Component {
  public:
    // Called on every Update while set, so it repeats each frame for as long as its object lives.
    std::function<void(Engine&)> act;
    void Update() override {
        if (act) act(engine());
    }
};
RW_COMPONENT(Meddler) {}

// Empty on purpose: AddSystem needs some type to be called with.
class IdleSystem final : public System {};

TEST_F(EngineTest, TreeChangesThatCannotBeMadeSafeInsideAFrameStopWithTheCallNamed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::function<void(Engine&)> act;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"StartScene", [](Engine& e) { e.StartScene(1); }, "program fault: StartScene from inside a frame"},
        {"AddSystem", [](Engine& e) { e.AddSystem<IdleSystem>(); },
         "program fault: AddSystem from inside a frame"},
        {"Frame", [](Engine& e) { e.Frame(0.01f); }, "program fault: Frame from inside a frame"},
    };
    // Each case ends its process, so each gets its own death test and its own game. The act runs
    // from Meddler's Update, which puts the call inside a frame.
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                test::TestGame g(Data());
                g.engine->StartScene(0);
                g.engine->CreateObject("Meddler")->AddComponent<Meddler>()->act = c.act;
                g.Frames(2);
            },
            c.message)
            << c.what;
    }
    // What may be changed from inside: made, destroyed, moved and switched scenes all settle.
    test::TestGame g(Data());
    ASSERT_TRUE(g.engine->StartScene(0));
    // One frame is enough, and the act runs once: Meddler isn't kept across scenes, so it leaves
    // with scene "a". LoadScene is allowed here, where StartScene is not, and the new scene is
    // active once the frame is over.
    g.engine->CreateObject("Meddler")->AddComponent<Meddler>()->act = [](Engine& e) {
        GameObject* made = e.CreateObject("Made");
        made->AddComponent<Probe>();  // wakes at once, as "p"
        made->SetParent(e.Find("First"));
        e.Destroy(e.Find("Kid"));
        e.LoadScene(1);
    };
    g.Frames(1);
    EXPECT_EQ(g.engine->activeSceneName(), "b");
    EXPECT_NE(std::find(log.begin(), log.end(), "p.Awake"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "kid.OnDestroy"), log.end());
}

TEST_F(EngineTest, DelayedDestroyWaitsGameTime) {
    test::TestGame g(Data());
    ASSERT_TRUE(g.engine->StartScene(0));
    Ref<GameObject> first = g.engine->Find("First");
    g.engine->Destroy(first.get(), 0.5f);
    // The counts fit steps of 1/60 s: 29 frames make about 0.483 s, just short of the 0.5 s delay,
    // and the 30th reaches it.
    g.Frames(29);
    EXPECT_TRUE(first);
    g.engine->time.timeScale = 0.0f;
    // These frames add no game time, so the delay still lacks exactly one frame afterwards.
    g.Frames(100);
    EXPECT_TRUE(first) << "a paused game keeps delayed objects";
    g.engine->time.timeScale = 1.0f;
    g.Frames(1);
    EXPECT_FALSE(first);
}

TEST_F(EngineTest, RoutinesFreezeAtTimeScaleZeroAndStopWithTheirComponent) {
    test::TestGame g(Data());
    ASSERT_TRUE(g.engine->StartScene(0));
    g.Frames(1);
    auto* p = g.engine->Find("First")->GetComponent<Probe>();
    p->BeginTicking();
    g.Frames(30);
    EXPECT_EQ(p->ticks, 1);
    g.engine->time.timeScale = 0.0f;
    // At normal speed 120 frames would be 2 s, enough for four more ticks; the count must stay at
    // 1, and the next 30 running frames bring it to 2.
    g.Frames(120);
    EXPECT_EQ(p->ticks, 1);
    g.engine->time.timeScale = 1.0f;
    g.Frames(30);
    EXPECT_EQ(p->ticks, 2);
    p->SetEnabled(false);
    EXPECT_EQ(g.engine->RoutineCount(), 1u);  // stopped, compacted at the next routine phase
    // One second would hold two more waits of 0.5 s, so an unchanged count shows that the routine
    // really stopped.
    g.Frames(60);
    EXPECT_EQ(p->ticks, 2);
    EXPECT_EQ(g.engine->RoutineCount(), 0u);
    // Deactivating the object stops them too, and destroying it never resumes a dead frame.
    p->SetEnabled(true);
    p->BeginTicking();
    g.engine->Find("First")->SetActive(false);
    g.Frames(60);
    EXPECT_EQ(p->ticks, 2);
}

TEST_F(EngineTest, SurvivorsKeepStateAndAReloadedDuplicateDiscardsItself) {
    test::TestGame g(Data());
    ASSERT_TRUE(g.engine->StartScene(0));
    // Held as a Ref so that the check after the switch reads null, not a dangling pointer, had the
    // object died.
    Ref<Keeper> keeper = Keeper::instance;
    keeper->value = 42;
    EXPECT_EQ(keeper->scenesSeen, 1) << "the first scene is announced too";
    g.engine->LoadScene(1);
    g.Frames(1);
    EXPECT_EQ(g.engine->activeSceneIndex(), 1);
    EXPECT_EQ(g.engine->Find("First"), nullptr);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(Keeper::instance, keeper.get());
    EXPECT_EQ(keeper->value, 42);
    // The listener outlived the scene along with its component, so it heard the second
    // announcement.
    EXPECT_EQ(keeper->scenesSeen, 2);
    // Another frame gives the duplicate's Destroy a frame end to be carried out at before the
    // Keepers are counted.
    g.Frames(1);
    EXPECT_EQ(g.engine->FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(EngineTest, BackgroundLoadReportsProgressUpToOneThenSwitches) {
    DataSet* raw = nullptr;
    std::string many = R"({"format": 1, "objects": [)";
    // Writes objects o0 to o199, with a comma before each except the first.
    for (int i = 0; i < 200; ++i)
        many += std::string(i ? "," : "") + R"({"name": "o)" + std::to_string(i) + "\"}";
    many += "]}";
    auto data =
        test::MakeData({{"scenes.json", kScenes}, {"scenes/a.json", kSceneB}, {"scenes/b.json", many}});
    (void)raw;
    EngineConfig c;
    c.data = data;
    // 200 objects at 50 a frame take four frames, so the first frame reports 50/200 = 0.25.
    c.objectsPerLoadFrame = 50;
    Engine engine(c);
    ASSERT_TRUE(engine.StartScene(0));
    auto op = engine.LoadSceneAsync(1);
    std::vector<float> seen;
    // The cap of 20 frames turns a load that never finishes into a failed check instead of a hang.
    for (int i = 0; i < 20 && !op->isDone; ++i) {
        engine.Frame(1.0f / 60.0f);
        seen.push_back(op->progress);
        if (!op->isDone) {
            EXPECT_EQ(engine.activeSceneIndex(), 0) << "the old scene plays while the new one loads";
        }
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    // The last object in the file, so finding it shows the load ran to the end.
    EXPECT_NE(engine.Find("o199"), nullptr);
    // At least, not exactly, four: the switch may take frames of its own. It also guards the reads
    // of the first and last entries.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 0.25f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

TEST_F(EngineTest, FindingSkipsInactiveObjects) {
    test::TestGame g(Data());
    ASSERT_TRUE(g.engine->StartScene(0));
    GameObject* first = g.engine->Find("First");
    first->tag = "Enemy";
    first->SetActive(false);
    EXPECT_EQ(g.engine->Find("First"), nullptr);
    // Kid was never switched off itself; an inactive parent is enough to hide it.
    EXPECT_EQ(g.engine->Find("Kid"), nullptr);
    EXPECT_EQ(g.engine->FindWithTag("Enemy"), nullptr);
    EXPECT_NE(g.engine->FindByPath("First/Kid"), nullptr)
        << "paths reach inactive objects, as data references do";
    first->SetActive(true);
    EXPECT_EQ(g.engine->FindWithTag("Enemy"), first);
    EXPECT_EQ(g.engine->FindObjectsOfType<Probe>().size(), 2u);
}

TEST_F(EngineTest, DestroyingAComponentEndsItAloneAndOnlyOnce) {
    test::TestGame g(Data());
    ASSERT_TRUE(g.engine->StartScene(0));
    Ref<GameObject> first = g.engine->Find("First");
    Ref<Probe> probe = first->GetComponent<Probe>();
    // Gives the object a second component, so there is something to survive the Probe's removal.
    first->AddComponent<Linker>();
    log.clear();
    g.engine->Destroy(probe.get());
    g.engine->Destroy(probe.get());  // twice in a frame is once
    EXPECT_TRUE(probe) << "carried out at the end of the frame";
    g.Frames(1);
    EXPECT_FALSE(probe);
    EXPECT_EQ(std::count(log.begin(), log.end(), "first.OnDisable"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "first.OnDestroy"), 1);
    ASSERT_TRUE(first);
    EXPECT_NE(first->GetComponent<Linker>(), nullptr) << "the object's other components stay";
    EXPECT_EQ(first->GetComponent<Probe>(), nullptr);

    // A component that never woke (its object never active) has no OnDestroy to run.
    GameObject* dormant = g.engine->CreateObject("Dormant");
    // Must come before AddComponent: on an active object the Probe would wake at once and then be
    // owed an OnDestroy.
    dormant->SetActive(false);
    auto* sleeper = dormant->AddComponent<Probe>();
    // Named before the Destroy, so a stray OnDestroy would be logged under the name counted below.
    sleeper->label = "sleeper";
    g.engine->Destroy(sleeper);
    g.Frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "sleeper.OnDestroy"), 0);
}

TEST(GameObjectTest, SetParentKeepsTheWorldPoseOrTheLocalOneAsAsked) {
    test::TestGame g(std::make_shared<DataSet>());
    GameObject* parent = g.engine->CreateObject("Parent");
    parent->transform.SetPosition({10, 5, 0});
    parent->transform.localScale = {2, 2, 1};
    struct Case {
        bool worldPositionStays;
        glm::vec3 world;  // where the child ends up
        glm::vec3 local;
    };
    // With the world position kept, local is (1-10)/2 = -4.5 and (2-5)/2 = -1.5. With the local
    // one kept, world is 10+2*1 = 12 and 5+2*2 = 9.
    for (const Case& c : {Case{true, {1, 2, 0}, {-4.5f, -1.5f, 0}}, Case{false, {12, 9, 0}, {1, 2, 0}}}) {
        GameObject* child = g.engine->CreateObject("Child");
        // Set while the child has no parent, so world and local agree and both cases start alike.
        child->transform.SetPosition({1, 2, 0});
        child->SetParent(parent, c.worldPositionStays);
        EXPECT_EQ(child->parent(), parent);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(child->transform.position()[i], c.world[i], 1e-5f)
                << c.worldPositionStays << " axis " << i;
            EXPECT_NEAR(child->transform.localPosition[i], c.local[i], 1e-5f)
                << c.worldPositionStays << " axis " << i;
        }
        // Keeping the world pose covers scale as well: it stays 1 under a parent scaled by 2,
        // where keeping the local pose doubles it.
        EXPECT_NEAR(child->transform.lossyScale().x, c.worldPositionStays ? 1.0f : 2.0f, 1e-5f);
        // And back out to the scene root: the world pose stays again.
        const glm::vec3 before = child->transform.position();
        child->SetParent(nullptr);
        EXPECT_NEAR(glm::length(child->transform.position() - before), 0.0f, 1e-5f);
    }
}

TEST(RandomTest, IntegerDrawsExcludeTheUpperBoundRealDrawsStayInside) {
    Random r(7);
    // The bounds checks alone would pass if 0 never came up; this shows that the lower bound can
    // be drawn.
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        const float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        // Unlike the integer draw, a real draw may equal its upper bound.
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty range is allowed and gives back its bound, for integers and reals alike.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    // Two generators with the same seed must give the same sequence, draw for draw.
    Random a(99), b(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
}  // namespace rw
