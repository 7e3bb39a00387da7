// A back end runs the frame loop against a device: `headless` (no window, no audio device, input
// from a script or nothing; used by every test) or `sdl` (window, renderer, audio, controllers).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rw {

class Engine;

struct BackendOptions {
    bool windowed = false;
    bool fullscreen = false;
    float fixedFrameTime = 0.0f;    // > 0: every frame advances exactly this long (scripts, tests)
    std::string screenshotPath;     // write the last rendered frame here (PNG)
    std::string renderer = "auto";  // "auto", "gpu" or "software" (windowed back ends)
    // The window's size in the last session (0: fitted to the screen); a window back end keeps
    // it within the screen and above its smallest size.
    int windowWidth = 0, windowHeight = 0;
    // A file of extra controller mappings, in SDL's text format (the game's data/input/); the
    // player's own, from SDL_GAMECONTROLLERCONFIG, are read after it and win.
    std::string controllerMappings;
};

// Where a window back end's window stands: its windowed size (kept while full screen) and
// whether it is full screen. `known` is false for back ends without a window.
struct WindowPlace {
    bool known = false;
    int width = 0, height = 0;
    bool fullscreen = false;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Called as early as possible, before the data is loaded: a back end may start work that
    // can run beside the loading (the windowed one asks what OpenGL draws with).
    virtual void Prepare(const BackendOptions& options) { (void)options; }
    // Called while the data is being loaded on another thread, for the part of opening that needs
    // no engine (the windowed one starts its video and makes its window, hidden). On failure
    // returns false with one line in `error`, which the caller tells only once the data is known
    // to be sound. Open does it when it was not done first.
    virtual bool OpenBeside(const BackendOptions& options, std::string& error) {
        (void)options;
        (void)error;
        return true;
    }
    // Opens the device. On failure returns false with one line in `error`.
    virtual bool Open(Engine& engine, const BackendOptions& options, std::string& error) = 0;
    // Feeds this frame's input into engine.input (after Input::BeginFrame). False: the player quit.
    virtual bool PollEvents(Engine& engine) = 0;
    // Seconds since the previous frame (the fixed frame time when one is set).
    virtual float FrameTime() = 0;
    // Shows the frame that the engine's drawing systems produced.
    virtual void Present(Engine& engine) = 0;
    // Writes the last presented frame as PNG; false when this back end cannot.
    virtual bool Screenshot(Engine& engine, const std::string& path, std::string& error) {
        (void)engine;
        (void)path;
        error = "this back end draws nothing to capture";
        return false;
    }
    virtual WindowPlace Window() const { return {}; }
    // Tells the player something in a box of the system's, and returns once they close it (the
    // game is ending: nothing else is drawn). A back end without a screen does nothing.
    virtual void Tell(const std::string& title, const std::string& text) {
        (void)title;
        (void)text;
    }
    virtual void Close() {}
};

using BackendFactory = std::unique_ptr<Backend> (*)();
void RegisterBackend(const std::string& name, BackendFactory factory);
std::unique_ptr<Backend> CreateBackend(const std::string& name);  // nullptr when not built in

struct BackendRegistrar {
    BackendRegistrar(const char* name, BackendFactory f) { RegisterBackend(name, f); }
};

}  // namespace rw
