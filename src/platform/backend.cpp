#include "platform/backend.h"

#include <chrono>
#include <map>

#include "platform/engine.h"
#include "platform/sdl/sdl_draw.h"

namespace rw {

static std::map<std::string, BackendFactory>& Factories() {
    static std::map<std::string, BackendFactory> f;
    return f;
}

void RegisterBackend(const std::string& name, BackendFactory factory) {
    Factories()[name] = factory;
}

std::unique_ptr<Backend> CreateBackend(const std::string& name) {
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second();
}

namespace {

// No window and no devices: frames advance by the fixed frame time (or real time when none).
class HeadlessBackend final : public Backend {
  public:
    bool Open(Engine&, const BackendOptions& options, std::string&) override {
        fixed_ = options.fixedFrameTime;
        last_ = std::chrono::steady_clock::now();
        return true;
    }
    bool PollEvents(Engine&) override { return true; }
    float FrameTime() override {
        if (fixed_ > 0.0f) return fixed_;
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return dt;
    }
    void Present(Engine&) override {}
    // No window, but the frame can still be drawn into a picture.
    bool Screenshot(Engine& engine, const std::string& path, std::string& error) override {
        return WriteOffscreenPng(engine, path, error);
    }

  private:
    float fixed_ = 0.0f;
    std::chrono::steady_clock::time_point last_;
};

const BackendRegistrar headlessRegistrar{"headless",
                                         [] { return std::unique_ptr<Backend>(new HeadlessBackend()); }};

}  // namespace
}  // namespace rw
