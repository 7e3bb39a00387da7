#include "core/level.h"

#include <cmath>

#include "platform/reflect.h"

namespace rw {

namespace {
constexpr int kCurveTop = 99;  // levels from here on grow by a fixed step
constexpr int kStepAboveTop = 50'000;
constexpr float kTermBase = 300.0f;
constexpr float kTermSpan = 7.0f;
constexpr int kTermDivisor = 4;
}  // namespace

RW_COMPONENT(LevelScaling) {
    RW_OP(OnLevelUp);
}

Level::Level(int level, std::function<void()> OnLevUp) {
    MAX_LEVEL = 10'000;
    // MAX_EXP is still 0 here, so this first call is not capped.
    MAX_EXP = GetXPForLevel(MAX_LEVEL);
    currentLevel = level;
    experience = GetXPForLevel(level);
    OnLevelUp = std::move(OnLevUp);
}

int Level::GetXPForLevel(int level) const {
    const int L = level < 100 ? level : kCurveTop;
    const int extra = level < 100 ? 0 : level - kCurveTop;
    if (L > MAX_LEVEL) return 0;
    int sum = 0;
    for (int i = 1; i < L; ++i) {
        // Every step in float: the reference values depend on single-precision rounding.
        const float exponent = static_cast<float>(i) / kTermSpan;
        const float power = std::exp2f(exponent);
        const float scaled = kTermBase * power;
        const float term = static_cast<float>(i) + scaled;
        sum += static_cast<int>(std::floor(term));
    }
    const int points = sum / kTermDivisor;
    if (points < 0 || (MAX_EXP != 0 && points > MAX_EXP)) return MAX_EXP;
    return points + extra * kStepAboveTop;
}

void LevelScaling::Start() {
    level = Level(1, [this] { OnLevelUp(); });
}

}  // namespace rw
