/*
 * Reads the physics step settings from JSON over the struct's defaults, adds an error for each
 * value out of range, and stores the result in the data set under "engine" when the read
 * succeeded.
 */
#include "platform/engine_settings.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/data.h"
#include "platform/reflect.h"

namespace rw {

namespace {
constexpr float kLongestStep = 0.1f;  // seconds; a longer step lets bodies pass through each other
constexpr int kMostStepsPerFrame = 100;

std::string Shown(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
}  // namespace

RW_STRUCT(EngineSettings) {
    RW_FIELD(fixedStep);
    RW_FIELD(maxStepsPerFrame);
}

RW_DATA_LOADER(LoadEngineSettings) {
    auto s = std::make_shared<EngineSettings>();
    const bool read = ReadDataFile(json, *s, file, errors);
    // The range checks run even after a failed read, so one pass reports as much as it can. The
    // messages spell out the limits, so change them together with the constants.
    if (s->fixedStep <= 0.0f || s->fixedStep > kLongestStep)
        errors.Add(file, "/fixedStep",
                   "expected seconds above 0 and at most 0.1, found " + Shown(s->fixedStep));
    if (s->maxStepsPerFrame < 1 || s->maxStepsPerFrame > kMostStepsPerFrame)
        errors.Add(file, "/maxStepsPerFrame",
                   "expected a whole number from 1 to 100, found " + std::to_string(s->maxStepsPerFrame));
    if (read) data.Put<EngineSettings>("engine", s);
}

}  // namespace rw
