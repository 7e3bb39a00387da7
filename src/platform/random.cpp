#include "platform/random.h"

#include <cmath>

namespace rw {

int Random::Range(int a, int b) {
    if (b <= a) return a;  // an empty range gives its lower end
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    std::uniform_int_distribution<std::uint64_t> d(0, span - 1);
    Counted src = Source();
    return static_cast<int>(a + static_cast<std::int64_t>(d(src)));
}

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // 24 random bits over [0, 2^24] inclusive, so both ends can be drawn.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    Counted src = Source();
    const float t = static_cast<float>(d(src)) / static_cast<float>(1u << 24);
    return a + (b - a) * t;
}

}  // namespace rw
