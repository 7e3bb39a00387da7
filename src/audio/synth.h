// Our sound synthesiser: effects and music made from text recipes in data/sounds/.
//
// An effect is a few layers mixed together, each an oscillator (sine, triangle, saw, square,
// noise) with an envelope, an optional pitch slide, vibrato, unison detune, FM, a resonant filter
// with a cutoff sweep, and an optional repeat (a crackle, a jingle). Music is a small step
// sequencer: instruments made of the same layers, patterns of note steps ("C4 - E4 . x"), and a
// song of sections, each a set of patterns played together, transposable ("bass@-2"). A track's
// last notes ring over into its start so the loop has no seam.
//
// Rendering is deterministic: noise draws come from seeds fixed by the clip name and the recipe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/data.h"
#include "platform/reflect.h"

namespace rw::synth {

enum class Wave { Sine, Triangle, Saw, Square, Noise };
enum class Filter { None, LowPass, HighPass, BandPass };

struct Layer {
    Wave wave = Wave::Sine;
    float freq = 0.0f;     // Hz (in an instrument: the pitch of an "x" step); noise: 0 white,
                           // else each value is held for one period (a crunchy, lower noise)
    float freqEnd = 0.0f;  // > 0: slide to this (in an instrument: the same ratio from the note)
    float slide = 0.0f;    // seconds of the slide; 0: over the whole gate
    float ratio = 1.0f;    // in an instrument: multiple of the note's frequency
    float duty = 0.5f;     // square wave
    float start = 0.0f;    // seconds into the effect (or note)
    float length = 0.2f;   // gate in seconds (effects; a note's gate is its steps)
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 1.0f;  // level 0..1
    float release = 0.05f;
    float gain = 1.0f;
    Filter filter = Filter::None;
    float cutoff = 2000.0f;  // Hz
    float cutoffEnd = 0.0f;  // > 0: sweep to this over `sweep` seconds (0: the gate)
    float sweep = 0.0f;
    float resonance = 0.707f;   // filter Q
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    std::vector<float> detune;  // cents; one oscillator per entry (empty: one, in tune)
    float fmRatio = 0.0f;       // sine only: modulator at freq x ratio
    float fmIndex = 0.0f;
    int repeat = 1;  // copies, `every` seconds apart
    float every = 0.1f;
    float jitter = 0.0f;  // random frequency spread of each copy, as a fraction
};

struct Instrument {
    std::string name;
    std::vector<Layer> layers;
    float gain = 1.0f;
    float echoTime = 0.0f;  // seconds; > 0 adds a feedback echo to this instrument
    float echoFeedback = 0.3f;
    float echoMix = 0.3f;
};

struct Pattern {
    std::string name;
    std::string instrument;
    // Steps separated by spaces: a note ("C4", "F#3", "Bb2"), a chord ("C4+E4+G4"), "x" (the
    // instrument's own pitch), "-" (hold the previous step), "." (rest), "|" (ignored: bar line).
    // A step may end in ":v" for its loudness 0..1 ("x:0.5").
    std::string notes;
    float gain = 1.0f;
};

struct Music {
    float bpm = 0.0f;  // 0: not music
    int stepsPerBeat = 4;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    // Sections in order; each lists the patterns that play together ("name" or "name@+3" to
    // transpose by semitones). A section lasts as long as its longest pattern; shorter ones repeat.
    std::vector<std::vector<std::string>> song;
};

struct Recipe {
    std::vector<Layer> layers;  // an effect
    Music music;                // or music
    float peak = 0.9f;          // the loudest sample after normalising
    // Below 0: level the clip by loudness to this figure (see synth_loudness.h), its peaks held
    // under `peak`; 0: bring the loudest sample to `peak` instead.
    float loudness = 0.0f;
    // Tone after rendering (see Equalise): the low end cut below `lowCut` Hz (0: kept), and the
    // top shelved by `shelfDb` from `shelfHz` up.
    float lowCut = 0.0f;
    float shelfHz = 6000.0f;
    float shelfDb = 0.0f;
    int seed = 0;
};

// A sequenced note, for checking and rendering music.
struct NoteEvent {
    int step = 0;
    int steps = 1;          // held steps
    std::vector<int> midi;  // -1: the instrument's own pitch
    float velocity = 1.0f;
};
// Parses a pattern's steps; on a fault returns false with a message naming the step.
bool ParseSteps(const std::string& notes, std::vector<NoteEvent>& out, int& length, std::string& error);

// Checks a recipe (unknown instruments and patterns, empty tracks, lengths); "" when sound.
std::string Check(const Recipe& r);
// Frames the recipe renders at `rate`.
std::size_t FrameCount(const Recipe& r, int rate);
// Renders exactly FrameCount frames into `out`.
void Render(const Recipe& r, const std::string& name, int rate, std::vector<float>& out);

// Reads a recipe from JSON (unknown and mistyped fields are faults).
bool ReadRecipe(const Json& j, Recipe& out, DecodeContext& ctx, const std::string& path);

}  // namespace rw::synth
