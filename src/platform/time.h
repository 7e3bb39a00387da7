// Frame time. `deltaTime` is scaled game time (0 while the time scale is 0), `unscaledDeltaTime`
// is real frame time. Times are seconds.
#pragma once

#include <cstdint>

namespace rw {

struct Time {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;          // scaled time since start
    double unscaledTime = 0.0;  // real time since start
    float fixedDeltaTime = 0.02f;
    int maxStepsPerFrame = 8;  // a long frame cannot spiral into ever more physics steps
    std::int64_t frameCount = 0;
    bool inFixedStep = false;  // true while FixedUpdate and the physics step run
};

}  // namespace rw
