// Replays: every battle run is recorded as it is played, into a small text file that the runner
// plays back exactly (docs/replays.md). A replay is a script: the header says where the run
// started (the stored settings with the save record, the kept objects' fields, the time and the
// random seed, the build and the data), the body is the input with its frame times, and
// checkpoints carry the state hash, so a playback that goes its own way says at which frame.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/replay_files.h"

namespace rw {

class DataSet;
class Engine;
class Input;

inline constexpr int kReplayFormat = 1;
inline constexpr long kCheckpointEvery = 60;  // frames between two checkpoints without input

// What the build and the data are, as a replay names them: a replay plays back only where both
// are the same as when it was recorded.
std::string BuildId();
std::string DataHash(const DataSet& data);

// The last line of a replay, `check HASH`, covers every line before it: a file that was cut short
// or changed is told from a whole one before anything is played.
std::string SealReplay(const std::string& body);
// The body of a sealed replay; false with one line in `why` when it is cut short or damaged.
bool OpenReplay(const std::string& text, std::string& body, std::string& why);

// Records the battle runs of one game: installed by the game, fed each frame's input and time.
class ReplayRecorder {
  public:
    // Replays go to `folder` (made when the first is written); `announce` gets each file written.
    ReplayRecorder(Engine& engine, std::string folder);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Around every frame: its input (after the back end and any script fed it) and its time.
    void BeforeFrame(const Input& input, float dt);
    void AfterFrame();
    // A script's line that changed the game between frames (`set`, `call`): the replay carries
    // it at the same place, so a script recorded as a replay plays back as well.
    void Note(const std::string& line);
    // The game is closing: a run still being played is written as far as it went.
    void Finish();

    bool recording() const { return run_ != nullptr; }
    // The next run goes to `path` (a script recorded as a replay) instead of the folder.
    void RecordInto(std::string path) { into_ = std::move(path); }
    const std::string& lastWritten() const { return lastWritten_; }
    std::string lastError() const { return error_; }

  private:
    struct Run;
    void Begin();
    void Write(std::unique_ptr<Run> run);
    const std::string& Fingerprints();  // "BUILD\nDATA"
    std::future<std::string> prints_;
    std::string fingerprints_;
    Engine& engine_;
    std::string folder_;
    std::unique_ptr<Run> run_;
    std::unique_ptr<Run> ending_;  // left the battle in this frame
    bool beginPending_ = false;
    std::string into_;
    std::string lastWritten_;
    std::string error_;
};

// Where a replay's run starts, as the `restore` line gives it: the fields of the objects kept
// across scenes, the time and the seed, applied in the scene switch into the run.
nlohmann::json CaptureRunStart(Engine& engine);
bool ApplyRunStart(Engine& engine, const nlohmann::json& start, std::string& error);

// Turns a replay into a plain script (the header's checks kept as comments) and back (a script
// played with --record gives a replay); see docs/replays.md.
std::string ReplayToScript(const std::string& body);

}  // namespace rw
