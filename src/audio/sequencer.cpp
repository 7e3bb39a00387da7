// The step sequencer: patterns of note steps, sections of patterns, and the rendering of a song
// into one looping clip, note by note from the synthesiser's voices.
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

#include "audio/synth.h"
#include "audio/synth_voice.h"
#include "platform/data_errors.h"

namespace rw::synth {

namespace {

// Equal temperament around note 69 at 440 Hz, doubling every 12 semitones: 81 gives 880 and 57
// gives 220.
double MidiToHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Reads a single note: a letter A to G, an optional # or b, then exactly one octave digit 0 to 8.
// "x" gives -1, which RenderSong takes as "play the layers at their own frequencies". False means
// the text is not a note.
bool ParseNote(const std::string& s, int& midi) {
    if (s == "x") {
        midi = -1;
        return true;
    }
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // The size check also makes the read of s[1] below valid.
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
    // Exactly one character must be left, so "C#", "C10" and "C9" are all refused.
    if (i >= s.size() || i + 1 != s.size() || s[i] < '0' || s[i] > '8') return false;
    // C4 gives 12 * 5 + 0 = 60 and A4 gives 69. An accidental may cross the octave: Cb4 is 59, the
    // same pitch as B3.
    midi = 12 * (s[i] - '0' + 1) + n;
    return true;
}

// Splits a song entry into a pattern name and a shift in semitones: "lead@-12" gives "lead" and
// -12, plain "lead" gives 0. It does not check that the pattern exists; Compile does that.
bool ParseEntry(const std::string& entry, std::string& name, int& transpose) {
    const auto at = entry.find('@');
    name = entry.substr(0, at);
    transpose = 0;
    if (at == std::string::npos) return true;
    const std::string t = entry.substr(at + 1);
    if (t.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    // Trailing text is refused, and so is a number too big for long, since strtol then returns a
    // limit far outside this range.
    if (*end != '\0' || v < -48 || v > 48) return false;
    transpose = static_cast<int>(v);
    return true;
}

// A song with its names resolved and its note text parsed. The other fields are complete only when
// `error` is empty, so callers test that first.
struct Compiled {
    std::map<std::string, std::size_t> instruments;
    struct Pat {
        std::size_t instrument = 0;
        std::vector<NoteEvent> events;
        int length = 0;
        float gain = 1.0f;
    };
    std::map<std::string, Pat> patterns;
    // In steps, one per song section: the length of the longest pattern in it.
    std::vector<int> sectionLength;
    long totalSteps = 0;
    std::string error;
};

// Resolves names and parses patterns in dependency order: instruments, then patterns, then
// sections. RenderSong, CheckMusic and MusicFrames all go through it, so they agree on lengths and
// on what is an error. Tempo and layer values are not looked at here.
Compiled Compile(const Music& m) {
    Compiled c;
    for (std::size_t i = 0; i < m.instruments.size(); ++i) {
        if (m.instruments[i].layers.empty())
            c.error = "instrument \"" + m.instruments[i].name + "\" has no layers";
        // When two instruments share a name the later one wins, and patterns below behave the same
        // way.
        c.instruments[m.instruments[i].name] = i;
    }
    for (const auto& p : m.patterns) {
        Compiled::Pat pat;
        auto it = c.instruments.find(p.instrument);
        if (it == c.instruments.end()) {
            std::vector<std::string> names;
            for (const auto& ins : m.instruments) names.push_back(ins.name);
            c.error = "pattern \"" + p.name + "\": " + UnknownName("instrument", p.instrument, names);
            return c;
        }
        pat.instrument = it->second;
        pat.gain = p.gain;
        std::string err;
        if (!ParseSteps(p.notes, pat.events, pat.length, err)) {
            c.error = "pattern \"" + p.name + "\": " + err;
            return c;
        }
        // RenderSong repeats a pattern by stepping forward by its length, so a zero length would
        // loop forever there.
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
                std::vector<std::string> names;
                for (const auto& pt : m.patterns) names.push_back(pt.name);
                c.error = "section " + std::to_string(s) + ": " + UnknownName("pattern", name, names);
                return c;
            }
            // The longest pattern sets the section's length; RenderSong repeats shorter ones to
            // fill it.
            len = std::max(len, it->second.length);
        }
        // Patterns have at least one step by now, so zero can only mean a section without entries.
        if (len == 0) {
            c.error = "section " + std::to_string(s) + " is empty";
            return c;
        }
        c.sectionLength.push_back(len);
        c.totalSteps += len;
    }
    return c;
}

// Both divisors must be non-zero, which CheckMusic's ranges ensure. 120 bpm with 4 steps per beat
// gives 0.125 s.
double StepSeconds(const Music& m) {
    return 60.0 / m.bpm / m.stepsPerBeat;
}
// Rounds from the absolute step instead of adding up rounded step lengths, so errors never build
// up over a long track. With 0.125 s steps at 44100 Hz, step 1 lands on 5513 (from 5512.5) and
// step 2 exactly on 11025.
std::size_t StepFrame(const Music& m, long step, int rate) {
    return static_cast<std::size_t>(std::llround(step * StepSeconds(m) * rate));
}

// A feedback echo over a looping buffer, added with the dry sound into `out`: two passes, so the
// echo of the end rings into the start. Worked in blocks of one delay, inside which no sample
// depends on another, so each block is a straight vector loop.
void EchoInto(const std::vector<float>& bus, std::vector<float>& wet, double time, float feedback, float mix,
              int rate, std::vector<float>& out) {
    const std::size_t n = bus.size();
    const std::size_t d = static_cast<std::size_t>(time * rate);
    // A delay of less than one frame, or as long as the whole loop, gives no echo: the dry sound
    // is added alone.
    if (d == 0 || d >= n) {
        for (std::size_t i = 0; i < n; ++i) out[i] += bus[i];
        return;
    }
    wet.assign(n, 0.0f);
    // Staying below 1 makes each repeat quieter than the one before, so the echo dies away.
    const float fb = std::clamp(feedback, 0.0f, 0.95f);
    const float* __restrict dry = bus.data();
    float* __restrict w = wet.data();
    for (int pass = 0; pass < 2; ++pass) {
        // The first block reads from the end of the loop. In the first pass `w` is still zero
        // there; in the second it holds the echoes that ring over the seam.
        for (std::size_t i = 0; i < d; ++i) w[i] = dry[n - d + i] + fb * w[n - d + i];
        for (std::size_t b = d; b < n; b += d) {
            // The last block may be short: with n = 10 and d = 4 the blocks start at 0, 4 and 8,
            // and the last has 2 samples. `to` and `from` lie d apart and len is at most d, so
            // they never overlap, as __restrict requires.
            const std::size_t len = std::min(d, n - b);
            float* __restrict to = w + b;
            const float* __restrict from = w + b - d;
            const float* __restrict in = dry + b - d;
            for (std::size_t i = 0; i < len; ++i) to[i] = in[i] + fb * from[i];
        }
    }
    for (std::size_t i = 0; i < n; ++i) out[i] += dry[i] + mix * w[i];
}

}  // namespace

// Adds the song into `out`, whose size sets the loop length and which is not cleared first. A song
// that does not compile leaves it untouched.
void RenderSong(const Music& m, std::uint32_t seed, int rate, std::vector<float>& out) {
    const Compiled c = Compile(m);
    const std::size_t total = out.size();
    if (!c.error.empty() || total == 0) return;
    const double stepSec = StepSeconds(m);
    // Notes repeat all through a track: each distinct (instrument, pitch, length, loudness) is
    // rendered once and then only added in. This is most of what keeps start-up quick.
    std::map<std::tuple<std::size_t, int, int, int>, std::vector<float>> cache;
    // Adds the notes of the instruments `wanted` picks into `bus`, in song order.
    auto addNotes = [&](std::vector<float>& bus, auto wanted) {
        long sectionStart = 0;
        for (std::size_t s = 0; s < m.song.size(); ++s) {
            const int len = c.sectionLength[s];
            for (const auto& e : m.song[s]) {
                std::string name;
                int tr = 0;
                // The result can be ignored and `at` below cannot throw, because Compile has
                // already accepted each entry.
                ParseEntry(e, name, tr);
                const Compiled::Pat& pat = c.patterns.at(name);
                if (!wanted(pat.instrument)) continue;
                const Instrument& inst = m.instruments[pat.instrument];
                for (int rep = 0; rep < len; rep += pat.length)
                    for (const NoteEvent& ev : pat.events) {
                        const int at = rep + ev.step;
                        // A repeat is cut at the section's end. With len 16 and a 6-step pattern,
                        // repeats start at 0, 6 and 12; in the last one an event on step 5 would
                        // fall on 17 and is dropped, and a 4-step note on step 2 starts at 14 and
                        // is held for 2.
                        if (at >= len) continue;
                        const int steps = std::min(ev.steps, len - at);
                        // Loudness enters the key in whole hundredths, 0.5 as 50. The pattern's
                        // gain stays out of the key and is applied while mixing, so patterns that
                        // differ only in gain share a render.
                        const int vel = static_cast<int>(std::lround(ev.velocity * 100.0f));
                        for (int midi : ev.midi) {
                            // An "x" keeps its -1 and is not transposed.
                            const int note = midi < 0 ? -1 : midi + tr;
                            auto key = std::make_tuple(pat.instrument, note, steps, vel);
                            auto it = cache.find(key);
                            if (it == cache.end()) {
                                const double gate = steps * stepSec;
                                // The buffer must hold the layer that ends last, counting its late
                                // start, but never more than one whole loop.
                                std::size_t frames = 0;
                                for (const Layer& l : inst.layers)
                                    frames = std::max(frames, static_cast<std::size_t>(l.start * rate) +
                                                                  VoiceFrames(l, gate, rate));
                                std::vector<float> buf(std::min(frames, total), 0.0f);
                                std::uint32_t h =
                                    Mix(Mix(Mix(seed, static_cast<std::uint32_t>(pat.instrument)),
                                            static_cast<std::uint32_t>(note + 1)),
                                        static_cast<std::uint32_t>(steps));
                                // Layers are summed into one buffer. Each gets its own seed from
                                // `h` and its index, so the result depends on the song and `seed`,
                                // not on the order in which notes are rendered.
                                for (std::size_t li = 0; li < inst.layers.size(); ++li) {
                                    const Layer& l = inst.layers[li];
                                    double f0 = note < 0 ? l.freq : MidiToHz(note) * l.ratio;
                                    double f1 = 0.0;
                                    // The sweep keeps its ratio when the note moves: a layer from
                                    // 200 to 100 Hz played at 440 ends at 220. Zero stands for no
                                    // sweep.
                                    if (l.freqEnd > 0 && l.freq > 0)
                                        f1 = note < 0 ? l.freqEnd : f0 * l.freqEnd / l.freq;
                                    // Clamped so that the remaining size passed below cannot wrap
                                    // around when a layer starts past the buffer's end.
                                    const std::size_t off =
                                        std::min(buf.size(), static_cast<std::size_t>(l.start * rate));
                                    RenderVoice(l, f0, f1, gate, l.gain * inst.gain * ev.velocity,
                                                Mix(h, static_cast<std::uint32_t>(li)), rate,
                                                buf.data() + off, buf.size() - off);
                                }
                                it = cache.emplace(key, std::move(buf)).first;
                            }
                            const std::size_t start = StepFrame(m, sectionStart + at, rate) % total;
                            const auto& buf = it->second;
                            const float g = pat.gain;
                            // Wrapping at the end of the track: the loop's seam hears the ringing tail.
                            const std::size_t first = std::min(buf.size(), total - start);
                            // With total 1000, start 900 and 300 frames, 100 go to 900..999 and
                            // 200 to 0..199. One wrap is enough because a buffer is never longer
                            // than the track.
                            for (std::size_t i = 0; i < first; ++i) bus[start + i] += g * buf[i];
                            for (std::size_t i = first; i < buf.size(); ++i) bus[i - first] += g * buf[i];
                        }
                    }
            }
            sectionStart += len;
        }
    };
    // Instruments without an echo go straight into the track; each with one gets a track of its
    // own, echoed and added in, one after the other through the same two buffers.
    addNotes(out, [&](std::size_t i) { return !(m.instruments[i].echoTime > 0); });
    std::vector<float> bus, wet;
    for (std::size_t i = 0; i < m.instruments.size(); ++i) {
        const Instrument& inst = m.instruments[i];
        const bool played = std::any_of(c.patterns.begin(), c.patterns.end(),
                                        [i](const auto& p) { return p.second.instrument == i; });
        // An instrument without patterns is skipped, which saves clearing and echoing a whole
        // silent track.
        if (!(inst.echoTime > 0) || !played) continue;
        bus.assign(total, 0.0f);
        addNotes(bus, [i](std::size_t k) { return k == i; });
        EchoInto(bus, wet, inst.echoTime, inst.echoFeedback, inst.echoMix, rate, out);
    }
}

// Turns step text into events. Each token except "|" takes one step: "C4 - . E4:0.5" has length 4,
// with a note on step 0 held through step 1 and another on step 3 at half loudness. On failure
// `out` and `length` hold only what was read so far.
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
            // After a rest, or at the very start, there is nothing to hold, so "-" just passes as
            // a silent step.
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
            // Written as a negated range so that "nan", which strtof accepts, fails too.
            if (*end != '\0' || !(ev.velocity >= 0.0f && ev.velocity <= 1.0f)) {
                error = "step " + std::to_string(step) + " \"" + tok + "\": loudness must be 0..1";
                return false;
            }
        }
        std::size_t from = 0;
        // `<=` lets an empty last part through to ParseNote, which refuses it; so "C4+" and ":0.5"
        // are errors.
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

// Returns the first problem found, or an empty string. The tempo ranges come first because the
// length check at the end divides by both values.
std::string CheckMusic(const Music& m) {
    if (m.bpm < 20.0f || m.bpm > 400.0f) return "music: bpm must be 20..400";
    if (m.stepsPerBeat < 1 || m.stepsPerBeat > 16) return "music: stepsPerBeat must be 1..16";
    if (m.song.empty()) return "music: the song has no sections";
    for (const auto& inst : m.instruments)
        for (std::size_t i = 0; i < inst.layers.size(); ++i)
            if (auto e = CheckLayer(inst.layers[i],
                                    "instrument \"" + inst.name + "\" layer " + std::to_string(i), true);
                !e.empty())
                return e;
    const Compiled c = Compile(m);
    if (!c.error.empty()) return "music: " + c.error;
    if (c.totalSteps * StepSeconds(m) > kLongestClip) return "music: longer than 600 s";
    return "";
}

// The frames of one pass through the song, or 0 if it does not compile. It rounds through
// StepFrame like the note starts do, so a buffer of this size ends where the next pass would
// begin.
std::size_t MusicFrames(const Music& m, int rate) {
    const Compiled c = Compile(m);
    return c.error.empty() ? StepFrame(m, c.totalSteps, rate) : 0;
}

}  // namespace rw::synth
