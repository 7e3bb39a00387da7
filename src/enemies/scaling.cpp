/*
 * Works out wave-scaled strength and gold with whole-number products, and applies fractional
 * factors in single precision. Results are held within the int range.
 */
#include "enemies/scaling.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace rw {

namespace {
constexpr std::int64_t kHealthDivisor = 50;
constexpr std::int64_t kGoldDivisor = 500;
constexpr float kFirstRealmFactor = 0.75f;
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

int Held(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, kIntMax));
}
}  // namespace

int ScaleByWave(int base, int xp, bool firstRealm) {
    const std::int64_t b = base;
    // Multiplying before dividing keeps partial steps: base 10 with xp 25 gives 10 + 250 / 50 =
    // 15, and the first realm then truncates 11.25 to 11.
    int scaled = Held(b + b * xp / kHealthDivisor);
    if (firstRealm) scaled = ScaledAmount(scaled, kFirstRealmFactor);
    return scaled;
}

int GoldDropValue(int goldValue, int xp) {
    const std::int64_t g = goldValue;
    return Held(g + g * xp / kGoldDivisor);
}

std::string GoldDropLogLine(int value, int goldValue, int xp, int wave) {
    return "Drop value :" + std::to_string(value) + " Gold value: " + std::to_string(goldValue) +
           " scaling: " + std::to_string(xp / kGoldDivisor) + " wave: " + std::to_string(wave);
}

int ScaledAmount(int value, float factor) {
    // Single precision as the game has always done it; a float past the int range is held.
    const float f = static_cast<float>(value) * factor;
    // Written as a negation so that NaN also gives 0.
    if (!(f > 0.0f)) return 0;
    // The int maximum rounds up to 2^31 as a float, so equality must be caught before the cast.
    if (f >= static_cast<float>(kIntMax)) return static_cast<int>(kIntMax);
    return static_cast<int>(f);
}

}  // namespace rw
