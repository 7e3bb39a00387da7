// Loudness and tone balance of a clip, and levelling clips by loudness rather than by peak.
//
// Loudness follows the broadcast way of weighting what ears hear: a shelf of +4 dB above about
// 1.7 kHz and a gentle high-pass at 38 Hz, then the mean power of the loudest 400 ms window (windows
// every 100 ms; a clip shorter than a window counts the silence after it), as 10 log10 of it less
// 0.691: full-scale sine is about -3. Two clips of the same figure sound about equally loud,
// whatever their peaks.
#pragma once

#include <cstddef>
#include <vector>

namespace rw::synth {

inline constexpr float kSilentLoudness = -100.0f;

// Loudness of mono samples at `rate`; kSilentLoudness for silence.
float Loudness(const std::vector<float>& samples, int rate);
// Integrated loudness, the figure a whole track or capture is judged by (LUFS): the same weighting,
// the mean power of 400 ms blocks (every 100 ms, channels summed) over the whole, without blocks
// under -70 and then without those more than 10 below the mean of the rest. `frames` frames of
// `channels` interleaved samples; kSilentLoudness for silence.
float IntegratedLoudness(const float* interleaved, std::size_t frames, int channels, int rate);
inline float IntegratedLoudness(const std::vector<float>& mono, int rate) {
    return IntegratedLoudness(mono.data(), mono.size(), 1, rate);
}
// Which figure levelling aims at: the loudest moment (short effects) or the whole (music).
enum class LoudnessMeasure { Loudest, Integrated };
// Share (0..1) of the clip's power below / above `hz` (a fourth-order filter's split).
float PowerShareBelow(const std::vector<float>& samples, int rate, float hz);
float PowerShareAbove(const std::vector<float>& samples, int rate, float hz);
// Tone for small speakers: a second-order high-pass at `lowCut` Hz (0: none) and a high shelf
// of `shelfDb` from `shelfHz` up (0 dB: none).
void Equalise(std::vector<float>& samples, int rate, float lowCut, float shelfHz, float shelfDb);
// Scales the clip to `target` loudness. Where that would put a sample above `peak`, a limiter
// (instant on the way down, 60 ms back up) holds the transient under it; the loudness is then
// made up once more, so the clip ends within a fraction of a decibel of the target.
void NormaliseLoudness(std::vector<float>& samples, int rate, float target, float peak,
                       LoudnessMeasure measure = LoudnessMeasure::Loudest);

}  // namespace rw::synth
