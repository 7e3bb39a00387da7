// The windowed back end: one resizable window letterboxed to the 16:9 canvas, an SDL renderer
// with vsync, keyboard, mouse, touch and game controllers fed into engine.input, the audio
// device opened through the mixer, F12 screenshots.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "platform/audio/audio_mixer.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/sdl/sdl_input.h"
#include "platform/window_limits.h"

namespace rw {

namespace {

using Clock = std::chrono::steady_clock;

// Share of the usable desktop a new window may take.
constexpr float kWindowShare = 0.85f;
// How long the start waits to hear what OpenGL draws with; loading a driver takes a tenth of that.
constexpr int kProbeTimeoutMs = 3000;

class SdlBackend final : public Backend {
  public:
    ~SdlBackend() override { Close(); }

    void Prepare(const BackendOptions& options) override {
        RendererKind kind = RendererKind::Auto;
        if (ParseRendererKind(options.renderer, kind) && kind == RendererKind::Auto && !probe_.started())
            probe_.Start();
    }

    bool OpenBeside(const BackendOptions& options, std::string& error) override {
        if (begun_) return window_ != nullptr;
        begun_ = true;
        lastSize_ = {options.windowWidth, options.windowHeight};
        Prepare(options);  // when not done earlier; before SDL starts threads of its own
        if (!InitFonts(error)) return false;
        RendererChoice choice;
        if (!DecideRenderer(options, choice, error)) return false;
#if defined(__linux__)
        // Without a desktop session there is nothing to open; say so before SDL's drivers try
        // (and print their own complaints). SDL_VIDEODRIVER still picks one explicitly.
        if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
            error =
                "no display found (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless to play "
                "without a window";
            return false;
        }
#endif
        SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("no display available (") + SDL_GetError() +
                    "); run with --headless to play without a window";
            return false;
        }
        videoUp_ = true;
        // With no display SDL falls back to its window-less drivers; that is only wanted when asked for.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const bool virtualDriver =
            driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
        if (virtualDriver && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
            error =
                "no display found (is DISPLAY or WAYLAND_DISPLAY set?); run with --headless to play without "
                "a window";
            return false;
        }
        if (SDL_GetNumVideoDisplays() < 1) {
            error = "no display found; run with --headless to play without a window";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            padsUp_ = true;
            std::string mappingError;
            const int n = LoadControllerMappings(options.controllerMappings, mappingError);
            if (!mappingError.empty()) LogWarning(mappingError);
            if (n > 0) LogInfo("controller mappings: " + std::to_string(n) + " added");
        }
        return OpenWindow(choice, error);  // hidden until Open shows it
    }

    bool Open(Engine& engine, const BackendOptions& options, std::string& error) override {
        if (!OpenBeside(options, error)) {
            if (error.empty()) error = "the window did not open";
            return false;
        }
        LogInfo(rendererLine_);  // on the terminal with --verbose
        engine_ = &engine;
        fixed_ = options.fixedFrameTime;
        fullscreen_ = !options.windowed && (options.fullscreen || engine.device.requestedFullscreen);
        engine.device.requestedFullscreen = fullscreen_;
        seenFullscreen_ = fullscreen_;
        seenSize_ = {engine.device.requestedWidth, engine.device.requestedHeight};

        SetIcon(engine);
        if (fullscreen_) {
            fullscreen_ = false;
            SetFullscreen(engine, true);
        }
        SDL_ShowWindow(window_);
        SDL_RendererInfo info;
        const bool vsync =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        SDL_DisplayMode mode;
        const bool known = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0;
        pacer_.SetDisplay(known ? static_cast<float>(mode.refresh_rate) : FramePacer::kDefaultRefresh, vsync);
        pacer_.SetFixed(fixed_ > 0.0f);
        SdlDrawer::SetCanvasSize(renderer_);
        drawer_ = std::make_unique<SdlDrawer>(renderer_);
        SDL_StartTextInput();

        // Opening a sound device can take a tenth of a second (longer when there is none and every
        // driver is tried): it happens beside the first frames, with SDL's video already up.
        if (AudioMixer* mixer = engine.GetSystem<AudioMixer>()) mixer->OpenDeviceInBackground();
        last_ = Clock::now();
        pacer_.Restart();
        return true;
    }

    bool PollEvents(Engine& engine) override {
        SyncDeviceRequests(engine);
        SDL_Event e;
        bool running = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    OnKey(engine, e.key);
                    break;
                case SDL_TEXTINPUT:
                    engine.input.PushText(e.text.text);
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID) {
                        ShowCursor(true);  // the mouse is back in use
                        Pointer(engine, PointerEvent::Kind::Move, e.motion.x, e.motion.y, 0);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        Pointer(
                            engine,
                            e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                            e.button.x, e.button.y, 0);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERUP:
                case SDL_FINGERMOTION:
                    OnFinger(engine, e.tfinger, e.type);
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                    OpenPad(e.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    ClosePad(engine, e.cdevice.which);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    if (auto it = pads_.find(e.cbutton.which); it != pads_.end()) {
                        const PadButton went =
                            it->second.state.Button(static_cast<SDL_GameControllerButton>(e.cbutton.button),
                                                    e.type == SDL_CONTROLLERBUTTONDOWN);
                        if (went != PadButton::Count) engine.input.NotePadButtonDown(went);
                        if (e.type == SDL_CONTROLLERBUTTONDOWN) ShowCursor(false);  // played with the pad
                        RefreshKeys(engine);
                    }
                    break;
                case SDL_CONTROLLERAXISMOTION:
                    if (auto it = pads_.find(e.caxis.which); it != pads_.end()) {
                        const PadButton went = it->second.state.Axis(
                            static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
                        if (went != PadButton::Count) engine.input.NotePadButtonDown(went);
                        if (it->second.state.AnyHeld()) ShowCursor(false);
                        RefreshKeys(engine);
                    }
                    break;
                case SDL_WINDOWEVENT:
                    OnWindow(engine, e.window);
                    break;
                default:
                    break;
            }
        }
        return running;
    }

    float FrameTime() override {
        if (fixed_ > 0.0f) return fixed_;
        const auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        // Jitter around the display's interval is noise: a steady step keeps motion smooth.
        const float interval = 1.0f / pacer_.Rate();
        if (dt > interval * 0.9f && dt < interval * 1.1f) dt = interval;
        return dt < 0.0f ? 0.0f : dt;
    }

    void Present(Engine& engine) override {
        if (!renderer_) return;
        if (!pacer_.Draws()) {
            // Nothing of a hidden window can be seen: no drawing, and only a few frames a second.
            pacer_.AfterFrame();
            return;
        }
        drawer_->DrawEngine(engine);
        if (screenshotPending_) {
            screenshotPending_ = false;
            std::string error, path = ScreenshotName(engine);
            Image img;
            if (path.empty() || !ReadRendererPixels(renderer_, img, error) || !WritePng(path, img, error)) {
                LogWarning("screenshot: " + (path.empty() ? std::string("no data folder") : error));
            } else {
                LogInfo("screenshot written to " + path);
            }
            drawer_->DrawEngine(engine);  // reading back may have disturbed the frame
        }
        SDL_RenderPresent(renderer_);
        pacer_.AfterFrame();
    }

    bool Screenshot(Engine& engine, const std::string& path, std::string& error) override {
        if (!renderer_) {
            error = "no window is open";
            return false;
        }
        // The back buffer is undefined after a present: draw the last frame again and read it.
        drawer_->DrawEngine(engine);
        Image img;
        return ReadRendererPixels(renderer_, img, error) && WritePng(path, img, error);
    }

    // The pointer is hidden while a controller plays and shown again when the mouse moves.
    void ShowCursor(bool on) {
        if (on == cursorShown_) return;
        cursorShown_ = on;
        SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
    }

    WindowPlace Window() const override {
        WindowPlace place;
        if (!window_) return place;
        place.known = true;
        place.fullscreen = fullscreen_;
        if (fullscreen_) {
            place.width = windowed_.w;
            place.height = windowed_.h;
        } else {
            SDL_GetWindowSize(window_, &place.width, &place.height);
        }
        return place;
    }

    void Tell(const std::string& title, const std::string& text) override {
        // Over the window while there is one; after the close, on the desktop through a video
        // subsystem started for it (without one SDL may pick a box this desktop cannot show).
        const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), window_) != 0)
            LogWarning("the message box did not open (" + std::string(SDL_GetError()) + "): " + text);
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Close() override {
        if (engine_) {
            if (AudioMixer* mixer = engine_->GetSystem<AudioMixer>()) mixer->CloseDevice();
        }
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
        pads_.clear();
        drawer_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (padsUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last one out lets SDL release what it keeps for the whole process.
        if (videoUp_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        padsUp_ = videoUp_ = begun_ = false;
        engine_ = nullptr;
    }

  private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        PadState state;
    };

    // The window is made once, with the flags of the renderer it is going to have: a GPU renderer
    // asked for on a window made without OpenGL would make SDL replace the window.
    bool DecideRenderer(const BackendOptions& options, RendererChoice& choice, std::string& error) {
        RendererKind asked = RendererKind::Auto;
        if (!ParseRendererKind(options.renderer, asked)) {
            error = "unknown renderer \"" + options.renderer + "\" (auto, gpu or software)";
            return false;
        }
        std::string probeText;
        bool probeOk = false;
        if (asked == RendererKind::Auto) probeOk = probe_.Wait(kProbeTimeoutMs, probeText);
        choice = ChooseRenderer(asked, probeOk, probeText);
        // Read when the video subsystem starts. The software renderer draws into the window's own
        // surface; SDL would otherwise put that surface in an OpenGL texture and load the whole
        // driver for it. OpenGL goes through EGL: through GLX, SDL opens a hidden window of its
        // own to ask for extensions (GLX is the fallback, see OpenWindow).
        const bool gpu = choice.kind == RendererKind::Gpu;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, gpu ? "1" : "0");
        if (gpu) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        return true;
    }

    // The window is made once, with the flags of the renderer it is going to have: a GPU renderer
    // asked for on a window made without OpenGL would make SDL replace the window.
    bool OpenWindow(RendererChoice choice, std::string& error) {
        const bool gpu = choice.kind == RendererKind::Gpu;
        int w = 1920, h = 1080;
        FitWindow(w, h);
        // The last session's size, where it still fits this screen.
        if (lastSize_.x >= kMinWindowWidth && lastSize_.y >= kMinWindowHeight) {
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0 ||
                (lastSize_.x <= usable.w && lastSize_.y <= usable.h)) {
                w = lastSize_.x;
                h = lastSize_.y;
            }
        }
        // Made hidden and windowed; a full-screen start goes full screen the one way the toggle
        // does before the window is first shown.
        const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
        auto makeWindow = [&](Uint32 extra) {
            window_ = SDL_CreateWindow("Realmwave", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       flags | extra);
            return window_ != nullptr;
        };
        for (int attempt = 0; gpu && !renderer_ && attempt < 2; ++attempt) {
            if (attempt == 1) {
                // EGL did not serve: GLX, which the video subsystem only takes up when it starts.
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
                if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) break;
            }
            if (!makeWindow(SDL_WINDOW_OPENGL)) continue;
            renderer_ = SDL_CreateRenderer(window_, DriverIndex("opengl"),
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (renderer_) break;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (gpu && !renderer_) {
            choice = {RendererKind::Software,
                      std::string("the GPU renderer did not start: ") + SDL_GetError()};
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                error = std::string("no display available (") + SDL_GetError() + ")";
                return false;
            }
        }
        if (!window_ && !makeWindow(0)) {
            error = std::string("cannot open a window (") + SDL_GetError() +
                    "); run with --headless to play without a window";
            return false;
        }
        SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, DriverIndex("software"), SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = std::string("cannot start drawing in the window: ") + SDL_GetError();
            return false;
        }
        rendererKind_ = choice.kind;
        // Told when the window is shown: a start that stops on bad data says only that.
        rendererLine_ =
            std::string("renderer: ") + RendererKindName(choice.kind) + " (" + choice.reason + ")";
        return true;
    }

    static int DriverIndex(const char* name) {
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
        }
        return -1;
    }

    // The window's icon comes from the art like every other picture.
    void SetIcon(Engine& engine) {
        const SpriteAsset* icon = FindSprite(engine.data(), "app/icon");
        if (!icon) return;
        icon->image->Ready();
        std::vector<std::uint8_t> px(static_cast<std::size_t>(icon->width) * icon->height * 4);
        for (int y = 0; y < icon->height; ++y)
            std::copy_n(icon->image->At(icon->x, icon->y + y), static_cast<std::size_t>(icon->width) * 4,
                        &px[static_cast<std::size_t>(y) * icon->width * 4]);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), icon->width, icon->height, 32,
                                                            icon->width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!s) return;
        SDL_SetWindowIcon(window_, s);  // SDL copies the pixels
        SDL_FreeSurface(s);
    }

    // The largest 16:9 window up to the reference size that fits the usable desktop.
    static void FitWindow(int& w, int& h) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
        const float maxW = usable.w * kWindowShare, maxH = usable.h * kWindowShare;
        float s = std::min({1.0f, maxW / 1920.0f, maxH / 1080.0f});
        w = static_cast<int>(1920.0f * s);
        h = static_cast<int>(1080.0f * s);
    }

    // Full screen on the desktop's own mode. A window manager that honours the request resizes
    // the window itself; without one (a bare X server, a kiosk) nothing would, and SDL would draw
    // a screen-sized frame into the old window. So the window is first moved over the whole
    // display and sized to it, and on the way back given its old place and size again.
    void SetFullscreen(Engine& engine, bool on) {
        if (!window_ || on == fullscreen_) return;
        if (on) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            CoverDisplay();
            if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) fullscreen_ = true;
        } else if (SDL_SetWindowFullscreen(window_, 0) == 0) {
            fullscreen_ = false;
            if (windowed_.w > 0 && windowed_.h > 0) {
                SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
                SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            }
        }
        engine.device.requestedFullscreen = seenFullscreen_ = fullscreen_;
    }

    void CoverDisplay() {
        SDL_Rect b;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDisplayBounds(display, &b) != 0) return;
        SDL_SetWindowPosition(window_, b.x, b.y);
        SDL_SetWindowSize(window_, b.w, b.h);
    }

    // The game may ask for full screen or a window size through the device.
    void SyncDeviceRequests(Engine& engine) {
        if (engine.device.requestedFullscreen != seenFullscreen_) {
            seenFullscreen_ = engine.device.requestedFullscreen;
            SetFullscreen(engine, seenFullscreen_);
        }
        const glm::ivec2 size{engine.device.requestedWidth, engine.device.requestedHeight};
        if (size != seenSize_) {
            seenSize_ = size;
            if (!fullscreen_ && size.x > 0 && size.y > 0) SDL_SetWindowSize(window_, size.x, size.y);
        }
    }

    void OnKey(Engine& engine, const SDL_KeyboardEvent& k) {
        const bool down = k.type == SDL_KEYDOWN;
        const SDL_Keycode code = k.keysym.sym;
        if (down && !k.repeat) {
            if (code == SDLK_F11 ||
                ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT))) {
                SetFullscreen(engine, !fullscreen_);
                if (code != SDLK_F11) return;  // Alt+Enter is not an Enter for the game
            }
            if (code == SDLK_F12) screenshotPending_ = true;
        }
        if (k.repeat) return;
        const Key key = KeyFromSdl(code);
        if (key == Key::None) return;
        keyboard_[static_cast<std::size_t>(key)] = down;
        if (down) engine.input.NotePhysicalKeyDown(key);
        // Played with the keys: the pointer steps out of the picture until the mouse moves (the
        // window's own keys, full screen and the screenshot, leave it).
        if (down && key != Key::F11 && key != Key::F12) ShowCursor(false);
        RefreshKeys(engine);
    }

    // A key is held while the keyboard or any controller holds it.
    void RefreshKeys(Engine& engine) {
        const KeyBindings::KeyStates keyboard = engine.keyBindings.Held(keyboard_);  // the game's keys
        for (std::size_t i = 1; i < static_cast<std::size_t>(Key::Count); ++i) {
            const Key k = static_cast<Key>(i);
            bool held = keyboard[i];
            for (const auto& [id, pad] : pads_) held = held || pad.state.Holds(k, engine.keyBindings);
            if (held != engine.input.GetKey(k)) engine.input.SetKey(k, held);
        }
    }

    void Pointer(Engine& engine, PointerEvent::Kind kind, float x, float y, int id) {
        PointerEvent e;
        e.kind = kind;
        e.canvas = {x, y};
        e.id = id;
        engine.input.PushPointer(e);
        engine.input.pointerPosition = e.canvas;
    }

    void OnFinger(Engine& engine, const SDL_TouchFingerEvent& f, Uint32 type) {
        // The renderer's logical size already rescales finger positions to the canvas (0..1).
        const float lx = f.x * kCanvasWidth, ly = f.y * kCanvasHeight;
        auto it = fingers_.find(f.fingerId);
        if (it == fingers_.end()) {
            if (type != SDL_FINGERDOWN) return;
            int id = 1;
            for (bool taken = true; taken; ++id) {
                taken = false;
                for (const auto& [fid, used] : fingers_) taken = taken || used == id;
                if (!taken) break;
            }
            it = fingers_.emplace(f.fingerId, id).first;
        }
        const int id = it->second;
        if (type == SDL_FINGERUP) fingers_.erase(it);
        Pointer(engine,
                type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                : type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                       : PointerEvent::Kind::Move,
                lx, ly, id);
    }

    void OpenPad(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (pads_.count(id)) {
            SDL_GameControllerClose(c);  // already open (added twice at start-up)
            return;
        }
        pads_[id].controller = c;
    }

    void ClosePad(Engine& engine, SDL_JoystickID id) {
        auto it = pads_.find(id);
        if (it == pads_.end()) return;
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
        RefreshKeys(engine);  // whatever it held is let go
    }

    void OnWindow(Engine& engine, const SDL_WindowEvent& w) {
        AudioMixer* mixer = engine.GetSystem<AudioMixer>();
        if (w.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            if (mixer) mixer->SetPaused(true);
            // Keys let go while away would otherwise stay held.
            keyboard_.fill(false);
            RefreshKeys(engine);
        } else if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            if (mixer) mixer->SetPaused(false);
        }
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                pacer_.SetFocused(w.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED:
                pacer_.SetHidden(true);
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_EXPOSED:
                pacer_.SetHidden(false);
                break;
            default:
                break;
        }
    }

    std::string ScreenshotName(Engine& engine) const {
        const std::string& dir = engine.device.dataFolder;
        if (dir.empty()) return "";
        const std::time_t t = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
        std::string path = dir + "/screenshot-" + stamp + ".png";
        for (int n = 2; std::filesystem::exists(path); ++n)
            path = dir + "/screenshot-" + stamp + "-" + std::to_string(n) + ".png";
        return path;
    }

    Engine* engine_ = nullptr;
    GlProbe probe_;
    RendererKind rendererKind_ = RendererKind::Software;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
    bool videoUp_ = false, padsUp_ = false;
    bool begun_ = false;  // OpenBeside has run (and said what it said)
    std::string rendererLine_;
    bool fullscreen_ = false, seenFullscreen_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};  // the window's place and size before it went full screen
    glm::ivec2 seenSize_{0};
    glm::ivec2 lastSize_{0};
    bool cursorShown_ = true;  // the size the window had in the last session
    FramePacer pacer_;
    float fixed_ = 0.0f;
    bool screenshotPending_ = false;
    Clock::time_point last_;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyboard_{};
    std::map<SDL_JoystickID, Pad> pads_;
    std::map<SDL_FingerID, int> fingers_;
};

const BackendRegistrar sdlRegistrar{"sdl", [] { return std::unique_ptr<Backend>(new SdlBackend()); }};

}  // namespace
}  // namespace rw
