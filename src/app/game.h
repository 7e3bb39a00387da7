// One run of the game: the data set, the stored settings, the engine and a back end, and the
// frame loop that ties them together.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/replay.h"
#include "platform/backend.h"
#include "platform/engine.h"

namespace rw {

class ReplayViewer;

// The stored settings that keep the desktop window as the player left it.
inline constexpr const char* kWindowWidthSetting = "windowWidth";
inline constexpr const char* kWindowHeightSetting = "windowHeight";
inline constexpr const char* kFullScreenSetting = "fullScreen";

// Closing the game keeps what the player has: a run in progress gives up its gold and potions as
// leaving it would, then the game state is written (only after its start-up has read the record,
// so a new record never replaces a stored one).
void KeepProgressOnClose(Engine& engine);

class Game {
  public:
    // Loads and checks the data, opens the store and the back end, builds the first scene.
    // Returns 0, or the exit status with the reason already printed (2: bad data or options).
    int Init(const Options& options);
    Engine& engine() { return *engine_; }
    Backend& backend() { return *backend_; }
    ReplayRecorder* recorder() { return recorder_.get(); }

    // One frame: input from the back end (and `feed`, for scripts), the engine frame, present.
    // False once the player has quit.
    // `frameTime`, when given, is the frame's time instead of the back end's (scripts, replays).
    // `present` false: the frame is played but not shown (a replay watched at 2x or 4x).
    bool Frame(const std::function<void(Input&)>& feed = {}, std::optional<float> frameTime = {},
               bool present = true);
    // Watching a replay: the back end's input goes to `viewer` instead of the game (null: the game).
    void SetViewerInput(Input* viewer) { viewerInput_ = viewer; }
    // A replay watched from the game (the village's replays panel): checked now, played in this
    // window once the current frame has ended, on an engine and settings of its own, while the
    // player's game waits as it is; `done` is told how it went when the player's game is back.
    // False with one line in `error` when the file is not a replay this game plays.
    bool Watch(const std::string& replay, std::function<void(const Device::WatchedReplay&)> done,
               std::string& error);
    // The viewer of the replay being watched from the game; null when none is.
    const ReplayViewer* watching() const { return watching_; }
    // For tests and tools: a watcher's own hands, given the viewer's input after the back end's.
    void SetWatcherHands(std::function<void(Input&)> hands) { watcherHands_ = std::move(hands); }
    bool quitting() const { return quit_; }
    // The input read and the last frame shown again, without playing a frame (a paused replay).
    bool Idle();
    // The interactive loop, until quit (or --frames). Returns the exit status.
    int Run();
    void Shutdown();

    // The game's data folder: --game-data, $REALMWAVE_DATA, or found from the program's own place
    // (GameDataCandidates); "" when there is none. No path of the build or source tree is built in.
    static std::string FindGameData(const std::string& given);
    static std::vector<std::string> GameDataCandidates();
    // One line for a game data folder that was not found: where it looked, what to do.
    static std::string NoGameDataMessage();

  private:
    void OpenLog(const Options& options);
    static bool RemembersWindow(const Options& options);
    void Step(const char* what);  // --log-startup: the time since the last step

    Options options_;
    std::chrono::steady_clock::time_point startedAt_, stepFrom_;
    std::shared_ptr<DataSet> data_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<ReplayRecorder> recorder_;
    // --frame-stats: one line a frame, the engine's phases, the present and the whole frame.
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> frameStats_;
    void WriteFrameStats(double presentMs, double frameMs);
    Input* viewerInput_ = nullptr;
    struct Watched {
        std::string path, body;
        std::function<void(const Device::WatchedReplay&)> done;
    };
    std::optional<Watched> toWatch_;
    void PlayWatched();
    const ReplayViewer* watching_ = nullptr;
    std::function<void(Input&)> watcherHands_;
    void Poll();
    // Closes the store; when the player quit and it could not take the last changes, says so.
    void TellHowTheStoreClosed(int language);
    bool quit_ = false;
    bool liveClock_ = false;  // frame times from the clock (quantised, so a replay can write them)
};

}  // namespace rw
