#include "app/runner.h"

#include <cmath>
#include <deque>
#include <sstream>

#include "app/game.h"
#include "platform/audio/audio_source.h"
#include "platform/data_files.h"
#include "platform/engine.h"
#include "platform/script_commands.h"

namespace rw {

Json Snapshot(Engine& engine, const std::string& label) {
    Json s;
    s["label"] = label;
    s["frame"] = engine.time.frameCount;
    s["time"] = engine.time.time;
    s["scene"] = engine.activeSceneIndex();
    s["sceneName"] = engine.activeSceneName();
    s["timeScale"] = engine.time.timeScale;
    Json objects = Json::array();
    for (const auto& o : engine.objects()) {
        if (!o->activeInHierarchy() || o->destroying()) continue;
        Json jo;
        jo["path"] = o->Path();
        jo["name"] = o->name;
        jo["tag"] = o->tag;
        jo["layer"] = o->layer;
        const glm::vec3 p = o->transform.position();
        jo["position"] = {p.x, p.y, p.z};
        Json comps = Json::object();
        for (const auto& c : o->components()) {
            if (!c->type()) continue;
            Json fields = WriteFields(*c->type(), FieldTarget(c.get()));
            fields["enabled"] = c->enabled();
            comps[c->TypeName()] = std::move(fields);
        }
        jo["components"] = std::move(comps);
        objects.push_back(std::move(jo));
    }
    s["objects"] = std::move(objects);
    // The voices heard at this frame: the object and its clip.
    Json sounds = Json::array();
    for (const auto& o : engine.objects()) {
        if (o->destroying()) continue;
        for (const auto& c : o->components())
            if (const auto* a = dynamic_cast<const AudioSource*>(c.get()); a && a->isPlaying())
                sounds.push_back({{"object", o->Path()}, {"clip", a->clip.name}});
    }
    s["sounds"] = std::move(sounds);
    Json settings = Json::object();
    for (const auto& [k, v] : engine.settings().All()) settings[k] = v;
    s["settings"] = std::move(settings);
    return s;
}

std::vector<std::string> SplitWords(const std::string& line, std::string& error,
                                    std::vector<std::string>* raw) {
    std::vector<std::string> words;
    std::string cur, curRaw;
    bool quoted = false, any = false;
    auto finish = [&] {
        words.push_back(cur);
        if (raw) raw->push_back(curRaw);
        cur.clear();
        curRaw.clear();
        any = false;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            any = true;
            curRaw += c;
        } else if (c == '\\' && quoted && i + 1 < line.size()) {
            curRaw += c;
            curRaw += line[i + 1];
            cur += line[++i];
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any || !cur.empty()) finish();
        } else {
            cur += c;
            curRaw += c;
        }
    }
    if (quoted) error = "a quote is not closed";
    if (any || !cur.empty()) finish();
    return words;
}

std::string DumpText(const Json& j, int indent) {
    // Strings from outside (a stored hero's name) may hold bytes that are not UTF-8: shown replaced.
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

namespace {

// Brackets still open in a JSON text (strings skipped): a vector written with spaces spans words.
int OpenBrackets(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return depth;
}

// Joins the words of one JSON value written with spaces (`[1.5, -1]`) back into one word, in both
// the plain and the as-written lists.
void GroupJsonWords(std::vector<std::string>& words, std::vector<std::string>& raw) {
    std::vector<std::string> w2, r2;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string w = words[i], r = raw[i];
        while (OpenBrackets(r) > 0 && i + 1 < words.size()) {
            ++i;
            w += " " + words[i];
            r += " " + raw[i];
        }
        w2.push_back(std::move(w));
        r2.push_back(std::move(r));
    }
    words = std::move(w2);
    raw = std::move(r2);
}

// "OBJECT:Component.member" -> the object, the component and the member name.
struct Target {
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::string member;
};

GameObject* FindObject(Engine& engine, const std::string& name) {
    if (GameObject* g = engine.FindByPath(name)) return g;
    if (GameObject* g = engine.Find(name)) return g;
    for (const auto& o : engine.objects())
        if (o->name == name && !o->destroying()) return o.get();
    return nullptr;
}

// The first active object carrying the component, in scene order.
GameObject* FirstCarrying(Engine& engine, const std::string& component) {
    for (const auto& o : engine.objects())
        if (!o->destroying() && o->activeInHierarchy() && o->FindComponentByName(component)) return o.get();
    return nullptr;
}

bool ResolveTarget(Engine& engine, const std::string& text, Target& t, std::string& error) {
    const auto colon = text.rfind(':');
    const auto dot = text.rfind('.');
    if (dot == std::string::npos || (colon != std::string::npos && dot < colon)) {
        error = "expected OBJECT:Component.member or Component.member, got \"" + text + "\"";
        return false;
    }
    if (colon == std::string::npos) {
        const std::string comp = text.substr(0, dot);
        t.member = text.substr(dot + 1);
        t.object = FirstCarrying(engine, comp);
        if (!t.object) {
            error = "no active object carries " + comp;
            return false;
        }
        t.component = t.object->FindComponentByName(comp);
        return true;
    }
    const std::string obj = text.substr(0, colon);
    const std::string comp = text.substr(colon + 1, dot - colon - 1);
    t.member = text.substr(dot + 1);
    t.object = FindObject(engine, obj);
    if (!t.object) {
        error = "no object \"" + obj + "\"";
        return false;
    }
    t.component = t.object->FindComponentByName(comp);
    if (!t.component) {
        error = "object \"" + obj + "\" has no component " + comp;
        return false;
    }
    return true;
}

// A script value is JSON as written (escapes kept: "\u00e7"); a bare word is a string:
// `expect X:Y.name == Ana`.
Json ParseValue(const std::string& raw, const std::string& word) {
    ParsedFile parsed = ParseJsonText(raw.data(), raw.data() + raw.size());
    if (!parsed.fault.empty() || parsed.error) return word;
    return std::move(parsed.json);
}

// A word that is JSON but that no value can hold: a number past the range of a double, or
// nesting past the limit. Any other word is a value or a bare string.
bool WordFits(const std::string& raw, std::string& error) {
    const auto first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || std::string("[{-0123456789").find(raw[first]) == std::string::npos)
        return true;
    const ParsedFile parsed = ParseJsonText(raw.data(), raw.data() + raw.size());
    if (parsed.fault.empty() || parsed.fault.rfind("not valid JSON", 0) == 0) return true;
    // A path through a deep value says nothing a line can show.
    constexpr std::size_t kShownPath = 60;
    const std::string& at = parsed.faultPath;
    error = "the value " + ShownValue(Json(raw)) + (at.empty() || at.size() > kShownPath ? "" : " at " + at) +
            ": " + parsed.fault;
    return false;
}

// `frames N` or `seconds S` as a count of frames at frame time `dt`.
constexpr double kMostFrames = 1e9;
bool FramesOf(const std::string& cmd, const std::string& word, double dt, long& n, std::string& error) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    const double frames = cmd == "seconds" ? std::ceil(v / dt - 1e-6) : v;
    if (word.empty() || *end != '\0' || !(v >= 0) || !(frames <= kMostFrames)) {
        error = "expected a number of " + cmd + " from 0 to " +
                (cmd == "seconds" ? ShownValue(Json(kMostFrames * dt)) : std::string("1000000000")) +
                ", got \"" + word + "\"";
        return false;
    }
    n = static_cast<long>(frames);
    return true;
}
Json ParseValue(const std::string& word) {
    return ParseValue(word, word);
}

// A field with named values compares by number, whichever way either side is written.
Json NamedNumber(const Json& v, const EnumNames& names) {
    if (!v.is_string()) return v;
    const auto it = std::find(names.names.begin(), names.names.end(), v.get<std::string>());
    return it == names.names.end() ? v : Json(it - names.names.begin());
}

bool Compare(const Json& found, const std::string& op, const Json& want) {
    if (found.is_number() && want.is_number()) {
        const double a = found.get<double>(), b = want.get<double>();
        const double tol = 1e-4 * std::max(1.0, std::fabs(b));
        if (op == "==") return std::fabs(a - b) <= tol;
        if (op == "!=") return std::fabs(a - b) > tol;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b + tol;
        if (op == ">=") return a >= b - tol;
        return false;
    }
    if (found.is_array() && want.is_array() && found.size() == want.size() && (op == "==" || op == "!=")) {
        bool same = true;
        for (std::size_t i = 0; i < found.size(); ++i) same = same && Compare(found[i], "==", want[i]);
        return op == "==" ? same : !same;
    }
    if (op == "==") return found == want;
    if (op == "!=") return found != want;
    return false;
}

OpArg ToOpArg(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (int i = 0; IntOf(j, i)) return i;
    if (float f = 0.0f; FloatOf(j, f)) return f;
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}

}  // namespace

ScriptResult RunScript(Game& game, const std::string& name, const std::string& text) {
    ScriptResult result;
    Engine& engine = game.engine();
    std::deque<std::vector<std::pair<Key, bool>>> keyFrames;  // key changes for coming frames
    auto keysFor = [&](std::size_t frame) -> std::vector<std::pair<Key, bool>>& {
        while (keyFrames.size() <= frame) keyFrames.emplace_back();
        return keyFrames[frame];
    };
    auto advance = [&](long n) {
        for (long i = 0; i < n; ++i) {
            std::vector<std::pair<Key, bool>> now;
            if (!keyFrames.empty()) {
                now = std::move(keyFrames.front());
                keyFrames.pop_front();
            }
            game.Frame([&](Input& in) {
                for (auto& [k, down] : now) in.SetKey(k, down);
            });
        }
    };

    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](int status, const std::string& msg) {
        result.status = status;
        result.message = name + ":" + std::to_string(lineNo) + ": " + msg;
        while (!result.message.empty() && result.message.back() == '\n') result.message.pop_back();
        return result;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::string error;
        std::vector<std::string> raw;
        auto w = SplitWords(line, error, &raw);
        GroupJsonWords(w, raw);
        if (!error.empty()) return fail(2, error);
        for (const std::string& r : raw)
            if (!WordFits(r, error)) return fail(2, error);
        const std::string& cmd = w[0];
        auto need = [&](std::size_t n, const char* usage) {
            if (w.size() < n) {
                error = std::string("usage: ") + usage;
                return false;
            }
            return true;
        };

        if (cmd == "frames" || cmd == "seconds") {
            if (!need(2, "frames N | seconds S")) return fail(2, error);
            const double dt = engine.time.unscaledDeltaTime > 0 ? engine.time.unscaledDeltaTime : 1.0 / 60.0;
            long n = 0;
            if (!FramesOf(cmd, w[1], dt, n, error)) return fail(2, error);
            advance(n);
        } else if (cmd == "key" || cmd == "tap") {
            const bool tap = cmd == "tap";
            if (!need(tap ? 2 : 3, "key down|up NAME | tap NAME")) return fail(2, error);
            const std::string keyName = tap ? w[1] : w[2];
            const Key k = KeyFromName(keyName);
            if (k == Key::None) return fail(2, "unknown key \"" + keyName + "\"");
            if (tap) {
                keysFor(0).emplace_back(k, true);
                keysFor(1).emplace_back(k, false);
            } else if (w[1] == "down" || w[1] == "up") {
                keysFor(0).emplace_back(k, w[1] == "down");
            } else {
                return fail(2, "expected key down or key up");
            }
        } else if (cmd == "set") {
            if (!need(3, "set OBJECT:Component.field VALUE")) return fail(2, error);
            Target t;
            if (!ResolveTarget(engine, w[1], t, error)) return fail(1, error);
            const FieldInfo* f = t.component->type()->FindField(t.member);
            if (!f) return fail(1, "no field \"" + t.member + "\" in " + t.component->TypeName());
            const Json v = ParseValue(raw[2], w[2]);
            DataErrors errs;
            DecodeContext ctx;
            ctx.errors = &errs;
            ctx.file = name;
            ctx.data = &engine.data();
            ctx.self = t.object;
            ctx.liveEngine = &engine;
            if (!f->read(FieldTarget(t.component), v, ctx, "/" + t.member)) return fail(1, errs.Joined());
        } else if (cmd == "call") {
            if (!need(2, "call OBJECT:Component.Operation [ARG...]")) return fail(2, error);
            Target t;
            if (!ResolveTarget(engine, w[1], t, error)) return fail(1, error);
            const OpInfo* op = t.component->type()->FindOp(t.member);
            if (!op) return fail(1, "no operation \"" + t.member + "\" in " + t.component->TypeName());
            Json args = Json::array();
            for (std::size_t i = 2; i < w.size(); ++i) args.push_back(ParseValue(raw[i], w[i]));
            if (op->callWithArgs && (op->arg == ArgKind::Several || args.size() > 1)) {
                DataErrors errs;
                DecodeContext ctx;
                ctx.errors = &errs;
                ctx.file = name;
                ctx.data = &engine.data();
                ctx.self = t.object;
                ctx.liveEngine = &engine;
                if (!op->callWithArgs(FieldTarget(t.component), args, ctx, "/" + t.member))
                    return fail(1, errs.Joined());
            } else if (args.size() > 1) {
                return fail(1,
                            t.member + " takes one argument at most, given " + std::to_string(args.size()));
            } else {
                op->call(FieldTarget(t.component), ToOpArg(args.empty() ? Json() : args[0]));
            }
        } else if (cmd == "scene") {
            if (!need(2, "scene INDEX|NAME")) return fail(2, error);
            const auto& table = engine.data().SceneTable();
            char* end = nullptr;
            long idx = std::strtol(w[1].c_str(), &end, 10);
            if (*end != '\0') idx = engine.data().SceneIndex(w[1]);
            if (idx < 0 || idx >= static_cast<long>(table.size())) {
                std::string known;
                for (const auto& n : table) known += (known.empty() ? "" : ", ") + n;
                return fail(1, "no scene \"" + w[1] + "\" (scenes: " + known + ")");
            }
            engine.LoadScene(static_cast<int>(idx));
            advance(1);
        } else if (cmd == "dump") {
            result.snapshots.push_back(Snapshot(engine, w.size() > 1 ? w[1] : ""));
        } else if (cmd == "expect") {
            if (!need(4, "expect WHAT OP VALUE")) return fail(2, error);
            const std::string& what = w[1];
            std::string op = w[2];
            Json found;
            const EnumNames* named = nullptr;
            if (what == "scene") {
                found = engine.activeSceneIndex();
                if (w[3].find_first_not_of("0123456789") != std::string::npos)
                    found = engine.activeSceneName();
            } else if (what == "timescale") {
                found = engine.time.timeScale;
            } else if (what == "count") {
                // expect count Component OP N: active objects carrying the component.
                if (!need(5, "expect count Component OP N")) return fail(2, error);
                if (!Registry::Get().Find(w[2])) return fail(2, "no component " + w[2]);
                int n = 0;
                for (const auto& o : engine.objects())
                    if (!o->destroying() && o->activeInHierarchy() && o->FindComponentByName(w[2])) ++n;
                found = n;
                op = w[3];
                const Json want = ParseValue(raw[4], w[4]);
                if (!Compare(found, op, want))
                    return fail(1, "expect count " + w[2] + " " + op + " " + DumpText(want) + ": found " +
                                       DumpText(found));
                continue;
            } else if (what == "setting") {
                // expect setting KEY == VALUE | expect setting KEY exists|missing
                const std::string& key = w[2];
                if (w[3] == "exists" || w[3] == "missing") {
                    const bool has = engine.settings().HasKey(key);
                    if (has != (w[3] == "exists"))
                        return fail(1, "expect setting " + key + " " + w[3] + ": it is " +
                                           (has ? "there" : "missing"));
                    continue;
                }
                if (!need(5, "expect setting KEY OP VALUE")) return fail(2, error);
                auto v = engine.settings().Get(key);
                if (!v) return fail(1, "expect setting " + key + ": no such stored setting");
                found = *v;
                op = w[3];
                const Json want = ParseValue(raw[4], w[4]);
                if (want.is_number()) {
                    if (const Json num = ParseValue(*v); num.is_number()) found = num;
                }
                if (!Compare(found, op, want))
                    return fail(1, "expect setting " + key + " " + op + " " + DumpText(want) + ": found " +
                                       DumpText(found));
                continue;
            } else {
                Target t;
                if (!ResolveTarget(engine, what, t, error)) return fail(1, "expect " + what + ": " + error);
                const FieldInfo* f = t.component->type()->FindField(t.member);
                if (t.member == "enabled") {
                    found = t.component->enabled();
                } else if (!f) {
                    return fail(1, "expect " + what + ": no field \"" + t.member + "\" in " +
                                       t.component->TypeName());
                } else {
                    found = f->write(FieldTarget(t.component));
                    named = f->names ? f->names() : nullptr;
                }
            }
            const Json want = ParseValue(raw[3], w[3]);
            static const char* const ops[] = {"==", "!=", "<", ">", "<=", ">="};
            if (std::find(std::begin(ops), std::end(ops), op) == std::end(ops))
                return fail(2, "unknown comparison \"" + op + "\"");
            if (named ? !Compare(NamedNumber(found, *named), op, NamedNumber(want, *named))
                      : !Compare(found, op, want))
                return fail(
                    1, "expect " + what + " " + op + " " + DumpText(want) + ": found " + DumpText(found));
        } else if (ScriptCommandFn fn = FindScriptCommand(cmd)) {
            // Commands of other subsystems act on the next frame's input.
            std::vector<std::string> args(w.begin() + 1, w.end());
            if (!fn(engine, args, error)) return fail(1, cmd + ": " + error);
        } else {
            return fail(2, "unknown command \"" + cmd + "\"");
        }
    }
    return result;
}

}  // namespace rw
