#include "audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

#include "platform/reflect.h"

namespace rw {

template <>
struct Codec<synth::Wave> {
    static bool Read(const Json& j, synth::Wave& out, DecodeContext& ctx, const std::string& path) {
        static const std::map<std::string, synth::Wave> names = {{"sine", synth::Wave::Sine},
                                                                 {"triangle", synth::Wave::Triangle},
                                                                 {"saw", synth::Wave::Saw},
                                                                 {"square", synth::Wave::Square},
                                                                 {"noise", synth::Wave::Noise}};
        if (j.is_string())
            if (auto it = names.find(j.get<std::string>()); it != names.end()) {
                out = it->second;
                return true;
            }
        ctx.Fail(path, "expected " + Name() + ", found " + j.dump());
        return false;
    }
    static Json Write(const synth::Wave& v) {
        static const char* names[] = {"sine", "triangle", "saw", "square", "noise"};
        return names[static_cast<int>(v)];
    }
    static std::string Name() { return "a wave (\"sine\", \"triangle\", \"saw\", \"square\" or \"noise\")"; }
};

template <>
struct Codec<synth::Filter> {
    static bool Read(const Json& j, synth::Filter& out, DecodeContext& ctx, const std::string& path) {
        static const std::map<std::string, synth::Filter> names = {{"none", synth::Filter::None},
                                                                   {"lowpass", synth::Filter::LowPass},
                                                                   {"highpass", synth::Filter::HighPass},
                                                                   {"bandpass", synth::Filter::BandPass}};
        if (j.is_string())
            if (auto it = names.find(j.get<std::string>()); it != names.end()) {
                out = it->second;
                return true;
            }
        ctx.Fail(path, "expected " + Name() + ", found " + j.dump());
        return false;
    }
    static Json Write(const synth::Filter& v) {
        static const char* names[] = {"none", "lowpass", "highpass", "bandpass"};
        return names[static_cast<int>(v)];
    }
    static std::string Name() { return "a filter (\"lowpass\", \"highpass\", \"bandpass\" or \"none\")"; }
};

namespace synth {

RW_REFLECT_IMPL(Layer, void, "SynthLayer") {
    t.Field("wave", &Layer::wave);
    t.Field("freq", &Layer::freq);
    t.Field("freqEnd", &Layer::freqEnd);
    t.Field("slide", &Layer::slide);
    t.Field("ratio", &Layer::ratio);
    t.Field("duty", &Layer::duty);
    t.Field("start", &Layer::start);
    t.Field("length", &Layer::length);
    t.Field("attack", &Layer::attack);
    t.Field("decay", &Layer::decay);
    t.Field("sustain", &Layer::sustain);
    t.Field("release", &Layer::release);
    t.Field("gain", &Layer::gain);
    t.Field("filter", &Layer::filter);
    t.Field("cutoff", &Layer::cutoff);
    t.Field("cutoffEnd", &Layer::cutoffEnd);
    t.Field("sweep", &Layer::sweep);
    t.Field("resonance", &Layer::resonance);
    t.Field("vibratoRate", &Layer::vibratoRate);
    t.Field("vibratoDepth", &Layer::vibratoDepth);
    t.Field("detune", &Layer::detune);
    t.Field("fmRatio", &Layer::fmRatio);
    t.Field("fmIndex", &Layer::fmIndex);
    t.Field("repeat", &Layer::repeat);
    t.Field("every", &Layer::every);
    t.Field("jitter", &Layer::jitter);
}
RW_REFLECT_IMPL(Instrument, void, "SynthInstrument") {
    t.Field("name", &Instrument::name);
    t.Field("layers", &Instrument::layers);
    t.Field("gain", &Instrument::gain);
    t.Field("echoTime", &Instrument::echoTime);
    t.Field("echoFeedback", &Instrument::echoFeedback);
    t.Field("echoMix", &Instrument::echoMix);
}
RW_REFLECT_IMPL(Pattern, void, "SynthPattern") {
    t.Field("name", &Pattern::name);
    t.Field("instrument", &Pattern::instrument);
    t.Field("notes", &Pattern::notes);
    t.Field("gain", &Pattern::gain);
}
RW_REFLECT_IMPL(Music, void, "SynthMusic") {
    t.Field("bpm", &Music::bpm);
    t.Field("stepsPerBeat", &Music::stepsPerBeat);
    t.Field("instruments", &Music::instruments);
    t.Field("patterns", &Music::patterns);
    t.Field("song", &Music::song);
}
RW_REFLECT_IMPL(Recipe, void, "SynthRecipe") {
    t.Field("layers", &Recipe::layers);
    t.Field("music", &Recipe::music);
    t.Field("peak", &Recipe::peak);
    t.Field("seed", &Recipe::seed);
}

bool ReadRecipe(const Json& j, Recipe& out, DecodeContext& ctx, const std::string& path) {
    return Codec<Recipe>::Read(j, out, ctx, path);
}

namespace {

constexpr double kLongestClip = 600.0;  // seconds; a longer recipe is a typo, not a sound
constexpr int kSineSize = 4096;
constexpr int kFilterBlock = 16;  // samples between filter coefficient updates during a sweep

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
    x -= std::floor(x);
    const double p = x * kSineSize;
    const int i = static_cast<int>(p);
    const float f = static_cast<float>(p - i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

// Band-limited step correction for saw and square edges.
inline float PolyBlep(double t, double dt) {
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
    explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    float Next() {  // [-1, 1)
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s >> 8) * (1.0f / 8388608.0f) - 1.0f;
    }
};

std::uint32_t Hash(const std::string& s, std::uint32_t h = 2166136261u) {
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}
std::uint32_t Mix(std::uint32_t h, std::uint32_t v) {
    return (h ^ (v + 0x9E3779B9u + (h << 6) + (h >> 2))) * 16777619u;
}

// A state-variable filter (trapezoidal form): stable under fast cutoff sweeps.
struct Svf {
    double a1 = 0, a2 = 0, a3 = 0, k = 1, ic1 = 0, ic2 = 0;
    void Set(double cutoff, double q, int rate) {
        cutoff = std::clamp(cutoff, 10.0, 0.45 * rate);
        const double g = std::tan(M_PI * cutoff / rate);
        k = 1.0 / std::max(q, 0.05);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float Run(float v0, Filter kind) {
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (kind) {
            case Filter::LowPass:
                return static_cast<float>(v2);
            case Filter::HighPass:
                return static_cast<float>(v0 - k * v1 - v2);
            case Filter::BandPass:
                return static_cast<float>(v1);
            case Filter::None:
                break;
        }
        return v0;
    }
};

std::size_t VoiceFrames(const Layer& l, double gate, int rate) {
    return static_cast<std::size_t>(
        std::ceil((std::max(gate, 0.0) + std::max(l.release, 0.0f)) * rate - 1e-3));
}

// One layer sounding once: base pitch f0 sliding to f1, held for `gate` seconds, then released.
// Adds into out[0, frames). Worked in passes over the note (pitch, oscillators, filter and
// envelope), each a tight loop, since the music renders thousands of these at start-up.
void RenderVoice(const Layer& l, double f0, double f1, double gate, float amp, std::uint32_t seed, int rate,
                 float* out, std::size_t frames) {
    const auto& sine = SineTable();
    const std::size_t n = std::min(frames, VoiceFrames(l, gate, rate));
    if (n == 0) return;
    const double dt = 1.0 / rate;

    // Pass 1: phase increment per sample (slide and vibrato).
    std::vector<double> inc(n);
    {
        const double slideTime = l.slide > 0 ? l.slide : std::max(gate, dt);
        const bool slides = f1 > 0 && f1 != f0;
        const std::size_t slideFrames = slides ? static_cast<std::size_t>(slideTime * rate) : 0;
        const double k =
            slides ? std::pow(f1 / f0, 1.0 / std::max<double>(1.0, static_cast<double>(slideFrames))) : 1.0;
        double f = f0;
        for (std::size_t i = 0; i < n; ++i) {
            inc[i] = f * dt;
            if (i < slideFrames) f *= k;
        }
        if (l.vibratoDepth != 0.0f && l.vibratoRate > 0.0f) {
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
    std::vector<float> sig(n, 0.0f);
    std::vector<double> mult;
    if (l.detune.empty()) {
        mult.push_back(1.0);
    } else {
        for (float c : l.detune) mult.push_back(std::pow(2.0, c / 1200.0));
    }
    Rng rng(seed);
    const float unisonGain = 1.0f / std::sqrt(static_cast<float>(mult.size()));
    for (std::size_t u = 0; u < mult.size(); ++u) {
        const double m = mult[u];
        double p = mult.size() == 1 ? 0.0 : (rng.Next() + 1.0) * 0.5;  // unison voices start apart
        switch (l.wave) {
            case Wave::Sine:
                if (l.fmIndex != 0.0f) {
                    const double index = l.fmIndex / (2.0 * M_PI);
                    double mp = 0.0;
                    for (std::size_t i = 0; i < n; ++i) {
                        sig[i] += Sin(sine, p + index * Sin(sine, mp));
                        mp += inc[i] * m * l.fmRatio;
                        if (mp >= 1.0) mp -= std::floor(mp);
                        p += inc[i] * m;
                        if (p >= 1.0) p -= std::floor(p);
                    }
                } else {
                    for (std::size_t i = 0; i < n; ++i) {
                        sig[i] += Sin(sine, p);
                        p += inc[i] * m;
                        if (p >= 1.0) p -= std::floor(p);
                    }
                }
                break;
            case Wave::Triangle:
                for (std::size_t i = 0; i < n; ++i) {
                    sig[i] += static_cast<float>(4.0 * std::fabs(p - 0.5) - 1.0);
                    p += inc[i] * m;
                    if (p >= 1.0) p -= std::floor(p);
                }
                break;
            case Wave::Saw:
                for (std::size_t i = 0; i < n; ++i) {
                    const double pinc = inc[i] * m;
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
                    const double pinc = inc[i] * m;
                    double q = p - duty;
                    if (q < 0) q += 1.0;
                    sig[i] += (p < duty ? 1.0f : -1.0f) - dc + PolyBlep(p, pinc) - PolyBlep(q, pinc);
                    p += pinc;
                    if (p >= 1.0) p -= std::floor(p);
                }
                break;
            }
            case Wave::Noise: {
                // White noise, or (a frequency below half the rate) each value held for a period.
                const bool white = f0 <= 0.0 || f0 * 2.0 >= rate;
                float held = rng.Next();
                for (std::size_t i = 0; i < n; ++i) {
                    if (white) {
                        sig[i] += rng.Next();
                        continue;
                    }
                    p += inc[i] * m;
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

    // Pass 3: filter, envelope, into the output.
    if (l.filter != Filter::None) {
        Svf svf;
        svf.Set(l.cutoff, l.resonance, rate);
        const bool sweeps = l.cutoffEnd > 0 && l.cutoffEnd != l.cutoff;
        const double sweepTime = l.sweep > 0 ? l.sweep : std::max(gate, dt);
        for (std::size_t i = 0; i < n; ++i) {
            if (sweeps && i % kFilterBlock == 0)
                svf.Set(l.cutoff * std::pow(l.cutoffEnd / l.cutoff, std::min(i * dt / sweepTime, 1.0)),
                        l.resonance, rate);
            sig[i] = svf.Run(sig[i], l.filter);
        }
    }
    const double attack = std::max(l.attack, 0.0f), decay = std::max(l.decay, 0.0f);
    const double release = std::max(l.release, 0.0f);
    const double sustain = std::clamp(l.sustain, 0.0f, 1.0f);
    auto envAt = [&](double t) {
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1.0 - (1.0 - sustain) * (t - attack) / decay;
        return sustain;
    };
    const double gateLevel = envAt(gate);
    const float g = amp * unisonGain;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * dt;
        const double env =
            t < gate ? envAt(t) : (release > 0 ? gateLevel * (1.0 - (t - gate) / release) : 0.0);
        out[i] += sig[i] * static_cast<float>(env) * g;
    }
}

void Normalise(std::vector<float>& out, float peak) {
    float top = 0.0f;
    for (float s : out) top = std::max(top, std::fabs(s));
    if (top <= 0.0f) return;
    const float g = std::clamp(peak, 0.0f, 1.0f) / top;
    for (float& s : out) s *= g;
}

double MidiToHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

bool ParseNote(const std::string& s, int& midi) {
    if (s == "x") {
        midi = -1;
        return true;
    }
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return false;
    int n = semis[s[0] - 'A'];
    std::size_t i = 1;
    if (s[i] == '#') {
        ++n;
        ++i;
    } else if (s[i] == 'b') {
        --n;
        ++i;
    }
    if (i >= s.size() || i + 1 != s.size() || s[i] < '0' || s[i] > '8') return false;
    midi = 12 * (s[i] - '0' + 1) + n;
    return true;
}

bool ParseEntry(const std::string& entry, std::string& name, int& transpose) {
    const auto at = entry.find('@');
    name = entry.substr(0, at);
    transpose = 0;
    if (at == std::string::npos) return true;
    const std::string t = entry.substr(at + 1);
    if (t.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (*end != '\0' || v < -48 || v > 48) return false;
    transpose = static_cast<int>(v);
    return true;
}

struct Compiled {
    std::map<std::string, std::size_t> instruments;
    struct Pat {
        std::size_t instrument = 0;
        std::vector<NoteEvent> events;
        int length = 0;
        float gain = 1.0f;
    };
    std::map<std::string, Pat> patterns;
    std::vector<int> sectionLength;
    long totalSteps = 0;
    std::string error;
};

Compiled Compile(const Music& m) {
    Compiled c;
    for (std::size_t i = 0; i < m.instruments.size(); ++i) {
        if (m.instruments[i].layers.empty())
            c.error = "instrument \"" + m.instruments[i].name + "\" has no layers";
        c.instruments[m.instruments[i].name] = i;
    }
    for (const auto& p : m.patterns) {
        Compiled::Pat pat;
        auto it = c.instruments.find(p.instrument);
        if (it == c.instruments.end()) {
            c.error = "pattern \"" + p.name + "\": unknown instrument \"" + p.instrument + "\"";
            return c;
        }
        pat.instrument = it->second;
        pat.gain = p.gain;
        std::string err;
        if (!ParseSteps(p.notes, pat.events, pat.length, err)) {
            c.error = "pattern \"" + p.name + "\": " + err;
            return c;
        }
        if (pat.length == 0) {
            c.error = "pattern \"" + p.name + "\" has no steps";
            return c;
        }
        c.patterns[p.name] = std::move(pat);
    }
    for (std::size_t s = 0; s < m.song.size(); ++s) {
        int len = 0;
        for (const auto& e : m.song[s]) {
            std::string name;
            int tr = 0;
            if (!ParseEntry(e, name, tr)) {
                c.error =
                    "section " + std::to_string(s) + ": bad entry \"" + e + "\" (expected name or name@+N)";
                return c;
            }
            auto it = c.patterns.find(name);
            if (it == c.patterns.end()) {
                c.error = "section " + std::to_string(s) + ": unknown pattern \"" + name + "\"";
                return c;
            }
            len = std::max(len, it->second.length);
        }
        if (len == 0) {
            c.error = "section " + std::to_string(s) + " is empty";
            return c;
        }
        c.sectionLength.push_back(len);
        c.totalSteps += len;
    }
    return c;
}

double StepSeconds(const Music& m) {
    return 60.0 / m.bpm / m.stepsPerBeat;
}
std::size_t StepFrame(const Music& m, long step, int rate) {
    return static_cast<std::size_t>(std::llround(step * StepSeconds(m) * rate));
}

// A feedback echo over a looping buffer: two passes, so the echo of the end rings into the start.
void Echo(std::vector<float>& bus, double time, float feedback, float mix, int rate) {
    const std::size_t n = bus.size();
    const std::size_t d = static_cast<std::size_t>(time * rate);
    if (d == 0 || d >= n) return;
    std::vector<float> wet(n, 0.0f);
    const float fb = std::clamp(feedback, 0.0f, 0.95f);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < d; ++i) wet[i] = bus[n - d + i] + fb * wet[n - d + i];
        for (std::size_t i = d; i < n; ++i) wet[i] = bus[i - d] + fb * wet[i - d];
    }
    for (std::size_t i = 0; i < n; ++i) bus[i] += mix * wet[i];
}

void RenderMusic(const Music& m, std::uint32_t seed, int rate, std::vector<float>& out) {
    const Compiled c = Compile(m);
    const std::size_t total = out.size();
    if (!c.error.empty() || total == 0) return;
    const double stepSec = StepSeconds(m);
    std::vector<std::vector<float>> buses(m.instruments.size());
    // Notes repeat all through a track: each distinct (instrument, pitch, length, loudness) is
    // rendered once and then only added in. This is most of what keeps start-up quick.
    std::map<std::tuple<std::size_t, int, int, int>, std::vector<float>> cache;
    long sectionStart = 0;
    for (std::size_t s = 0; s < m.song.size(); ++s) {
        const int len = c.sectionLength[s];
        for (const auto& e : m.song[s]) {
            std::string name;
            int tr = 0;
            ParseEntry(e, name, tr);
            const Compiled::Pat& pat = c.patterns.at(name);
            const Instrument& inst = m.instruments[pat.instrument];
            auto& bus = buses[pat.instrument];
            if (bus.empty()) bus.assign(total, 0.0f);
            for (int rep = 0; rep < len; rep += pat.length)
                for (const NoteEvent& ev : pat.events) {
                    const int at = rep + ev.step;
                    if (at >= len) continue;
                    const int steps = std::min(ev.steps, len - at);
                    const int vel = static_cast<int>(std::lround(ev.velocity * 100.0f));
                    for (int midi : ev.midi) {
                        const int note = midi < 0 ? -1 : midi + tr;
                        auto key = std::make_tuple(pat.instrument, note, steps, vel);
                        auto it = cache.find(key);
                        if (it == cache.end()) {
                            const double gate = steps * stepSec;
                            std::size_t frames = 0;
                            for (const Layer& l : inst.layers)
                                frames = std::max(frames, static_cast<std::size_t>(l.start * rate) +
                                                              VoiceFrames(l, gate, rate));
                            std::vector<float> buf(std::min(frames, total), 0.0f);
                            std::uint32_t h = Mix(Mix(Mix(seed, static_cast<std::uint32_t>(pat.instrument)),
                                                      static_cast<std::uint32_t>(note + 1)),
                                                  static_cast<std::uint32_t>(steps));
                            for (std::size_t li = 0; li < inst.layers.size(); ++li) {
                                const Layer& l = inst.layers[li];
                                double f0 = note < 0 ? l.freq : MidiToHz(note) * l.ratio;
                                double f1 = 0.0;
                                if (l.freqEnd > 0 && l.freq > 0)
                                    f1 = note < 0 ? l.freqEnd : f0 * l.freqEnd / l.freq;
                                const std::size_t off =
                                    std::min(buf.size(), static_cast<std::size_t>(l.start * rate));
                                RenderVoice(l, f0, f1, gate, l.gain * inst.gain * ev.velocity,
                                            Mix(h, static_cast<std::uint32_t>(li)), rate, buf.data() + off,
                                            buf.size() - off);
                            }
                            it = cache.emplace(key, std::move(buf)).first;
                        }
                        const std::size_t start = StepFrame(m, sectionStart + at, rate) % total;
                        const auto& buf = it->second;
                        const float g = pat.gain;
                        // Wrapping at the end of the track: the loop's seam hears the ringing tail.
                        const std::size_t first = std::min(buf.size(), total - start);
                        for (std::size_t i = 0; i < first; ++i) bus[start + i] += g * buf[i];
                        for (std::size_t i = first; i < buf.size(); ++i) bus[i - first] += g * buf[i];
                    }
                }
        }
        sectionStart += len;
    }
    for (std::size_t i = 0; i < buses.size(); ++i) {
        if (buses[i].empty()) continue;
        const Instrument& inst = m.instruments[i];
        if (inst.echoTime > 0) Echo(buses[i], inst.echoTime, inst.echoFeedback, inst.echoMix, rate);
        for (std::size_t k = 0; k < total; ++k) out[k] += buses[i][k];
    }
}

}  // namespace

bool ParseSteps(const std::string& notes, std::vector<NoteEvent>& out, int& length, std::string& error) {
    out.clear();
    length = 0;
    std::istringstream in(notes);
    std::string tok;
    bool open = false;  // the last event may still be held
    while (in >> tok) {
        if (tok == "|") continue;
        const int step = length++;
        if (tok == "-") {
            if (open) ++out.back().steps;
            continue;
        }
        if (tok == ".") {
            open = false;
            continue;
        }
        NoteEvent ev;
        ev.step = step;
        std::string body = tok;
        if (const auto colon = tok.find(':'); colon != std::string::npos) {
            body = tok.substr(0, colon);
            char* end = nullptr;
            ev.velocity = std::strtof(tok.c_str() + colon + 1, &end);
            if (*end != '\0' || !(ev.velocity >= 0.0f && ev.velocity <= 1.0f)) {
                error = "step " + std::to_string(step) + " \"" + tok + "\": loudness must be 0..1";
                return false;
            }
        }
        std::size_t from = 0;
        while (from <= body.size()) {
            const auto plus = body.find('+', from);
            const std::string one =
                body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
            int midi = 0;
            if (!ParseNote(one, midi)) {
                error = "step " + std::to_string(step) + " \"" + tok +
                        "\": expected a note like C4, F#3 or Bb2, x, - or .";
                return false;
            }
            ev.midi.push_back(midi);
            if (plus == std::string::npos) break;
            from = plus + 1;
        }
        out.push_back(std::move(ev));
        open = true;
    }
    return true;
}

std::string Check(const Recipe& r) {
    const bool music = r.music.bpm != 0.0f;
    if (music && !r.layers.empty()) return "a recipe is either \"layers\" (an effect) or \"music\", not both";
    if (!music && r.layers.empty()) return "a recipe needs \"layers\" (an effect) or \"music\"";
    auto checkLayer = [](const Layer& l, const std::string& where, bool pitched) -> std::string {
        if (!pitched && l.wave != Wave::Noise && !(l.freq > 0.0f)) return where + ": freq must be above 0";
        if (l.freq < 0.0f || !(l.ratio > 0.0f))
            return where + ": freq must not be negative and ratio must be above 0";
        if (l.freqEnd < 0.0f || l.cutoffEnd < 0.0f)
            return where + ": freqEnd and cutoffEnd must not be negative";
        if (!(l.cutoff > 0.0f)) return where + ": cutoff must be above 0";
        if (l.repeat < 1 || l.repeat > 1000) return where + ": repeat must be 1..1000";
        if (l.length < 0 || l.release < 0 || l.attack < 0 || l.decay < 0 || l.start < 0)
            return where + ": times must not be negative";
        if (l.start + (l.repeat - 1) * l.every + l.length + l.release > kLongestClip)
            return where + ": longer than " + std::to_string(static_cast<int>(kLongestClip)) + " s";
        return "";
    };
    for (std::size_t i = 0; i < r.layers.size(); ++i)
        if (auto e = checkLayer(r.layers[i], "layer " + std::to_string(i), false); !e.empty()) return e;
    if (!music) return "";
    const Music& m = r.music;
    if (m.bpm < 20.0f || m.bpm > 400.0f) return "music: bpm must be 20..400";
    if (m.stepsPerBeat < 1 || m.stepsPerBeat > 16) return "music: stepsPerBeat must be 1..16";
    if (m.song.empty()) return "music: the song has no sections";
    for (const auto& inst : m.instruments)
        for (std::size_t i = 0; i < inst.layers.size(); ++i)
            if (auto e = checkLayer(inst.layers[i],
                                    "instrument \"" + inst.name + "\" layer " + std::to_string(i), true);
                !e.empty())
                return e;
    const Compiled c = Compile(m);
    if (!c.error.empty()) return "music: " + c.error;
    if (c.totalSteps * StepSeconds(m) > kLongestClip) return "music: longer than 600 s";
    return "";
}

std::size_t FrameCount(const Recipe& r, int rate) {
    if (r.music.bpm != 0.0f) {
        const Compiled c = Compile(r.music);
        return c.error.empty() ? StepFrame(r.music, c.totalSteps, rate) : 0;
    }
    double end = 0.0;
    for (const Layer& l : r.layers)
        end = std::max(end, static_cast<double>(l.start) + (l.repeat - 1) * static_cast<double>(l.every) +
                                l.length + l.release);
    // Whole frames, without a stray extra one from rounding (0.5 s at 8 kHz is 4000, not 4001).
    return static_cast<std::size_t>(std::ceil(end * rate - 1e-3));
}

void Render(const Recipe& r, const std::string& name, int rate, std::vector<float>& out) {
    out.assign(FrameCount(r, rate), 0.0f);
    const std::uint32_t seed = Mix(Hash(name), static_cast<std::uint32_t>(r.seed));
    if (r.music.bpm != 0.0f) {
        RenderMusic(r.music, seed, rate, out);
    } else {
        for (std::size_t li = 0; li < r.layers.size(); ++li) {
            const Layer& l = r.layers[li];
            Rng rng(Mix(seed, static_cast<std::uint32_t>(li)));
            for (int k = 0; k < l.repeat; ++k) {
                const double spread = 1.0 + l.jitter * rng.Next();
                const double f0 = l.freq * spread;
                const double f1 = l.freqEnd > 0 ? l.freqEnd * spread : 0.0;
                const std::size_t at =
                    static_cast<std::size_t>((l.start + k * static_cast<double>(l.every)) * rate);
                if (at >= out.size()) break;
                RenderVoice(l, f0, f1, l.length, l.gain,
                            Mix(Mix(seed, static_cast<std::uint32_t>(li)), static_cast<std::uint32_t>(k)),
                            rate, out.data() + at, out.size() - at);
            }
        }
    }
    Normalise(out, r.peak);
}

}  // namespace synth
}  // namespace rw
