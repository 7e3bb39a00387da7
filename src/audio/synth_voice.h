// Inside the synthesiser: one layer's voice, shared by effects and the sequencer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/synth.h"

namespace rw::synth {

constexpr double kLongestClip = 600.0;  // seconds; a longer recipe is a typo, not a sound

// Frames a layer sounds for a gate of `gate` seconds: the gate and the release.
std::size_t VoiceFrames(const Layer& l, double gate, int rate);
// One layer sounding once: base pitch f0 sliding to f1 (0: no slide), held for `gate` seconds,
// then released. Adds amp x the voice into out[0, frames).
void RenderVoice(const Layer& l, double f0, double f1, double gate, float amp, std::uint32_t seed, int rate,
                 float* out, std::size_t frames);
// Brings the loudest sample to `peak`.
void Normalise(std::vector<float>& out, float peak);
// Seeds: a string's hash, and a hash mixed with a value.
std::uint32_t Hash(const std::string& s, std::uint32_t h = 2166136261u);
std::uint32_t Mix(std::uint32_t h, std::uint32_t v);
// "" when the layer is sound; `pitched` layers take their pitch from notes.
std::string CheckLayer(const Layer& l, const std::string& where, bool pitched);

// The sequencer.
std::string CheckMusic(const Music& m);
std::size_t MusicFrames(const Music& m, int rate);
void RenderSong(const Music& m, std::uint32_t seed, int rate, std::vector<float>& out);

}  // namespace rw::synth
