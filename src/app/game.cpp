#include "app/game.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <system_error>
#include <thread>

#include "app/deferred_settings.h"
#include "app/dev_overlay.h"
#include "app/replay_viewer.h"
#include "app/runner.h"
#include "battle/level_manager.h"
#include "build_config.h"
#include "core/game_instances.h"
#include "core/general_game_manager.h"
#include "core/save_manager.h"
#include "core/systems.h"
#include "platform/audio/audio_mixer.h"
#include "platform/log.h"
#include "platform/render/text.h"
#include "platform/renderer_setting.h"

namespace rw {

namespace fs = std::filesystem;

std::vector<std::string> Game::GameDataCandidates() {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return out;
    // Beside the program (a build folder with its data copied), the source tree's data from a
    // build folder inside it, and an installed game's share/ folder.
    for (const fs::path& candidate : {exe.parent_path() / "data", exe.parent_path() / "../../data",
                                      exe.parent_path() / "../share/realmwave/data"})
        out.push_back(candidate.lexically_normal().string());
    return out;
}

std::string Game::FindGameData(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv("REALMWAVE_DATA"); env && *env) return env;
    std::error_code ec;
    for (const std::string& candidate : GameDataCandidates())
        if (fs::exists(fs::path(candidate) / "scenes.json", ec))
            return fs::weakly_canonical(candidate, ec).string();
    return "";
}

std::string Game::NoGameDataMessage() {
    std::string tried;
    for (const std::string& c : GameDataCandidates()) tried += (tried.empty() ? "" : ", ") + c;
    return "the game's data was not found (looked in " + (tried.empty() ? std::string("no folder") : tried) +
           "); give its folder with --game-data DIR or $REALMWAVE_DATA";
}

void Game::OpenLog(const Options& options) {
    SetLogVerbose(options.verbose);
    // A played game always keeps a log; a headless run (tests, scripts) only when asked.
    if (options.logDir.empty() && options.headless) return;
    const std::string folder = options.logDir.empty() ? DefaultLogFolder() : options.logDir;
    std::string error;
    if (!OpenLogFile(folder, error)) {
        LogWarning(error + "; the log goes to the terminal only");
        return;
    }
    LogInfo(std::string("Realmwave ") + build::kVersion +
            (options.touch ? ", touch build" : ", desktop build") + (options.headless ? ", headless" : "") +
            "; log " + LogFilePath());
}

void Game::Step(const char* what) {
    if (!options_.logStartup) return;
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - stepFrom_).count();
    const double total = std::chrono::duration<double, std::milli>(now - startedAt_).count();
    std::fprintf(stderr, "realmwave: start-up: %-28s %7.1f ms  (%7.1f ms in all)\n", what, ms, total);
    stepFrom_ = now;
}

int Game::Init(const Options& options) {
    options_ = options;
    startedAt_ = stepFrom_ = std::chrono::steady_clock::now();
    OpenLog(options);
    if (!options.frameStats.empty()) {
        frameStats_.reset(std::fopen(options.frameStats.c_str(), "w"));
        if (!frameStats_) {
            LogError("--frame-stats: cannot write " + options.frameStats + ": " + std::strerror(errno));
            return 2;
        }
        std::fputs("frame,scene", frameStats_.get());
        for (int i = 0; i < static_cast<int>(FramePhase::Count); ++i)
            std::fprintf(frameStats_.get(), ",%s", FramePhaseName(static_cast<FramePhase>(i)));
        std::fputs(",Present,Total\n", frameStats_.get());
    }

    // A store that exists says which renderer to prepare, and the back end can start on that
    // beside the data loading. Making a new store waits on the disk a few times: that is done
    // beside the font, the engine and the window, once the data is known to be sound.
    const std::string dataDir = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    const std::string dbPath = dataDir + "/settings.db";
    std::string error;
    std::error_code existsError;
    if (options.memoryStore) {
        store_ = std::make_unique<MemorySettings>();
    } else if (!options.freshData && fs::exists(dbPath, existsError)) {
        store_ = SqliteSettings::Open(dbPath, error);
        if (!store_) {
            LogError(error);
            return 1;
        }
        Step("stored settings");
    }

    const bool headless = options.headless;
    backend_ = CreateBackend(headless ? "headless" : "sdl");
    if (!backend_) {
        LogError("this build cannot open a window; run with --headless");
        return 1;
    }
    BackendOptions bo;
    bo.windowed = options.windowed;
    bo.fullscreen = options.fullscreen;
    bo.screenshotPath = options.screenshot;
    bo.renderer = options.renderer;
    if (bo.renderer.empty()) {
        std::string complaint;
        bo.renderer = StoredRenderer(store_.get(), complaint);
        if (!complaint.empty()) LogWarning(complaint);
    }
    // The desktop window opens as the player left it: its size, and full screen or not.
    const bool remembersWindow = RemembersWindow(options);
    if (store_ && remembersWindow) {
        bo.windowWidth = store_->GetInt(kWindowWidthSetting, 0);
        bo.windowHeight = store_->GetInt(kWindowHeightSetting, 0);
        if (!options.windowed && !options.fullscreen && store_->GetInt(kFullScreenSetting, 0) == 1)
            bo.fullscreen = true;
    }
    if (options.dt) {
        bo.fixedFrameTime = *options.dt;
    } else if (headless || !options.script.empty() || !options.screenshot.empty()) {
        bo.fixedFrameTime = 1.0f / 60.0f;
    }
    liveClock_ = bo.fixedFrameTime <= 0.0f;
    backend_->Prepare(bo);
    Step("back end prepared");

    // The data next, on a thread of its own while the back end makes its window (hidden): the
    // game never starts on half-loaded data, and tells a fault of the data before one of the window.
    const std::string gameData = FindGameData(options.gameData);
    if (gameData.empty()) {
        LogError(NoGameDataMessage());
        return 2;
    }
    bo.controllerMappings = gameData + "/input/controllers.txt";
    data_ = std::make_shared<DataSet>();
    DataErrors errors;
    std::vector<std::string> folders{gameData};
    folders.insert(folders.end(), options.extraData.begin(), options.extraData.end());
    auto load = [this, &folders, &errors] { return data_->Load(folders, errors); };
    std::future<bool> loading;
    try {
        loading = std::async(std::launch::async, load);
    } catch (const std::system_error&) {
        loading = std::async(std::launch::deferred, load);  // no thread here: loaded below, in turn
    }
    std::string windowError;
    const bool windowBegun = backend_->OpenBeside(bo, windowError);
    if (!loading.get()) {
        LogError("the game data in " + gameData + " has " + std::to_string(errors.size()) + " fault" +
                 (errors.size() == 1 ? ":" : "s:"));
        for (const auto& line : errors.lines()) {
            std::fprintf(stderr, "  %s\n", line.c_str());
            LogDebug("  " + line);  // the file keeps them too; the terminal has them once
        }
        return 2;
    }
    if (data_->SceneTable().empty()) {
        // Without a scene table there is nothing to start; say what is missing rather than that
        // scene 0 is.
        std::error_code ec;
        const bool hasTable = fs::exists(fs::path(gameData) / "scenes.json", ec);
        LogError("the game data in " + gameData +
                 (hasTable ? " lists no scene in scenes.json (the scene names by index)"
                           : " has no scenes.json (the scene table): is it the game's data folder?"));
        return 2;
    }
    LogInfo("game data " + gameData);
    Step("game data (window made beside)");

    DeferredSettings* newStore = nullptr;
    if (!store_) {
        if (!EnsureFolder(dataDir, error)) {
            LogError(error);
            return 1;
        }
        if (options.freshData) {
            std::error_code ignored;  // a missing file is what we want
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(dbPath + suffix, ignored);
            fs::remove(SqliteSettings::PendingPath(dbPath), ignored);  // what a locked quit kept, too
        }
        auto deferred = std::make_unique<DeferredSettings>(dbPath);
        newStore = deferred.get();
        store_ = std::move(deferred);
    }

    // Without its font the game cannot show a word: say so now rather than draw blank labels.
    std::string fontError;
    if (!InitFonts(fontError)) {
        LogError(fontError);
        return 1;
    }
    LogInfo("font " + FontPath());
    Step("font");

    EngineConfig config;
    config.data = data_;
    config.settings = store_.get();
    config.seed =
        options.seedGiven
            ? options.seed
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine_ = std::make_unique<Engine>(config);
    engine_->touchBuild = options.touch;
    engine_->devBuild = options.dev;
    engine_->device.dataFolder = dataDir;
    engine_->device.keepWindowed = options.windowed;
    InstallSystems(*engine_);
    InstallDevOverlay(*engine_);  // last, so it draws over everything
    // Every battle run a player plays is recorded; a script's only when asked (--record).
    if (options.replay.empty() && (options.script.empty() || !options.record.empty())) {
        recorder_ = std::make_unique<ReplayRecorder>(*engine_, ReplayFolder(dataDir));
        if (!options.record.empty()) recorder_->RecordInto(options.record);
    }
    if (!options.headless)
        engine_->device.watchReplay =
            [this](const std::string& replay, std::function<void(const Device::WatchedReplay&)> done,
                   std::string& why) { return Watch(replay, std::move(done), why); };
    Step("engine");

    if (!windowBegun || !backend_->Open(*engine_, bo, error)) {
        LogError(windowBegun ? error : windowError);
        return 1;
    }
    Step("window shown");
    if (newStore && !newStore->Wait()) {
        LogError(newStore->error());
        return 1;
    }
    if (newStore) Step("stored settings made");
    engine_->keyBindings.Load(*store_);  // the player's own keys

    int first = 0;
    if (!options.scene.empty()) {
        long index = -1;
        char* end = nullptr;
        index = std::strtol(options.scene.c_str(), &end, 10);
        if (*end != '\0') index = data_->SceneIndex(options.scene);
        if (index < 0 || index >= static_cast<long>(data_->SceneTable().size())) {
            std::fprintf(stderr, "realmwave: --scene: no scene \"%s\" (scenes:", options.scene.c_str());
            for (const auto& s : data_->SceneTable()) std::fprintf(stderr, " %s", s.c_str());
            std::fprintf(stderr, ")\n");
            return 2;
        }
        first = static_cast<int>(index);
    }
    if (!engine_->StartScene(first, &error)) {
        LogError(error);
        return 2;
    }
    // A game started in the battle (--scene battle) records from here, as if a frame had ended.
    if (recorder_) recorder_->AfterFrame();
    Step("first scene built");
    return 0;
}

void Game::Poll() {
    if (!viewerInput_) {
        if (!backend_->PollEvents(*engine_)) quit_ = true;
        return;
    }
    // Watching a replay: the player's keys and pointer drive the viewer, never the replayed game.
    viewerInput_->BeginFrame();
    std::swap(engine_->input, *viewerInput_);
    if (!backend_->PollEvents(*engine_)) quit_ = true;
    std::swap(engine_->input, *viewerInput_);
    if (watcherHands_) watcherHands_(*viewerInput_);
}

bool Game::Watch(const std::string& replay, std::function<void(const Device::WatchedReplay&)> done,
                 std::string& error) {
    if (watching_ || toWatch_) {
        error = "a replay is playing already";
        return false;
    }
    // Said to the player on the replays panel, short and in the game's language (the command
    // line's --replay gives the details).
    const bool pt = GeneralGameManager::gmmInstance && GeneralGameManager::gmmInstance->systemLanguage == 1;
    std::ifstream in(replay, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        error = pt ? "n\xc3\xa3o foi poss\xc3\xadvel ler o arquivo" : "the file cannot be read";
        return false;
    }
    std::string body, why;
    if (!OpenReplay(text.str(), body, why)) {
        LogWarning("the replay " + replay + " does not play: " + why);
        error = pt ? "o arquivo est\xc3\xa1 danificado" : "the file is damaged";
        return false;
    }
    // Its header says where it plays: this format, this build, this data.
    std::string format, build, data;
    std::istringstream lines(body);
    for (std::string line; std::getline(lines, line) && (format.empty() || build.empty() || data.empty());) {
        for (auto [word, into] : {std::pair{"replay ", &format}, {"build ", &build}, {"data ", &data}})
            if (line.rfind(word, 0) == 0) *into = line.substr(std::strlen(word));
    }
    if (format != std::to_string(kReplayFormat) || build != BuildId()) {
        error = pt ? "foi gravada por outra vers\xc3\xa3o do jogo"
                   : "it was recorded by another version of the game";
        return false;
    }
    if (data != DataHash(*data_)) {
        error = pt ? "foi gravada com outros dados do jogo" : "it was recorded on other game data";
        return false;
    }
    toWatch_ = Watched{replay, std::move(body), std::move(done)};
    return true;
}

void Game::PlayWatched() {
    Watched w = std::move(*toWatch_);
    toWatch_.reset();
    // The player's game waits exactly as it is: its engine, its recorder, its managers, its sound.
    std::unique_ptr<Engine> player = std::move(engine_);
    std::unique_ptr<ReplayRecorder> playerRecorder = std::move(recorder_);
    const HeldGameInstances held = HoldGameInstances();
    AudioMixer* playerMixer = player->GetSystem<AudioMixer>();
    const bool sound = playerMixer && playerMixer->deviceOpen();
    if (sound) playerMixer->CloseDevice();

    Device::WatchedReplay outcome;
    const auto asked = std::chrono::steady_clock::now();
    {
        // The replay plays on settings of its own, in memory, as `--replay` does.
        MemorySettings replayStore;
        EngineConfig config;
        config.data = data_;
        config.settings = &replayStore;
        config.seed = 1;  // the replay seeds its run itself; the village before it wants one
        engine_ = std::make_unique<Engine>(config);
        engine_->touchBuild = player->touchBuild;
        engine_->devBuild = player->devBuild;
        Device& device = engine_->device;
        device.dataFolder = player->device.dataFolder;
        device.keepWindowed = player->device.keepWindowed;
        device.requestedWidth = player->device.requestedWidth;
        device.requestedHeight = player->device.requestedHeight;
        device.requestedFullscreen = player->device.requestedFullscreen;
        InstallSystems(*engine_);
        InstallDevOverlay(*engine_);
        std::string error;
        if (!engine_->StartScene(0, &error)) {
            outcome.error = error;
        } else {
            AudioMixer* mixer = engine_->GetSystem<AudioMixer>();
            if (sound && mixer) mixer->OpenDeviceInBackground();
            const auto end = w.body.rfind("\nend ");
            const long frames = end == std::string::npos ? 0 : std::atol(w.body.c_str() + end + 5);
            {
                ReplayViewer viewer(*this, frames);
                watching_ = &viewer;
                const ScriptResult r = RunScript(*this, w.path, w.body, &viewer);
                watching_ = nullptr;
                if (viewer.firstRunFrame() != std::chrono::steady_clock::time_point{})
                    LogInfo("watching " + w.path + ": the run's first frame came " +
                            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               viewer.firstRunFrame() - asked)
                                               .count()) +
                            " ms after Watch");
                outcome.seconds = viewer.state().seconds;
                outcome.divergedAt = viewer.state().divergedAt;
                if (r.divergedAt >= 0 && outcome.divergedAt < 0) outcome.divergedAt = r.divergedAt;
                outcome.toEnd = r.ended;
                if (r.status != 0 && r.divergedAt < 0) outcome.error = r.message;
            }
            if (mixer && mixer->deviceOpen()) mixer->CloseDevice();
        }
        if (!outcome.error.empty()) LogWarning("the replay " + w.path + " stopped: " + outcome.error);
        // A window made full screen (F11) while watching stays so.
        player->device.requestedFullscreen = engine_->device.requestedFullscreen;
        engine_.reset();
    }

    RestoreGameInstances(held);
    engine_ = std::move(player);
    recorder_ = std::move(playerRecorder);
    // The keys let go while the replay played (the Return that chose Watch) went to the viewer:
    // the player's game lets go of everything, or its next press of them would not count.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (engine_->input.GetKey(static_cast<Key>(k))) engine_->input.SetKey(static_cast<Key>(k), false);
    if (sound) playerMixer->OpenDeviceInBackground();
    if (w.done) w.done(outcome);
}

bool Game::Idle() {
    Poll();
    backend_->Present(*engine_);
    return !quit_;
}

bool Game::Frame(const std::function<void(Input&)>& feed, std::optional<float> frameTime, bool present) {
    engine_->input.BeginFrame();
    Poll();
    if (feed) feed(engine_->input);
    // A stall (a dragged window, a debugger) must not turn into one enormous frame.
    constexpr float kLongestFrame = 0.1f;
    float dt = std::min(frameTime ? *frameTime : backend_->FrameTime(), kLongestFrame);
    // The clock's times are kept to the microsecond, which a replay writes in a few digits.
    if (liveClock_ && !frameTime) dt = static_cast<float>(std::round(static_cast<double>(dt) * 1e6) / 1e6);
    if (recorder_) recorder_->BeforeFrame(engine_->input, dt);
    const auto frameStart = std::chrono::steady_clock::now();
    engine_->Frame(dt);
    if (recorder_) recorder_->AfterFrame();
    const auto presentStart = std::chrono::steady_clock::now();
    if (present) backend_->Present(*engine_);
    if (frameStats_) {
        using Ms = std::chrono::duration<double, std::milli>;
        const auto end = std::chrono::steady_clock::now();
        WriteFrameStats(Ms(end - presentStart).count(), Ms(end - frameStart).count());
    }
    if (engine_->device.quitRequested) quit_ = true;
    if (toWatch_ && !quit_) PlayWatched();
    return !quit_;
}

void Game::WriteFrameStats(double presentMs, double frameMs) {
    std::FILE* f = frameStats_.get();
    std::fprintf(f, "%ld,%s", static_cast<long>(engine_->time.frameCount),
                 engine_->activeSceneName().c_str());
    for (double ms : engine_->phaseMilliseconds()) std::fprintf(f, ",%.3f", ms);
    std::fprintf(f, ",%.3f,%.3f\n", presentMs, frameMs);
}

void KeepProgressOnClose(Engine& engine) {
    if (LevelManager* run = engine.FindObjectOfType<LevelManager>()) run->KeepRunEarnings();
    if (GeneralGameManager* gm = GeneralGameManager::gmmInstance; gm && gm->hasLoaded) gm->Save();
}

int Game::Run() {
    const bool paced = options_.headless && !options_.dt && !options_.frames;
    long frames = 0;
    // A script's screenshot without --frames is the frame the script ended on.
    const bool shotAfterScript = !options_.script.empty() && !options_.screenshot.empty() && !options_.frames;
    while (!shotAfterScript && Frame()) {
        ++frames;
        if (frames == 1) Step("first frame shown");
        if (options_.frames && frames >= *options_.frames) break;
        if (paced) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    if (quit_) KeepProgressOnClose(*engine_);
    if (!options_.screenshot.empty()) {
        std::string error;
        if (!backend_->Screenshot(*engine_, options_.screenshot, error)) {
            LogError("--screenshot: " + error);
            return 1;
        }
    }
    return 0;
}

bool Game::RemembersWindow(const Options& options) {
    // Scripts and screenshots are runs of a tool; the touch build has the phone's own screen.
    return !options.headless && !options.touch && options.script.empty() && options.screenshot.empty();
}

void Game::TellHowTheStoreClosed(int language) {
    // The store closes now, waiting a moment at most for another program's lock; a player who
    // quit learns in a box over the window when the last changes did not reach it.
    SqliteSettings* sqlite = dynamic_cast<SqliteSettings*>(store_.get());
    if (auto* deferred = dynamic_cast<DeferredSettings*>(store_.get())) sqlite = deferred->Wait();
    if (!sqlite) return;
    const SqliteSettings::CloseReport report = sqlite->Close();
    if (report.stored || !quit_ || !backend_ || options_.headless) return;
    backend_->Tell("Realmwave", SaveManager::ClosingText(language, report.lost == 0));
}

void Game::Shutdown() {
    if (recorder_) {
        recorder_->Finish();
        if (!recorder_->lastError().empty()) LogError(recorder_->lastError());
        recorder_.reset();
    }
    if (backend_ && store_ && RemembersWindow(options_)) {
        const WindowPlace place = backend_->Window();
        if (place.known && place.width > 0 && place.height > 0) {
            // One write, not three: the close waits for the store's lock once.
            store_->SetAll({{kWindowWidthSetting, std::to_string(place.width)},
                            {kWindowHeightSetting, std::to_string(place.height)},
                            {kFullScreenSetting, place.fullscreen ? "1" : "0"}});
        }
    }
    const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    const int language = gm ? gm->systemLanguage : 0;
    if (backend_) backend_->Close();
    LogInfo("the game ended");
    engine_.reset();
    TellHowTheStoreClosed(language);  // after the engine: its last writes are in the close
    backend_.reset();
    store_.reset();
}

}  // namespace rw
