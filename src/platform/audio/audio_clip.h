// A mono audio clip: float samples in -1..1 at its own sample rate.
//
// Clips may be filled lazily: a clip made with a generator knows its length at once and runs the
// generator the first time its samples are needed (Prepare, or Samples). That lets the game check
// every sound at start-up without paying for the synthesis of sounds a run never plays. Prepare is
// safe to call from several threads; the mixer only ever reads a clip that was prepared on the
// game thread before it was played.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/reflect.h"

namespace rw {

class AudioClip {
  public:
    using Generator = std::function<void(std::vector<float>& out)>;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // `frames` is the length the generator will produce; the generator fills exactly that many.
    AudioClip(std::string name, int sampleRate, std::size_t frames, Generator generator);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }
    double Length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }

    // Runs the generator once (blocking other callers until it is done).
    void Prepare() const;
    bool prepared() const;
    // The samples, prepared on demand.
    const std::vector<float>& Samples() const;

  private:
    std::string name_;
    int sampleRate_ = 0;
    std::size_t frames_ = 0;
    mutable Generator generator_;
    mutable std::once_flag once_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> ready_{false};
};

// A clip named in data ("clip": "coins"); checked against the loaded clips when data is read.
struct AudioClipRef {
    std::string name;
    const AudioClip* clip = nullptr;
    explicit operator bool() const { return clip != nullptr; }
};

template <>
struct Codec<AudioClipRef> {
    static bool Read(const Json& j, AudioClipRef& out, DecodeContext& ctx, const std::string& path);
    static void Write(const AudioClipRef& v, Json& out) { WriteNameOrNull(v.name, out); }
    static std::string Name() { return "a sound clip name"; }
};

}  // namespace rw
