/*
 * Measures how loud a clip sounds, then reshapes its tone or level. Both loudness functions run
 * samples through the same shelf and high-pass, sum squared output into hops of a tenth of a
 * second, and slide a four-hop window over those sums. One keeps the loudest window, the other
 * averages the windows that pass two gates. NormaliseLoudness drives either measure in a loop of
 * gain and limiting, so the limiter's cost in loudness is measured again and made up. Filter
 * history lives in Biquad objects created afresh for each run, so no state carries over between
 * calls.
 */
#include "audio/synth_loudness.h"

#include <algorithm>
#include <cmath>

namespace rw::synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The weighting: a high shelf and a high-pass, at these corners.
constexpr double kShelfHz = 1681.97, kShelfDb = 3.99984, kShelfQ = 0.7072;
constexpr double kHighPassHz = 38.135, kHighPassQ = 0.5003;
constexpr double kWindowSeconds = 0.4, kHopSeconds = 0.1;
constexpr double kLoudnessOffset = -0.691;
// The clip limiter lets go over this long.
constexpr double kReleaseSeconds = 0.06;
// Upper bound on the measure, gain and limit rounds, for clips whose target cannot be met under
// the peak.
constexpr int kMakeUpPasses = 8;
// Kept below 0.5, half the sample rate, where a digital filter's range ends. At 48000 Hz the
// highest usable corner is 21600 Hz.
constexpr float kHighestCorner = 0.45f;  // of the sample rate

// A second-order filter section (direct form I), from the usual cookbook formulas.
struct Biquad {
    // These defaults pass the input through unchanged until Set supplies coefficients.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // The last two inputs and outputs. A section therefore serves one signal, fed in order; a
    // second signal needs its own copy.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value must move first, or x1 would be overwritten before x2 receives it.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    // Dividing by d0 scales the leading feedback coefficient to 1, which is why operator() needs
    // no division.
    void Set(double c0, double c1, double c2, double d0, double d1, double d2) {
        b0 = c0 / d0;
        b1 = c1 / d0;
        b2 = c2 / d0;
        a1 = d1 / d0;
        a2 = d2 / d0;
    }
    static Biquad LowPass(double hz, double q, int rate) {
        const double w = 2 * kPi * hz / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
        Biquad f;
        f.Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
        return f;
    }
    static Biquad HighPass(double hz, double q, int rate) {
        const double w = 2 * kPi * hz / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
        Biquad f;
        f.Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
        return f;
    }
    // The 40 makes a the square root of the shelf's amplitude gain: the response is 1 at zero
    // frequency and a squared at the top. For 4 dB, a is about 1.26 and the top gain about 1.58.
    static Biquad HighShelf(double hz, double db, double q, int rate) {
        const double a = std::pow(10.0, db / 40.0), w = 2 * kPi * hz / rate, c = std::cos(w);
        const double al = std::sin(w) / (2 * q), s = 2 * std::sqrt(a) * al;
        Biquad f;
        f.Set(a * ((a + 1) + (a - 1) * c + s), -2 * a * ((a - 1) + (a + 1) * c),
              a * ((a + 1) + (a - 1) * c - s), (a + 1) - (a - 1) * c + s, 2 * ((a - 1) - (a + 1) * c),
              (a + 1) - (a - 1) * c - s);
        return f;
    }
};

double Power(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return sum;
}

// Through the section twice (a fourth-order split, steep enough to tell the bands apart).
double FilteredPower(const std::vector<float>& s, Biquad f) {
    // Copies the coefficients while f's history is still zero, so both sections start from rest.
    Biquad g = f;
    double sum = 0;
    for (float v : s) {
        const double y = g(f(v));
        sum += y * y;
    }
    return sum;
}

float Peak(const std::vector<float>& s) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    return top;
}

}  // namespace

float Loudness(const std::vector<float>& samples, int rate) {
    if (samples.empty() || rate <= 0) return kSilentLoudness;
    Biquad shelf = Biquad::HighShelf(kShelfHz, kShelfDb, kShelfQ, rate);
    Biquad cut = Biquad::HighPass(kHighPassHz, kHighPassQ, rate);
    const std::size_t window = static_cast<std::size_t>(kWindowSeconds * rate);
    const std::size_t hop = std::max<std::size_t>(1, static_cast<std::size_t>(kHopSeconds * rate));
    // Power of each hop-long block of the weighted signal; a window is four blocks.
    std::vector<double> blocks;
    double sum = 0;
    std::size_t inBlock = 0;
    for (float v : samples) {
        const double y = cut(shelf(v));
        sum += y * y;
        if (++inBlock == hop) {
            blocks.push_back(sum);
            sum = 0;
            inBlock = 0;
        }
    }
    // The leftover partial block is kept, so a sound in the clip's tail still counts.
    if (inBlock > 0) blocks.push_back(sum);
    const std::size_t per = std::max<std::size_t>(1, window / hop);
    double loudest = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        double w = 0;
        for (std::size_t k = i; k < std::min(blocks.size(), i + per); ++k) w += blocks[k];
        // Divides by the full window even when fewer blocks exist. A steady tone lasting one block
        // reads about 6 dB below the same tone held for four.
        loudest = std::max(loudest, w / static_cast<double>(per * hop));
        // Stops at the window that reaches the last block; six blocks give three windows, and a
        // short clip gives exactly one.
        if (i + per >= blocks.size()) break;
    }
    if (loudest <= 0) return kSilentLoudness;
    return static_cast<float>(kLoudnessOffset + 10.0 * std::log10(loudest));
}

float IntegratedLoudness(const float* interleaved, std::size_t frames, int channels, int rate) {
    if (!interleaved || frames == 0 || channels <= 0 || rate <= 0) return kSilentLoudness;
    constexpr double kAbsoluteGate = -70.0, kRelativeGate = -10.0;
    const std::size_t hop = std::max<std::size_t>(1, static_cast<std::size_t>(kHopSeconds * rate));
    const std::size_t per = std::max<std::size_t>(1, static_cast<std::size_t>(kWindowSeconds * rate) / hop);
    // Weighted power of each hop, channels summed.
    std::vector<double> hops((frames + hop - 1) / hop, 0.0);
    // Each channel gets fresh filters, so one channel's history can't colour the next. Powers add
    // without averaging: two identical channels read 3 dB above one.
    for (int c = 0; c < channels; ++c) {
        Biquad shelf = Biquad::HighShelf(kShelfHz, kShelfDb, kShelfQ, rate);
        Biquad cut = Biquad::HighPass(kHighPassHz, kHighPassQ, rate);
        for (std::size_t i = 0; i < frames; ++i) {
            const double y = cut(shelf(interleaved[i * static_cast<std::size_t>(channels) + c]));
            hops[i / hop] += y * y;
        }
    }
    std::vector<double> blocks;  // mean power of each 400 ms block
    for (std::size_t i = 0; i + per <= hops.size(); ++i) {
        double w = 0;
        for (std::size_t k = i; k < i + per; ++k) w += hops[k];
        blocks.push_back(w / static_cast<double>(per * hop));
    }
    if (blocks.empty()) {  // shorter than one block: the whole is the one block
        double w = 0;
        for (double h : hops) w += h;
        blocks.push_back(w / static_cast<double>(per * hop));
    }
    auto lufs = [](double power) { return kLoudnessOffset + 10.0 * std::log10(power); };
    // Averages power rather than decibels, over blocks louder than the gate. Testing b > 0 first
    // keeps zero away from the logarithm.
    auto gatedMean = [&](double gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double b : blocks)
            if (b > 0 && lufs(b) > gate) {
                sum += b;
                ++n;
            }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double first = gatedMean(kAbsoluteGate);
    if (first <= 0) return kSilentLoudness;
    // The second gate follows the clip's own level: a first mean of -20 drops blocks at -30 or
    // lower, so quiet passages don't pull the figure down.
    const double second = gatedMean(lufs(first) + kRelativeGate);
    return second > 0 ? static_cast<float>(lufs(second)) : kSilentLoudness;
}

float PowerShareBelow(const std::vector<float>& samples, int rate, float hz) {
    const double all = Power(samples);
    // A tone exactly at hz is halved in amplitude by the two sections, so it counts about a
    // quarter here and likewise in PowerShareAbove; the two shares need not sum to 1.
    return all > 0 ? static_cast<float>(FilteredPower(samples, Biquad::LowPass(hz, M_SQRT1_2, rate)) / all)
                   : 0.0f;
}

float PowerShareAbove(const std::vector<float>& samples, int rate, float hz) {
    const double all = Power(samples);
    return all > 0 ? static_cast<float>(FilteredPower(samples, Biquad::HighPass(hz, M_SQRT1_2, rate)) / all)
                   : 0.0f;
}

void Equalise(std::vector<float>& samples, int rate, float lowCut, float shelfHz, float shelfDb) {
    // Corners at or past the top of the band would not make a filter.
    const float band = kHighestCorner * static_cast<float>(rate);
    if (lowCut > 0.0f && lowCut < band) {
        // Twice through the section: a steeper cut, so the body above the corner is kept.
        for (int pass = 0; pass < 2; ++pass) {
            Biquad f = Biquad::HighPass(lowCut, M_SQRT1_2, rate);
            for (float& v : samples) v = static_cast<float>(f(v));
        }
    }
    if (shelfDb != 0.0f && shelfHz > 0.0f && shelfHz < band) {
        Biquad f = Biquad::HighShelf(shelfHz, shelfDb, M_SQRT1_2, rate);
        for (float& v : samples) v = static_cast<float>(f(v));
    }
}

void NormaliseLoudness(std::vector<float>& samples, int rate, float target, float peak,
                       LoudnessMeasure measure) {
    peak = std::clamp(peak, 0.0f, 1.0f);
    // Fraction of the remaining gap the envelope closes per sample; after 60 ms about 63% has been
    // recovered.
    const float release = 1.0f - std::exp(-1.0f / static_cast<float>(kReleaseSeconds * rate));
    for (int pass = 0; pass < kMakeUpPasses; ++pass) {
        const float now = measure == LoudnessMeasure::Integrated ? IntegratedLoudness(samples, rate)
                                                                 : Loudness(samples, rate);
        // Silence has no finite gain that reaches the target, so the clip is left as it is.
        if (now <= kSilentLoudness) return;
        const float gain = std::pow(10.0f, (target - now) / 20.0f);
        for (float& v : samples) v *= gain;
        // Reached without limiting, the clip is at its target and under the peak. Otherwise
        // limiting lowers the loudness, and the next pass measures and lifts it again.
        if (Peak(samples) <= peak) return;
        // Hold the transients under the peak: the gain drops at once to what the sample needs and
        // comes back over the release time, so no sample passes it.
        float env = 1.0f;
        for (float& v : samples) {
            const float a = std::fabs(v);
            const float need = a > peak ? peak / a : 1.0f;
            // With a peak of 0.9, a sample of 1.8 needs 0.5 and env drops there at once. While
            // recovering, env moves towards need without passing it, so the peak holds even when
            // the last pass ends here.
            env = need < env ? need : env + (need - env) * release;
            v *= env;
        }
    }
}

}  // namespace rw::synth
