#include "app/game.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <system_error>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "app/deferred_settings.h"
#include "app/dev_overlay.h"
#include "battle/level_manager.h"
#include "build_config.h"
#include "core/general_game_manager.h"
#include "core/save_manager.h"
#include "core/systems.h"
#include "platform/log.h"
#include "platform/render/text.h"
#include "platform/renderer_setting.h"

extern char** environ;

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
        engine_->device.watchReplay = [this](const std::string& replay, std::string& why) {
            return WatchInWindow(replay, why);
        };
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
}

bool Game::WatchInWindow(const std::string& replay, std::string& error) {
    if (watcherPid_ > 0 && waitpid(watcherPid_, nullptr, WNOHANG) == 0) {
        error = "a replay is playing already";
        return false;
    }
    watcherPid_ = -1;
    std::error_code ec;
    const std::string exe = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
        error = "the game cannot find its own program";
        return false;
    }
    std::vector<std::string> args{exe,          "--replay",    replay,
                                  "--windowed", "--game-data", FindGameData(options_.gameData)};
    for (const auto& extra : options_.extraData) {
        args.push_back("--extra-data");
        args.push_back(extra);
    }
    if (!options_.renderer.empty()) {
        args.push_back("--renderer");
        args.push_back(options_.renderer);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (const int e = posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ); e != 0) {
        error = std::strerror(e);
        return false;
    }
    watcherPid_ = pid;
    return true;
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
    engine_->Frame(dt);
    if (recorder_) recorder_->AfterFrame();
    if (present) backend_->Present(*engine_);
    if (engine_->device.quitRequested) quit_ = true;
    if (watcherPid_ > 0 && waitpid(watcherPid_, nullptr, WNOHANG) == watcherPid_) watcherPid_ = -1;
    return !quit_;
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
