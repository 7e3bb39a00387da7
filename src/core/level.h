// The experience curve: one steeply rising integer curve, computed in single precision, that
// drives enemy strength, hero values, upgrade prices and gold drops. Every user calls
// `lvScaling.level.GetXPForLevel(n)` on the scene's LevelScaling.
#pragma once

#include <functional>

#include "platform/component.h"

namespace rw {

class Level {
  public:
    Level(int level, std::function<void()> OnLevUp);

    int experience = 0;
    int currentLevel = 0;
    std::function<void()> OnLevelUp;
    int MAX_EXP = 0;  // the cap, GetXPForLevel(MAX_LEVEL): 508,084,430
    int MAX_LEVEL = 10'000;

    // XP(level): a quarter of the sum of floor(i + 300 * 2^(i/7)) for i = 1 .. min(level, 99) - 1,
    // each term in 32-bit floats, plus 50,000 per level above 99. 0 for levels below 2.
    int GetXPForLevel(int level) const;
};

// Carries the scene's curve. Its `level` is usable from creation on; the first frame makes it anew,
// as Level(1, OnLevelUp).
class LevelScaling : public Component {
  public:
    Level level{1, nullptr};

    void Start() override;
    void OnLevelUp() {}
};

}  // namespace rw
