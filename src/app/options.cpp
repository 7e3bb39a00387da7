/*
 * Turns the words of the command line into an Options value, and holds the help text. ParseOptions
 * walks the words once, left to right, and stops at the first fault with a message in `error`;
 * rules that join two options wait until the walk is over. Form and range are checked here, while
 * what needs the disk or the scene table is left to Game::Init. Help text and parser are not
 * derived from one another, so an option added to one has to be added to the other by hand.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace rw {

// A raw string, so the text comes out exactly as laid out here: it starts right after the opening
// bracket, without a blank line, and ends with a newline. The 1/60 quoted for --dt is a copy of
// what Game::Init sets; change both together.
std::string UsageText() {
    return R"(Usage: realmwave [options]

A 2D side-view action game: fight waves of enemies, grow stronger in the village.

Options:
  --help                 show this help and exit
  --version              show the version and exit
  --headless             run without a window or audio device (tests, scripts)
  --touch                the touch build: on-screen controls and rewarded advertisements
  --dev                  developer build: developer keys and panels
  --windowed             start in a window
  --fullscreen           start full screen (F11 or Alt+Enter toggles)
  --renderer KIND        auto, gpu or software (default: the stored setting "renderer",
                         else auto: the GPU when there is a real one, else software)
  --seed N               seed of the random source (default: from the clock)
  --data-dir DIR         where progress is stored (default $XDG_DATA_HOME/realmwave,
                         else ~/.local/share/realmwave)
  --game-data DIR        the game's data folder (default: found next to the program)
  --extra-data DIR       more data read with it, whose scenes join the end of the table (tests'
                         fixture scenes); may be given more than once
  --script FILE          play a scenario script (see docs/scripts.md)
  --dump FILE            write the script's state snapshots to FILE (JSON)
  --frames N             stop after N frames
  --dt SECONDS           fixed frame time (default 1/60 with --script or --headless)
  --scene NAME|INDEX     start in this scene instead of the start scene
  --screenshot FILE      write the last frame as a PNG (after --frames N, or the script)
  --replay FILE          play a recorded battle run back (see docs/replays.md); exits 0 when it
                         ends as recorded, 1 when it diverges (with the frame), 2 when it cannot play
  --record FILE          with --script: write the battle run the script plays as a replay
  --replay-to-script FILE  print a replay as a script that plays on any build and data
  --fresh-data           delete the stored settings before starting (tests)
  --log-startup          print how long each start-up step took
  --frame-stats FILE     write how long each phase of every frame took (milliseconds, CSV)
  --verbose              print the log's information lines to the terminal too
  --log-dir DIR          write the log, realmwave.log, into DIR (default: $XDG_STATE_HOME/realmwave,
                         else ~/.local/state/realmwave; a --headless run writes none unless given)
  --bot                  the bot plays a career from the stored progress (with --fresh-data,
                         from a new one) and prints its figures as JSON (docs/bot.md)
  --bot-minutes M        game minutes the career lasts (default 30)
  --bot-reaction S       the bot's reaction time in seconds (default 0.3)
  --bot-report FILE      also write the figures to FILE
  --bot-trace            a line a second on stderr: what the bot sees and holds
)";
}

// In seconds, and the lower limit itself is accepted. The --dt message spells the same figure out,
// so the two change together.
constexpr float kShortestFrame = 0.0001f;

// Takes the whole string or nothing: "12x" stops at the x and fails, and so does a word without
// digits. `out` is written only on success.
static bool ParseInt(const std::string& s, long min, long max, long& out) {
    if (s.empty()) return false;
    // strtoll sets errno when the number overflows but never clears it, so a value left by an
    // earlier call would read as a failure here.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = static_cast<long>(v);
    return true;
}

// On false, `o` keeps whatever was read before the fault, so it is not to be used then. An option
// given twice keeps its last value, except --extra-data, which adds up. --help only sets its flag:
// a fault in a later word still fails the parse.
bool ParseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves `i` past the value, so the loop doesn't read it as an option. The next word is
        // taken whatever it looks like: `--scene --dev` asks for a scene named "--dev".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--windowed") {
            o.windowed = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--fresh-data") {
            o.freshData = true;
        } else if (a == "--log-startup") {
            o.logStartup = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--log-dir") {
            if (!value(o.logDir)) return false;
            if (o.logDir.empty()) {
                error = "--log-dir needs a folder";
                return false;
            }
        } else if (a == "--renderer") {
            if (!value(o.renderer)) return false;
            // An empty value fails here too, so in Game::Init an empty renderer means the option
            // was not given and the stored setting decides.
            if (o.renderer != "auto" && o.renderer != "gpu" && o.renderer != "software") {
                error = "--renderer needs auto, gpu or software, got \"" + o.renderer + "\"";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            const unsigned long long s = std::strtoull(v.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the number round, so "-1" would become the
            // largest seed; hence the look at the first character. The empty test comes first.
            if (v.empty() || v[0] == '-' || errno != 0 || *end != '\0') {
                error = "--seed needs a whole number of 0 or more, got \"" + v + "\"";
                return false;
            }
            o.seed = s;
            // 0 is a seed like the others, so this flag, not the number, tells Game::Init whether
            // to take one from the clock.
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            // Game::Init reads an empty folder as the default one. With --fresh-data, an unset
            // shell variable here would then delete the player's own stored settings.
            if (o.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
        } else if (a == "--game-data") {
            if (!value(o.gameData)) return false;
        } else if (a == "--extra-data") {
            std::string dir;
            if (!value(dir)) return false;
            if (dir.empty()) {
                error = "--extra-data needs a folder";
                return false;
            }
            // Order matters: the folders are loaded as given, after the game's own data.
            o.extraData.push_back(dir);
        } else if (a == "--script" || a == "--dump" || a == "--screenshot") {
            std::string& file = a == "--script" ? o.script : a == "--dump" ? o.dump : o.screenshot;
            if (!value(file)) return false;
            // An empty name would read as no option at all: --script '' would run the game for ever.
            if (file.empty()) {
                error = a + " needs a file";
                return false;
            }
        } else if (a == "--replay") {
            if (!value(o.replay)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--replay-to-script") {
            if (!value(o.replayToScript)) return false;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            long n = 0;
            if (!ParseInt(v, 1, 100000000, n)) {
                error = "--frames needs a whole number from 1 to 100000000, got \"" + v + "\"";
                return false;
            }
            o.frames = n;
        } else if (a == "--dt") {
            if (!value(v)) return false;
            char* end = nullptr;
            const float f = std::strtof(v.c_str(), &end);
            // Below a tenth of a millisecond a frame is no time the game can step (1e-45 is not 0, but
            // a timer would never run out).
            if (v.empty() || *end != '\0' || !std::isfinite(f) || f < kShortestFrame || f > 1.0f) {
                error = "--dt needs seconds from 0.0001 to 1, got \"" + v + "\"";
                return false;
            }
            o.dt = f;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--bot-trace") {
            o.botTrace = true;
        } else if (a == "--bot-minutes" || a == "--bot-reaction") {
            if (!value(v)) return false;
            char* end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            const double most = a == "--bot-minutes" ? 100000.0 : 10.0;
            if (v.empty() || *end != '\0' || !std::isfinite(d) || d < 0.0 || d > most) {
                // Cast to int so that the message says "10" and not "10.000000".
                error = a + " needs a number from 0 to " + std::to_string(static_cast<int>(most)) +
                        ", got \"" + v + "\"";
                return false;
            }
            if (a == "--bot-minutes")
                o.botMinutes = d;
            else
                o.botReaction = static_cast<float>(d);
        } else if (a == "--bot-report") {
            if (!value(o.botReport)) return false;
        } else if (a == "--scene") {
            // Kept as text, since the scene table is not loaded yet; Game::Init settles whether it
            // is an index or a name.
            if (!value(o.scene)) return false;
        } else if (a == "--frame-stats") {
            if (!value(o.frameStats)) return false;
            if (o.frameStats.empty()) {
                error = "--frame-stats needs a file";
                return false;
            }
        } else {
            // Words are compared whole, so `--seed=5` and a stray file name end here as well.
            error = "unknown option \"" + a + "\" (see --help)";
            return false;
        }
    }
    // Checked after the loop so that the order of the options makes no difference. The two rules
    // together also rule out --replay with --record: without a script the second refuses it, with
    // one the first does.
    if (!o.replay.empty() && !o.script.empty()) {
        error = "--replay and --script cannot be given together";
        return false;
    }
    if (!o.record.empty() && o.script.empty()) {
        error = "--record needs --script (a game played by hand records every run by itself)";
        return false;
    }
    return true;
}

}  // namespace rw
