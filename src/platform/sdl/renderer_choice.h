// Which renderer draws the window: the GPU through OpenGL, or SDL's software renderer.
//
// On a machine without a GPU, OpenGL is itself a software rasterizer (llvmpipe, softpipe,
// swrast) that costs a hundred megabytes and a dozen threads to draw what the software renderer
// draws in a few. `auto` therefore asks first what OpenGL would draw with, in a child process
// (GlProbe), so the game maps the OpenGL driver only when it is going to use it, and creates the
// window once with the flags of the renderer chosen.
#pragma once

#include <string>

#include <sys/types.h>

namespace rw {

enum class RendererKind { Auto, Gpu, Software };

// "auto", "gpu", "software"; false for anything else.
bool ParseRendererKind(const std::string& text, RendererKind& out);
const char* RendererKindName(RendererKind kind);

// True for the names Mesa and others give their CPU rasterizers ("llvmpipe (LLVM 15.0.6, 256
// bits)", "softpipe", "Software Rasterizer", "swrast").
bool IsSoftwareRasterizer(const std::string& glRenderer);

// Whether the machine has a GPU device node (/dev/dri/renderD*, /dev/dri/card*, /dev/nvidia*).
bool HasGpuDevice(const std::string& devRoot = "/dev");

// GlProbe::Wait's answer when there was no GPU device to ask about.
inline constexpr const char* kNoGpuDevice = "no GPU device";

// What OpenGL draws with here, asked in a child process through EGL (no window): the child maps
// the driver and exits, the game stays small.
class GlProbe {
  public:
    GlProbe() = default;
    ~GlProbe();
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    // Forks the child; call early (before threads start) so it runs beside the data loading.
    // Without a GPU device under `devRoot` there is nothing to ask and no child is started.
    void Start(const std::string& devRoot = "/dev");
    bool started() const { return child_ > 0 || noDevice_; }
    // Waits up to `timeoutMs` for the answer. True with the GL renderer's name in `renderer`;
    // false with the reason in `renderer` (no EGL, no context, timed out).
    bool Wait(int timeoutMs, std::string& renderer);

  private:
    pid_t child_ = -1;
    int pipe_ = -1;
    bool noDevice_ = false;
};

struct RendererChoice {
    RendererKind kind = RendererKind::Software;  // Gpu or Software
    std::string reason;                          // one line for the log
};

// The decision: `asked` as given (command line or stored setting); for Auto, `probeOk` and
// `probeText` are the probe's answer.
RendererChoice ChooseRenderer(RendererKind asked, bool probeOk, const std::string& probeText);

}  // namespace rw
