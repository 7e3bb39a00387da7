/*
 * Plays sprite animation controllers as small state machines. Awake or SetController looks the
 * controller up and Restart enters its default state; while enabled, the component is listed in
 * the AnimationSystem, whose phase calls Advance. Advance moves clip time and fires events through
 * AdvanceState, then either runs down a cross-over or looks for a transition, and ends with Show
 * writing the sprite. Event operations can call back into the same animator, so generation_ marks
 * redirected play and a false from AdvanceState ends that frame's work.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/render/sprite_renderer.h"

namespace rw {

namespace {
// A frame time of hours on a clip of milliseconds must not hang the game in event calls.
constexpr int kMaxEventsPerAdvance = 10000;
// NextState returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoName;
}  // namespace

// ---- controller data --------------------------------------------------------------------------

const std::string* AnimClip::FrameAt(double t, bool looping) const {
    if (frames.empty()) return nullptr;
    if (length > 0.0f) {
        t = looping ? std::fmod(t, static_cast<double>(length)) : std::min(t, static_cast<double>(length));
    }
    // Walks the running end time of each frame. Two frames of 0.1 s in a looping clip of length
    // 0.2: t = 0.25 wraps to 0.05 and gives the first. A time at or past the last end falls
    // through to the last frame, which is how a finished clip holds its pose.
    double end = 0.0;
    for (const auto& f : frames) {
        end += f.duration;
        if (t < end) return &f.sprite;
    }
    return &frames.back().sprite;
}

int AnimController::FindParam(const std::string& n) const {
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimController::FindState(const std::string& n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

const AnimClip* AnimController::FindClip(const std::string& n) const {
    for (auto it = clips.rbegin(); it != clips.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

bool Codec<AnimControllerName>::Read(const Json& j, AnimControllerName& out, DecodeContext& ctx,
                                     const std::string& path) {
    if (!j.is_string()) {
        ctx.Fail(path, "expected an animation controller name, found " + std::string(j.type_name()));
        return false;
    }
    out.name = j.get<std::string>();
    // An empty name is accepted as no controller, and without a data set at hand the name is taken
    // unchecked.
    if (ctx.data && !out.name.empty() && !ctx.data->Get<AnimController>(out.name)) {
        ctx.Fail(path, UnknownName("animation controller", out.name, ctx.data->Names<AnimController>()));
        return false;
    }
    return true;
}

// ---- the component ----------------------------------------------------------------------------

void Animator::Awake() {
    ctrl_ = controller.name.empty() ? nullptr : engine().data().Get<AnimController>(controller.name);
    Restart();
}

void Animator::SetController(const std::string& name) {
    controller.name = name;
    ctrl_ = name.empty() ? nullptr : engine().data().Get<AnimController>(name);
    Restart();
}

void Animator::OnEnable() {
    // Only an enable that follows a disable restarts; the first one leaves play as it stands.
    if (wasDisabled_ && !keepStateOnDisable) Restart();
    wasDisabled_ = false;
    if (AnimationSystem* s = AnimationSystem::Of(engine())) {
        s->Add(this);
        registered_ = true;
    }
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    if (registered_)
        if (AnimationSystem* s = AnimationSystem::Of(engine())) s->Remove(this);
    registered_ = false;
}

void Animator::Restart() {
    // Raised even when there is no controller, so an event loop that is running further up the
    // stack sees that its state is gone.
    ++generation_;
    params_.clear();
    cur_ = {};
    next_ = {};
    crossLeft_ = 0.0;
    if (!ctrl_) return;
    // params_ runs parallel to ctrl_->params and must be filled before Enter, because Entering
    // reads it to choose the clip.
    for (const auto& p : ctrl_->params) params_.push_back(p.defaultValue);
    if (!ctrl_->states.empty()) Enter(ctrl_->defaultState);
}

Animator::Playing Animator::Entering(int stateIndex) const {
    Playing p;
    p.state = stateIndex;
    const AnimState& s = ctrl_->states[stateIndex];
    // The choice is made once per entry: changing the altWhen parameter later does not swap the
    // clip until the state is entered again.
    p.clip = s.altClip >= 0 && s.altWhen >= 0 && params_[s.altWhen] != 0.0 ? s.altClip : s.clip;
    return p;
}

void Animator::Enter(int stateIndex) {
    cur_ = Entering(stateIndex);
    next_ = {};
    crossLeft_ = 0.0;
    Show();
}

void Animator::Set(const std::string& name, double v) {
    if (!ctrl_) return;
    const int i = ctrl_->FindParam(name);
    if (i < 0) return;
    // Values are normalised on the way in: an Int drops its fraction towards zero (2.7 becomes 2,
    // -2.7 becomes -2), and a Bool or Trigger is stored as exactly 0 or 1.
    if (ctrl_->params[i].type == AnimParamType::Int) v = std::trunc(v);
    if (ctrl_->params[i].type == AnimParamType::Bool || ctrl_->params[i].type == AnimParamType::Trigger)
        v = v != 0.0 ? 1.0 : 0.0;
    params_[i] = v;
}

double Animator::Get(const std::string& name) const {
    if (!ctrl_) return 0.0;
    const int i = ctrl_->FindParam(name);
    return i < 0 ? 0.0 : params_[i];
}

bool Animator::HasParameter(const std::string& name) const {
    return ctrl_ && ctrl_->FindParam(name) >= 0;
}

void Animator::Play(const std::string& stateName) {
    if (!ctrl_) return;
    const int i = ctrl_->FindState(stateName);
    if (i < 0) return;
    // Enter does not raise this itself, since TakeTransitions also uses it after the frame's
    // events are done.
    ++generation_;
    Enter(i);
}

bool Animator::IsState(const std::string& name) const {
    return ctrl_ && cur_.state >= 0 && ctrl_->states[cur_.state].name == name;
}

bool Animator::IsNextState(const std::string& name) const {
    return ctrl_ && next_.state >= 0 && ctrl_->states[next_.state].name == name;
}

const std::string& Animator::NextState() const {
    return ctrl_ && next_.state >= 0 ? ctrl_->states[next_.state].name : kNoName;
}

double Animator::Normalized(const Playing& p) const {
    if (!ctrl_ || p.state < 0) return 0.0;
    const float len = p.clip >= 0 ? ctrl_->clips[p.clip].length : 0.0f;
    // A state without a clip, or with one of no length, counts as fully played, so an exit time of
    // 1 does not hold it back.
    return len > 0.0f ? p.time / len : 1.0;
}

float Animator::NormalizedTime() const {
    return static_cast<float>(Normalized(cur_));
}

float Animator::ClipLength(const std::string& clip) const {
    const AnimClip* c = ctrl_ ? ctrl_->FindClip(clip) : nullptr;
    return c ? c->length : 0.0f;
}

bool Animator::AdvanceState(Playing& p, double dt) {
    const AnimState& s = ctrl_->states[p.state];
    double rate = s.speed;
    if (s.speedParam >= 0) rate *= params_[s.speedParam];
    const double t0 = p.time;
    // A negative rate holds the clip still; time in a state does not run backwards.
    const double t1 = t0 + std::max(0.0, dt * rate);
    const bool fresh = p.fresh;
    // The new time is stored before any event fires. An operation may replace the state p refers
    // to, and writing afterwards would overwrite the new one; the loops below use the local t0 and
    // t1.
    p.fresh = false;
    p.before = t0;
    p.time = t1;
    if (p.clip < 0) return true;
    const AnimClip& clip = ctrl_->clips[p.clip];
    if (clip.events.empty()) return true;

    const std::uint64_t gen = generation_;
    const Ref<Animator> self(this);
    int budget = kMaxEventsPerAdvance;
    // Every pass over an event time in (t0, t1], and at t0 itself on the first advance.
    auto fire = [&](const AnimEvent& e) {
        GameObject& go = gameObject();
        // Indexed, with the size read again each round, because an operation may add components
        // and move the list's storage.
        for (std::size_t i = 0; i < go.components().size(); ++i) {
            Component* c = go.components()[i].get();
            if (c->destroyed_ || !c->type()) continue;
            if (const OpInfo* op = c->type()->FindOp(e.op)) op->call(FieldTarget(c), e.arg);
            // Play redirected, or the object was switched off or removed: the rest is not due.
            if (!self || generation_ != gen || !isActiveAndEnabled() || gameObject().destroying())
                return false;
        }
        // A spent budget also returns false, so Advance stops there for this frame. Time already
        // stands at t1, so the events left out do not fire later.
        return --budget > 0;
    };
    const double len = clip.length;
    if (!s.loop || len <= 0.0) {
        for (const AnimEvent& e : clip.events) {
            const bool due = (e.time > t0 || (fresh && e.time >= t0)) && e.time <= t1;
            if (due && !fire(e)) return false;
        }
        return true;
    }
    // Starts at the loop holding t0 and visits each loop begun by t1. With length 0.5, t0 = 0.4
    // and t1 = 1.2, an event at 0.1 comes up at 0.1, 0.6 and 1.1, and the last two fire.
    for (double cycle = std::floor(t0 / len); cycle * len <= t1; cycle += 1.0) {
        for (const AnimEvent& e : clip.events) {
            const double at = cycle * len + e.time;
            // Relies on the events being sorted by time.
            if (at > t1) break;
            const bool due = at > t0 || (fresh && at >= t0);
            if (due && !fire(e)) return false;
        }
    }
    return true;
}

bool Animator::Holds(const AnimTransition& t) const {
    if (t.hasExitTime) {
        const double n = Normalized(cur_);
        const bool looping = ctrl_->states[cur_.state].loop;
        if (looping && t.exitTime < 1.0f) {
            // That point of any loop, also when a long frame stepped over it into the next loop.
            const double e = t.exitTime;
            const float len = cur_.clip >= 0 ? ctrl_->clips[cur_.clip].length : 0.0f;
            const double before = len > 0.0f ? cur_.before / len : 0.0;
            // True when a whole-loop multiple plus e lies in the step just made. For e = 0.9,
            // going from 0.8 to 1.1 gives floor(0.2) = 0 against floor(-0.1) = -1, so it passed
            // although 1.1 is only 0.1 into its loop.
            const bool passed = std::floor(n - e) > std::floor(before - e);
            if (n - std::floor(n) < e && !passed) return false;
        } else if (n < t.exitTime) {
            return false;
        }
    }
    // All conditions must hold; an empty list holds at once.
    for (const AnimCondition& c : t.conditions) {
        const double v = params_[c.param];
        bool ok = false;
        switch (c.op) {
            case AnimCondOp::If:
                ok = v != 0.0;
                break;
            case AnimCondOp::IfNot:
                ok = v == 0.0;
                break;
            case AnimCondOp::Greater:
                ok = v > c.value;
                break;
            case AnimCondOp::Less:
                ok = v < c.value;
                break;
            case AnimCondOp::Equals:
                ok = v == c.value;
                break;
            case AnimCondOp::NotEqual:
                ok = v != c.value;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TakeTransitions() {
    const AnimTransition* taken = nullptr;
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        for (const AnimTransition& t : ctrl_->transitions) {
            const bool fromAny = t.from < 0;
            // Pass 0 keeps the transitions from any state, pass 1 those from the current one. A
            // from of -1 cannot match in pass 1, as Advance requires cur_.state to be 0 or more.
            if (pass == 0 ? !fromAny : t.from != cur_.state) continue;
            if (fromAny && t.to == cur_.state && !t.toSelf) continue;
            if (Holds(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken) return;
    // Only the taken transition uses up its triggers; others stay set until a later transition
    // takes them or they are reset.
    for (const AnimCondition& c : taken->conditions)
        if (ctrl_->params[c.param].type == AnimParamType::Trigger) params_[c.param] = 0.0;
    if (taken->duration > 0.0f) {
        // cur_ stays in place and keeps advancing beside next_ until the cross-over runs out.
        next_ = Entering(taken->to);
        crossLeft_ = taken->duration;
        Show();
    } else {
        Enter(taken->to);
    }
}

void Animator::Advance(float dt) {
    if (!ctrl_ || cur_.state < 0) return;
    const double step = static_cast<double>(dt) * speed;
    if (!AdvanceState(cur_, step)) return;
    if (next_.state >= 0) {
        if (!AdvanceState(next_, step)) return;
        // The cross-over runs on scaled time: at speed 2, a duration of 0.1 is over after 0.05 s.
        crossLeft_ -= step;
        if (crossLeft_ <= 0.0) {
            // The copy keeps the time already played and the cleared fresh flag, so the state goes
            // on without repeating its opening events.
            cur_ = next_;
            next_ = {};
            crossLeft_ = 0.0;
        }
    } else {
        // At most one transition is taken a frame, and the state it enters first advances on the
        // next one.
        TakeTransitions();
    }
    Show();
}

void Animator::Show() {
    if (!ctrl_ || cur_.state < 0) {
        state.clear();
        return;
    }
    state = ctrl_->states[cur_.state].name;
    // Across a cross-over the state being passed into is the one seen.
    const Playing& seen = next_.state >= 0 ? next_ : cur_;
    const AnimState& s = ctrl_->states[seen.state];
    if (seen.clip < 0) return;
    const std::string* f = ctrl_->clips[seen.clip].FrameAt(seen.time, s.loop);
    if (!f) return;
    frame = *f;
    // Compares with the renderer's own sprite, so a sprite changed elsewhere is put back on the
    // next Show.
    if (SpriteRenderer* sr = gameObject().GetComponent<SpriteRenderer>(); sr && sr->sprite != frame)
        sr->sprite = frame;
}

// ---- the system -------------------------------------------------------------------------------

void AnimationSystem::Add(Animator* a) {
    // A second entry would advance the animator twice a frame.
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    // Erasing during the pass would shift later animators under the loop's index and leave its
    // saved count too large.
    if (iterating_) {
        *it = nullptr;  // compacted after the pass
    } else {
        animators_.erase(it);
    }
}

void AnimationSystem::AnimationPhase(float dt) {
    iterating_ = true;
    // Animators added during the pass land beyond n and wait for the next frame.
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a || !a->isActiveAndEnabled() || a->gameObject().destroying()) continue;
        a->Advance(a->unscaledTime ? engine_.time.unscaledDeltaTime : dt);
    }
    iterating_ = false;
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

RW_COMPONENT(Animator) {
    RW_FIELD(controller);
    RW_FIELD(speed);
    RW_FIELD(unscaledTime);
    RW_FIELD(keepStateOnDisable);
    RW_FIELD(frame);
    RW_FIELD(state);
    // Registered operations can be named by clip events, so a clip can redirect its own animator.
    RW_OP(Play);
    RW_OP(SetTrigger);
    RW_OP(ResetTrigger);
}

}  // namespace rw
