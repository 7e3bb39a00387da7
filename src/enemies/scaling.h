// Enemy strength and gold by wave, on the experience curve. Products are taken in 64 bits and held
// at the 32-bit maximum, so a strong foe deep in the abyss never wraps into negative health,
// damage or gold.
#pragma once

#include <string>

namespace rw {

// b + (b × xp) / 50, then × 0.75 in the first realm; never below 0.
int ScaleByWave(int base, int xp, bool firstRealm);
// goldValue + (goldValue × xp) / 500; never below 0.
int GoldDropValue(int goldValue, int xp);
// The diagnostic line written when an enemy drops gold.
std::string GoldDropLogLine(int value, int goldValue, int xp, int wave);
// A value × factor, truncated and held within 0 .. the 32-bit maximum.
int ScaledAmount(int value, float factor);

}  // namespace rw
