// The window on a virtual X display: which renderer draws it and why, one window for either, and
// full screen that fills the screen (letterboxed where the screen is not 16:9), read back from
// the X server itself rather than from the renderer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <SDL.h>

#include "platform/backend.h"
#include "platform/render/sprite_renderer.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/settings.h"
#include "test_support.h"

#if defined(RW_HAVE_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <stb/stb_image.h>

namespace rw {
namespace {

// Judges the game's renderer choice and window handling, mostly by starting child processes under
// xvfb-run and reading what they leave behind. The RendererChoice tests need no display: they hand
// driver names and made-up device folders straight to the choice code. The Window tests run the
// built game, or this test program again, and judge it by exit status, log, settings database,
// screenshot or the screen itself. For full screen, the outer test sets RW_XVFB_INNER and
// RW_XVFB_RENDERER and starts this same executable, and only then does WindowInside run its body.
// Where xvfb-run or the game is not there, the tests that need it skip.
const char* kQuiet = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_AUDIODRIVER=dummy ";

// Asks the shell by exit status alone, with its output thrown away. The name is pasted into the
// command unquoted, so pass a plain command name.
bool Have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// A file that cannot be opened gives an empty string rather than an error, so a log that was never
// written shows up as a failed count or search in the caller.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Counts matches that do not overlap, since each search starts after the whole of the last match:
// "aa" is found twice in "aaaa". The word must not be empty, or the search would never move on.
int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

TEST(RendererChoice, NamesAndDecisions) {
    // Starts at a value that neither successful parse below gives, so each comparison shows that
    // the parse wrote its result.
    RendererKind k = RendererKind::Gpu;
    EXPECT_TRUE(ParseRendererKind("software", k));
    EXPECT_EQ(k, RendererKind::Software);
    EXPECT_TRUE(ParseRendererKind("auto", k));
    EXPECT_EQ(k, RendererKind::Auto);
    // Names are matched with their case: "gpu" is a renderer's name on the command line, "GPU" is
    // refused.
    EXPECT_FALSE(ParseRendererKind("GPU", k));
    EXPECT_FALSE(ParseRendererKind("", k));

    struct Case {
        const char* glRenderer;
        bool software;
    };
    for (const Case& c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
          Case{"Mesa X11 swrast", true}, Case{"Software Rasterizer", true},
          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, Case{"AMD Radeon RX 580 (radeonsi)", false}}) {
        SCOPED_TRACE(c.glRenderer);
        EXPECT_EQ(IsSoftwareRasterizer(c.glRenderer), c.software);
        // The probe counts as having worked here, so the driver's name alone decides: llvmpipe
        // leads to Software, a GeForce to Gpu.
        const RendererChoice auto_ = ChooseRenderer(RendererKind::Auto, true, c.glRenderer);
        EXPECT_EQ(auto_.kind, c.software ? RendererKind::Software : RendererKind::Gpu);
        // The reason has to quote the driver's name, so whoever reads it can see what the decision
        // rested on.
        EXPECT_NE(auto_.reason.find(c.glRenderer), std::string::npos) << auto_.reason;
    }
    // A failed probe, or no GPU at all, draws in software; what was asked for is taken as asked.
    EXPECT_EQ(ChooseRenderer(RendererKind::Auto, false, "no OpenGL context could be made").kind,
              RendererKind::Software);
    EXPECT_EQ(ChooseRenderer(RendererKind::Auto, false, kNoGpuDevice).kind, RendererKind::Software);
    EXPECT_EQ(ChooseRenderer(RendererKind::Gpu, false, "").kind, RendererKind::Gpu);
    EXPECT_EQ(ChooseRenderer(RendererKind::Software, true, "Mesa Intel(R) UHD").kind, RendererKind::Software);
}

TEST(RendererChoice, GpuDeviceNodes) {
    namespace fs = std::filesystem;
    const std::string dev = test::TempDir("gpu-dev");
    EXPECT_FALSE(HasGpuDevice(dev));
    fs::create_directories(dev + "/dri/by-path");
    EXPECT_FALSE(HasGpuDevice(dev)) << "a folder of links is not a device";
    // An ordinary file of one byte is enough for the check, so the test needs neither a real
    // device nor the rights to make one.
    std::ofstream(dev + "/dri/renderD128").put('\0');
    EXPECT_TRUE(HasGpuDevice(dev));
    // The dri folder goes first, so that nvidiactl has to count as a device on its own.
    fs::remove_all(dev + "/dri");
    std::ofstream(dev + "/nvidiactl").put('\0');
    EXPECT_TRUE(HasGpuDevice(dev));

    // With no device the probe asks nothing: no child, and the answer says why.
    const std::string none = test::TempDir("gpu-none");
    GlProbe probe;
    probe.Start(none);
    std::string text;
    EXPECT_FALSE(probe.Wait(1000, text));
    EXPECT_EQ(text, kNoGpuDevice);
    // The failed answer and its text go on to the choice just as Wait gave them, and must end in
    // software.
    EXPECT_EQ(ChooseRenderer(RendererKind::Auto, false, text).kind, RendererKind::Software);
}

// The real game on each renderer (software from the stored setting, gpu from the command line):
// the log names the renderer once, X sees one window made, the
// software renderer never loads an OpenGL driver, and the picture is the game's.
TEST(Window, EachRendererDrawsTheGameInOneWindow) {
    if (!Have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string game = std::string(RW_BINARY_DIR) + "/realmwave";
    if (!std::filesystem::exists(game)) GTEST_SKIP() << "the game is not built";
    const bool xev = Have("xev");
    for (const char* renderer : {"software", "gpu"}) {
        SCOPED_TRACE(renderer);
        const std::string dir = test::TempDir(std::string("renderer-") + renderer);
        const std::string shot = dir + "/shot.png";
        const bool fromSetting = std::string(renderer) == "software";
        if (fromSetting) {
            // Only the software run gets a stored setting, and its command line below names no
            // renderer, so the log can say "software" only if the game read the setting or chose
            // so itself.
            std::filesystem::create_directories(dir + "/data");
            std::string error;
            auto store = SqliteSettings::Open(dir + "/data/settings.db", error);
            ASSERT_NE(store, nullptr) << error;
            ASSERT_TRUE(store->Set("renderer", renderer));
        }
        // xev watches the root for windows made; LD_DEBUG lists every library the game loads.
        const std::string script = dir + "/run.sh";
        // xev starts first, with half a second to begin listening before the game makes its
        // window. LD_DEBUG stands before the game's command only, so xev's own libraries are not
        // listed. The game's exit status is saved at once, because the sleep and kill that follow
        // would replace it, and the script ends with it so that the caller sees a crash.
        std::ofstream(script) << (xev ? "xev -root -event substructure > '" + dir +
                                            "/xev.txt' 2>&1 &\nxev=$!\nsleep 0.5\n"
                                      : std::string())
                              << "LD_DEBUG=files LD_DEBUG_OUTPUT='" << dir << "/ld' '" << game
                              << "' --windowed --verbose --scene practice"
                              << (fromSetting ? std::string()
                                              : std::string(" --fresh-data --renderer ") + renderer)
                              << " --frames 30 --screenshot '" << shot << "' --data-dir '" << dir
                              << "/data' > '" << dir << "/log.txt' 2>&1\nstatus=$?\n"
                              << (xev ? "sleep 0.3\nkill $xev\n" : "") << "exit $status\n";
        // The settings in kQuiet reach every process started here. A caller's ASAN_OPTIONS is kept
        // in front: "abort_on_error=1" becomes "abort_on_error=1:detect_leaks=0", while an unset
        // one gives just "detect_leaks=0". A game that hangs is stopped after 120 seconds and
        // fails by its status, and -a picks a free display number, so runs side by side do not
        // clash.
        const std::string cmd =
            std::string(kQuiet) + "timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' sh '" + script + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir << "/log.txt";

        const std::string log = ReadFile(dir + "/log.txt");
        EXPECT_EQ(Count(log, "realmwave: renderer: "), 1) << log;
        // The " (" after the name makes sure that the name ends there and that a reason in
        // brackets follows.
        EXPECT_NE(log.find(std::string("realmwave: renderer: ") + renderer + " ("), std::string::npos) << log;
        if (xev) {
            // Windows made directly under the root are reported here, so a window thrown away and
            // made again for another renderer would count as two.
            EXPECT_EQ(Count(ReadFile(dir + "/xev.txt"), "CreateNotify"), 1) << "see " << dir << "/xev.txt";
        }

        // The loader adds the process id to the name, as in ld.1234, and writes a file for each
        // process. All are joined, so a library loaded by a child of the game counts too.
        std::string loaded;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().rfind("ld.", 0) == 0)
                loaded += ReadFile(entry.path().string());
        // One of these names is enough. The gpu run must show one, which also proves that the
        // listing works and that its absence in the software run means something.
        const bool openGl = loaded.find("_dri.so") != std::string::npos ||
                            loaded.find("libGLX") != std::string::npos ||
                            loaded.find("libEGL") != std::string::npos;
        EXPECT_EQ(openGl, std::string(renderer) == "gpu") << "see " << dir << "/ld.*";

        int w = 0, h = 0, n = 0;
        // Asking for 4 channels makes each pixel four bytes apart whatever the file holds, which
        // the indexing below relies on.
        unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr);
        std::set<std::uint32_t> colours;
        // Every seventh pixel is enough for a sample. Bytes 7f, b2, e5 pack into 0x7fb2e5, the sky
        // colour looked for below, and more than 20 colours rule out a blank or flat picture.
        for (int i = 0; i < w * h; i += 7)
            colours.insert(px[i * 4] << 16 | px[i * 4 + 1] << 8 | px[i * 4 + 2]);
        stbi_image_free(px);
        EXPECT_GT(colours.size(), 20u);
        EXPECT_TRUE(colours.count(0x7fb2e5)) << "the practice field's sky is missing";
    }
}

TEST(Window, SizeAndFullScreenAreRememberedBetweenStarts) {
    if (!Have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string game = std::string(RW_BINARY_DIR) + "/realmwave";
    if (!std::filesystem::exists(game)) GTEST_SKIP() << "the game is not built";
    // The fitted window on this screen would be 1088 x 612: a stored size is taken instead, and
    // written back when the game ends; full screen keeps the windowed size to come back to.
    struct Case {
        bool stored;
        int fullScreen, width, height;  // what is stored before, and the size stored after
    };
    // With nothing stored, the game must write the fitted size itself, 85 percent of the screen
    // each way. The last case starts in full screen on a 1280 x 720 screen and must still store
    // 1024 x 576, not the screen's size.
    for (const Case c : {Case{false, 0, 1088, 612}, Case{true, 0, 1024, 576}, Case{true, 1, 1024, 576}}) {
        const int fullScreen = c.fullScreen;
        SCOPED_TRACE(std::to_string(c.stored) + "/" + std::to_string(fullScreen));
        const std::string dir =
            test::TempDir("window-remembered-" + std::to_string(c.stored) + std::to_string(fullScreen));
        std::filesystem::create_directories(dir + "/data");
        std::string error;
        if (c.stored) {
            auto store = SqliteSettings::Open(dir + "/data/settings.db", error);
            ASSERT_NE(store, nullptr) << error;
            ASSERT_TRUE(store->SetInt("windowWidth", 1024));  // the smallest window there is
            ASSERT_TRUE(store->SetInt("windowHeight", 576));
            ASSERT_TRUE(store->SetInt("fullScreen", fullScreen));
        }
        // No --windowed or --fresh-data here, so the stored values are what decides the window.
        const std::string cmd = std::string(kQuiet) + "timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                                game + "' --scene practice --renderer software --frames 20 --data-dir '" +
                                dir + "/data' > '" + dir + "/log.txt' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir << "/log.txt";
        auto store = SqliteSettings::Open(dir + "/data/settings.db", error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->GetInt("windowWidth"), c.width);
        EXPECT_EQ(store->GetInt("windowHeight"), c.height);
        EXPECT_EQ(store->GetInt("fullScreen"), fullScreen);
    }
}

#if defined(RW_HAVE_X11)
// What the X server shows, read from the root window.
struct ScreenShot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    // Rows lie one after another without padding: on a screen 1280 wide, At(3, 2) reads entry
    // 2563. There is no range check, so x and y must lie on the screen.
    std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// Opens its own connection to the display named by the environment, apart from SDL's, so it sees
// what the server really shows. On failure it returns false, leaves out untouched and closes what
// it opened.
bool CaptureScreen(ScreenShot& out) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    XGetWindowAttributes(d, root, &a);
    XImage* im = XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                           AllPlanes, ZPixmap);
    if (!im) {
        XCloseDisplay(d);
        return false;
    }
    out.width = a.width;
    out.height = a.height;
    out.rgb.resize(static_cast<std::size_t>(a.width) * a.height);
    // The mask drops the bits above the colour, so on the 24-bit screens used here a value
    // compares directly with 0xRRGGBB.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            out.rgb[static_cast<std::size_t>(y) * a.width + x] = XGetPixel(im, x, y) & 0xffffffu;
    XDestroyImage(im);
    XCloseDisplay(d);
    return true;
}

// Inside the virtual display the test below starts: full screen, back to a window and full
// screen again, each time read from the screen.
TEST(WindowInside, FullScreenFillsTheScreen) {
    const char* renderer = std::getenv("RW_XVFB_RENDERER");
    // Both variables are needed, so an ordinary run of all the tests skips this one instead of
    // opening a full-screen window on the user's own display.
    if (!std::getenv("RW_XVFB_INNER") || !renderer)
        GTEST_SKIP() << "runs under Window.FullScreenAtTwoScreenSizes";
    test::TestGame game{test::MakeData({{"art/a.json", R"({"format": 1, "pixelsPerUnit": 1, "sprites": {
        "red": {"size": [2, 2], "shapes": [{"rect": [0, 0, 2, 2], "color": "#ff0000"}]}}})"}})};
    Engine& e = *game.engine;
    GameObject* c = e.CreateObject("Cam");
    c->tag = "MainCamera";
    c->transform.SetPosition({0, 0, -10});
    auto* cam = c->AddComponent<Camera>();
    // The view is 10 units high, so the red sprite, 2 units across, takes a fifth of the canvas
    // height: it covers the middle but stays far from the corners, which must be blue.
    cam->orthographicSize = 5.0f;
    cam->backgroundColor = {0, 0, 1, 1};
    e.CreateObject("red")->AddComponent<SpriteRenderer>()->sprite = "red";

    auto backend = CreateBackend("sdl");
    ASSERT_NE(backend, nullptr);
    BackendOptions options;
    options.fullscreen = true;
    options.renderer = renderer;
    options.fixedFrameTime = 1.0f / 60.0f;
    std::string error;
    ASSERT_TRUE(backend->Open(e, options, error)) << error;
    // Events pushed by f11 below are only taken in by PollEvents here, so a key press needs frames
    // after it before anything is checked.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            e.input.BeginFrame();
            backend->PollEvents(e);
            e.Frame(backend->FrameTime());
            backend->Present(e);
            SDL_Delay(10);  // the X server takes the picture in its own time
        }
    };
    // The canvas is the largest 16:9 rectangle in the middle of the screen; blue all over it
    // (the camera's background, the red sprite in the middle), black bars outside.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ScreenShot s;
        // A failed capture leaves only this lambda; the test itself goes on to its next step.
        ASSERT_TRUE(CaptureScreen(s));
        // The smaller ratio fits both ways. At 1280 x 1024 it is 0.667, not 0.948, so the canvas
        // is 1280 x 720 with x0 = 0 and y0 = 152; at 1920 x 1080 it is 1 and there are no bars.
        const float scale = std::min(s.width / 1920.0f, s.height / 1080.0f);
        const int cw = static_cast<int>(1920 * scale), ch = static_cast<int>(1080 * scale);
        const int x0 = (s.width - cw) / 2, y0 = (s.height - ch) / 2;
        constexpr int kIn = 3;  // away from the edge, where rounding may fall either way
        constexpr std::uint32_t kBlue = 0x0000ff, kRed = 0xff0000;
        EXPECT_EQ(s.At(x0 + kIn, y0 + kIn), kBlue);
        EXPECT_EQ(s.At(x0 + cw - 1 - kIn, y0 + kIn), kBlue);
        EXPECT_EQ(s.At(x0 + kIn, y0 + ch - 1 - kIn), kBlue);
        EXPECT_EQ(s.At(x0 + cw - 1 - kIn, y0 + ch - 1 - kIn), kBlue);
        EXPECT_EQ(s.At(s.width / 2, s.height / 2), kRed);
        // A bar is sampled only when it is deeper than the sampling distance, otherwise the point
        // would fall on the canvas. At 1280 x 1024 the samples are rows 3 and 1020, inside bars of
        // 152 rows each.
        if (y0 > kIn) {
            EXPECT_EQ(s.At(s.width / 2, kIn), 0u) << "a bar above";
            EXPECT_EQ(s.At(s.width / 2, s.height - 1 - kIn), 0u) << "a bar below";
        }
        if (x0 > kIn) {
            EXPECT_EQ(s.At(kIn, s.height / 2), 0u) << "a bar on the left";
            EXPECT_EQ(s.At(s.width - 1 - kIn, s.height / 2), 0u) << "a bar on the right";
        }
    };
    // Goes through SDL's event queue as a real key would, press and release both. SDL copies the
    // event when it is pushed, so the same variable can be changed and pushed again.
    auto f11 = [&] {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.state = SDL_PRESSED;
        k.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&k);
        k.type = SDL_KEYUP;
        k.key.state = SDL_RELEASED;
        SDL_PushEvent(&k);
    };
    frames(20);
    check("at the start");
    f11();
    frames(20);
    EXPECT_FALSE(e.device.requestedFullscreen);
    {
        // The request flag tells only what the engine wants; this reads what the screen shows. At
        // 1920 x 1080 a window still in full screen would put blue at this corner, while the bare
        // root is black.
        ScreenShot s;
        ASSERT_TRUE(CaptureScreen(s));
        EXPECT_EQ(s.At(1, 1), 0u) << "the window still covers the corner";
    }
    f11();
    frames(20);
    EXPECT_TRUE(e.device.requestedFullscreen);
    check("full screen again");
    backend->Close();
}

TEST(Window, FullScreenAtTwoScreenSizes) {
    if (std::getenv("RW_XVFB_INNER")) GTEST_SKIP() << "already inside";
    if (!Have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    // The link leads to the running executable, so the child is this same build wherever it was
    // started from.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const char* renderer : {"software", "gpu"}) {
        for (const char* screen : {"1920x1080x24", "1280x1024x24"}) {
            SCOPED_TRACE(std::string(renderer) + " " + screen);
            const std::string dir = test::TempDir(std::string("fullscreen-") + renderer + "-" + screen);
            const std::string cmd = std::string(kQuiet) + "RW_XVFB_INNER=1 RW_XVFB_RENDERER=" + renderer +
                                    " timeout 120 xvfb-run -a -s '-screen 0 " + screen + "' '" + self +
                                    "' --gtest_filter='WindowInside.FullScreenFillsTheScreen' > '" + dir +
                                    "/log.txt' 2>&1";
            // Checked without stopping, so one failing pair of renderer and screen does not keep
            // the others from running. A failed check in the child makes its exit status nonzero.
            EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << dir << "/log.txt";
        }
    }
}
#endif

}  // namespace
}  // namespace rw
