// data/engine.json: the physics step and its cap per frame, read and checked with the rest of the
// data; the engine takes them when it is made. A missing file keeps these values.
#pragma once

namespace rw {

struct EngineSettings {
    float fixedStep = 0.02f;   // seconds of one physics step: above 0, at most 0.1
    int maxStepsPerFrame = 8;  // physics steps one frame may take at most: 1 to 100
};

}  // namespace rw
