// Reading animation controllers and their clips from data/anim/ (layout in animator.h): each file
// is read into the reflected ControllerFile below, then a check pass resolves the names across
// fields (clips, states, parameters, sprites, operations) and builds the AnimController.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/render/image.h"
#include "platform/required_names.h"

namespace rw {

// Turns one JSON file into a checked AnimController whose parts refer to each other by index
// instead of by name. The loader decodes the file into a ControllerFile through the codecs and
// reflected fields, merges it onto its base when it names one, and hands the result to
// Checker::Build. Build takes clips and parameters first, then states, then transitions, because
// states refer to the first two and transitions to states and parameters. Faults are collected in
// errors and checking goes on where it can, so one run can report several. Files under bases/ are
// decoded but never stored as controllers.
RW_ENUM_NAMES(AnimParamType, "parameter type", "bool", "float", "int", "trigger");

namespace {

// A number, or true / false for 1 / 0 (parameter defaults and comparisons).
struct AnimNumber {
    // A bool parameter's default may be written as true, and a comparison written as "equals":
    // true is read as equals 1.
    double value = 0.0;
};

struct FrameFile {
    std::string sprite;
    // Left empty, it falls back to the clip's frameTime, which is also what the short string form
    // of a frame gives.
    std::optional<float> duration;
};

struct EventFile {
    // One of time and frame must be given; when both are, Event uses the frame. The arguments
    // below are optional so that an absent one can be told from 0, false or an empty string.
    std::optional<float> time;
    std::optional<int> frame;
    std::string op;
    std::optional<int> intArg;
    std::optional<float> floatArg;
    std::optional<std::string> stringArg;
    std::optional<bool> boolArg;
};

struct ClipFile {
    std::vector<FrameFile> frames;
    float frameTime = 0.1f;
    bool loop = false;
    // For clips without frames, which would otherwise have no length; Clip rejects it beside
    // frames, whose durations already add up to one.
    std::optional<float> length;
    std::vector<EventFile> events;
};

struct ParamFile {
    std::optional<AnimParamType> type;
    std::optional<AnimNumber> defaultValue;
};

struct ConditionFile {
    std::string param;   // "P" or "!P" when written as a string
    bool named = false;  // written as a string
    std::optional<AnimNumber> greater, less, equals, notEqual;
};

struct StateFile {
    std::string name;
    std::optional<std::string> clip;
    float speed = 1.0f;
    std::optional<bool> loop;
    std::optional<std::string> speedParameter;
    std::optional<std::string> altClip, altWhen;
};

struct TransitionFile {
    std::string from, to;
    std::optional<std::vector<ConditionFile>> when;
    std::optional<float> exitTime;
    float duration = 0.0f;
    bool toSelf = false;
};

struct ControllerFile {
    std::optional<std::string> base;
    // std::map orders clips and parameters by name, so their indices in the controller do not
    // follow the file; the state and transition vectors keep the file's order.
    std::map<std::string, ClipFile> clips;
    std::map<std::string, ParamFile> parameters;
    std::vector<StateFile> states;
    std::optional<std::string> defaultState;
    std::vector<TransitionFile> transitions;
};

// The fields of a registered struct, for the codecs below that also take a short form.
template <class T>
bool ReadStruct(const Json& j, T& out, DecodeContext& ctx, const std::string& path) {
    // Reads the fields directly, since going through Codec<T>::Read would come back here without
    // end. T must be registered with RW_REFLECT_IMPL, as the result of Find is dereferenced at
    // once.
    return ReadFields(*Registry::Get().Find(std::type_index(typeid(T))), &out, j, ctx, path);
}

}  // namespace

template <>
struct Codec<AnimNumber> {
    static bool Read(const Json& j, AnimNumber& out, DecodeContext& ctx, const std::string& path) {
        if (j.is_boolean()) {
            out.value = j.get<bool>() ? 1.0 : 0.0;
            return true;
        }
        return Codec<double>::Read(j, out.value, ctx, path);
    }
    static void Write(const AnimNumber& v, Json& out) { out = v.value; }
    static std::string Name() { return "a number"; }
};

// "sprite" or {"sprite": name, "duration": seconds}.
template <>
struct Codec<FrameFile> {
    static bool Read(const Json& j, FrameFile& out, DecodeContext& ctx, const std::string& path) {
        if (j.is_string()) return Codec<std::string>::Read(j, out.sprite, ctx, path);
        // An object without "sprite" skips this and gets the message below, which shows both
        // accepted forms.
        if (j.is_object() && j.contains("sprite")) return ReadStruct(j, out, ctx, path);
        ctx.Fail(path, "expected " + Name() + ", found " + ShownValue(j));
        return false;
    }
    static void Write(const FrameFile& v, Json& out) { out = v.sprite; }
    static std::string Name() { return "a sprite name or {\"sprite\": name, \"duration\": seconds}"; }
};

// "bool" or {"type": "float", "default": 1}.
template <>
struct Codec<ParamFile> {
    static bool Read(const Json& j, ParamFile& out, DecodeContext& ctx, const std::string& path) {
        if (j.is_string()) {
            // The optional is filled before decoding, so a misspelt type still leaves it set and
            // Build does not also report the type as absent.
            out.type.emplace();
            return Codec<AnimParamType>::Read(j, *out.type, ctx, path);
        }
        if (j.is_object()) return ReadStruct(j, out, ctx, path);
        ctx.Fail(path, "expected " + Name() + ", found " + ShownValue(j));
        return false;
    }
    static void Write(const ParamFile& v, Json& out) {
        if (v.type) {
            Codec<AnimParamType>::Write(*v.type, out);
        } else {
            out = nullptr;
        }
    }
    static std::string Name() { return "a parameter type or {\"type\", \"default\"}"; }
};

// "Param", "!Param" or {"param": name, "greater" | "less" | "equals" | "notEqual": n}.
template <>
struct Codec<ConditionFile> {
    static bool Read(const Json& j, ConditionFile& out, DecodeContext& ctx, const std::string& path) {
        if (j.is_string()) {
            // Marks the short form, the one in which Condition takes a leading ! as negation; in
            // the object form the name is looked up as written.
            out.named = true;
            return Codec<std::string>::Read(j, out.param, ctx, path);
        }
        if (j.is_object() && j.contains("param")) return ReadStruct(j, out, ctx, path);
        ctx.Fail(path, "expected " + Name() + ", found " + ShownValue(j));
        return false;
    }
    static void Write(const ConditionFile& v, Json& out) { out = v.param; }
    static std::string Name() {
        return "\"Param\", \"!Param\" or {\"param\": name, \"greater\"|\"less\"|\"equals\"|\"notEqual\": n}";
    }
};

RW_REFLECT_IMPL(FrameFile, void, "AnimFrame") {
    RW_FIELD(sprite);
    RW_FIELD(duration);
}
RW_REFLECT_IMPL(EventFile, void, "AnimEvent") {
    RW_FIELD(time);
    RW_FIELD(frame);
    RW_FIELD(op);
    // int, float and bool are C++ keywords, so no member can carry those names and the JSON keys
    // are given by hand.
    t.Field("int", &EventFile::intArg);
    t.Field("float", &EventFile::floatArg);
    t.Field("string", &EventFile::stringArg);
    t.Field("bool", &EventFile::boolArg);
}
RW_REFLECT_IMPL(ClipFile, void, "AnimClip") {
    RW_FIELD(frames);
    RW_FIELD(frameTime);
    RW_FIELD(loop);
    RW_FIELD(length);
    RW_FIELD(events);
}
RW_REFLECT_IMPL(ParamFile, void, "AnimParameter") {
    RW_FIELD(type);
    t.Field("default", &ParamFile::defaultValue);
}
RW_REFLECT_IMPL(ConditionFile, void, "AnimCondition") {
    RW_FIELD(param);
    RW_FIELD(greater);
    RW_FIELD(less);
    RW_FIELD(equals);
    RW_FIELD(notEqual);
}
RW_REFLECT_IMPL(StateFile, void, "AnimState") {
    RW_FIELD(name);
    RW_FIELD(clip);
    RW_FIELD(speed);
    RW_FIELD(loop);
    RW_FIELD(speedParameter);
    RW_FIELD(altClip);
    RW_FIELD(altWhen);
}
RW_REFLECT_IMPL(TransitionFile, void, "AnimTransition") {
    RW_FIELD(from);
    RW_FIELD(to);
    RW_FIELD(when);
    RW_FIELD(exitTime);
    RW_FIELD(duration);
    RW_FIELD(toSelf);
}
RW_REFLECT_IMPL(ControllerFile, void, "AnimController") {
    RW_FIELD(base);
    RW_FIELD(clips);
    RW_FIELD(parameters);
    RW_FIELD(states);
    RW_FIELD(defaultState);
    RW_FIELD(transitions);
}

namespace {

std::string Num(float v) {
    std::string s = std::to_string(v);
    // to_string writes six decimals: 1.500000 becomes 1.5, while 10.000000 first becomes "10." and
    // then 10. The trimming stops at the point, so zeros of the whole part stay.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The rules across fields, and the controller they make.
struct Checker {
    const DataSet& data;
    const std::string& file;
    DataErrors& errors;
    AnimController& c;
    std::string note = "";  // said after every fault: the base the controller was built on

    void Fail(const std::string& path, const std::string& what) const { errors.Add(file, path, what + note); }

    void AtLeastZero(float v, const std::string& path) const {
        if (v < 0.0f) Fail(path, "expected a number of at least 0, found " + Num(v));
    }

    // Gives the index of the first entry with that name, or -1 after reporting the fault with the
    // known names, so callers only have to handle -1 and add no message of their own.
    template <class T>
    int Find(const std::vector<T>& list, const std::string& name, const char* what,
             const std::string& path) const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name) return static_cast<int>(i);
        std::vector<std::string> names;
        for (const auto& e : list) names.push_back(e.name);
        Fail(path, UnknownName(what, name, names));
        return -1;
    }

    void Clip(const std::string& name, const ClipFile& f, const std::string& path) const {
        // Added before the checks, so a clip with a fault is still found by the states that use it
        // and causes no further unknown-name faults.
        AnimClip& clip = c.clips.emplace_back();
        clip.name = name;
        clip.loop = f.loop;
        AtLeastZero(f.frameTime, path + "/frameTime");
        // Sprites come from data/art; without any art (bare test data) names are not checked.
        const bool anyArt = data.Count<SpriteAsset>() > 0;
        for (std::size_t i = 0; i < f.frames.size(); ++i) {
            const std::string fp = path + "/frames/" + std::to_string(i);
            AnimFrame frame{f.frames[i].sprite, f.frames[i].duration.value_or(f.frameTime)};
            // frameTime was checked once above, so a bad one is not reported again for each frame
            // that falls back to it.
            if (f.frames[i].duration) AtLeastZero(frame.duration, fp + "/duration");
            if (anyArt && !frame.sprite.empty() && !data.Get<SpriteAsset>(frame.sprite))
                Fail(fp, UnknownName("sprite", frame.sprite, data.Names<SpriteAsset>()));
            // With frameTime 0.1 and a middle frame of 0.3, three frames give a length of 0.5 s.
            clip.length += frame.duration;
            clip.frames.push_back(std::move(frame));
        }
        if (f.length && !clip.frames.empty()) {
            Fail(path + "/length", "a clip with frames takes its length from them");
        } else if (f.length) {
            AtLeastZero(*f.length, path + "/length");
            clip.length = *f.length;
        }
        // Events come after the length is final, because Event turns frame numbers into times and
        // compares them with the clip's end.
        for (std::size_t i = 0; i < f.events.size(); ++i)
            Event(f.events[i], path + "/events/" + std::to_string(i), clip);
        // stable_sort keeps events of the same time in the order of the file.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }

    void Event(const EventFile& e, const std::string& path, AnimClip& clip) const {
        AnimEvent ev;
        ev.op = e.op;
        if (e.op.empty()) {
            Fail(path, "an event needs an \"op\" (the operation it calls)");
            return;
        }
        if (e.frame) {
            // The lower limit of 1 lets a clip without frames still take frame 0, which is time 0;
            // the loop below then reads no frame.
            if (*e.frame < 0 ||
                static_cast<std::size_t>(*e.frame) >= std::max<std::size_t>(1, clip.frames.size())) {
                Fail(path + "/frame",
                     "expected a frame number of this clip, found " + std::to_string(*e.frame));
                return;
            }
            // The event falls at the start of its frame: with durations 0.1, 0.3 and 0.1, frame 2
            // is at 0.4 s.
            for (int k = 0; k < *e.frame; ++k) ev.time += clip.frames[k].duration;
        } else if (e.time) {
            AtLeastZero(*e.time, path + "/time");
            ev.time = *e.time;
        } else {
            Fail(path, "an event needs a \"time\" or a \"frame\"");
            return;
        }
        // An event right at the end is allowed; the small margin takes up float rounding in the
        // summed durations.
        if (ev.time > clip.length + 1e-6f)
            Fail(path + "/time", "after the end of the clip (" + Num(clip.length) + " s)");
        const int args =
            e.intArg.has_value() + e.floatArg.has_value() + e.stringArg.has_value() + e.boolArg.has_value();
        if (args > 1) Fail(path, "an event takes one argument at most");
        if (e.intArg) ev.arg = *e.intArg;
        if (e.floatArg) ev.arg = *e.floatArg;
        if (e.stringArg) ev.arg = *e.stringArg;
        if (e.boolArg) ev.arg = *e.boolArg;
        // The object is not known here, but an operation no component has is surely a typo.
        const std::vector<std::string> types = Registry::Get().ComponentNames();
        auto has = [&](const std::string& n) {
            const TypeInfo* t = Registry::Get().Find(n);
            return t && t->FindOp(ev.op);
        };
        if (std::none_of(types.begin(), types.end(), has)) {
            // Every operation name is gathered for the hint only when there is a typo to hint at.
            std::vector<std::string> all;
            for (const auto& n : types)
                if (const TypeInfo* t = Registry::Get().Find(n))
                    for (const auto& o : t->OpNames()) all.push_back(o);
            Fail(path + "/op", UnknownName("operation", ev.op, all));
        }
        clip.events.push_back(std::move(ev));
    }

    void Condition(const ConditionFile& f, const std::string& path, AnimTransition& t) const {
        AnimCondition cond;
        if (f.named) {
            std::string name = f.param;
            const bool negated = !name.empty() && name[0] == '!';
            if (negated) name.erase(0, 1);
            cond.param = Find(c.params, name, "parameter", path);
            if (cond.param < 0) return;
            cond.op = negated ? AnimCondOp::IfNot : AnimCondOp::If;
            const AnimParamType type = c.params[cond.param].type;
            // The short form tests true or false, so number parameters are refused here, and a
            // trigger may be asked for but not negated.
            if (type == AnimParamType::Float || type == AnimParamType::Int ||
                (negated && type == AnimParamType::Trigger)) {
                Fail(path,
                     negated ? "\"!\" needs a bool parameter" : "a number parameter needs a comparison");
                return;
            }
        } else {
            cond.param = Find(c.params, f.param, "parameter", path + "/param");
            if (cond.param < 0) return;
            const std::pair<const std::optional<AnimNumber>*, AnimCondOp> ops[] = {
                {&f.greater, AnimCondOp::Greater},
                {&f.less, AnimCondOp::Less},
                {&f.equals, AnimCondOp::Equals},
                {&f.notEqual, AnimCondOp::NotEqual}};
            // Goes through all four comparisons instead of stopping at the first, so both none and
            // more than one are caught.
            int found = 0;
            for (const auto& [value, op] : ops) {
                if (!*value) continue;
                ++found;
                cond.op = op;
                cond.value = (*value)->value;
            }
            if (found != 1) {
                Fail(path, "expected one of \"greater\", \"less\", \"equals\", \"notEqual\"");
                return;
            }
        }
        t.conditions.push_back(cond);
    }

    void Transition(const TransitionFile& f, const std::string& path) const {
        AnimTransition t;
        // -1 stands for any state here, but Find also gives -1 for an unknown name, so the test
        // below looks at f.from again. A state called "any" cannot be named as a source.
        t.from = f.from == "any" ? -1 : Find(c.states, f.from, "state", path + "/from");
        t.to = Find(c.states, f.to, "state", path + "/to");
        if ((f.from != "any" && t.from < 0) || t.to < 0) return;
        if (f.when)
            for (std::size_t k = 0; k < f.when->size(); ++k)
                Condition((*f.when)[k], path + "/when/" + std::to_string(k), t);
        t.hasExitTime = f.exitTime.has_value();
        t.exitTime = f.exitTime.value_or(0.0f);
        AtLeastZero(t.exitTime, path + "/exitTime");
        t.duration = f.duration;
        AtLeastZero(t.duration, path + "/duration");
        t.toSelf = f.toSelf;
        // Without either, nothing would say when the transition is due.
        if (!t.hasExitTime && !f.when) {
            Fail(path, "a transition needs conditions (\"when\") or an \"exitTime\"");
            return;
        }
        c.transitions.push_back(std::move(t));
    }

    void Build(const ControllerFile& f) const {
        for (const auto& [name, clip] : f.clips) Clip(name, clip, "/clips/" + name);
        for (const auto& [name, pf] : f.parameters) {
            AnimParam& p = c.params.emplace_back();
            p.name = name;
            if (pf.type) {
                p.type = *pf.type;
            } else {
                Fail("/parameters/" + name, "expected a type: \"bool\", \"float\", \"int\" or \"trigger\"");
            }
            if (pf.defaultValue) p.defaultValue = pf.defaultValue->value;
        }
        if (f.states.empty()) Fail("/states", "expected a non-empty list of states");
        for (std::size_t i = 0; i < f.states.size(); ++i) {
            const StateFile& sf = f.states[i];
            const std::string path = "/states/" + std::to_string(i);
            AnimState s;
            s.name = sf.name;
            if (sf.name.empty()) Fail(path + "/name", "a state needs a name");
            // Tested before this state is added, or it would find itself. A second state is added
            // all the same, with the fault recorded, so c.states keeps the same indices as
            // f.states.
            if (c.FindState(s.name) >= 0) Fail(path + "/name", "a second state \"" + s.name + "\"");
            if (sf.clip) {
                s.clip = Find(c.clips, *sf.clip, "clip", path + "/clip");
                // The clip's loop is the starting value; the state's own loop is applied further
                // down and must come later to win.
                if (s.clip >= 0) s.loop = c.clips[s.clip].loop;
            }
            if (sf.altClip || sf.altWhen) {
                // Reached when at least one of the two is given, so this catches the case of one
                // without the other.
                if (!sf.altClip || !sf.altWhen) {
                    Fail(path, "\"altClip\" and \"altWhen\" go together");
                } else {
                    s.altClip = Find(c.clips, *sf.altClip, "clip", path + "/altClip");
                    s.altWhen = Find(c.params, *sf.altWhen, "parameter", path + "/altWhen");
                    if (s.altWhen >= 0 && c.params[s.altWhen].type != AnimParamType::Bool)
                        Fail(path + "/altWhen", "expected a bool parameter");
                }
            }
            s.speed = sf.speed;
            AtLeastZero(s.speed, path + "/speed");
            if (sf.loop) s.loop = *sf.loop;
            if (sf.speedParameter) {
                s.speedParam = Find(c.params, *sf.speedParameter, "parameter", path + "/speedParameter");
                if (s.speedParam >= 0 && c.params[s.speedParam].type != AnimParamType::Float)
                    Fail(path + "/speedParameter", "expected a float parameter");
            }
            c.states.push_back(s);
        }
        // An unknown name has been reported by Find; max turns its -1 into 0, so defaultState is a
        // valid index as long as there are states.
        if (f.defaultState)
            c.defaultState = std::max(0, Find(c.states, *f.defaultState, "state", "/defaultState"));
        for (std::size_t i = 0; i < f.transitions.size(); ++i)
            Transition(f.transitions[i], "/transitions/" + std::to_string(i));
    }
};

// Where a controller's states and parameters are written, for the names the code sets and plays.
template <class T>
bool ControllerNames(const DataSet& data, const std::string& owner, NameSource& out,
                     std::vector<T> AnimController::*list, const char* path) {
    // The pointer to member picks the list, so one function serves states and parameters alike.
    // False tells the caller that there is no controller called owner.
    const AnimController* c = data.Get<AnimController>(owner);
    if (!c) return false;
    for (const auto& e : c->*list) out.names.push_back(e.name);
    out.file = data.Label("anim/" + owner + ".json");
    out.path = path;
    return true;
}
bool StateNames(const DataSet& data, const std::string& owner, NameSource& out) {
    return ControllerNames(data, owner, out, &AnimController::states, "/states");
}
bool ParameterNames(const DataSet& data, const std::string& owner, NameSource& out) {
    return ControllerNames(data, owner, out, &AnimController::params, "/parameters");
}
// These make the two kinds usable by name, as the hero's sword code does when it requires
// AttackHeld and NextAttack as "animation parameter" names of "hero".
RW_NAME_KIND(animStates, "animation state", &StateNames);
RW_NAME_KIND(animParameters, "animation parameter", &ParameterNames);

// A controller built on a base: the base's parameters, states (a state of the same name replaces
// the base's in its place) and transitions (the controller's follow the base's), the controller's
// own clips and default state (else the base's). Paths in the merged lists count from the base's.
ControllerFile OnBase(ControllerFile base, const ControllerFile& own) {
    // Entries are replaced whole: a clip defined again by the controller keeps nothing of the
    // base's frames or events.
    for (const auto& [name, clip] : own.clips) base.clips[name] = clip;
    for (const auto& [name, param] : own.parameters) base.parameters[name] = param;
    // Base states A, B with own states B, C give A, B, C, where B is entirely the controller's
    // own.
    for (const auto& state : own.states) {
        auto same = std::find_if(base.states.begin(), base.states.end(),
                                 [&](const StateFile& s) { return s.name == state.name; });
        if (same != base.states.end())
            *same = state;
        else
            base.states.push_back(state);
    }
    if (own.defaultState) base.defaultState = own.defaultState;
    base.transitions.insert(base.transitions.end(), own.transitions.begin(), own.transitions.end());
    base.base.reset();
    return base;
}

constexpr const char* kBasesFolder = "bases/";

}  // namespace

RW_DATA_LOADER(LoadAnimData) {
    const std::string prefix = "data/anim/";
    // data/anim/hero.json gives hero and data/anim/bases/biped.json gives bases/biped; a path
    // outside the folder is kept whole apart from its ending.
    std::string name = file.rfind(prefix, 0) == 0 ? file.substr(prefix.size()) : file;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    ControllerFile f;
    // The result is not tested: faults go to errors, and the checks go on with whatever was read.
    ReadDataFile(json, f, file, errors, &data);
    if (name.rfind(kBasesFolder, 0) == 0) {
        // A base is read only as the base of others (it may leave the clips to them).
        if (f.base) errors.Add(file, "/base", "a base controller is built on no other");
        return;
    }
    auto c = std::make_shared<AnimController>();
    c->name = name;
    Checker check{data, file, errors, *c};
    if (f.base) {
        const std::string baseFile = "anim/" + *f.base + ".json";
        // The base is taken as raw JSON because base files are never stored as controllers.
        const Json* baseJson = data.File(baseFile);
        if (!baseJson) {
            std::vector<std::string> bases;
            // Drops "anim/" in front and ".json" behind, five characters each:
            // anim/bases/biped.json, 21 long, gives the 11 of bases/biped.
            for (const auto& b : data.FileNames(std::string("anim/") + kBasesFolder))
                bases.push_back(b.substr(5, b.size() - 10));
            errors.Add(file, "/base", UnknownName("base controller", *f.base, bases));
            return;
        }
        ControllerFile base;
        DataErrors quiet = errors.Fork();  // the base's own faults are reported where it is read
        // A base that cannot be read stops this controller too: nothing is stored, and no fault is
        // added under this file.
        if (!ReadDataFile(*baseJson, base, data.Label(baseFile), quiet, &data)) return;
        // OnBase merges a single level, so whatever a base took from a further base would be lost.
        if (base.base) {
            errors.Add(file, "/base",
                       "the base \"" + *f.base + "\" is itself built on \"" + *base.base +
                           "\"; a base is built on no other");
            return;
        }
        f = OnBase(std::move(base), f);
        // After the merge a path such as /states/3 may point into the base's part, so the faults
        // Build reports also name the base.
        check.note = " (with its base \"" + baseFile.substr(5, baseFile.size() - 10) + "\")";
    }
    check.Build(f);
    // Stored even when Build has reported faults; errors is what tells of them.
    data.Put<AnimController>(name, c);
}

}  // namespace rw
