// Pictures on SDL's software renderer, the controller and keyboard tables, and a real window
// under a virtual X display.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <SDL.h>

#include "platform/audio/audio_mixer.h"
#include "platform/backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/sdl/sdl_input.h"
#include "test_support.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace rw {
namespace {

const char* kArt = R"({"format": 1, "pixelsPerUnit": 1, "sprites": {
    "red": {"size": [2, 2], "shapes": [{"rect": [0, 0, 2, 2], "color": "#ff0000"}]},
    "dot": {"size": [4, 4], "shapes": [{"circle": [2, 2, 2], "color": "#00ff00"}]},
    "half": {"rows": ["rg", "rg"], "palette": {"r": "#ff0000", "g": "#00ff00"}}}})";

glm::u8vec4 PixelAt(const Image& img, int x, int y) {
    const std::uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

struct Scene {
    test::TestGame game{test::MakeData({{"art/a.json", kArt}})};
    Engine& e = *game.engine;
    Scene() {
        GameObject* c = e.CreateObject("Cam");
        c->tag = "MainCamera";
        c->transform.SetPosition({0, 0, -10});
        auto* cam = c->AddComponent<Camera>();
        cam->orthographicSize = 5.0f;
        cam->backgroundColor = {0, 0, 1, 1};
    }
    SpriteRenderer* Sprite(const char* sprite, glm::vec3 pos) {
        GameObject* o = e.CreateObject(sprite);
        o->transform.SetPosition(pos);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        return sr;
    }
};

TEST(Offscreen, SpritesTintAndLetterbox) {
    Scene s;
    s.Sprite("red", {-4, 0, 0});                          // 2 x 2 units left of centre
    SpriteRenderer* frozen = s.Sprite("dot", {4, 0, 0});  // flat tint: the disc in the tint only
    frozen->flatTint = true;
    frozen->color = {1, 1, 1, 1};
    s.Sprite("red", {0, 0, 0})->color = {1, 1, 1, 0.5f};  // half see-through over the blue
    s.game.Frames(1);
    CanvasOf(s.e).FillRect({0, 0, 192, 108}, {1, 1, 0, 1});

    Image img;
    std::string error;
    ASSERT_TRUE(RenderOffscreen(s.e, 192, 108, img, error)) << error;
    ASSERT_EQ(img.width, 192);
    // 10.8 px per unit at this size: the centre of the left sprite is 4 units left of centre.
    EXPECT_EQ(PixelAt(img, 96 - 43, 54), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(img, 96 + 43, 54), glm::u8vec4(255, 255, 255, 255));  // silhouette in white
    const glm::u8vec4 mid = PixelAt(img, 96, 54);
    EXPECT_NEAR(mid.r, 128, 2);
    EXPECT_NEAR(mid.b, 127, 2);
    EXPECT_EQ(PixelAt(img, 150, 100), glm::u8vec4(0, 0, 255, 255));  // the camera's background
    EXPECT_EQ(PixelAt(img, 5, 5), glm::u8vec4(255, 255, 0, 255));    // the canvas, over the world

    // A square picture letterboxes the 16:9 canvas: black bars above and below.
    Image square;
    ASSERT_TRUE(RenderOffscreen(s.e, 160, 160, square, error)) << error;
    EXPECT_EQ(square.height, 90);                    // only the canvas area is read back
    EXPECT_NEAR(PixelAt(square, 80, 45).r, 128, 2);  // the same half-red-over-blue middle
    EXPECT_NEAR(PixelAt(square, 80, 45).b, 127, 2);
}

// Mirrored and turned sprites land the right way round, drawn small (scaled by the renderer)
// and large (from the prepared copies of the software path).
TEST(Offscreen, MirrorAndTurn) {
    struct Case {
        bool flipX;
        float turn;                 // degrees, counter-clockwise in the world
        glm::ivec2 redAt, greenAt;  // which way from the centre each half lies
    };
    const std::vector<Case> cases{
        {false, 0, {-1, 0}, {1, 0}},   {true, 0, {1, 0}, {-1, 0}},
        {false, 90, {0, 1}, {0, -1}},  // the right half turns to the top
        {false, 180, {1, 0}, {-1, 0}}, {true, -90, {0, 1}, {0, -1}},
        {false, 30, {-1, 0}, {1, 0}},
    };
    for (int width : {192, 768}) {
        const int height = width * 9 / 16;
        const int half = width / 38;  // a quarter of the 2-unit sprite, in output pixels
        for (const auto& c : cases) {
            Scene s;
            SpriteRenderer* sr = s.Sprite("half", {0, 0, 0});
            sr->flipX = c.flipX;
            sr->transform().SetEulerZ(c.turn);
            s.game.Frames(1);
            Image img;
            std::string error;
            ASSERT_TRUE(RenderOffscreen(s.e, width, height, img, error)) << error;
            const glm::ivec2 mid{width / 2, height / 2};
            const glm::ivec2 red = mid + c.redAt * half, green = mid + c.greenAt * half;
            EXPECT_EQ(PixelAt(img, red.x, red.y), glm::u8vec4(255, 0, 0, 255))
                << width << " " << c.flipX << " " << c.turn;
            EXPECT_EQ(PixelAt(img, green.x, green.y), glm::u8vec4(0, 255, 0, 255))
                << width << " " << c.flipX << " " << c.turn;
        }
    }
}

// Triangles (radial fills, lines) take their colour from their vertices only, whatever tint
// the quad before them left on a shared texture.
TEST(Offscreen, TrianglesKeepTheirOwnColour) {
    Scene s;
    s.game.Frames(1);
    Canvas& c = CanvasOf(s.e);
    c.FillRect({0, 0, 960, 1080}, {1, 0, 0, 1});
    const glm::vec4 green{0, 1, 0, 1};
    c.Triangles("", {{{0, 0}, {0, 0}, green}, {{960, 0}, {0, 0}, green}, {{0, 1080}, {0, 0}, green}});
    c.Image({960, 0, 960, 1080}, "red", {0, 0, 1, 1}, {0, 0, 1, 1}, 0.0f, true);  // flat blue
    c.Triangles("red", {{{960, 1080}, {0, 0}, glm::vec4(1)},
                        {{1920, 1080}, {1, 0}, glm::vec4(1)},
                        {{1920, 540}, {1, 1}, glm::vec4(1)}});
    Image img;
    std::string error;
    ASSERT_TRUE(RenderOffscreen(s.e, 192, 108, img, error)) << error;
    EXPECT_EQ(PixelAt(img, 10, 10), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(PixelAt(img, 80, 100), glm::u8vec4(255, 0, 0, 255));  // below the triangle
    EXPECT_EQ(PixelAt(img, 110, 10), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(PixelAt(img, 185, 100), glm::u8vec4(255, 0, 0, 255));  // the red sprite, untinted
}

TEST(Offscreen, WritesAPng) {
    Scene s;
    s.Sprite("red", {0, 0, 0});
    s.game.Frames(1);
    const std::string path = test::TempDir("offscreen") + "/shot.png";
    std::string error;
    ASSERT_TRUE(WriteOffscreenPng(s.e, path, error, 320, 180)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    EXPECT_EQ(px[(90 * 320 + 160) * 4], 255);  // red in the middle
    stbi_image_free(px);
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", Image(2, 2), error));
}

TEST(SdlInput, KeyboardTable) {
    const std::vector<std::pair<SDL_Keycode, Key>> table{
        {SDLK_z, Key::Z},
        {SDLK_a, Key::A},
        {SDLK_0, Key::Alpha0},
        {SDLK_F12, Key::F12},
        {SDLK_LEFT, Key::LeftArrow},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_PERIOD, Key::Period},
        {SDLK_COMMA, Key::Comma},
        {SDLK_CAPSLOCK, Key::None},
    };
    for (const auto& [sdl, key] : table) EXPECT_EQ(KeyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
}

TEST(SdlInput, ControllerMapsOntoTheGamesKeys) {
    const std::vector<std::pair<SDL_GameControllerButton, std::vector<Key>>> table{
        {SDL_CONTROLLER_BUTTON_A, {Key::Z, Key::Confirm, Key::E}},
        {SDL_CONTROLLER_BUTTON_X, {Key::X}},
        {SDL_CONTROLLER_BUTTON_B, {Key::C, Key::Cancel}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {Key::A}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {Key::S}},
        {SDL_CONTROLLER_BUTTON_START, {Key::Escape, Key::P}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Key::LeftArrow}},
        {SDL_CONTROLLER_BUTTON_GUIDE, {}},
    };
    for (const auto& [b, keys] : table) EXPECT_EQ(KeysFromPadButton(b), keys) << b;

    const KeyBindings defaults;
    PadState pad;
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    EXPECT_TRUE(pad.Holds(Key::D, defaults));
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    EXPECT_TRUE(pad.Holds(Key::D, defaults));  // the other trigger still holds the third slot
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    EXPECT_FALSE(pad.Holds(Key::D, defaults));

    // The stick and the d-pad both hold the arrow; letting one go keeps it held.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_TRUE(pad.Holds(Key::LeftArrow, defaults));
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_FALSE(pad.Holds(Key::LeftArrow, defaults));

    // Hysteresis: once pushed, the stick lets go only well inside the dead zone.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 17000);
    EXPECT_TRUE(pad.Holds(Key::RightArrow, defaults));
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 14000);
    EXPECT_TRUE(pad.Holds(Key::RightArrow, defaults));
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 10000);
    EXPECT_FALSE(pad.Holds(Key::RightArrow, defaults));
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -20000);  // stick up
    EXPECT_TRUE(pad.Holds(Key::UpArrow, defaults));

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);  // a repeated report counts once
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(pad.Holds(Key::Z, defaults));
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    pad.ReleaseAll();  // unplugged
    EXPECT_FALSE(pad.Holds(Key::Escape, defaults));
    EXPECT_FALSE(pad.Holds(Key::UpArrow, defaults));
}

TEST(SdlInput, ControllerMappingsComeFromTheGamesFileAndThePlayersOwnWin) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const std::string guid = "03000000aaaa00001111000001000000";
    const std::string dir = test::TempDir("pad-mappings");
    std::ofstream(dir + "/controllers.txt") << "# a comment\n\n"
                                            << guid << ",Test Pad,a:b0,b:b1,platform:Linux,\nnot a mapping\n";
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    std::string error;
    EXPECT_EQ(LoadControllerMappings(dir + "/controllers.txt", error), 1);
    EXPECT_NE(error.find("controllers.txt:4: not a controller mapping"), std::string::npos) << error;
    auto mappingOf = [&] {
        char* m = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
        std::string out = m ? m : "";
        SDL_free(m);
        return out;
    };
    EXPECT_NE(mappingOf().find("Test Pad,a:b0,b:b1"), std::string::npos) << mappingOf();

    setenv("SDL_GAMECONTROLLERCONFIG", (guid + ",My Own Pad,a:b1,b:b0,platform:Linux,").c_str(), 1);
    error.clear();
    EXPECT_EQ(LoadControllerMappings(dir + "/controllers.txt", error), 2);
    EXPECT_NE(mappingOf().find("My Own Pad,a:b1,b:b0"), std::string::npos) << mappingOf();
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    error.clear();
    EXPECT_EQ(LoadControllerMappings(dir + "/missing.txt", error), 0);  // no file: nothing added
    EXPECT_TRUE(error.empty()) << error;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The game itself in a window on a virtual display, writing its last frame.
// The X and D-Bus client libraries keep a few allocations to the end of the process; in
// sanitizer builds the leak check would blame the game for them.
const char* kQuietSystemLeaks = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";

TEST(Window, ScreenshotOfTheSampleSceneIsNotBlank) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // The sample scene is a test fixture: the game built with the fixtures' components reads it.
    const std::string binary = std::string(RW_BINARY_DIR) + "/realmwave-fixtures";
    if (!std::filesystem::exists(binary)) GTEST_SKIP() << "the game is not built";
    const std::string game = binary + "' --extra-data '" + test::FixtureDir("sample");  // inside quotes
    const std::string dir = test::TempDir("xvfb-shot");
    const std::string shot = dir + "/sample.png";
    const std::string cmd = std::string(kQuietSystemLeaks) +
                            "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' '" + game +
                            "' --windowed --scene sample --frames 20 --screenshot '" + shot +
                            "' --data-dir '" + dir + "/data' --fresh-data > '" + dir + "/log.txt' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir << "/log.txt";
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_NEAR(static_cast<double>(w) / h, 16.0 / 9.0, 0.02);
    // Not blank: many distinct colours, the sky's among them.
    std::set<std::uint32_t> colours;
    for (int i = 0; i < w * h; i += 7) colours.insert(px[i * 4] << 16 | px[i * 4 + 1] << 8 | px[i * 4 + 2]);
    stbi_image_free(px);
    EXPECT_GT(colours.size(), 20u);
    EXPECT_TRUE(colours.count(0x7fb2e5)) << "the camera's background is missing";
    EXPECT_TRUE(colours.count(0x2a9d4a)) << "the music toggle's check mark is missing";

    // With a script and no --frames the picture is the frame the script ended on: here the
    // toggle was clicked off, so its check mark is gone.
    const std::string script = dir + "/toggle.rws";
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("frames 2\nclick \"Music Toggle\"\nframes 2\nexpect \"Music Toggle:Toggle.isOn\" == false\n",
               f);
    std::fclose(f);
    const std::string scripted = dir + "/scripted.png";
    const std::string run = std::string(kQuietSystemLeaks) +
                            "SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                            game + "' --windowed --scene sample --script '" + script + "' --screenshot '" +
                            scripted + "' --data-dir '" + dir + "/data' --fresh-data > '" + dir +
                            "/log2.txt' 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << "see " << dir << "/log2.txt";
    px = stbi_load(scripted.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    colours.clear();
    for (int i = 0; i < w * h; i += 7) colours.insert(px[i * 4] << 16 | px[i * 4 + 1] << 8 | px[i * 4 + 2]);
    stbi_image_free(px);
    EXPECT_TRUE(colours.count(0x7fb2e5));
    EXPECT_FALSE(colours.count(0x2a9d4a)) << "the click did not reach the picture";
}

#if defined(__linux__)
TEST(Window, NoDisplaySaysSoInOneLine) {
    if (std::getenv("RW_XVFB_INNER")) GTEST_SKIP() << "inside a virtual display";
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(var);
    Scene s;
    auto backend = CreateBackend("sdl");
    ASSERT_NE(backend, nullptr);
    std::string error;
    EXPECT_FALSE(backend->Open(s.e, BackendOptions{}, error));
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    backend->Close();
}
#endif

// The SDL back end itself, driven by synthetic events. Runs only inside the virtual display that
// the test below starts for it.
TEST(WindowInside, EventsReachTheEngine) {
    if (!std::getenv("RW_XVFB_INNER")) GTEST_SKIP() << "runs under Window.BackendUnderAVirtualDisplay";
    Scene s;
    s.Sprite("red", {0, 0, 0});
    auto backend = CreateBackend("sdl");
    ASSERT_NE(backend, nullptr);
    BackendOptions options;
    options.windowed = true;
    options.fixedFrameTime = 1.0f / 60.0f;
    std::string error;
    ASSERT_TRUE(backend->Open(s.e, options, error)) << error;
    SDL_Window* window = SDL_GetKeyboardFocus() ? SDL_GetKeyboardFocus() : SDL_GetWindowFromID(1);
    const Uint32 windowId = window ? SDL_GetWindowID(window) : 1;
    if (window) {
        EXPECT_STREQ(SDL_GetWindowTitle(window), "Realmwave");
    }

    auto frame = [&](const std::vector<SDL_Event>& events) {
        for (SDL_Event e : events) SDL_PushEvent(&e);
        s.e.input.BeginFrame();
        EXPECT_TRUE(backend->PollEvents(s.e));
        s.e.Frame(backend->FrameTime());
        backend->Present(s.e);
    };
    auto key = [&](SDL_Keycode k, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        return e;
    };

    // The pointer: shown at the start, out of the picture while the keys play, back as the mouse
    // moves; the window's own keys (F12, the screenshot) leave it as it is.
    auto pointerShown = [] { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; };
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = windowId;
    motion.motion.x = 100;
    motion.motion.y = 100;
    EXPECT_TRUE(pointerShown());
    frame({key(SDLK_F12, true), key(SDLK_F12, false)});
    EXPECT_TRUE(pointerShown());

    frame({key(SDLK_z, true)});
    EXPECT_TRUE(s.e.input.GetKeyDown(Key::Z));
    EXPECT_FALSE(pointerShown());
    frame({});
    EXPECT_TRUE(s.e.input.GetKey(Key::Z));
    EXPECT_FALSE(s.e.input.GetKeyDown(Key::Z));
    frame({motion});
    EXPECT_TRUE(pointerShown());

    // Touch and mouse arrive on the canvas through one pointer path.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = windowId;
    SDL_strlcpy(text.text.text, "\xc3\xa9", sizeof text.text.text);
    frame({finger, text});
    ASSERT_EQ(s.e.input.PointerEvents().size(), 1u);
    const PointerEvent& p = s.e.input.PointerEvents()[0];
    EXPECT_EQ(p.kind, PointerEvent::Kind::Down);
    EXPECT_NE(p.id, 0);  // fingers are not the mouse
    EXPECT_NEAR(p.canvas.x, 960.0f, 2.0f);
    EXPECT_NEAR(p.canvas.y, 540.0f, 2.0f);
    EXPECT_EQ(s.e.input.TextThisFrame(), "\xc3\xa9");

    // In a 4:3 window the canvas is letterboxed (bars above and below); finger and mouse places
    // land on the canvas through the bars' offset.
    if (window) {
        SDL_SetWindowSize(window, 800, 600);
        frame({});
        frame({});
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        if (ww == 800 && wh == 600) {
            SDL_Event lift = finger;
            lift.type = SDL_FINGERUP;
            SDL_Event touch = finger;
            touch.tfinger.fingerId = 78;
            touch.tfinger.x = 0.25f;
            touch.tfinger.y = (75.0f + 450.0f * 0.25f) / 600.0f;  // a quarter down the canvas
            SDL_Event click{};
            click.type = SDL_MOUSEBUTTONDOWN;
            click.button.windowID = windowId;
            click.button.button = SDL_BUTTON_LEFT;
            click.button.state = SDL_PRESSED;
            click.button.x = 600;
            click.button.y = 75 + 450 * 3 / 4;
            frame({lift, touch, click});
            const auto& events = s.e.input.PointerEvents();
            ASSERT_EQ(events.size(), 3u);
            EXPECT_EQ(events[0].kind, PointerEvent::Kind::Up);
            EXPECT_EQ(events[1].kind, PointerEvent::Kind::Down);
            EXPECT_NEAR(events[1].canvas.x, 480.0f, 4.0f);
            EXPECT_NEAR(events[1].canvas.y, 270.0f, 4.0f);
            EXPECT_EQ(events[2].id, 0);  // the mouse
            EXPECT_NEAR(events[2].canvas.x, 1440.0f, 4.0f);
            EXPECT_NEAR(events[2].canvas.y, 810.0f, 4.0f);
        }
    }

    // Alt+Enter switches to full screen and is not an Enter for the game.
    frame({key(SDLK_RETURN, true, KMOD_LALT)});
    EXPECT_FALSE(s.e.input.GetKeyDown(Key::Return));
    EXPECT_TRUE(s.e.device.requestedFullscreen);
    frame({key(SDLK_F11, true), key(SDLK_F11, false)});
    EXPECT_FALSE(s.e.device.requestedFullscreen);

    // Losing focus lets go of held keys and pauses the sound; the game goes on where it was.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = windowId;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    frame({focus});
    EXPECT_FALSE(s.e.input.GetKey(Key::Z));
    if (AudioMixer* mixer = s.e.GetSystem<AudioMixer>()) {
        EXPECT_TRUE(mixer->paused());
    }
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    frame({focus});
    if (AudioMixer* mixer = s.e.GetSystem<AudioMixer>()) {
        EXPECT_FALSE(mixer->paused());
    }

    // A controller plugged in while playing drives the game's keys; unplugging lets them go.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    frame({});
    frame({motion});
    ASSERT_TRUE(pointerShown());
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    frame({});
    EXPECT_TRUE(s.e.input.GetKeyDown(Key::X));  // the bow
    EXPECT_TRUE(s.e.input.GetKey(Key::LeftArrow));
    EXPECT_FALSE(pointerShown()) << "played with the pad";
    frame({motion});
    EXPECT_TRUE(pointerShown());
    // A rebound action follows the pad too: the bow moved to B answers B, and X no more.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 0);
    frame({});
    s.e.keyBindings.BindPad(Key::X, PadButton::B, {Key::X, Key::C});
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
    frame({});
    EXPECT_TRUE(s.e.input.GetKeyDown(Key::X)) << "the bow, from B";
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 1);
    frame({});
    EXPECT_FALSE(s.e.input.GetKeyDown(Key::X));
    EXPECT_TRUE(s.e.input.GetKeyDown(Key::C)) << "X took the shield B gave up";
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 0);
    s.e.keyBindings = KeyBindings{};
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    frame({});
    frame({});
    EXPECT_FALSE(s.e.input.GetKey(Key::X));
    EXPECT_FALSE(s.e.input.GetKey(Key::LeftArrow));

    // F12 writes the frame as a PNG into the data folder.
    const std::string dataDir = test::TempDir("window-inside-data");
    s.e.device.dataFolder = dataDir;
    frame({key(SDLK_F12, true), key(SDLK_F12, false)});
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        if (entry.path().extension() == ".png") shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].filename().string().rfind("screenshot-", 0), 0u) << shots[0];
    {
        int fw = 0, fh = 0, fn = 0;
        unsigned char* fpx = stbi_load(shots[0].c_str(), &fw, &fh, &fn, 4);
        ASSERT_NE(fpx, nullptr);
        EXPECT_NEAR(static_cast<double>(fw) / fh, 16.0 / 9.0, 0.02);
        stbi_image_free(fpx);
    }

    const std::string shot = test::TempDir("window-inside") + "/last.png";
    ASSERT_TRUE(backend->Screenshot(s.e, shot, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    const unsigned char* mid = px + (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
    EXPECT_EQ(mid[0], 255);  // the red sprite in the middle
    EXPECT_EQ(mid[2], 0);
    stbi_image_free(px);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    s.e.input.BeginFrame();
    EXPECT_FALSE(backend->PollEvents(s.e));
    backend->Close();
}

TEST(Window, BackendUnderAVirtualDisplay) {
    if (std::getenv("RW_XVFB_INNER")) GTEST_SKIP() << "already inside";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string dir = test::TempDir("window-outer");
    const std::string cmd = std::string(kQuietSystemLeaks) +
                            "RW_XVFB_INNER=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' '" +
                            self + "' --gtest_filter='WindowInside.*' > '" + dir + "/log.txt' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << dir << "/log.txt";
}

}  // namespace
}  // namespace rw
