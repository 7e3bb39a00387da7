// Counters that grow in play (gold, the run's gold, waves, realms, bosses beaten, the combo) stop
// at the largest int instead of wrapping round to a negative number. They stay ints, so the save
// record written with them reads in every build of the game.
#pragma once

#include <cstdint>
#include <limits>

namespace rw {

inline int Capped(std::int64_t v) {
    constexpr std::int64_t kLeast = std::numeric_limits<int>::min();
    constexpr std::int64_t kMost = std::numeric_limits<int>::max();
    return static_cast<int>(v < kLeast ? kLeast : v > kMost ? kMost : v);
}
inline int AddCapped(int a, int b) {
    return Capped(static_cast<std::int64_t>(a) + b);
}
inline int MulCapped(int a, int b) {
    return Capped(static_cast<std::int64_t>(a) * b);
}
inline void Increment(int& n) {
    n = AddCapped(n, 1);
}
// A float count shown as a whole number (the HUD's rolling gold), held inside the int range: the
// float nearest the largest int is one above it.
inline int CappedInt(float v) {
    if (!(v > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

}  // namespace rw
