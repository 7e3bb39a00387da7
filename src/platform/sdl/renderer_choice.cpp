/*
 * Decides between GPU and software drawing by finding out what OpenGL would draw with.
 * GlProbe::Start forks a child that loads EGL, makes a tiny off-screen context and writes one
 * answer into a pipe; Wait collects that answer, and ChooseRenderer weighs it against what was
 * asked for. The driver work happens in the child so that a crash or hang in a driver does not
 * take the game down. Start does not wait for the child, so other work can go on until Wait is
 * called.
 */
#include "platform/sdl/renderer_choice.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace rw {

namespace {

// The few EGL names the probe needs, declared here so that nothing of EGL (or the X headers it
// pulls in) reaches the game: the library is opened by name in the child only.
using EglInt = std::int32_t;
using EglBool = unsigned int;
using EglEnum = unsigned int;
using EglHandle = void*;
constexpr EglInt kEglNone = 0x3038;
constexpr EglInt kEglSurfaceType = 0x3033;
constexpr EglInt kEglPbufferBit = 0x0001;
constexpr EglInt kEglRenderableType = 0x3040;
constexpr EglInt kEglOpenGlBit = 0x0008;
constexpr EglInt kEglOpenGlEs2Bit = 0x0004;
constexpr EglInt kEglWidth = 0x3057;
constexpr EglInt kEglHeight = 0x3056;
constexpr EglInt kEglContextClientVersion = 0x3098;
constexpr EglEnum kEglOpenGlApi = 0x30A2;
constexpr EglEnum kEglOpenGlEsApi = 0x30A0;
constexpr unsigned kGlRenderer = 0x1F01;
// The longest answer the child sends back.
constexpr std::size_t kAnswerLimit = 512;

// Copies the pointer's bits, because C++ does not promise that a cast from an object pointer to a
// function pointer works; the assertion makes sure both have the same size.
template <class F>
F AsFunction(void* p) {
    F f = nullptr;
    static_assert(sizeof f == sizeof p);
    std::memcpy(&f, &p, sizeof f);
    return f;
}

// A name the library lacks gives a null function pointer, which AskEgl tests for before it calls
// anything.
template <class F>
F Symbol(void* lib, const char* name) {
    return AsFunction<F>(dlsym(lib, name));
}

// Runs in the child: "+<renderer name>" or "-<why not>".
std::string AskEgl() {
    void* lib = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return "-no EGL library (libEGL.so.1)";
    using GetProc = void* (*)(const char*);
    const auto getProc = Symbol<GetProc>(lib, "eglGetProcAddress");
    const auto getDisplay = Symbol<EglHandle (*)(EglHandle)>(lib, "eglGetDisplay");
    const auto initialize = Symbol<EglBool (*)(EglHandle, EglInt*, EglInt*)>(lib, "eglInitialize");
    const auto bindApi = Symbol<EglBool (*)(EglEnum)>(lib, "eglBindAPI");
    const auto chooseConfig =
        Symbol<EglBool (*)(EglHandle, const EglInt*, EglHandle*, EglInt, EglInt*)>(lib, "eglChooseConfig");
    const auto createPbuffer =
        Symbol<EglHandle (*)(EglHandle, EglHandle, const EglInt*)>(lib, "eglCreatePbufferSurface");
    const auto createContext =
        Symbol<EglHandle (*)(EglHandle, EglHandle, EglHandle, const EglInt*)>(lib, "eglCreateContext");
    const auto makeCurrent =
        Symbol<EglBool (*)(EglHandle, EglHandle, EglHandle, EglHandle)>(lib, "eglMakeCurrent");
    if (!getProc || !getDisplay || !initialize || !bindApi || !chooseConfig || !createPbuffer ||
        !createContext || !makeCurrent)
        return "-the EGL library lacks its core functions";
    EglHandle display = getDisplay(nullptr);
    EglInt major = 0, minor = 0;
    if (!display || !initialize(display, &major, &minor)) return "-EGL found no display";
    // Desktop OpenGL first (what the renderer uses), OpenGL ES 2 where only that exists.
    for (const bool es : {false, true}) {
        if (!bindApi(es ? kEglOpenGlEsApi : kEglOpenGlApi)) continue;
        const EglInt want[] = {kEglSurfaceType, kEglPbufferBit, kEglRenderableType,
                               es ? kEglOpenGlEs2Bit : kEglOpenGlBit, kEglNone};
        EglHandle config = nullptr;
        EglInt found = 0;
        // eglChooseConfig can succeed and still match nothing, so the count is tested as well as
        // the result.
        if (!chooseConfig(display, want, &config, 1, &found) || found < 1) continue;
        // One pixel is enough: nothing is drawn, the surface is there just so that a context can
        // be made current.
        const EglInt size[] = {kEglWidth, 1, kEglHeight, 1, kEglNone};
        EglHandle surface = createPbuffer(display, config, size);
        const EglInt esVersion[] = {kEglContextClientVersion, 2, kEglNone};
        // The version attribute is passed for OpenGL ES alone; desktop OpenGL gets no attributes
        // and so the default version.
        EglHandle context = createContext(display, config, nullptr, es ? esVersion : nullptr);
        if (!surface || !context || !makeCurrent(display, surface, surface, context)) continue;
        // glGetString answers only while a context is current, so this has to come after
        // makeCurrent.
        const auto getString = AsFunction<const unsigned char* (*)(unsigned)>(getProc("glGetString"));
        const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
        if (name) return "+" + std::string(reinterpret_cast<const char*>(name));
    }
    return "-no OpenGL context could be made";
}

}  // namespace

bool ParseRendererKind(const std::string& text, RendererKind& out) {
    // Compares with RendererKindName, so the spellings live in one place. An unknown text leaves
    // `out` untouched.
    for (const RendererKind k : {RendererKind::Auto, RendererKind::Gpu, RendererKind::Software}) {
        if (text == RendererKindName(k)) {
            out = k;
            return true;
        }
    }
    return false;
}

const char* RendererKindName(RendererKind kind) {
    switch (kind) {
        case RendererKind::Gpu:
            return "gpu";
        case RendererKind::Software:
            return "software";
        case RendererKind::Auto:
            break;
    }
    return "auto";
}

bool HasGpuDevice(const std::string& devRoot) {
    std::error_code ec;
    // With the error code a missing directory gives an empty loop instead of an exception, and the
    // checks below still run.
    for (const auto& entry : std::filesystem::directory_iterator(devRoot + "/dri", ec)) {
        const std::string name = entry.path().filename().string();
        // Matches by prefix, since the nodes are numbered: "renderD128", "card0".
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    // The vendor driver that does not go through DRI has device nodes of its own.
    return std::filesystem::exists(devRoot + "/nvidiactl", ec) ||
           std::filesystem::exists(devRoot + "/nvidia0", ec);
}

bool IsSoftwareRasterizer(const std::string& glRenderer) {
    // Lower-cased first, so "SwiftShader" matches the word "swiftshader" in the list.
    std::string lower = glRenderer;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// Covers a probe that was started but not waited for: the child is killed first, so waitpid
// returns soon and leaves no zombie. After a finished Wait both members are -1 and nothing is
// done.
GlProbe::~GlProbe() {
    if (pipe_ >= 0) close(pipe_);
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
}

void GlProbe::Start(const std::string& devRoot) {
    if (child_ > 0 || noDevice_) return;
    // Without a GPU there is nothing to ask: OpenGL could only be a software rasterizer.
    if (!HasGpuDevice(devRoot)) {
        noDevice_ = true;
        return;
    }
    int fds[2];
    // On failure child_ stays unset, and Wait then reports that the check could not start.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
        // The child: drivers may complain on stderr about what they do not find; that is the
        // answer, not news for the player.
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDERR_FILENO);
        std::string answer = AskEgl();
        if (answer.size() > kAnswerLimit) answer.resize(kAnswerLimit);
        // The answer is cut to kAnswerLimit bytes, which fits in an empty pipe, so the child can
        // finish even before the parent reads.
        const ssize_t ignored = write(fds[1], answer.data(), answer.size());
        (void)ignored;
        _exit(0);  // no destructors or exit handlers of the game in the child
    }
    // The parent must give up its copy of the write end; otherwise read in Wait would not see the
    // end of the data when the child exits.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    child_ = pid;
    pipe_ = fds[0];
}

// On true `renderer` is the name OpenGL gave, on false the reason there is none. The child is used
// up by the call, so a second Wait without a new Start reports that the check could not start.
bool GlProbe::Wait(int timeoutMs, std::string& renderer) {
    if (noDevice_) {
        renderer = kNoGpuDevice;
        return false;
    }
    if (child_ <= 0) {
        renderer = "the OpenGL check could not start";
        return false;
    }
    std::string answer;
    char buf[256];
    bool timedOut = false;
    for (;;) {
        pollfd p{pipe_, POLLIN, 0};
        const int ready = poll(&p, 1, timeoutMs);
        // A signal that arrives during the wait is not an answer, so the poll is repeated.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        const ssize_t n = read(pipe_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the data: the child has exited and its end of the pipe is closed.
        if (n <= 0) break;
        answer.append(buf, static_cast<std::size_t>(n));
        if (answer.size() > kAnswerLimit) break;
    }
    close(pipe_);
    pipe_ = -1;
    // Has to come before waitpid, which would otherwise block for as long as the child hangs.
    if (timedOut) kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    child_ = -1;
    if (timedOut) {
        renderer = "the OpenGL check took longer than " + std::to_string(timeoutMs) + " ms";
        return false;
    }
    // A child that died inside a driver closes the pipe without writing. Returning here also keeps
    // the first-character access below within the string.
    if (answer.empty()) {
        renderer = "the OpenGL check ended without an answer";
        return false;
    }
    renderer = answer.substr(1);
    return answer[0] == '+';
}

RendererChoice ChooseRenderer(RendererKind asked, bool probeOk, const std::string& probeText) {
    // Tested ahead of the general failure below so that a machine without a GPU gets its own
    // explanation.
    if (asked == RendererKind::Auto && !probeOk && probeText == kNoGpuDevice)
        return {RendererKind::Software, "no GPU device here, so OpenGL could only draw in software"};
    // An explicit request wins whatever the probe found: Gpu is returned even when probeOk is
    // false.
    switch (asked) {
        case RendererKind::Gpu:
            return {RendererKind::Gpu, "asked for"};
        case RendererKind::Software:
            return {RendererKind::Software, "asked for"};
        case RendererKind::Auto:
            break;
    }
    if (!probeOk) return {RendererKind::Software, "OpenGL is not available: " + probeText};
    // A working context is not enough: if the probe answers "llvmpipe", OpenGL would itself draw
    // on the CPU, so Auto gives Software.
    if (IsSoftwareRasterizer(probeText))
        return {RendererKind::Software, "OpenGL here is " + probeText + ", itself a software rasterizer"};
    return {RendererKind::Gpu, "OpenGL draws with " + probeText};
}

}  // namespace rw
