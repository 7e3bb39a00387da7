/*
 * Turns sound recipes into samples: a recipe is decoded by ReadRecipe, judged by Check, measured
 * by FrameCount and rendered by Render. Render sums an effect's layers through RenderVoice, or
 * hands music to RenderSong, then filters, levels and finishes the whole buffer. The rendering
 * divides by recipe values without testing them, so Check has to pass first. Randomness comes from
 * seeds mixed out of the clip's name, the recipe's seed and the layer and repeat numbers, so the
 * same input draws the same numbers on each run. Between calls only the sine table and
 * RenderVoice's per-thread buffers are kept.
 */
#include "audio/synth.h"

#include "audio/synth_loudness.h"
#include "audio/synth_voice.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/reflect.h"

namespace rw {

RW_ENUM_NAMES(synth::Wave, "wave", "sine", "triangle", "saw", "square", "noise");
RW_ENUM_NAMES(synth::Filter, "filter", "none", "lowpass", "highpass", "bandpass");

namespace synth {

RW_REFLECT_IMPL(Layer, void, "SynthLayer") {
    RW_FIELD(wave);
    RW_FIELD(freq);
    RW_FIELD(freqEnd);
    RW_FIELD(slide);
    RW_FIELD(ratio);
    RW_FIELD(duty);
    RW_FIELD(start);
    RW_FIELD(length);
    RW_FIELD(attack);
    RW_FIELD(decay);
    RW_FIELD(sustain);
    RW_FIELD(release);
    RW_FIELD(gain);
    RW_FIELD(filter);
    RW_FIELD(cutoff);
    RW_FIELD(cutoffEnd);
    // A sweep of 0 spreads the cutoff's move over the whole gate, as a slide of 0 does for the
    // pitch.
    RW_FIELD(sweep);
    RW_FIELD(resonance);
    RW_FIELD(vibratoRate);
    RW_FIELD(vibratoDepth);
    RW_FIELD(detune);
    RW_FIELD(fmRatio);
    RW_FIELD(fmIndex);
    RW_FIELD(repeat);
    RW_FIELD(every);
    RW_FIELD(jitter);
}
RW_REFLECT_IMPL(Instrument, void, "SynthInstrument") {
    RW_FIELD(name);
    RW_FIELD(layers);
    RW_FIELD(gain);
    RW_FIELD(echoTime);
    RW_FIELD(echoFeedback);
    RW_FIELD(echoMix);
}
RW_REFLECT_IMPL(Pattern, void, "SynthPattern") {
    RW_FIELD(name);
    RW_FIELD(instrument);
    RW_FIELD(notes);
    RW_FIELD(gain);
}
RW_REFLECT_IMPL(Music, void, "SynthMusic") {
    RW_FIELD(bpm);
    RW_FIELD(stepsPerBeat);
    RW_FIELD(instruments);
    RW_FIELD(patterns);
    RW_FIELD(song);
}
RW_REFLECT_IMPL(Recipe, void, "SynthRecipe") {
    RW_FIELD(layers);
    RW_FIELD(music);
    RW_FIELD(peak);
    // 0 means no loudness target: Render then scales by peak alone. The loader also takes 0 as
    // unset and puts the file's own loudness there.
    RW_FIELD(loudness);
    RW_FIELD(lowCut);
    RW_FIELD(shelfHz);
    RW_FIELD(shelfDb);
    RW_FIELD(seed);
}

// Decoding and Check are separate calls so that the loader can fill in the file's loudness between
// them.
bool ReadRecipe(const Json& j, Recipe& out, DecodeContext& ctx, const std::string& path) {
    return Codec<Recipe>::Read(j, out, ctx, path);
}

namespace {

// Points per cycle. Reading between them in a straight line is off by at most about 3e-7, which is
// (2 pi / 4096) squared over 8.
constexpr int kSineSize = 4096;
constexpr int kFilterBlock = 16;  // samples between filter coefficient updates during a sweep

// Holds one entry more than a cycle needs, so that Sin can read the neighbour of entry 4095
// without wrapping. Built on the first call; the language makes that safe when several threads
// render at once.
const std::array<float, kSineSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * M_PI * i / kSineSize));
        return t;
    }();
    return table;
}

// sin(2 pi x) for x in cycles.
inline float Sin(const std::array<float, kSineSize + 1>& t, double x) {
    if (x < 0.0 || x >= 1.0) x -= std::floor(x);  // oscillator phases are kept in range already
    // For x = 0.25, p is 1024 and f is 0, which gives the table's peak of 1.
    const double p = x * kSineSize;
    const int i = static_cast<int>(p);
    const float f = static_cast<float>(p - i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

// Band-limited step correction for saw and square edges.
inline float PolyBlep(double t, double dt) {
    // t is the phase since the edge and dt the phase step, both in cycles. Only the sample on each
    // side of the edge is changed: the result runs from -1 just after it, and up to 1 just before
    // it. With dt at 0 neither branch is taken, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

struct Rng {
    std::uint32_t s;
    // A xorshift state of 0 would stay 0 for good, hence the stand-by value for a zero seed.
    explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    float Next() {  // [-1, 1)
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The top 24 bits fit a float exactly, so the result cannot round up to 1: the largest is
        // 16777215 / 8388608 - 1, just below it.
        return static_cast<float>(s >> 8) * (1.0f / 8388608.0f) - 1.0f;
    }
};

}  // namespace

std::uint32_t Hash(const std::string& s, std::uint32_t h) {
    // FNV-1a. Passing an earlier result as h continues that hash, as if the two strings were
    // joined. A change here or in Mix alters the noise, jitter and unison phases of existing
    // clips.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}
std::uint32_t Mix(std::uint32_t h, std::uint32_t v) {
    // The two arguments are treated differently, so their order matters: layer 1, repeat 2 gets
    // another seed than layer 2, repeat 1.
    return (h ^ (v + 0x9E3779B9u + (h << 6) + (h >> 2))) * 16777619u;
}

namespace {

// A state-variable filter (trapezoidal form): stable under fast cutoff sweeps.
struct Svf {
    // ic1 and ic2 are the filter's memory; the rest are coefficients. Set leaves the memory alone,
    // so the cutoff can move in mid-note without restarting the filter.
    double a1 = 0, a2 = 0, a3 = 0, k = 1, ic1 = 0, ic2 = 0;
    void Set(double cutoff, double q, int rate) {
        // The tangent below runs off to infinity at half the rate. At 8000 Hz the cutoff stops at
        // 3600; CheckLayer does not refuse a higher one, it is just held here.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * rate);
        const double g = std::tan(M_PI * cutoff / rate);
        // The floor keeps a resonance of 0 from dividing by zero and holds k to at most 20.
        k = 1.0 / std::max(q, 0.05);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float Run(float v0, Filter kind) {
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // Both memories advance on each call whatever the kind, so samples must be passed once
        // each and in order.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (kind) {
            case Filter::LowPass:
                return static_cast<float>(v2);
            case Filter::HighPass:
                // What is left of the input once the low part and k times the band part are taken
                // out.
                return static_cast<float>(v0 - k * v1 - v2);
            case Filter::BandPass:
                return static_cast<float>(v1);
            case Filter::None:
                break;
        }
        return v0;
    }
};

}  // namespace

std::size_t VoiceFrames(const Layer& l, double gate, int rate) {
    // The 1e-3 absorbs rounding. A gate of 0.5 s and a release of 0.1 s at 8000 Hz come to a hair
    // over 4800, which would otherwise round up to 4801. No gate and no release give 0 frames.
    return static_cast<std::size_t>(
        std::ceil((std::max(gate, 0.0) + std::max(l.release, 0.0f)) * rate - 1e-3));
}

// One layer sounding once: base pitch f0 sliding to f1, held for `gate` seconds, then released.
// Adds into out[0, frames). Worked in passes over the note (pitch, oscillators, filter and
// envelope), each a tight loop, since the music renders thousands of these at start-up.
void RenderVoice(const Layer& l, double f0, double f1, double gate, float amp, std::uint32_t seed, int rate,
                 float* out, std::size_t frames) {
    const auto& sine = SineTable();
    // The room left in the caller's buffer wins, so a note running past its end is cut there.
    const std::size_t n = std::min(frames, VoiceFrames(l, gate, rate));
    if (n == 0) return;
    const double dt = 1.0 / rate;

    // Working buffers, kept by each thread from note to note: a fresh one for every note costs
    // more in page faults than the note takes to render.
    thread_local std::vector<double> inc;
    thread_local std::vector<float> sig;
    // Must be cleared, since the oscillators add into it and it still holds the previous note. inc
    // needs no clearing because it is written in full before it is read.
    sig.assign(n, 0.0f);

    // Pass 1: phase increment per sample (slide and vibrato).
    const bool slides = f1 > 0 && f1 != f0;
    const bool wavers = l.vibratoDepth != 0.0f && l.vibratoRate > 0.0f;
    const bool varying = slides || wavers;
    if (varying) {
        inc.resize(n);
        const double slideTime = l.slide > 0 ? l.slide : std::max(gate, dt);
        const std::size_t slideFrames = slides ? static_cast<std::size_t>(slideTime * rate) : 0;
        // A constant ratio per frame, so the pitch moves evenly in musical steps. From 400 to 100
        // Hz over 4000 frames it passes 200 at frame 2000, then holds at 100 from frame 4000.
        const double k =
            slides ? std::pow(f1 / f0, 1.0 / std::max<double>(1.0, static_cast<double>(slideFrames))) : 1.0;
        double f = f0;
        for (std::size_t i = 0; i < n; ++i) {
            inc[i] = f * dt;
            if (i < slideFrames) f *= k;
        }
        if (wavers) {
            // The depth is in semitones: 2^(d/12) is close to 1 + d ln 2 / 12 for small d. A depth
            // of 1 swings the pitch by about 5.8% each way.
            const double depth = l.vibratoDepth * M_LN2 / 12.0;
            const double vinc = l.vibratoRate * dt;
            double vp = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                inc[i] *= 1.0 + depth * Sin(sine, vp);
                vp += vinc;
                if (vp >= 1.0) vp -= 1.0;
            }
        }
    }

    // Pass 2: the oscillators, summed.
    std::vector<double> mult;
    if (l.detune.empty()) {
        mult.push_back(1.0);
    } else {
        // Detune is in cents, 1200 to the octave: 7 gives 1.00405. The list replaces the plain
        // voice, so a voice at the exact pitch needs an entry of 0.
        for (float c : l.detune) mult.push_back(std::pow(2.0, c / 1200.0));
    }
    Rng rng(seed);
    // Voices out of step add in power, not in amplitude: four of them sound about twice as strong
    // as one, so each gets 0.5.
    const float unisonGain = 1.0f / std::sqrt(static_cast<float>(mult.size()));
    // Most notes neither slide nor waver: their increment is one number, not a buffer to read.
    auto oscillators = [&](auto incAt) {
        for (std::size_t u = 0; u < mult.size(); ++u) {
            // A lone voice starts at phase 0 and takes no draw from rng, so a plain sine begins at
            // zero.
            const double m = mult[u];
            double p = mult.size() == 1 ? 0.0 : (rng.Next() + 1.0) * 0.5;  // unison voices start apart
            switch (l.wave) {
                case Wave::Sine:
                    if (l.fmIndex != 0.0f) {
                        // The index is given in radians and Sin works in cycles. The modulator has
                        // its own phase, running at fmRatio times the voice's pitch.
                        const double index = l.fmIndex / (2.0 * M_PI);
                        double mp = 0.0;
                        for (std::size_t i = 0; i < n; ++i) {
                            sig[i] += Sin(sine, p + index * Sin(sine, mp));
                            mp += incAt(i) * m * l.fmRatio;
                            if (mp >= 1.0) mp -= std::floor(mp);
                            p += incAt(i) * m;
                            if (p >= 1.0) p -= std::floor(p);
                        }
                    } else {
                        for (std::size_t i = 0; i < n; ++i) {
                            sig[i] += Sin(sine, p);
                            p += incAt(i) * m;
                            if (p >= 1.0) p -= std::floor(p);
                        }
                    }
                    break;
                case Wave::Triangle:
                    for (std::size_t i = 0; i < n; ++i) {
                        // Starts at its peak: p = 0 gives 1, 0.25 gives 0 and 0.5 gives -1. There
                        // is no jump in the wave, so PolyBlep is not needed.
                        sig[i] += static_cast<float>(4.0 * std::fabs(p - 0.5) - 1.0);
                        p += incAt(i) * m;
                        if (p >= 1.0) p -= std::floor(p);
                    }
                    break;
                case Wave::Saw:
                    for (std::size_t i = 0; i < n; ++i) {
                        const double pinc = incAt(i) * m;
                        // The correction is subtracted because the saw falls at the wrap: at p = 0
                        // it is -1 + 1 = 0, halfway down the step.
                        sig[i] += static_cast<float>(2.0 * p - 1.0) - PolyBlep(p, pinc);
                        p += pinc;
                        if (p >= 1.0) p -= std::floor(p);
                    }
                    break;
                case Wave::Square: {
                    const double duty = std::clamp(static_cast<double>(l.duty), 0.01, 0.99);
                    // A narrow pulse sits off centre; take its mean out so it does not push the mix.
                    const float dc = static_cast<float>(2.0 * duty - 1.0);
                    for (std::size_t i = 0; i < n; ++i) {
                        const double pinc = incAt(i) * m;
                        // q is the phase counted from the falling edge, so PolyBlep can treat that
                        // edge as it does the rising one at p = 0.
                        double q = p - duty;
                        if (q < 0) q += 1.0;
                        // With a duty of 0.25, dc is -0.5: the pulse sits at 1.5 for a quarter of
                        // the cycle and at -0.5 for the rest, which averages 0.
                        sig[i] += (p < duty ? 1.0f : -1.0f) - dc + PolyBlep(p, pinc) - PolyBlep(q, pinc);
                        p += pinc;
                        if (p >= 1.0) p -= std::floor(p);
                    }
                    break;
                }
                case Wave::Noise: {
                    // White noise, or (a frequency below half the rate) each value held for a period.
                    const bool white = f0 <= 0.0 || f0 * 2.0 >= rate;
                    // Drawn for white noise too, where it goes unused; skipping it there would
                    // shift the draws that follow.
                    float held = rng.Next();
                    for (std::size_t i = 0; i < n; ++i) {
                        if (white) {
                            sig[i] += rng.Next();
                            continue;
                        }
                        // At a rate of 8000 a frequency of 1000 adds 1/8 per sample, so each value
                        // is held for 8 samples.
                        p += incAt(i) * m;
                        if (p >= 1.0) {
                            p -= std::floor(p);
                            held = rng.Next();
                        }
                        sig[i] += held;
                    }
                    break;
                }
            }
        }
    };
    if (varying) {
        oscillators([&](std::size_t i) { return inc[i]; });
    } else {
        oscillators([c = f0 * dt](std::size_t) { return c; });
    }

    // Pass 3: filter, envelope, into the output.
    if (l.filter != Filter::None) {
        Svf svf;
        svf.Set(l.cutoff, l.resonance, rate);
        const bool sweeps = l.cutoffEnd > 0 && l.cutoffEnd != l.cutoff;
        const double sweepTime = l.sweep > 0 ? l.sweep : std::max(gate, dt);
        for (std::size_t i = 0; i < n; ++i) {
            // The tangent and power are costly, so they are worked out once per block. The cutoff
            // moves by equal ratios, 400 to 1600 passing 800 halfway, and stays at cutoffEnd when
            // the sweep is over.
            if (sweeps && i % kFilterBlock == 0)
                svf.Set(l.cutoff * std::pow(l.cutoffEnd / l.cutoff, std::min(i * dt / sweepTime, 1.0)),
                        l.resonance, rate);
            sig[i] = svf.Run(sig[i], l.filter);
        }
    }
    const double attack = std::max(l.attack, 0.0f), decay = std::max(l.decay, 0.0f);
    const double release = std::max(l.release, 0.0f);
    const double sustain = std::clamp(l.sustain, 0.0f, 1.0f);
    // Reciprocals, so that the per-sample envelope multiplies (a zero time is never divided by).
    const double perAttack = attack > 0 ? 1.0 / attack : 0.0, perDecay = decay > 0 ? 1.0 / decay : 0.0;
    const double perRelease = release > 0 ? 1.0 / release : 0.0;
    // With attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 gives 1 - 0.5 * 0.1 * 5 = 0.75. A zero
    // attack or decay skips its branch, so the note starts at full level or drops straight to
    // sustain.
    auto envAt = [&](double t) {
        if (t < attack) return t * perAttack;
        if (t < attack + decay) return 1.0 - (1.0 - sustain) * (t - attack) * perDecay;
        return sustain;
    };
    // The release starts from the level reached, not from sustain, so a note let go in mid-attack
    // does not jump.
    const double gateLevel = envAt(gate);
    const float g = amp * unisonGain;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * dt;
        const double env =
            t < gate ? envAt(t) : (release > 0 ? gateLevel * (1.0 - (t - gate) * perRelease) : 0.0);
        out[i] += sig[i] * static_cast<float>(env) * g;
    }
}

void Normalise(std::vector<float>& out, float peak) {
    float top = 0.0f;
    for (float s : out) top = std::max(top, std::fabs(s));
    // Silence has no peak to scale by and would divide by zero.
    if (top <= 0.0f) return;
    const float g = std::clamp(peak, 0.0f, 1.0f) / top;
    for (float& s : out) s *= g;
}

std::string CheckLayer(const Layer& l, const std::string& where, bool pitched) {
    // Noise may have a frequency of 0, which RenderVoice takes as white noise.
    if (!pitched && l.wave != Wave::Noise && !(l.freq > 0.0f)) return where + ": freq must be above 0";
    if (l.freq < 0.0f || !(l.ratio > 0.0f))
        return where + ": freq must not be negative and ratio must be above 0";
    if (l.freqEnd < 0.0f || l.cutoffEnd < 0.0f) return where + ": freqEnd and cutoffEnd must not be negative";
    if (!(l.cutoff > 0.0f)) return where + ": cutoff must be above 0";
    if (l.repeat < 1 || l.repeat > 1000) return where + ": repeat must be 1..1000";
    if (l.length < 0 || l.release < 0 || l.attack < 0 || l.decay < 0 || l.start < 0)
        return where + ": times must not be negative";
    // The end of the last repeat, the same sum FrameCount uses: three repeats 0.2 s apart, each
    // 0.1 s with a 0.1 s release, end at 0.6 s.
    if (l.start + (l.repeat - 1) * l.every + l.length + l.release > kLongestClip)
        return where + ": longer than " + std::to_string(static_cast<int>(kLongestClip)) + " s";
    return "";
}

// The range of the levelling and tone fields.
constexpr float kQuietestTarget = -60.0f;
constexpr float kHighestLowCut = 2000.0f;
constexpr float kMostShelf = 24.0f;

std::string Check(const Recipe& r) {
    // A bpm other than 0 is what marks music. FrameCount and Render make the same test, and the
    // three must agree.
    const bool music = r.music.bpm != 0.0f;
    if (music && !r.layers.empty()) return "a recipe is either \"layers\" (an effect) or \"music\", not both";
    if (!music && r.layers.empty()) return "a recipe needs \"layers\" (an effect) or \"music\"";
    if (!(r.loudness <= 0.0f && r.loudness >= kQuietestTarget))
        return "loudness must be from " + std::to_string(static_cast<int>(kQuietestTarget)) + " to 0";
    if (!(r.lowCut >= 0.0f && r.lowCut <= kHighestLowCut) || !(r.shelfHz > 0.0f) ||
        !(std::fabs(r.shelfDb) <= kMostShelf))
        return "lowCut must be 0.." + std::to_string(static_cast<int>(kHighestLowCut)) +
               " Hz, shelfHz above 0 and shelfDb within +-" + std::to_string(static_cast<int>(kMostShelf)) +
               " dB";
    for (std::size_t i = 0; i < r.layers.size(); ++i)
        if (auto e = CheckLayer(r.layers[i], "layer " + std::to_string(i), false); !e.empty()) return e;
    return music ? CheckMusic(r.music) : "";
}

std::size_t FrameCount(const Recipe& r, int rate) {
    // The loader gives this count to the clip before any samples exist, and Render sizes its
    // buffer by it, so both rest on one sum.
    if (r.music.bpm != 0.0f) return MusicFrames(r.music, rate);
    double end = 0.0;
    for (const Layer& l : r.layers)
        end = std::max(end, static_cast<double>(l.start) + (l.repeat - 1) * static_cast<double>(l.every) +
                                l.length + l.release);
    // Whole frames, without a stray extra one from rounding (0.5 s at 8 kHz is 4000, not 4001).
    return static_cast<std::size_t>(std::ceil(end * rate - 1e-3));
}

// An effect ends in silence: a tail the clip's end cuts (an echo, a filter still ringing) would
// stop mid-waveform with a click. The last stretch fades on a squared raised cosine, which is
// over 100 dB down a millisecond from the end.
namespace {

constexpr float kEndFadeSeconds = 0.03f;
constexpr double kHalfTurn = 3.14159265358979323846;

void FadeOutEnd(std::vector<float>& out, int rate) {
    const std::size_t n =
        std::min(out.size(), static_cast<std::size_t>(kEndFadeSeconds * static_cast<float>(rate)));
    // A clip shorter than the fade is faded over its whole length; an empty one has nothing to do.
    if (n == 0) return;
    const std::size_t from = out.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(n - i - 1) / static_cast<double>(n);  // 1 down to 0
        // At 8000 Hz the fade is 240 frames. At i = 119, x is 0.5 and g is 0.5, so the sample is
        // scaled by 0.25; the last one becomes exactly 0.
        const double g = (1.0 - std::cos(kHalfTurn * x)) / 2.0;
        out[from + i] = static_cast<float>(out[from + i] * g * g);
    }
}

}  // namespace

void Render(const Recipe& r, const std::string& name, int rate, std::vector<float>& out) {
    out.assign(FrameCount(r, rate), 0.0f);
    // The name takes part, so renaming a clip changes its random draws, and two clips with the
    // same recipe differ.
    const std::uint32_t seed = Mix(Hash(name), static_cast<std::uint32_t>(r.seed));
    if (r.music.bpm != 0.0f) {
        RenderSong(r.music, seed, rate, out);
    } else {
        for (std::size_t li = 0; li < r.layers.size(); ++li) {
            const Layer& l = r.layers[li];
            Rng rng(Mix(seed, static_cast<std::uint32_t>(li)));
            for (int k = 0; k < l.repeat; ++k) {
                const double spread = 1.0 + l.jitter * rng.Next();
                // Both ends of a slide share one spread, so jitter shifts the pitch but keeps the
                // interval. A jitter of 0.1 gives factors from 0.9 to 1.1.
                const double f0 = l.freq * spread;
                const double f1 = l.freqEnd > 0 ? l.freqEnd * spread : 0.0;
                const std::size_t at =
                    static_cast<std::size_t>((l.start + k * static_cast<double>(l.every)) * rate);
                // Keeps the unsigned out.size() - at below from wrapping round to a huge length.
                if (at >= out.size()) break;
                RenderVoice(l, f0, f1, l.length, l.gain,
                            Mix(Mix(seed, static_cast<std::uint32_t>(li)), static_cast<std::uint32_t>(k)),
                            rate, out.data() + at, out.size() - at);
            }
        }
    }
    const bool loop = r.music.bpm != 0.0f;
    const std::size_t n = out.size();
    if (loop) {
        // A track loops: it is filtered and levelled as a loop, two copies end to end with the
        // second kept, so the filters and the limiter come into its start just as they leave its
        // end and the seam has no step. Music is judged as a whole, by its integrated loudness.
        out.resize(2 * n);
        // The iterators are taken after the resize, which may have moved the buffer.
        std::copy(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n),
                  out.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Comes before levelling because filtering changes the peak and the loudness.
    Equalise(out, rate, r.lowCut, r.shelfHz, r.shelfDb);
    if (r.loudness < 0.0f) {
        NormaliseLoudness(out, rate, r.loudness, r.peak,
                          loop ? LoudnessMeasure::Integrated : LoudnessMeasure::Loudest);
    } else {
        Normalise(out, r.peak);
    }
    if (loop) {
        // Brings the length back to FrameCount. A track gets no fade, which would leave a gap at
        // each turn of the loop.
        out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
    } else {
        FadeOutEnd(out, rate);
    }
}

}  // namespace synth
}  // namespace rw
