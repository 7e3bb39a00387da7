/*
 * Stores a clip's samples, given outright or generated once on first need, and resolves clip names
 * read from data.
 */
#include "platform/audio/audio_clip.h"

#include <nlohmann/json.hpp>

#include "platform/asset_ref.h"
#include "platform/data.h"

namespace rw {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), frames_(samples.size()), samples_(std::move(samples)) {
    // Spends the once flag, so a later Prepare cannot replace the given samples with silence.
    std::call_once(once_, [] {});
    ready_ = true;
}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t frames, Generator generator)
    : name_(std::move(name)), sampleRate_(sampleRate), frames_(frames), generator_(std::move(generator)) {}

void AudioClip::Prepare() const {
    std::call_once(once_, [this] {
        std::vector<float> out(frames_, 0.0f);
        if (generator_) generator_(out);
        // The generator promised a length; keep to it so a voice's position stays in range.
        out.resize(frames_, 0.0f);
        samples_ = std::move(out);
        // Lets go of whatever the generator captured, as it will not run again.
        generator_ = nullptr;
        // Set last, so a thread that sees it true finds samples_ complete.
        ready_ = true;
    });
}

bool AudioClip::prepared() const {
    return ready_;
}

const std::vector<float>& AudioClip::Samples() const {
    Prepare();
    return samples_;
}

bool Codec<AudioClipRef>::Read(const Json& j, AudioClipRef& out, DecodeContext& ctx,
                               const std::string& path) {
    return ReadAssetName(j, out.name, out.clip, ctx, path, Name(), "sound clip");
}

}  // namespace rw
