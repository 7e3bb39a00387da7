// The whole command line of the game, as main() runs it: options, the game, a script with its
// dump, and the exit status (0 done, 1 a script's check failed, 2 a bad value, bad data, or a
// file that could not be read or written). In the app library so tests run it as a player would.
#pragma once

namespace rw {

int RunCommandLine(int argc, const char* const* argv);

}  // namespace rw
