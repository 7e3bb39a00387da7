/*
 * Turns battle runs into sealed text scripts and checks, restores and converts them. The recorder
 * hooks the engine's scene switch: entering the battle starts a run with a header of settings,
 * start state and seed, and leaving it parks the run until that frame is done. In between, the
 * calls before and after a frame append input, frame times and state hashes to the run's body, so
 * they must come in pairs and in that order. Writing the run adds the fingerprints, an end line
 * and the check. The capture and apply functions are two halves of one format, so a field added to
 * one needs its counterpart in the other.
 */
#include "app/replay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <system_error>

#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "battle/level_manager.h"
#include "battle/ui_manager.h"
#include "build_config.h"
#include "core/general_game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/state_hash.h"

namespace rw {

namespace fs = std::filesystem;

// ---- fingerprints --------------------------------------------------------------------------------

namespace {

// Two hex digits a byte, with the leading zero kept: byte 10 gives "0a", so a digest of 16 bytes
// gives 32 characters. A failed digest gives "unknown", which is shorter than the 16 characters
// callers cut to; substr then returns the whole word.
std::string Md5Hex(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr) != 1) return "unknown";
    std::string hex;
    char b[3];
    for (unsigned int i = 0; i < len; ++i) {
        std::snprintf(b, sizeof b, "%02x", md[i]);
        hex += b;
    }
    return hex;
}

// The program's own bytes tell one build from another, even two of the same version.
std::string ComputeBuildId() {
    // On Linux this path leads to the running executable. If it cannot be read, the bytes stay
    // empty and the id ends in "+unknown" instead of a hash.
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::stringstream ss;
    if (in) ss << in.rdbuf();
    const std::string bytes = ss.str();
    return std::string(build::kVersion) + "+" + (bytes.empty() ? "unknown" : Md5Hex(bytes).substr(0, 16));
}

// Hashes the parsed JSON dumped again, not the file's bytes, so a change of spacing in a data file
// leaves the hash alone while a changed value alters it. The newlines keep a name apart from its
// content, and the order of FileNames() counts.
std::string ComputeDataHash(const DataSet& data) {
    std::string all;
    for (const auto& name : data.FileNames()) {
        all += name;
        all += '\n';
        if (const Json* j = data.File(name)) all += j->dump();
        all += '\n';
    }
    return Md5Hex(all).substr(0, 16);
}

}  // namespace

// The recorder's worker thread calls this too, so call_once makes simultaneous first callers wait
// for a single reading of the executable; later calls return the kept text.
std::string BuildId() {
    static std::once_flag once;
    static const std::string* id = nullptr;  // never destroyed: a worker may still ask at exit
    std::call_once(once, [] { id = new std::string(ComputeBuildId()); });
    return *id;
}

// Worked out anew on each call, unlike the build id, so the result follows the data set passed in.
std::string DataHash(const DataSet& data) {
    return ComputeDataHash(data);
}

// ---- the seal ------------------------------------------------------------------------------------

static std::string CheckOf(const std::string& body) {
    // The fixed prefix is part of what is hashed, so the check differs from a plain MD5 of the
    // body. Changing it makes replays sealed before fail to open.
    return Md5Hex("realmwave replay\n" + body).substr(0, 16);
}

// The body must end in a newline: OpenReplay looks for the check as a line of its own, and that
// newline is covered by the hash.
std::string SealReplay(const std::string& body) {
    return body + "check " + CheckOf(body) + "\n";
}

// The tests run from coarse to fine so that `why` names the nearest cause: not a replay, then no
// check line, then a wrong hash, then no end line. `body` is already filled when the last two
// fail, so use it only after true.
bool OpenReplay(const std::string& text, std::string& body, std::string& why) {
    // The "replay " line may stand below the top, because a written file opens with a comment
    // line.
    if (text.compare(0, 7, "replay ") != 0 && text.find("\nreplay ") == std::string::npos) {
        why = "it is not a replay (no \"replay\" line)";
        return false;
    }
    // Blank lines added at the end do no harm, as they are dropped before the last line is sought.
    // Changed line endings further up still alter the hash.
    std::string t = text;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    const auto last = t.rfind('\n');
    const std::string lastLine = last == std::string::npos ? t : t.substr(last + 1);
    if (lastLine.compare(0, 6, "check ") != 0) {
        why = "it is cut short (its last line is not its check)";
        return false;
    }
    // Keeps the newline before the check, since the hash was taken with it: "a\ncheck X\n" gives
    // the body "a\n".
    body = last == std::string::npos ? std::string() : t.substr(0, last + 1);
    if (CheckOf(body) != lastLine.substr(6)) {
        why = "it is damaged (its check does not match what it holds)";
        return false;
    }
    // The newline in the search ties "end " to the start of a line, so the same letters inside
    // another line do not count.
    if (body.find("\nend ") == std::string::npos) {
        why = "it is cut short (it has no end)";
        return false;
    }
    return true;
}

// ---- where a run starts --------------------------------------------------------------------------

Json CaptureRunStart(Engine& engine) {
    // Objects without a typed component are left out, so ApplyRunStart does not demand them. Those
    // being destroyed are skipped too, as they will not be there when the run is played.
    Json objects = Json::object();
    for (const auto& o : engine.objects()) {
        if (o->destroying()) continue;
        Json comps = Json::object();
        for (const auto& c : o->components())
            if (c->type()) comps[c->TypeName()] = WriteFields(*c->type(), FieldTarget(c.get()));
        if (!comps.empty()) objects[o->Path()] = std::move(comps);
    }
    // Which voices sound: the game asks (the battle starts its music unless it is playing), and
    // it is the mixer's to know, not a field.
    Json voices = Json::array();
    for (const auto& o : engine.objects())
        if (const auto* a = o->GetComponent<AudioSource>(); a && !o->destroying() && a->isPlaying())
            voices.push_back(o->Path());
    // The seed is missing here on purpose of the format: Begin adds it after drawing one, and
    // ApplyRunStart refuses a start without it.
    Json start;
    start["objects"] = std::move(objects);
    start["voices"] = std::move(voices);
    start["touch"] = engine.touchBuild;
    start["dev"] = engine.devBuild;
    start["time"] = {{"frame", engine.time.frameCount},
                     {"time", engine.time.time},
                     {"unscaledTime", engine.time.unscaledTime},
                     {"timeScale", engine.time.timeScale},
                     {"fixedDeltaTime", engine.time.fixedDeltaTime},
                     {"accumulator", engine.fixedAccumulator()}};
    return start;
}

// Nothing is rolled back on failure: fields of objects handled before the error stay changed,
// while the time, the seed and the build flags are still as they were. A caller that gets false
// should not play on from this state.
bool ApplyRunStart(Engine& engine, const Json& start, std::string& error) {
    if (!start.is_object() || !start.contains("objects") || !start.contains("time") ||
        !start.contains("seed")) {
        error = "restore needs {\"objects\": ..., \"time\": ..., \"seed\": N}";
        return false;
    }
    // Field errors gather here over all objects and are reported together after the loop; a
    // missing object or component ends the work at once.
    DataErrors errs;
    DecodeContext ctx;
    ctx.errors = &errs;
    ctx.file = "restore";
    ctx.data = &engine.data();
    ctx.liveEngine = &engine;
    for (const auto& [path, comps] : start["objects"].items()) {
        GameObject* go = engine.FindByPath(path);
        if (!go) {
            error = "the run started with an object \"" + path + "\" that this game does not keep";
            return false;
        }
        ctx.self = go;
        for (const auto& [type, fields] : comps.items()) {
            Component* c = go->FindComponentByName(type);
            if (!c || !c->type()) {
                error = "the run's \"" + path + "\" had a " + type + " that this game's has not";
                return false;
            }
            // Only what differs: a field read again is rebuilt, and what it holds beside its data
            // (a sound's voice, its source of draws) would be lost with it.
            const Json now = WriteFields(*c->type(), FieldTarget(c));
            // If the game now has a = 1 and b = 2 and the run had a = 1 and b = 3, only b is read
            // in.
            Json differing = Json::object();
            for (const auto& [name, value] : fields.items())
                if (!now.contains(name) || now[name] != value) differing[name] = value;
            if (!differing.empty())
                ReadFields(*c->type(), FieldTarget(c), differing, ctx, "/" + path + "/" + type);
        }
    }
    if (!errs.lines().empty()) {
        error = errs.Joined();
        return false;
    }
    // Comes after the fields, so a source starts with its restored ones. An empty list stops
    // whatever is playing; a start without the list leaves the sounds as they are.
    if (start.contains("voices") && start["voices"].is_array()) {
        std::vector<std::string> sounding;
        for (const auto& v : start["voices"])
            if (v.is_string()) sounding.push_back(v.get<std::string>());
        for (const auto& o : engine.objects()) {
            AudioSource* a = o->GetComponent<AudioSource>();
            if (!a || o->destroying()) continue;
            const bool want = std::find(sounding.begin(), sounding.end(), o->Path()) != sounding.end();
            if (want && !a->isPlaying()) a->Play();
            if (!want && a->isPlaying()) a->Stop();
        }
    }
    const Json& t = start["time"];
    engine.time.frameCount = t.value("frame", std::int64_t{0});
    engine.time.time = t.value("time", 0.0);
    engine.time.unscaledTime = t.value("unscaledTime", 0.0);
    engine.time.timeScale = t.value("timeScale", 1.0f);
    engine.time.fixedDeltaTime = t.value("fixedDeltaTime", engine.time.fixedDeltaTime);
    engine.SetFixedAccumulator(t.value("accumulator", 0.0));
    // Seeded after fields and voices, so a draw made while restoring cannot shift the run's
    // sequence.
    engine.random.Seed(start["seed"].get<std::uint64_t>());
    engine.touchBuild = start.value("touch", engine.touchBuild);
    engine.devBuild = start.value("dev", engine.devBuild);
    return true;
}

// ---- the recorder --------------------------------------------------------------------------------

namespace {

// The shortest text that reads back as the same float, so frame times replay to the bit.
std::string FloatText(float v) {
    // Nine significant digits are enough for any float, so the loop ends with an exact text. 0.1f
    // passes at 6 digits as "0.1"; 1/60 as a float needs 8 and becomes "0.016666668".
    char buf[32];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

const char* PointerKind(PointerEvent::Kind k) {
    switch (k) {
        case PointerEvent::Kind::Down:
            return "down";
        case PointerEvent::Kind::Up:
            return "up";
        default:
            return "move";
    }
}

// The result must fit the buffer with its terminator, at most 39 characters; the formats used here
// give 16 and 15.
std::string UtcNow(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

}  // namespace

// One run in the making. It is handed over whole from run_ to ending_ to Write, so a new run can
// begin in the same frame in which the old one ends.
struct ReplayRecorder::Run {
    std::string header;  // settings and start, written when the run begins
    std::string body;
    std::string fileStem;
    std::string started;
    std::int64_t startFrame = 0;
    long frames = 0;
    double seconds = 0.0;
    float frameTime = 0.0f;           // the time `frames N` lines advance by
    std::vector<float> pendingTimes;  // frame times not yet written
    bool inputThisFrame = false;
    bool noted = false;  // a script changed the game before this frame
    int realm = 0, firstWave = 0, waves = 0, gold = 0;
    Ref<LevelManager> level;
    Ref<UIManager> ui;

    // Call this before adding any line to the body, or the waiting frames would land behind a line
    // they came before. Five frames of 0.02 give "frametime 0.02" and "frames 5"; three more of
    // the same give just "frames 3".
    void FlushTimes() {
        if (pendingTimes.empty()) return;
        const bool same = std::all_of(pendingTimes.begin(), pendingTimes.end(),
                                      [&](float t) { return t == pendingTimes.front(); });
        // A single time goes out as a `step` line, which leaves frameTime alone, so one odd frame
        // does not force the usual time to be stated again.
        if (same && pendingTimes.size() > 1) {
            if (pendingTimes.front() != frameTime) {
                frameTime = pendingTimes.front();
                body += "frametime " + FloatText(frameTime) + "\n";
            }
            body += "frames " + std::to_string(pendingTimes.size()) + "\n";
        } else {
            // Forty unequal times make three lines, of 16, 16 and 8.
            constexpr std::size_t kPerLine = 16;
            for (std::size_t i = 0; i < pendingTimes.size(); i += kPerLine) {
                body += "step";
                for (std::size_t k = i; k < std::min(pendingTimes.size(), i + kPerLine); ++k)
                    body += " " + FloatText(pendingTimes[k]);
                body += "\n";
            }
        }
        pendingTimes.clear();
    }
};

ReplayRecorder::ReplayRecorder(Engine& engine, std::string folder)
    : engine_(engine), folder_(std::move(folder)) {
    auto previous = engine_.onSceneSwitch;
    // Calls the handler that was there before first, so both see the switch. The lambda holds
    // `this`, so it must not outlive the recorder.
    engine_.onSceneSwitch = [this, previous](int index) {
        if (previous) previous(index);
        // The run's last frame is this one: it is written once the frame is done.
        if (run_) ending_ = std::move(run_);
        // Must follow the move above: Begin fills run_ anew, and a switch from battle to battle
        // would otherwise lose the old run.
        if (index == scenes::kBattle) Begin();
    };
}

ReplayRecorder::~ReplayRecorder() {
    engine_.onSceneSwitch = nullptr;
    if (prints_.valid()) prints_.wait();  // it reads the data, which goes with the game
}

// A future gives its result once, so it is kept in fingerprints_. That also stops Begin from
// starting the work again for the next run. This call blocks while the worker is busy, or does the
// work itself if it was deferred.
const std::string& ReplayRecorder::Fingerprints() {
    if (prints_.valid()) fingerprints_ = prints_.get();
    return fingerprints_;
}

// In the switch into the battle: only the objects kept across scenes are here. The run gets a
// seed of its own (drawn from the game's source, so a seeded game records the same runs).
void ReplayRecorder::Begin() {
    // A run comes from the village, with the game state it made. A battle entered straight from
    // the command line (--scene battle, a developer's way in) has none to start a replay from.
    if (!GeneralGameManager::gmmInstance) return;
    // The build's and the data's fingerprints are worked out beside the run, so its end does not
    // wait on them.
    if (!prints_.valid() && fingerprints_.empty()) {
        const DataSet* data = &engine_.data();
        auto work = [data] { return BuildId() + "\n" + DataHash(*data); };
        try {
            prints_ = std::async(std::launch::async, work);
        } catch (const std::system_error&) {
            prints_ = std::async(std::launch::deferred, work);  // no thread here: worked out when needed
        }
    }
    run_ = std::make_unique<Run>();
    Run& r = *run_;
    r.started = UtcNow("%Y-%m-%d %H:%M");
    r.fileStem = UtcNow("%Y%m%d-%H%M%S");
    Json start = CaptureRunStart(engine_);
    // One draw moved up 30 bits is joined with another: 3 and 5 would give 3 * 2^30 + 5 =
    // 3221225477.
    const std::uint64_t seed = (static_cast<std::uint64_t>(engine_.random.Range(0, 1 << 30)) << 30) ^
                               static_cast<std::uint64_t>(engine_.random.Range(0, 1 << 30));
    // The live game is seeded with the very number the `restore` line carries, so both draw the
    // same sequence from here on.
    engine_.random.Seed(seed);
    start["seed"] = seed;
    r.startFrame = engine_.time.frameCount;
    Json settings = Json::object();
    for (const auto& [k, v] : engine_.settings().All()) settings[k] = v;
    const auto& table = engine_.data().SceneTable();
    // The order matters on playback: `restore` looks up kept objects by path, so the village gets
    // a frame first, and the battle is entered after the state is in place.
    r.header = "settings " + DumpText(settings) + "\n" + "scene " + table[scenes::kVillage] + "\nframes 1\n" +
               "restore " + DumpText(start) + "\n" + "scene " + table[scenes::kBattle] + "\n";
    // The frame now running began before the run did, so AfterFrame must not count it.
    beginPending_ = true;
}

void ReplayRecorder::BeforeFrame(const Input& input, float dt) {
    if (!run_) return;
    Run& r = *run_;
    const bool any =
        !input.KeyChanges().empty() || !input.PointerEvents().empty() || !input.TextThisFrame().empty();
    // Makes AfterFrame write a checkpoint for this frame, so a playback that parts ways is caught
    // right at the input or script line that caused it.
    r.inputThisFrame = any || r.noted;
    r.noted = false;
    if (any) {
        // Earlier frames are written out before the input, and this frame's own time is queued
        // after it, so the input stands directly ahead of the frame it belongs to.
        r.FlushTimes();
        for (const auto& [k, down] : input.KeyChanges())
            r.body += std::string("key ") + (down ? "down " : "up ") + KeyName(k) + "\n";
        // The id is written only when it is not 0: "pointer down 10 20" against "pointer down 10
        // 20 1".
        for (const auto& e : input.PointerEvents())
            r.body += std::string("pointer ") + PointerKind(e.kind) + " " + FloatText(e.canvas.x) + " " +
                      FloatText(e.canvas.y) + (e.id ? " " + std::to_string(e.id) : "") + "\n";
        if (!input.TextThisFrame().empty()) r.body += "text " + DumpText(Json(input.TextThisFrame())) + "\n";
    }
    r.pendingTimes.push_back(dt);
    r.seconds += dt;
}

void ReplayRecorder::AfterFrame() {
    // The run left run_ during this frame, so its last frame is counted here. There is no return,
    // because a new run may have begun in the same switch.
    if (ending_) {
        ++ending_->frames;
        Write(std::move(ending_));
    }
    if (!run_) return;
    Run& r = *run_;
    if (beginPending_) {
        // The first checkpoint: the run as it stands before its first frame.
        beginPending_ = false;
        // Looked up now because the battle's own objects did not exist yet during the switch.
        r.level = engine_.FindObjectOfType<LevelManager>();
        r.ui = engine_.FindObjectOfType<UIManager>();
        if (LevelManager* lm = r.level.get()) {
            r.realm = lm->circles + 1;
            r.firstWave = lm->AbsoluteWave();
        }
        r.body += "checkpoint 0 " + HashText(StateHash(engine_)) + "\n";
        return;
    }
    ++r.frames;
    // Counts from the wave the run began at: a first wave of 5 with 7 cleared gives 3, and with 4
    // cleared gives 0. If the object is gone, the last figure stays.
    if (LevelManager* lm = r.level.get()) r.waves = std::max(0, lm->waveCleared - r.firstWave + 1);
    if (UIManager* ui = r.ui.get()) r.gold = ui->playerGold;
    // Without input, checkpoints fall on frames 60, 120 and so on. The times go first, since the
    // hash describes the state after those frames.
    if (r.inputThisFrame || r.frames % kCheckpointEvery == 0) {
        r.FlushTimes();
        r.body += "checkpoint " + std::to_string(r.frames) + " " + HashText(StateHash(engine_)) + "\n";
    }
}

// Lines that come before the first checkpoint are dropped, as the run has no frame to attach them
// to.
void ReplayRecorder::Note(const std::string& line) {
    if (!run_ || beginPending_) return;
    run_->FlushTimes();
    run_->body += line + "\n";
    run_->noted = true;
}

// A run whose first checkpoint was not reached is discarded instead of written.
void ReplayRecorder::Finish() {
    if (ending_) Write(std::move(ending_));
    if (run_ && !beginPending_) Write(std::move(run_));
    run_.reset();
}

// The run is over (its last frame done: the one that left the battle, or the last before the game
// closed). The state now is its end.
void ReplayRecorder::Write(std::unique_ptr<Run> run) {
    Run& r = *run;
    // Frames since the last checkpoint are still waiting, and the end line must come after them.
    r.FlushTimes();
    const std::string endHash = HashText(StateHash(engine_));
    Json about;
    about["started"] = r.started;
    about["realm"] = r.realm;
    about["firstWave"] = r.firstWave;
    about["waves"] = r.waves;
    about["gold"] = r.gold;
    about["frames"] = r.frames;
    about["seconds"] = std::round(r.seconds * 100.0) / 100.0;
    std::string text = "# A battle run of realmwave, played back by: realmwave --replay FILE [--headless]\n";
    text += "replay " + std::to_string(kReplayFormat) + "\n";
    const std::string& prints = Fingerprints();
    const auto cut = prints.find('\n');
    text += "build " + prints.substr(0, cut) + "\n";
    text += "data " + prints.substr(cut + 1) + "\n";
    text += "about " + DumpText(about) + "\n";
    text += r.header + r.body;
    text += "end " + std::to_string(r.frames) + " " + endHash + "\n";
    const std::string sealed = SealReplay(text);

    std::error_code ec;
    // Remembered before into_ is cleared, because a chosen path holds for one run; the next goes
    // to the folder again.
    const bool into = !into_.empty();
    if (!into) fs::create_directories(folder_, ec);
    fs::path path = into ? fs::path(into_)
                         : fs::path(folder_) / (r.fileStem + "-realm" + std::to_string(r.realm) + ".rwr");
    into_.clear();
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // The name is exact to the second, so a second run of the same realm in that second gets "-2",
    // then "-3". A chosen path skips this and replaces the file there.
    for (int n = 2; !into && fs::exists(path, ec); ++n)
        path = fs::path(folder_) /
               (r.fileStem + "-realm" + std::to_string(r.realm) + "-" + std::to_string(n) + ".rwr");
    // Written under another name and then renamed, so the final name never shows a half-written
    // replay.
    const fs::path part = path.string() + ".part";
    {
        // The block ends the stream's life, so the file is closed before it is renamed.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << sealed;
        if (!out) {
            error_ = "cannot write the replay " + path.string();
            fs::remove(part, ec);
            return;
        }
    }
    fs::rename(part, path, ec);
    if (ec) {
        error_ = "cannot write the replay " + path.string() + ": " + ec.message();
        return;
    }
    lastWritten_ = path.string();
    // A file sent to a chosen path leaves the folder's older replays untouched.
    if (!into) PruneReplays(folder_);
}

}  // namespace rw

namespace rw {

// Expects the body as OpenReplay returns it. Fingerprint lines become comments, so "build X" turns
// into "# recorded with: build X" and no longer binds the script to a build. The space in "check "
// matters: it keeps `checkpoint` lines from matching, so they stay active.
std::string ReplayToScript(const std::string& body) {
    std::istringstream in(body);
    std::string line,
        out =
            "# A replay turned into a script: it plays on any build and data, and its checkpoints\n"
            "# say where the game goes another way than the recording.\n";
    while (std::getline(in, line)) {
        if (line.compare(0, 6, "build ") == 0 || line.compare(0, 5, "data ") == 0 ||
            line.compare(0, 7, "replay ") == 0 || line.compare(0, 6, "check ") == 0)
            out += "# recorded with: " + line + "\n";
        else
            out += line + "\n";
    }
    return out;
}

}  // namespace rw
