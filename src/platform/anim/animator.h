// Sprite animation: controllers and clips from data/anim/, the Animator component that plays them
// and the animation system that advances every animator once a frame (after Update and routines).
//
// A controller file data/anim/<name>.json (the controller is named <name>, e.g. "enemies/skeleton"):
//   {"format": 1,
//    "clips": {"Idle": {"loop": true, "frameTime": 0.1, "frames": ["idle_0", "idle_1"]},
//              "Attack": {"frames": [{"sprite": "atk_0", "duration": 0.05}, "atk_1"],
//                         "events": [{"frame": 1, "op": "SetAttackingTrue"},
//                                    {"time": 0.3, "op": "PlaySound", "string": "swing"}]},
//              "Pause": {"length": 0.5}},                 // no frames: the sprite stays as it is
//    "parameters": {"Moving": "bool", "MoveSpeed": {"type": "float", "default": 1},
//                   "Combo": "int", "Hit": "trigger"},
//    "states": [{"name": "Idle", "clip": "Idle"},
//               {"name": "Hurt", "clip": "Hurt", "altClip": "HurtArmed", "altWhen": "Armed"},
//               {"name": "Run", "clip": "Run", "speed": 1.5, "speedParameter": "MoveSpeed", "loop": true}],
//    "defaultState": "Idle",                               // else the first state
//    "transitions": [{"from": "Idle", "to": "Run", "when": ["Moving"]},
//                    {"from": "Run", "to": "Idle", "when": ["!Moving"]},
//                    {"from": "any", "to": "Damage", "when": ["Hit"]},
//                    {"from": "Attack", "to": "Idle", "exitTime": 1},
//                    {"from": "Idle", "to": "Fall", "when": [{"param": "MoveSpeed", "greater": 2}],
//                     "duration": 0.1}]}
// Conditions: "P" (bool true / trigger set), "!P" (bool false), {"param", "greater" | "less" |
// "equals" | "notEqual": number}. A transition with "exitTime" also waits until the state has
// played that fraction of its clip (on a looping state with exitTime < 1: that fraction of each
// loop, from there to the loop's end, and in the frame that steps past it into the next loop). Transitions
// from "any" are checked first, then those of the current state, in file order; the first that holds is taken
// and clears the triggers its conditions name. "any" transitions do not re-enter the state already playing
// unless "toSelf": true. "duration" (seconds) is a cross-over during which the state being passed into
// already shows and plays; no new transition starts until it has finished.
//
// A controller may be built on a base, "base": "bases/walker" (data/anim/bases/walker.json, read
// only as a base, so it may leave the clips to the controllers built on it): it takes the base's
// parameters, states and transitions, its own clips (and any of the base's it does not draw) and
// its default state, else the base's. Its own parameters and states of a base's name replace the
// base's (a state in its place); its own states and transitions follow the base's. A base is built
// on no other. Faults in the merged controller name the controller's file and its base.
//
// Clip events call the named operation on every component of the animator's object that
// registers one (with the optional constant "int", "float", "string" or "bool"), exactly once
// each time the clip passes their time, however long the frame, in time order; across a
// cross-over both states' events fire. An event that redirects play (Play, a new controller) or
// switches the object off or removes it ends that frame's events.
//
// Switching the animator or its object off and on again (even within one frame) starts the
// controller afresh: default state, parameters at their defaults, unless `keepStateOnDisable`.
// An object that should keep its pose while hidden either sets that flag or switches only its
// shapes or sprite off. Parameters and states of unknown names are ignored at run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace rw {

struct AnimFrame {
    std::string sprite;
    float duration = 0.1f;
};

struct AnimEvent {
    float time = 0.0f;  // seconds into the clip
    std::string op;
    OpArg arg;
};

struct AnimClip {
    std::string name;
    std::vector<AnimFrame> frames;
    std::vector<AnimEvent> events;  // by time
    float length = 0.0f;
    bool loop = false;
    // The sprite shown `t` seconds in (null without frames).
    const std::string* FrameAt(double t, bool loop) const;
};

enum class AnimParamType { Bool, Float, Int, Trigger };

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    double defaultValue = 0.0;
};

enum class AnimCondOp { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
    int param = 0;
    AnimCondOp op = AnimCondOp::If;
    double value = 0.0;
};

struct AnimState {
    std::string name;
    int clip = -1;
    // The clip played instead when the bool parameter `altWhen` is set as the state is entered (a
    // flinch with the weapon in hand); -1: none.
    int altClip = -1;
    int altWhen = -1;
    float speed = 1.0f;
    bool loop = false;
    int speedParam = -1;  // a float parameter multiplying `speed`
};

struct AnimTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;
    float duration = 0.0f;
    bool toSelf = false;
};

struct AnimController {
    std::string name;
    std::vector<AnimClip> clips;
    std::vector<AnimParam> params;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;

    int FindParam(const std::string& n) const;
    int FindState(const std::string& n) const;
    const AnimClip* FindClip(const std::string& n) const;  // the last of that name
};

// An Animator's controller, by data name; checked against data/anim/ when data loads.
struct AnimControllerName {
    std::string name;
};
template <>
struct Codec<AnimControllerName> {
    static bool Read(const Json& j, AnimControllerName& out, DecodeContext& ctx, const std::string& path);
    static void Write(const AnimControllerName& v, Json& out) { Codec<std::string>::Write(v.name, out); }
    static std::string Name() { return "an animation controller name"; }
};

class Animator final : public Component {
  public:
    AnimControllerName controller;
    float speed = 1.0f;
    bool unscaledTime = false;        // plays on while the time scale is 0
    bool keepStateOnDisable = false;  // else switching the object on again starts afresh
    std::string frame;                // the sprite frame shown (also given to the SpriteRenderer)
    std::string state;                // the current state's name (read only)

    void SetBool(const std::string& name, bool v) { Set(name, v ? 1.0 : 0.0); }
    void SetFloat(const std::string& name, float v) { Set(name, v); }
    void SetInteger(const std::string& name, int v) { Set(name, v); }
    void SetTrigger(const std::string& name) { Set(name, 1.0); }
    void ResetTrigger(const std::string& name) { Set(name, 0.0); }
    bool GetBool(const std::string& name) const { return Get(name) != 0.0; }
    float GetFloat(const std::string& name) const { return static_cast<float>(Get(name)); }
    int GetInteger(const std::string& name) const { return static_cast<int>(Get(name)); }
    bool HasParameter(const std::string& name) const;

    // Restarts `stateName` from its beginning at once (unknown names are ignored).
    void Play(const std::string& stateName);
    bool IsState(const std::string& name) const;      // the current state
    bool IsNextState(const std::string& name) const;  // the state being passed into
    bool IsInTransition() const { return next_.state >= 0; }
    const std::string& NextState() const;
    // Clip time played over clip length; grows past 1 as a state loops or holds its end.
    float NormalizedTime() const;
    // Length in seconds of the controller's clip `clip` (0 when there is none).
    float ClipLength(const std::string& clip) const;
    const AnimController* controllerData() const { return ctrl_; }
    // Switches to another controller by data name and starts it afresh.
    void SetController(const std::string& name);

    // One frame of play; the animation system calls it.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Playing {
        int state = -1;
        double time = 0.0;    // clip seconds played since the state was entered
        bool fresh = true;    // events at its very start are still due
        double before = 0.0;  // `time` before the last advance
        int clip = -1;        // the state's clip, or its other clip, chosen on entering
    };
    Playing Entering(int stateIndex) const;
    void Set(const std::string& name, double v);
    double Get(const std::string& name) const;
    void Restart();
    void Enter(int stateIndex);
    bool AdvanceState(Playing& p, double dt);  // false when an event replaced the state
    bool Holds(const AnimTransition& t) const;
    void TakeTransitions();
    void Show();
    double Normalized(const Playing& p) const;

    const AnimController* ctrl_ = nullptr;
    std::vector<double> params_;
    Playing cur_, next_;
    double crossLeft_ = 0.0;
    std::uint64_t generation_ = 0;  // changes whenever play is redirected (Play, restart)
    bool wasDisabled_ = false;
    bool registered_ = false;
};

class AnimationSystem final : public System {
  public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}
    static AnimationSystem* Of(Engine& engine) { return engine.GetSystem<AnimationSystem>(); }
    void AnimationPhase(float dt) override;
    void Add(Animator* a);
    void Remove(Animator* a);

  private:
    Engine& engine_;
    std::vector<Animator*> animators_;  // in the order they were switched on
    bool iterating_ = false;
};

}  // namespace rw
