// The smallest window the game allows. The UI is one 1920 x 1080 canvas scaled to the window, so
// this is also what decides the smallest letters a player meets: below it the smallest labels of
// the menus stop being readable (the screens test measures every text at this height).
#pragma once

namespace rw {

inline constexpr int kMinWindowWidth = 1024;
inline constexpr int kMinWindowHeight = 576;

}  // namespace rw
