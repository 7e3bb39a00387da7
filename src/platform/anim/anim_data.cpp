// Reading animation controllers and their clips from data/anim/ (layout in animator.h).
#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/render/image.h"

namespace rw {

namespace {

const Json kNone = Json::object();

struct Reader {
    const DataSet& data;
    const std::string& file;
    DataErrors& errors;

    void Fail(const std::string& path, const std::string& what) const { errors.Add(file, path, what); }

    void Keys(const Json& j, const std::string& path, const std::vector<std::string>& known) const {
        for (const auto& [k, v] : j.items()) {
            if (std::find(known.begin(), known.end(), k) != known.end()) continue;
            Fail(path + "/" + k, UnknownName("entry", k, known));
        }
    }
    bool Number(const Json& j, const char* key, float& out, const std::string& path, float min) const {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_number() || it->get<float>() < min) {
            Fail(path + "/" + key,
                 std::string("expected a number") + (min > -1e30f ? " of at least " + Num(min) : ""));
            return false;
        }
        out = it->get<float>();
        return true;
    }
    bool Bool(const Json& j, const char* key, bool& out, const std::string& path) const {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_boolean()) {
            Fail(path + "/" + key, "expected true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    static std::string Num(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    void Clip(const std::string& name, const Json& j, const std::string& path, AnimClip& clip) const {
        clip.name = name;
        if (!j.is_object()) {
            Fail(path, "expected a clip object");
            return;
        }
        Keys(j, path, {"frames", "frameTime", "loop", "length", "events"});
        float frameTime = 0.1f;
        Number(j, "frameTime", frameTime, path, 0.0f);
        Bool(j, "loop", clip.loop, path);
        const bool anySprites = !data.Names<SpriteAsset>().empty();
        if (auto f = j.find("frames"); f != j.end()) {
            if (!f->is_array())
                Fail(path + "/frames", "expected a list of sprite names or {\"sprite\", \"duration\"}");
            for (std::size_t i = 0; f->is_array() && i < f->size(); ++i) {
                const Json& e = (*f)[i];
                const std::string fp = path + "/frames/" + std::to_string(i);
                AnimFrame frame;
                frame.duration = frameTime;
                if (e.is_string()) {
                    frame.sprite = e.get<std::string>();
                } else if (e.is_object() && e.contains("sprite") && e["sprite"].is_string()) {
                    Keys(e, fp, {"sprite", "duration"});
                    frame.sprite = e["sprite"].get<std::string>();
                    Number(e, "duration", frame.duration, fp, 0.0f);
                } else {
                    Fail(fp, "expected a sprite name or {\"sprite\": name, \"duration\": seconds}");
                    continue;
                }
                // Sprites come from data/art; without any art (bare test data) names are not checked.
                if (anySprites && !data.Get<SpriteAsset>(frame.sprite)) {
                    Fail(fp, UnknownName("sprite", frame.sprite, data.Names<SpriteAsset>()));
                }
                clip.frames.push_back(frame);
                clip.length += frame.duration;
            }
        }
        if (j.contains("length")) {
            if (!clip.frames.empty()) {
                Fail(path + "/length", "a clip with frames takes its length from them");
            } else {
                Number(j, "length", clip.length, path, 0.0f);
            }
        }
        if (auto ev = j.find("events"); ev != j.end()) {
            if (!ev->is_array()) Fail(path + "/events", "expected a list of events");
            for (std::size_t i = 0; ev->is_array() && i < ev->size(); ++i)
                Event((*ev)[i], path + "/events/" + std::to_string(i), clip);
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
    }

    void Event(const Json& e, const std::string& path, AnimClip& clip) const {
        if (!e.is_object() || !e.contains("op") || !e["op"].is_string()) {
            Fail(path, "expected {\"time\" or \"frame\", \"op\": operation name}");
            return;
        }
        Keys(e, path, {"time", "frame", "op", "int", "float", "string", "bool"});
        AnimEvent ev;
        ev.op = e["op"].get<std::string>();
        if (e.contains("frame")) {
            const Json& f = e["frame"];
            if (!f.is_number_integer() || f.get<int>() < 0 ||
                f.get<std::size_t>() >= std::max<std::size_t>(1, clip.frames.size())) {
                Fail(path + "/frame", "expected a frame number of this clip");
                return;
            }
            for (int k = 0; k < f.get<int>(); ++k) ev.time += clip.frames[k].duration;
        } else if (!Number(e, "time", ev.time, path, 0.0f) && !e.contains("time")) {
            Fail(path, "an event needs a \"time\" or a \"frame\"");
            return;
        }
        if (ev.time > clip.length + 1e-6f)
            Fail(path + "/time", "after the end of the clip (" + Num(clip.length) + " s)");
        int args = 0;
        if (auto a = e.find("int"); a != e.end()) {
            ++args;
            if (a->is_number_integer())
                ev.arg = a->get<int>();
            else
                Fail(path + "/int", "expected an integer");
        }
        if (auto a = e.find("float"); a != e.end()) {
            ++args;
            if (a->is_number())
                ev.arg = a->get<float>();
            else
                Fail(path + "/float", "expected a number");
        }
        if (auto a = e.find("string"); a != e.end()) {
            ++args;
            if (a->is_string())
                ev.arg = a->get<std::string>();
            else
                Fail(path + "/string", "expected a string");
        }
        if (auto a = e.find("bool"); a != e.end()) {
            ++args;
            if (a->is_boolean())
                ev.arg = a->get<bool>();
            else
                Fail(path + "/bool", "expected true or false");
        }
        if (args > 1) Fail(path, "an event takes one argument at most");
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

    int Param(const AnimController& c, const std::string& name, const std::string& path) const {
        const int i = c.FindParam(name);
        if (i < 0) {
            std::vector<std::string> names;
            for (const auto& p : c.params) names.push_back(p.name);
            Fail(path, UnknownName("parameter", name, names));
        }
        return i;
    }
    int State(const AnimController& c, const Json& j, const std::string& path) const {
        if (!j.is_string()) {
            Fail(path, "expected a state name");
            return -1;
        }
        const int i = c.FindState(j.get<std::string>());
        if (i < 0) {
            std::vector<std::string> names;
            for (const auto& s : c.states) names.push_back(s.name);
            Fail(path, UnknownName("state", j.get<std::string>(), names));
        }
        return i;
    }

    void Condition(const AnimController& c, const Json& j, const std::string& path, AnimTransition& t) const {
        AnimCondition cond;
        if (j.is_string()) {
            std::string name = j.get<std::string>();
            const bool negated = !name.empty() && name[0] == '!';
            if (negated) name.erase(0, 1);
            cond.param = Param(c, name, path);
            if (cond.param < 0) return;
            cond.op = negated ? AnimCondOp::IfNot : AnimCondOp::If;
            const AnimParamType type = c.params[cond.param].type;
            if (type == AnimParamType::Float || type == AnimParamType::Int ||
                (negated && type == AnimParamType::Trigger)) {
                Fail(path,
                     negated ? "\"!\" needs a bool parameter" : "a number parameter needs a comparison");
                return;
            }
        } else if (j.is_object() && j.contains("param") && j["param"].is_string()) {
            Keys(j, path, {"param", "greater", "less", "equals", "notEqual"});
            cond.param = Param(c, j["param"].get<std::string>(), path + "/param");
            if (cond.param < 0) return;
            static const std::pair<const char*, AnimCondOp> ops[] = {{"greater", AnimCondOp::Greater},
                                                                     {"less", AnimCondOp::Less},
                                                                     {"equals", AnimCondOp::Equals},
                                                                     {"notEqual", AnimCondOp::NotEqual}};
            int found = 0;
            for (const auto& [key, op] : ops) {
                auto it = j.find(key);
                if (it == j.end()) continue;
                ++found;
                cond.op = op;
                if (it->is_number()) {
                    cond.value = it->get<double>();
                } else if (it->is_boolean()) {
                    cond.value = it->get<bool>() ? 1.0 : 0.0;
                } else {
                    Fail(path + "/" + key, "expected a number");
                }
            }
            if (found != 1) {
                Fail(path, "expected one of \"greater\", \"less\", \"equals\", \"notEqual\"");
                return;
            }
        } else {
            Fail(path,
                 "expected \"Param\", \"!Param\" or {\"param\": name, "
                 "\"greater\"|\"less\"|\"equals\"|\"notEqual\": n}");
            return;
        }
        t.conditions.push_back(cond);
    }
};

}  // namespace

RW_DATA_LOADER(LoadAnimData) {
    Reader r{data, file, errors};
    const std::string prefix = "data/anim/";
    std::string name = file.rfind(prefix, 0) == 0 ? file.substr(prefix.size()) : file;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    auto c = std::make_shared<AnimController>();
    c->name = name;
    r.Keys(json, "", {"format", "clips", "parameters", "states", "defaultState", "transitions"});

    if (auto clips = json.find("clips"); clips != json.end()) {
        if (!clips->is_object()) r.Fail("/clips", "expected an object of clips by name");
        const Json& all = clips->is_object() ? *clips : kNone;
        for (const auto& [clipName, cj] : all.items()) {
            AnimClip clip;
            r.Clip(clipName, cj, "/clips/" + clipName, clip);
            c->clips.push_back(std::move(clip));
        }
    }
    if (auto params = json.find("parameters"); params != json.end()) {
        if (!params->is_object()) r.Fail("/parameters", "expected an object of parameter types by name");
        const Json& all = params->is_object() ? *params : kNone;
        for (const auto& [pn, pj] : all.items()) {
            const std::string path = "/parameters/" + pn;
            AnimParam p;
            p.name = pn;
            const Json* type = &pj;
            if (pj.is_object()) {
                r.Keys(pj, path, {"type", "default"});
                type = pj.contains("type") ? &pj["type"] : nullptr;
                if (auto d = pj.find("default"); d != pj.end()) {
                    if (d->is_number())
                        p.defaultValue = d->get<double>();
                    else if (d->is_boolean())
                        p.defaultValue = d->get<bool>() ? 1.0 : 0.0;
                    else
                        r.Fail(path + "/default", "expected a number or true / false");
                }
            }
            const std::string t = type && type->is_string() ? type->get<std::string>() : "";
            if (t == "bool")
                p.type = AnimParamType::Bool;
            else if (t == "float")
                p.type = AnimParamType::Float;
            else if (t == "int")
                p.type = AnimParamType::Int;
            else if (t == "trigger")
                p.type = AnimParamType::Trigger;
            else
                r.Fail(path, "expected a type: \"bool\", \"float\", \"int\" or \"trigger\"");
            c->params.push_back(p);
        }
    }
    const Json* states = json.contains("states") ? &json["states"] : nullptr;
    if (!states || !states->is_array() || states->empty()) {
        r.Fail("/states", "expected a non-empty list of states");
    } else {
        for (std::size_t i = 0; i < states->size(); ++i) {
            const Json& sj = (*states)[i];
            const std::string path = "/states/" + std::to_string(i);
            if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) {
                r.Fail(path, "expected {\"name\", \"clip\", ...}");
                continue;
            }
            r.Keys(sj, path, {"name", "clip", "speed", "loop", "speedParameter"});
            AnimState s;
            s.name = sj["name"].get<std::string>();
            if (c->FindState(s.name) >= 0) r.Fail(path + "/name", "a second state \"" + s.name + "\"");
            if (auto cl = sj.find("clip"); cl != sj.end()) {
                const AnimClip* clip = cl->is_string() ? c->FindClip(cl->get<std::string>()) : nullptr;
                if (!clip) {
                    std::vector<std::string> names;
                    for (const auto& known : c->clips) names.push_back(known.name);
                    r.Fail(path + "/clip", cl->is_string()
                                               ? UnknownName("clip", cl->get<std::string>(), names)
                                               : "expected a clip name, found " + cl->dump());
                } else {
                    s.clip = static_cast<int>(clip - c->clips.data());
                    s.loop = clip->loop;
                }
            }
            r.Number(sj, "speed", s.speed, path, 0.0f);
            r.Bool(sj, "loop", s.loop, path);
            if (auto sp = sj.find("speedParameter"); sp != sj.end()) {
                s.speedParam =
                    sp->is_string() ? r.Param(*c, sp->get<std::string>(), path + "/speedParameter") : -1;
                if (s.speedParam >= 0 && c->params[s.speedParam].type != AnimParamType::Float)
                    r.Fail(path + "/speedParameter", "expected a float parameter");
            }
            c->states.push_back(s);
        }
    }
    if (auto d = json.find("defaultState"); d != json.end())
        c->defaultState = std::max(0, r.State(*c, *d, "/defaultState"));

    if (auto ts = json.find("transitions"); ts != json.end()) {
        if (!ts->is_array()) r.Fail("/transitions", "expected a list of transitions");
        for (std::size_t i = 0; ts->is_array() && i < ts->size(); ++i) {
            const Json& tj = (*ts)[i];
            const std::string path = "/transitions/" + std::to_string(i);
            if (!tj.is_object()) {
                r.Fail(path, "expected a transition object");
                continue;
            }
            r.Keys(tj, path, {"from", "to", "when", "exitTime", "duration", "toSelf"});
            AnimTransition t;
            const Json from = tj.value("from", Json());
            t.from = from == "any" ? -1 : r.State(*c, from, path + "/from");
            t.to = r.State(*c, tj.value("to", Json()), path + "/to");
            if ((from != "any" && t.from < 0) || t.to < 0) continue;
            if (auto w = tj.find("when"); w != tj.end()) {
                if (!w->is_array()) r.Fail(path + "/when", "expected a list of conditions");
                for (std::size_t k = 0; w->is_array() && k < w->size(); ++k)
                    r.Condition(*c, (*w)[k], path + "/when/" + std::to_string(k), t);
            }
            t.hasExitTime = r.Number(tj, "exitTime", t.exitTime, path, 0.0f);
            r.Number(tj, "duration", t.duration, path, 0.0f);
            r.Bool(tj, "toSelf", t.toSelf, path);
            if (!t.hasExitTime && !tj.contains("when")) {
                r.Fail(path, "a transition needs conditions (\"when\") or an \"exitTime\"");
                continue;
            }
            c->transitions.push_back(std::move(t));
        }
    }
    data.Put<AnimController>(name, c);
}

}  // namespace rw
