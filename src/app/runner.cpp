/*
 * Plays text scripts against a running game, a command to a line. RunScript splits a line into
 * words, looks its command up in kCommands and then among the registered ones, and hands the
 * shared ScriptRun to the function found; the first status other than 0 ends the script. Key
 * changes only wait in keyFrames until a command calls Advance, which runs the frames and asks the
 * watcher around them. A `restore` waits likewise, for the next scene switch, whose hook applies
 * it and sets runStart, the frame from which checkpoints count.
 */
#include "app/runner.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>
#include <sstream>

#include "app/game.h"
#include "app/replay.h"
#include "platform/audio/audio_source.h"
#include "platform/data_files.h"
#include "platform/engine.h"
#include "platform/script_commands.h"
#include "platform/state_hash.h"

namespace rw {

Json Snapshot(Engine& engine, const std::string& label) {
    Json s;
    s["label"] = label;
    s["frame"] = engine.time.frameCount;
    s["time"] = engine.time.time;
    s["scene"] = engine.activeSceneIndex();
    s["sceneName"] = engine.activeSceneName();
    s["timeScale"] = engine.time.timeScale;
    s["hash"] = HashText(StateHash(engine));
    Json objects = Json::array();
    for (const auto& o : engine.objects()) {
        // Inactive objects are left out here, while the pass over the sounds below leaves out only
        // those being destroyed, so a voice still playing on an inactive object is listed.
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
            // Set after the reflected fields are written, so this value stands even if a field has
            // the same name.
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
    // The two lists grow together and keep the same length: words has quotes and escapes taken
    // away, raw has the text as typed. The line `text "a \"b"` gives the word a "b and the raw "a
    // \"b", which can still be parsed as JSON.
    std::vector<std::string> words;
    std::string cur, curRaw;
    // `any` records that the word had a quote, so that "" counts as an empty word and not as no
    // word.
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
            // Inside quotes a backslash takes the next character with it, so \" does not close the
            // quote. The plain word gets just that character (\n becomes n); the raw one keeps
            // both for the JSON parser.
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
    // The unfinished word is still delivered below, so a caller has to look at error and not at
    // the list. Without a fault, error is left untouched.
    if (quoted) error = "a quote is not closed";
    if (any || !cur.empty()) finish();
    return words;
}

// The JSON library's default handler throws on such bytes, which would end the program while it is
// only writing a message.
std::string DumpText(const Json& j, int indent) {
    // Strings from outside (a stored hero's name) may hold bytes that are not UTF-8: shown replaced.
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

namespace {

// Brackets still open in a JSON text (strings skipped): a vector written with spaces spans words.
int OpenBrackets(const std::string& text) {
    // Surplus closing brackets take the depth below zero, which is why the caller tests for above
    // zero: `[1,` gives 1, `-1]` gives -1.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that \" inside a string does not end it.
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
    // The raw words are the ones counted, since their quotes show which brackets are mere text:
    // "[a" in quotes stays a word of its own. `[1.5,` has one bracket open, so `-1]` is joined on
    // with a single space. A bracket that is not closed takes in the rest of the line.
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
    // Both pointers are borrowed from the engine's objects; a command resolves its text anew
    // instead of keeping a Target over frames.
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::string member;
};

GameObject* FindObject(Engine& engine, const std::string& name) {
    // Tries the path, then the engine's own search by name, then the object list. The last pass
    // does not ask whether an object is active, so it reaches inactive ones; the first of several
    // with the same name is taken.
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
    // The last colon and the last dot are the ones that split, so an object's path may contain
    // both: `Arena/Hero.1:Health.hp` is the object Arena/Hero.1, the component Health and the
    // member hp. Whether the member exists is left to the caller, which knows if it wants a field
    // or an operation.
    const auto colon = text.rfind(':');
    const auto dot = text.rfind('.');
    // A dot within the object's part does not count: in `Hero.1:Health` it stands before the
    // colon, so the member is missing.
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
    // Both spellings are needed: the raw text tells "5" in quotes, a string, from 5, a number, and
    // the plain word is what a bare name falls back to.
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
    // A word that only starts like a number (a hash, "3rd") is a bare word.
    if (raw[first] != '[' && raw[first] != '{' &&
        raw.find_first_not_of("0123456789eE.+- \t", first) != std::string::npos)
        return true;
    // Only a word made of number characters, or one that opens a bracket, gets this far: `3rd` has
    // left above, `1e999` is parsed.
    const ParsedFile parsed = ParseJsonText(raw.data(), raw.data() + raw.size());
    // Tests whether the fault begins with this wording, so it depends on the text ParseJsonText
    // writes. Broken JSON passes, because ParseValue then takes it for a plain string.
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
    // Seconds are rounded up to whole frames: at 1/60 s, 0.51 s is 30.6 and gives 31. The small
    // amount taken off keeps 0.5 s at 30 when the division lands a hair above it.
    const double frames = cmd == "seconds" ? std::ceil(v / dt - 1e-6) : v;
    // Written as negated comparisons so that NaN, which fails both, is refused along with negative
    // and too large numbers.
    if (word.empty() || *end != '\0' || !(v >= 0) || !(frames <= kMostFrames)) {
        error = "expected a number of " + cmd + " from 0 to " +
                (cmd == "seconds" ? ShownValue(Json(kMostFrames * dt)) : std::string("1000000000")) +
                ", got \"" + word + "\"";
        return false;
    }
    // The limit of 1e9 fits even a 32-bit long, so the cast cannot overflow; `frames 2.5` is cut
    // to 2.
    n = static_cast<long>(frames);
    return true;
}
Json ParseValue(const std::string& word) {
    // For text that has no separate written form, such as a stored setting.
    return ParseValue(word, word);
}

// A field with named values compares by number, whichever way either side is written.
Json NamedNumber(const Json& v, const EnumNames& names) {
    // A name becomes its place in the list: with Idle and Run, "Run" turns into 1. Numbers and
    // unknown names go through unchanged.
    if (!v.is_string()) return v;
    const auto it = std::find(names.names.begin(), names.names.end(), v.get<std::string>());
    return it == names.names.end() ? v : Json(it - names.names.begin());
}

bool Compare(const Json& found, const std::string& op, const Json& want) {
    if (found.is_number() && want.is_number()) {
        const double a = found.get<double>(), b = want.get<double>();
        // The tolerance grows with the wanted value but not below 1e-4: wanting 5000 allows 0.5,
        // wanting 0.2 allows 0.0001. It widens == as well as <= and >=, while < and > are exact,
        // so 1.00005 is both `<= 1` and `> 1`.
        const double tol = 1e-4 * std::max(1.0, std::fabs(b));
        if (op == "==") return std::fabs(a - b) <= tol;
        if (op == "!=") return std::fabs(a - b) > tol;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b + tol;
        if (op == ">=") return a >= b - tol;
        return false;
    }
    // Lists of equal length are compared item by item, so that vectors get the number tolerance
    // too. For != the result is turned round once for the whole list: one differing item is
    // enough.
    if (found.is_array() && want.is_array() && found.size() == want.size() && (op == "==" || op == "!=")) {
        bool same = true;
        for (std::size_t i = 0; i < found.size(); ++i) same = same && Compare(found[i], "==", want[i]);
        return op == "==" ? same : !same;
    }
    // Strings, booleans, null and values of unlike type end here and must match exactly. An order
    // such as < between them does not hold.
    if (op == "==") return found == want;
    if (op == "!=") return found != want;
    return false;
}

OpArg ToOpArg(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    // Int is asked before float, so a number that IntOf accepts reaches the operation as an int. A
    // value none of the tests takes becomes monostate.
    if (int i = 0; IntOf(j, i)) return i;
    if (float f = 0.0f; FloatOf(j, f)) return f;
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}

// ---- the commands --------------------------------------------------------------------------------

// One script being played: the game, the key changes waiting for coming frames, and the line
// being carried out (its words, plain and as written).
struct ScriptRun {
    Game& game;
    Engine& engine;
    const std::string& name;
    ScriptResult& result;
    // The front entry belongs to the next frame; within an entry the changes keep the script's
    // order.
    std::deque<std::vector<std::pair<Key, bool>>> keyFrames;
    // w[0] is the command itself, so arguments start at 1; raw runs parallel to it.
    std::vector<std::string> w, raw;
    std::string error;
    std::optional<float> frameTime;  // `frametime`; else the back end's
    std::int64_t runStart = -1;      // the frame a restored run started on
    // Null while no restore is waiting.
    Json restore;                    // applied at the next scene switch
    // Filled by the scene switch hook, which has no status to return; RunScript reads it once the
    // command is done.
    std::string restoreError;
    ScriptWatcher* watcher = nullptr;
    bool left = false;  // the watcher stopped the script

    // Frame 0 is the next one to run. The queue is filled up with empty frames as far as the one
    // asked for.
    std::vector<std::pair<Key, bool>>& KeysFor(std::size_t frame) {
        while (keyFrames.size() <= frame) keyFrames.emplace_back();
        return keyFrames[frame];
    }
    // The one way a command here runs frames. If `times` is given it must hold n entries. The
    // watcher may block in BeforeFrame for a pause, or end the script by returning false; once
    // `left` is set, no further frame runs.
    void Advance(long n, const float* times = nullptr) {
        for (long i = 0; i < n; ++i) {
            std::vector<std::pair<Key, bool>> now;
            if (!keyFrames.empty()) {
                now = std::move(keyFrames.front());
                keyFrames.pop_front();
            }
            // A time given for this very frame goes before the one set by `frametime`; with
            // neither, the value stays empty and Frame chooses.
            std::optional<float> dt = frameTime;
            if (times) dt = times[i];
            if (watcher && !left && !watcher->BeforeFrame()) left = true;
            if (left) return;
            // Shows is asked once for a frame, as it counts the hidden ones at each call. Without
            // a watcher each frame is shown.
            game.Frame(
                [&](Input& in) {
                    for (auto& [k, down] : now) in.SetKey(k, down);
                },
                dt, !watcher || watcher->Shows());
            // Comes after the frame, when the engine's time already holds its length and number. A
            // frame outside a restored run is reported as -1.
            if (watcher)
                watcher->AfterFrame(
                    engine.time.unscaledDeltaTime,
                    runStart >= 0 ? static_cast<long>(engine.time.frameCount - runStart) : -1);
        }
    }
    DecodeContext Context(DataErrors& errs, GameObject* self) {
        DecodeContext ctx;
        // The context keeps only the address, so the caller's error list has to outlive it.
        ctx.errors = &errs;
        ctx.file = name;
        ctx.data = &engine.data();
        ctx.self = self;
        ctx.liveEngine = &engine;
        return ctx;
    }
    // Outcomes of a command: 0 done, 1 failed (an expect, a missing object), 2 malformed.
    int Fail(int status, std::string why) {
        error = std::move(why);
        return status;
    }
};

using CommandFn = int (*)(ScriptRun& run);

struct Command {
    const char* name;
    std::size_t words;  // arguments it needs at least
    const char* args;
    const char* help;
    CommandFn run;
    bool ownWords = false;  // reads its words itself (hashes, frame times), never as JSON values
};

int CmdFrames(ScriptRun& r) {
    // `seconds` counts in frames as long as the last one, or 1/60 s if that has no length:
    // `seconds 2` is then 120 frames. The function serves `frames` too and tells them apart by
    // w[0].
    const double dt = r.engine.time.unscaledDeltaTime > 0 ? r.engine.time.unscaledDeltaTime : 1.0 / 60.0;
    long n = 0;
    std::string error;
    if (!FramesOf(r.w[0], r.w[1], dt, n, error)) return r.Fail(2, error);
    r.Advance(n);
    return 0;
}

int CmdKey(ScriptRun& r) {
    const Key k = KeyFromName(r.w[2]);
    if (k == Key::None) return r.Fail(2, "unknown key \"" + r.w[2] + "\"");
    if (r.w[1] != "down" && r.w[1] != "up") return r.Fail(2, "expected key down or key up");
    // Only queued: the game sees the change when a later command runs a frame, and the key stays
    // down until a `key up` or a `tap` releases it.
    r.KeysFor(0).emplace_back(k, r.w[1] == "down");
    return 0;
}

int CmdTap(ScriptRun& r) {
    const Key k = KeyFromName(r.w[1]);
    if (k == Key::None) return r.Fail(2, "unknown key \"" + r.w[1] + "\"");
    // Press and release are put on two frames so that the game sees the key held for one. The
    // release needs a second frame to be run.
    r.KeysFor(0).emplace_back(k, true);
    r.KeysFor(1).emplace_back(k, false);
    return 0;
}

int CmdSet(ScriptRun& r) {
    Target t;
    // ResolveTarget has already written the reason into r.error, so the status alone is returned.
    if (!ResolveTarget(r.engine, r.w[1], t, r.error)) return 1;
    const FieldInfo* f = t.component->type()->FindField(t.member);
    if (!f) return r.Fail(1, "no field \"" + t.member + "\" in " + t.component->TypeName());
    DataErrors errs;
    DecodeContext ctx = r.Context(errs, t.object);
    // The field's own reader decodes the value and says whether it fits; what it puts in errs
    // becomes the message.
    if (!f->read(FieldTarget(t.component), ParseValue(r.raw[2], r.w[2]), ctx, "/" + t.member))
        return r.Fail(1, errs.Joined());
    return 0;
}

int CmdCall(ScriptRun& r) {
    Target t;
    if (!ResolveTarget(r.engine, r.w[1], t, r.error)) return 1;
    const OpInfo* op = t.component->type()->FindOp(t.member);
    if (!op) return r.Fail(1, "no operation \"" + t.member + "\" in " + t.component->TypeName());
    Json args = Json::array();
    for (std::size_t i = 2; i < r.w.size(); ++i) args.push_back(ParseValue(r.raw[i], r.w[i]));
    // The list form is used when the operation takes several arguments or the line gives more than
    // one. A single argument to a plain operation goes the short way below, as an OpArg.
    if (op->callWithArgs && (op->arg == ArgKind::Several || args.size() > 1)) {
        DataErrors errs;
        DecodeContext ctx = r.Context(errs, t.object);
        if (!op->callWithArgs(FieldTarget(t.component), args, ctx, "/" + t.member))
            return r.Fail(1, errs.Joined());
    } else if (args.size() > 1) {
        return r.Fail(1, t.member + " takes one argument at most, given " + std::to_string(args.size()));
    } else {
        // With no argument on the line, a null value is converted in its place.
        op->call(FieldTarget(t.component), ToOpArg(args.empty() ? Json() : args[0]));
    }
    return 0;
}

int CmdScene(ScriptRun& r) {
    const auto& table = r.engine.data().SceneTable();
    char* end = nullptr;
    long idx = std::strtol(r.w[1].c_str(), &end, 10);
    // Only a word that is a number to its end is an index; `2nd` stops at the n and is looked up
    // as a name. The range check below serves both ways.
    if (*end != '\0') idx = r.engine.data().SceneIndex(r.w[1]);
    if (idx < 0 || idx >= static_cast<long>(table.size())) {
        std::string known;
        for (const auto& n : table) known += (known.empty() ? "" : ", ") + n;
        return r.Fail(1, "no scene \"" + r.w[1] + "\" (scenes: " + known + ")");
    }
    r.engine.LoadScene(static_cast<int>(idx));
    // One frame runs here, so the lines that follow meet the game a frame after the load was asked
    // for.
    r.Advance(1);
    return 0;
}

int CmdDump(ScriptRun& r) {
    r.result.snapshots.push_back(Snapshot(r.engine, r.w.size() > 1 ? r.w[1] : ""));
    return 0;
}

// ---- expect: what it compares, each a small reader of the value found

int ExpectCompare(ScriptRun& r, const std::string& what, const std::string& op, const Json& found,
                  const Json& want, const EnumNames* named = nullptr) {
    // Tested first, so that a mistyped operator is reported as malformed (2). Compare would merely
    // return false, which reads as a failed expectation (1).
    static const char* const ops[] = {"==", "!=", "<", ">", "<=", ">="};
    if (std::find(std::begin(ops), std::end(ops), op) == std::end(ops))
        return r.Fail(2, "unknown comparison \"" + op + "\"");
    // For a field with named values both sides are turned into numbers, so the script may write
    // the name or the number.
    const bool held =
        named ? Compare(NamedNumber(found, *named), op, NamedNumber(want, *named)) : Compare(found, op, want);
    if (!held)
        return r.Fail(1, "expect " + what + " " + op + " " + DumpText(want) + ": found " + DumpText(found));
    return 0;
}

int ExpectScene(ScriptRun& r) {
    Json found = r.engine.activeSceneIndex();
    // The wanted word picks what is compared: digits alone ask for the index, anything else for
    // the name.
    if (r.w[3].find_first_not_of("0123456789") != std::string::npos) found = r.engine.activeSceneName();
    return ExpectCompare(r, "scene", r.w[2], found, ParseValue(r.raw[3], r.w[3]));
}

int ExpectTimescale(ScriptRun& r) {
    return ExpectCompare(r, "timescale", r.w[2], r.engine.time.timeScale, ParseValue(r.raw[3], r.w[3]));
}

// expect count Component OP N: active objects carrying the component.
int ExpectHash(ScriptRun& r) {
    return ExpectCompare(r, "hash", r.w[2], HashText(StateHash(r.engine)), ParseValue(r.raw[3], r.w[3]));
}

int ExpectCount(ScriptRun& r) {
    // The command table vouches for only four words, and this form needs a fifth.
    if (r.w.size() < 5) return r.Fail(2, "usage: expect count Component OP N");
    // Without this a misspelt component would count 0, and `expect count ... == 0` would hold for
    // the wrong reason.
    if (!Registry::Get().Find(r.w[2])) return r.Fail(2, "no component " + r.w[2]);
    int n = 0;
    for (const auto& o : r.engine.objects())
        if (!o->destroying() && o->activeInHierarchy() && o->FindComponentByName(r.w[2])) ++n;
    return ExpectCompare(r, "count " + r.w[2], r.w[3], n, ParseValue(r.raw[4], r.w[4]));
}

// expect setting KEY OP VALUE | expect setting KEY exists|missing
int ExpectSetting(ScriptRun& r) {
    const std::string& key = r.w[2];
    // This form has four words, so it is dealt with before the test for five.
    if (r.w[3] == "exists" || r.w[3] == "missing") {
        const bool has = r.engine.settings().HasKey(key);
        if (has != (r.w[3] == "exists"))
            return r.Fail(1,
                          "expect setting " + key + " " + r.w[3] + ": it is " + (has ? "there" : "missing"));
        return 0;
    }
    if (r.w.size() < 5) return r.Fail(2, "usage: expect setting KEY OP VALUE");
    auto v = r.engine.settings().Get(key);
    // A missing key fails whatever the operator, `!=` included.
    if (!v) return r.Fail(1, "expect setting " + key + ": no such stored setting");
    Json found = *v;
    const Json want = ParseValue(r.raw[4], r.w[4]);
    // Stored settings are text. When the script wants a number, the stored text is read as one if
    // it can be, so that "10" is above 9; otherwise it stays text and does not equal the number.
    if (want.is_number())
        if (const Json num = ParseValue(*v); num.is_number()) found = num;
    return ExpectCompare(r, "setting " + key, r.w[3], found, want);
}

int ExpectField(ScriptRun& r) {
    const std::string& what = r.w[1];
    Target t;
    if (!ResolveTarget(r.engine, what, t, r.error)) return r.Fail(1, "expect " + what + ": " + r.error);
    // Answered from the component itself before the reflected fields are searched, as Snapshot
    // does when it writes the same name.
    if (t.member == "enabled")
        return ExpectCompare(r, what, r.w[2], t.component->enabled(), ParseValue(r.raw[3], r.w[3]));
    const FieldInfo* f = t.component->type()->FindField(t.member);
    if (!f)
        return r.Fail(1, "expect " + what + ": no field \"" + t.member + "\" in " + t.component->TypeName());
    return ExpectCompare(r, what, r.w[2], f->write(FieldTarget(t.component)), ParseValue(r.raw[3], r.w[3]),
                         f->names ? f->names() : nullptr);
}

int CmdExpect(ScriptRun& r) {
    static const std::pair<const char*, CommandFn> forms[] = {
        {"scene", &ExpectScene}, {"timescale", &ExpectTimescale}, {"hash", &ExpectHash},
        {"count", &ExpectCount}, {"setting", &ExpectSetting},
    };
    // These words are taken before a field is thought of; whatever else stands here has to be a
    // target for ResolveTarget.
    for (const auto& [what, fn] : forms)
        if (r.w[1] == what) return fn(r);
    return ExpectField(r);
}

// ---- frame times, raw input and the commands replays are made of

bool ReadFloat(const std::string& word, float& out) {
    char* end = nullptr;
    // The whole word has to be a finite number: `1.5x` is refused, and so is `1e99`, which
    // overflows a float to infinity. `out` is written even when the result is false.
    out = std::strtof(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(out);
}

int CmdFrameTime(ScriptRun& r) {
    float s = 0.0f;
    // Zero is refused here, though `step` takes it, because this time holds for the frames that
    // follow until another `frametime`.
    if (!ReadFloat(r.w[1], s) || s <= 0.0f || s > 1.0f)
        return r.Fail(2, "expected seconds above 0 and at most 1, got \"" + r.w[1] + "\"");
    r.frameTime = s;
    return 0;
}

int CmdStep(ScriptRun& r) {
    // The times are gathered before the first frame runs, so a bad word at the end of the line
    // advances nothing.
    std::vector<float> times;
    for (std::size_t i = 1; i < r.w.size(); ++i) {
        float s = 0.0f;
        if (!ReadFloat(r.w[i], s) || s < 0.0f || s > 1.0f)
            return r.Fail(2, "expected frame times of 0 to 1 seconds, got \"" + r.w[i] + "\"");
        times.push_back(s);
    }
    r.Advance(static_cast<long>(times.size()), times.data());
    return 0;
}

int CmdPointer(ScriptRun& r) {
    PointerEvent e;
    if (r.w[1] == "down") {
        e.kind = PointerEvent::Kind::Down;
    } else if (r.w[1] == "up") {
        e.kind = PointerEvent::Kind::Up;
    } else if (r.w[1] == "move") {
        e.kind = PointerEvent::Kind::Move;
    } else {
        return r.Fail(2, "expected pointer down, up or move");
    }
    if (!ReadFloat(r.w[2], e.canvas.x) || !ReadFloat(r.w[3], e.canvas.y))
        return r.Fail(2, "expected canvas numbers X Y, got \"" + r.w[2] + "\" \"" + r.w[3] + "\"");
    // Without an ID the event keeps the one PointerEvent starts with.
    if (r.w.size() > 4) {
        char* end = nullptr;
        const long id = std::strtol(r.w[4].c_str(), &end, 10);
        if (*end != '\0' || id < 0 || id > 1000)
            return r.Fail(2, "expected a pointer id of 0 to 1000, got \"" + r.w[4] + "\"");
        e.id = static_cast<int>(id);
    }
    // Goes straight to the engine's input and not through keyFrames, which holds keys only.
    r.engine.input.QueuePointer(e);
    return 0;
}

int CmdText(ScriptRun& r) {
    const Json v = ParseValue(r.raw[1], r.w[1]);
    // A quoted word is typed with its JSON escapes decoded. A word that reads as some other value
    // is typed as it stands, so `text 42` types 42.
    r.engine.input.QueueText(v.is_string() ? v.get<std::string>() : r.w[1]);
    return 0;
}

bool ReadWhole(const std::string& word, std::uint64_t& out) {
    // Digits only, because strtoull would accept a minus sign and wrap -1 round to the largest
    // value.
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoull sets errno on overflow but does not clear it, so an old error would otherwise
    // refuse a good number.
    errno = 0;
    out = std::strtoull(word.c_str(), nullptr, 10);
    return errno == 0;
}

int CmdSeed(ScriptRun& r) {
    std::uint64_t seed = 0;
    if (!ReadWhole(r.w[1], seed)) return r.Fail(2, "expected a whole number, got \"" + r.w[1] + "\"");
    r.engine.random.Seed(seed);
    return 0;
}

int CmdSettings(ScriptRun& r) {
    const Json v = ParseValue(r.raw[1], r.w[1]);
    if (!v.is_object()) return r.Fail(2, "expected an object of stored settings");
    // The values are checked before anything is deleted, so a malformed line leaves the stored
    // settings as they were. A store that fails after that point may be left with only part of the
    // new ones.
    for (const auto& [k, value] : v.items())
        if (!value.is_string()) return r.Fail(2, "the stored setting \"" + k + "\" is not text");
    SettingsStore& store = r.engine.settings();
    if (!store.DeleteAll()) return r.Fail(1, "the stored settings cannot be replaced");
    for (const auto& [k, value] : v.items())
        if (!store.Set(k, value.get<std::string>()))
            return r.Fail(1, "cannot store the setting \"" + k + "\"");
    return 0;
}

int CmdRestore(ScriptRun& r) {
    const Json v = ParseValue(r.raw[1], r.w[1]);
    // contains goes first, since reading a missing key of a const object is not allowed. The seed
    // must be a whole number not below 0. Only the seed is checked now; ApplyRunStart reads the
    // rest at the scene switch.
    if (!v.is_object() || !v.contains("seed") || !v["seed"].is_number_unsigned())
        return r.Fail(2, "restore needs {\"objects\": ..., \"time\": ..., \"seed\": N}");
    r.restore = v;
    return 0;
}

int CmdHash(ScriptRun& r) {
    // Counted from the restored run's start, or from the engine's own first frame when there was
    // none.
    const long frame = static_cast<long>(r.engine.time.frameCount - (r.runStart >= 0 ? r.runStart : 0));
    std::printf("%s: frame %ld: hash %s\n", r.name.c_str(), frame, HashText(StateHash(r.engine)).c_str());
    return 0;
}

// checkpoint FRAME HASH / end FRAMES HASH: the state as the recording saw it at that frame of the run.
int CmdCheckpoint(ScriptRun& r) {
    std::uint64_t frame = 0;
    const auto want = ParseHash(r.w[2]);
    if (!ReadWhole(r.w[1], frame) || !want) return r.Fail(2, "usage: " + r.w[0] + " FRAME HASH");
    // Serves both `checkpoint` and `end`. The frame is compared before the hash: at the wrong
    // frame the script is out of step, which is malformed (2), and the hashes would say nothing
    // about a divergence.
    const std::int64_t at = r.engine.time.frameCount - (r.runStart >= 0 ? r.runStart : 0);
    if (at != static_cast<std::int64_t>(frame))
        return r.Fail(2, r.w[0] + " of frame " + r.w[1] + " comes at frame " + std::to_string(at) +
                             " of the run: the replay is out of step");
    const std::uint64_t found = StateHash(r.engine);
    if (found != *want && r.watcher) {
        // Watched, the run plays on with its mark; the first divergence is the one told.
        if (r.result.divergedAt < 0) r.result.divergedAt = static_cast<long>(frame);
        r.watcher->Diverged(static_cast<long>(frame));
        return 0;
    }
    if (found != *want) {
        // Without a watcher the first divergence is also the last, as the failure ends the script.
        r.result.divergedAt = static_cast<long>(frame);
        return r.Fail(1, "diverged at frame " + r.w[1] + ": the state hash is " + HashText(found) +
                             ", the recording's " + r.w[2]);
    }
    // Set only when the hash of `end` matched; a watched run that diverges there has returned
    // above.
    if (r.w[0] == "end") r.result.ended = true;
    return 0;
}

int CmdReplay(ScriptRun& r) {
    // Compared as text, so the number must be written just as to_string writes it.
    if (r.w[1] != std::to_string(kReplayFormat))
        return r.Fail(
            2, "a replay of format " + r.w[1] + ": this build plays format " + std::to_string(kReplayFormat));
    return 0;
}

int CmdBuild(ScriptRun& r) {
    // The status stops the script at this line, so nothing after it is played.
    if (const std::string mine = BuildId(); r.w[1] != mine)
        return r.Fail(
            2, "recorded by another build (" + r.w[1] + "; this is " + mine + "): it does not play here");
    return 0;
}

int CmdData(ScriptRun& r) {
    if (const std::string mine = DataHash(r.engine.data()); r.w[1] != mine)
        return r.Fail(2, "recorded on other game data (" + r.w[1] + "; this game's is " + mine +
                             "): it does not play here");
    return 0;
}

int CmdAbout(ScriptRun& r) {
    // Checked for its shape only; the content has no effect on the play.
    if (!ParseValue(r.raw[1], r.w[1]).is_object()) return r.Fail(2, "expected an object");
    return 0;
}

// For a line that has its place in a script but nothing to do while it plays.
int CmdNothing(ScriptRun&) {
    return 0;
}

// The runner's own commands; the subsystems' (click, drag, ...) join them by name.
const Command kCommands[] = {
    {"frames", 1, "N", "advance N frames", &CmdFrames},
    {"seconds", 1, "S", "advance as many frames as S seconds take", &CmdFrames},
    {"key", 2, "down|up NAME", "press or release a key at the next frame", &CmdKey},
    {"tap", 1, "NAME", "press a key at the next frame, release it at the one after", &CmdTap},
    {"set", 2, "OBJECT:Component.field VALUE", "set a reflected field", &CmdSet},
    {"call", 1, "OBJECT:Component.Operation [ARG...]", "call a named operation with its arguments", &CmdCall},
    {"scene", 1, "INDEX|NAME", "load a scene (advances one frame)", &CmdScene},
    {"dump", 0, "[LABEL]", "append a snapshot of the whole game", &CmdDump},
    {"expect", 3, "WHAT OP VALUE",
     "compare OBJECT:Component.field, count Component, scene, timescale, hash or setting KEY with a value",
     &CmdExpect},
    {"frametime", 1, "S", "the frame time of the frames that follow (else --dt, or 1/60 s)", &CmdFrameTime,
     true},
    {"step", 1, "S [S...]", "advance one frame for each frame time given", &CmdStep, true},
    {"pointer", 3, "down|up|move X Y [ID]",
     "a pointer event on the canvas at the next frame (ID 0 the mouse)", &CmdPointer, true},
    {"text", 1, "TEXT", "typed text at the next frame", &CmdText},
    {"seed", 1, "N", "seed the random source now", &CmdSeed},
    {"settings", 1, "{KEY: VALUE, ...}", "replace every stored setting", &CmdSettings},
    {"restore", 1, "{objects, time, seed}",
     "at the next scene switch, the kept objects' fields, time and seed", &CmdRestore},
    {"hash", 0, "", "print the frame of the run and the state hash", &CmdHash},
    {"checkpoint", 2, "FRAME HASH", "the state hash at a frame of the run; another one is a divergence",
     &CmdCheckpoint, true},
    {"end", 2, "FRAMES HASH", "the run's last checkpoint", &CmdCheckpoint, true},
    {"replay", 1, "FORMAT", "a replay's format", &CmdReplay},
    {"build", 1, "ID", "the build a replay was recorded by; another build does not play it", &CmdBuild, true},
    {"data", 1, "HASH", "the game data a replay was recorded on; other data does not play it", &CmdData,
     true},
    {"about", 1, "{...}", "what a replay's run was (for the replays panel)", &CmdAbout},
    {"check", 1, "HASH", "a replay's seal over every line before it (checked before it plays)", &CmdNothing,
     true},
};

const Command* FindCommand(const std::string& name) {
    for (const auto& c : kCommands)
        if (name == c.name) return &c;
    // Null means the name may still belong to a registered command; RunScript asks there next.
    return nullptr;
}

std::string CommandNames() {
    std::vector<std::string> names;
    for (const auto& c : kCommands) names.push_back(c.name);
    for (const auto& c : RegisteredScriptCommands()) names.push_back(c.name);
    std::sort(names.begin(), names.end());
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace

std::string ScriptCommandList() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& c : kCommands)
        rows.emplace_back(std::string(c.name) + (*c.args ? " " : "") + c.args, c.help);
    for (const auto& c : RegisteredScriptCommands())
        rows.emplace_back(c.name + (c.args.empty() ? "" : " ") + c.args, c.help);
    // The longest usage is measured first so that the help texts line up: at width 20 a usage of 5
    // characters is followed by 17 spaces.
    std::size_t width = 0;
    for (const auto& [usage, _] : rows) width = std::max(width, usage.size());
    std::string s;
    for (const auto& [usage, help] : rows)
        s += "  " + usage + std::string(width + 2 - usage.size(), ' ') + help + "\n";
    return s;
}

ScriptResult RunScript(Game& game, const std::string& name, const std::string& text, ScriptWatcher* watcher) {
    ScriptResult result;
    // Filled by position, so a field added to ScriptRun in the middle has to be added at the same
    // place here.
    ScriptRun run{game, game.engine(), name, result, {}, {}, {}, {}, {}, -1, {}, {}, watcher, false};
    // A `restore` waits for the scene switch into the run (the hook is the game's again after).
    struct Hook {
        // Its destructor runs on each return below. Without it the engine would keep a hook that
        // refers to `run` after that is gone.
        Engine& engine;
        std::function<void(int)> previous;
        ~Hook() { engine.onSceneSwitch = previous; }
    } hook{run.engine, run.engine.onSceneSwitch};
    run.engine.onSceneSwitch = [&run, previous = hook.previous](int index) {
        // The hook set before the script goes first, so the restore is applied after whatever that
        // one does.
        if (previous) previous(index);
        if (run.restore.is_null()) return;
        if (!ApplyRunStart(run.engine, run.restore, run.restoreError))
            run.restoreError = "restore: " + run.restoreError;
        // Taken after the restore, as that may set the engine's time. Frames of the run are
        // counted from here.
        run.runStart = run.engine.time.frameCount;
        // Emptied so that a later scene switch does not restore again.
        run.restore = Json();
    };
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Puts the script's name and line number before the message and drops line ends at its tail.
    auto fail = [&](int status, const std::string& msg) {
        result.status = status;
        result.message = name + ":" + std::to_string(lineNo) + ": " + msg;
        while (!result.message.empty() && result.message.back() == '\n') result.message.pop_back();
        return result;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the carriage return of a Windows line end, which would otherwise stick to
        // the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::string error;
        run.raw.clear();
        run.w = SplitWords(line, error, &run.raw);
        GroupJsonWords(run.w, run.raw);
        if (!error.empty()) return fail(2, error);
        // The line has something besides blanks and its quotes are closed, so there is at least
        // one word.
        const Command* own = FindCommand(run.w[0]);
        // Looked at before the command runs: ParseValue would take a number out of range for a
        // plain string without a word about it. Commands that read their own words are spared, as
        // a hash may look like such a number.
        for (const std::string& r : run.raw)
            if ((!own || !own->ownWords) && !WordFits(r, error)) return fail(2, error);
        run.error.clear();
        const std::string& cmd = run.w[0];
        // The runner's own names go first, so a registered command of the same name is not
        // reached.
        if (const Command* c = FindCommand(cmd)) {
            if (run.w.size() < c->words + 1)
                return fail(2, std::string("usage: ") + c->name + (*c->args ? " " : "") + c->args);
            if (const int status = c->run(run); status != 0) return fail(status, run.error);
            // Leaving is not a failure: the result goes back with the status it had.
            if (run.left) return result;
            // These change the game outside the input of a frame, so a running recording is given
            // the line as written. It is noted only after the command has succeeded.
            if (c->run == &CmdSet || c->run == &CmdCall || c->run == &CmdSeed)
                if (ReplayRecorder* rec = game.recorder()) rec->Note(line);
            if (!run.restoreError.empty()) return fail(1, run.restoreError);
        } else if (ScriptCommandFn fn = FindScriptCommand(cmd)) {
            // Commands of other subsystems act on the next frame's input.
            std::vector<std::string> args(run.w.begin() + 1, run.w.end());
            // Registered commands get the plain words without the command's name, and a false from
            // them counts as a failure (1), not as a malformed line.
            if (!fn(run.engine, args, error)) return fail(1, cmd + ": " + error);
        } else {
            return fail(2, "unknown command \"" + cmd + "\" (commands: " + CommandNames() + ")");
        }
    }
    return result;
}

}  // namespace rw
