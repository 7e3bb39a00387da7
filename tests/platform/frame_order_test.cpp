// The order of one frame, hook by hook and phase by phase, against the order engine.h writes down:
//   UI pointer events -> fixed steps (FixedUpdate, physics, contact callbacks) -> Start of new
//   components -> Update -> routines due -> animators (and their events) -> LateUpdate and late
//   systems -> draw -> end-of-frame routines -> pending destroys -> pending scene load.
#include <gtest/gtest.h>

#include "test_support.h"

namespace rw {

namespace {
std::vector<std::string>* gLog = nullptr;
void Note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}
}  // namespace

// Every component hook, two routines and an animation event, written down as they come.
class FrameRecorder : public Component {
  public:
    Ref<GameObject> buddy;  // switched on at the end of the first frame, to touch in the second
    std::string nextScene;

    void Awake() override { Note(Name() + ":Awake"); }
    void OnEnable() override { Note(Name() + ":OnEnable"); }
    void Start() override {
        Note(Name() + ":Start");
        StartRoutine(WaitAFrame());
    }
    void FixedUpdate() override { Note(Name() + ":FixedUpdate"); }
    void Update() override {
        Note(Name() + ":Update");
        if (++updates_ == 2) StartRoutine(WaitForTheEnd());
    }
    void LateUpdate() override {
        Note(Name() + ":LateUpdate");
        if (buddy) buddy->SetActive(true);
    }
    void OnDisable() override { Note(Name() + ":OnDisable"); }
    void OnDestroy() override { Note(Name() + ":OnDestroy"); }
    void OnTriggerEnter(const Contact&) override { Note(Name() + ":OnTriggerEnter"); }
    void Beat() { Note(Name() + ":animation event"); }

  private:
    std::string Name() const { return gameObject().name; }
    Routine WaitAFrame() {
        co_await NextFrame{};
        Note(Name() + ":routine resumed");
    }
    Routine WaitForTheEnd() {
        co_await EndOfFrame{};
        Note(Name() + ":end-of-frame routine resumed");
        engine().Destroy(&gameObject());
        if (!nextScene.empty()) engine().LoadScene(nextScene);
    }
    int updates_ = 0;
};
RW_COMPONENT(FrameRecorder) {
    RW_FIELD(buddy);
    RW_FIELD(nextScene);
    RW_OP(Beat);
}

// A system after the engine's own: where each system phase falls among the component hooks.
class PhaseRecorder final : public System {
  public:
    void PointerPhase() override { Note("system:pointer"); }
    void FixedStep(float) override { Note("system:fixed step"); }
    void AnimationPhase(float) override { Note("system:animation"); }
    void LatePhase() override { Note("system:late"); }
    void DrawPhase() override { Note("system:draw"); }
    void OnObjectDestroying(GameObject& go) override { Note("system:destroying " + go.name); }
    void OnSceneLoaded(int index) override { Note("system:scene loaded " + std::to_string(index)); }
};

namespace {

// One physics step a frame; the clip's event falls in the second frame.
constexpr float kStep = 0.015625f;
const char* kEngine = R"({"format": 1, "fixedStep": 0.015625})";
const char* kPhysics = R"({"format": 1, "gravity": [0, 0]})";
const char* kBeat = R"({"format": 1,
  "clips": {"Beat": {"loop": true, "length": 1, "events": [{"time": 0.0234375, "op": "Beat"}]}},
  "states": [{"name": "Beat", "clip": "Beat"}]})";
const char* kTable = R"({"format": 1, "scenes": ["first", "second"]})";
const char* kFirst = R"({"format": 1, "objects": [
    {"name": "Hero", "components": [{"type": "Body"}, {"type": "BoxShape"}, {"type": "Animator", "controller": "beat"},
                                    {"type": "FrameRecorder", "buddy": "Post", "nextScene": "second"}]},
    {"name": "Post", "active": false, "components": [{"type": "BoxShape", "isTrigger": true}]}
]})";
const char* kSecond =
    R"({"format": 1, "objects": [{"name": "Next", "components": [{"type": "FrameRecorder"}]}]})";

TEST(FrameOrder, EveryHookAndPhaseComesInTheOrderTheEngineStates) {
    std::vector<std::string> log;
    gLog = &log;
    test::TestGame g(test::MakeData({{"engine.json", kEngine},
                                     {"physics.json", kPhysics},
                                     {"anim/beat.json", kBeat},
                                     {"scenes.json", kTable},
                                     {"scenes/first.json", kFirst},
                                     {"scenes/second.json", kSecond}}));
    g.engine->AddSystem<PhaseRecorder>();
    ASSERT_TRUE(g.engine->StartScene(0));
    EXPECT_EQ(log, (std::vector<std::string>{"Hero:Awake", "Hero:OnEnable", "system:scene loaded 0"}));

    // The first frame: nothing has started, so no FixedUpdate yet; Start comes before the first Update.
    log.clear();
    g.Frames(1, kStep);
    EXPECT_EQ(
        log, (std::vector<std::string>{"system:pointer", "system:fixed step", "Hero:Start", "Hero:Update",
                                       "system:animation", "Hero:LateUpdate", "system:late", "system:draw"}));

    log.clear();
    g.Frames(1, kStep);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "system:pointer",
                       "Hero:FixedUpdate",
                       "Hero:OnTriggerEnter",
                       "system:fixed step",
                       "Hero:Update",
                       "Hero:routine resumed",
                       "Hero:animation event",
                       "system:animation",
                       "Hero:LateUpdate",
                       "system:late",
                       "system:draw",
                       "Hero:end-of-frame routine resumed",
                       "Hero:OnDisable",
                       "system:destroying Hero",
                       "Hero:OnDestroy",
                       "system:destroying Post",
                       "Next:Awake",
                       "Next:OnEnable",
                       "system:scene loaded 1",
                   }));
    gLog = nullptr;
}

}  // namespace
}  // namespace rw
