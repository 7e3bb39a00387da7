// The synthesiser: step patterns, recipe faults, lengths, determinism and the seamless loop.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "audio/synth.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "test_support.h"

namespace rw {
namespace {

// Wraps clip entries in a complete sound file. The caller passes the entries without their outer
// braces, separated by commas when there are several. The default of 8000 is the lowest rate a
// sound file may give, and it keeps frame counts small: half a second is 4000 frames.
std::string SoundFile(const std::string& clips, int rate = 8000) {
    return R"({"format": 1, "rate": )" + std::to_string(rate) + R"(, "clips": {)" + clips + "}}";
}

// The notation is checked token by token: spaces part the steps, the bar takes no step of its own,
// and only notes and hits make events. Holds lengthen the event before them.
TEST(SynthSteps, ParsesNotesChordsHoldsAndRests) {
    std::vector<synth::NoteEvent> ev;
    int length = 0;
    std::string error;
    ASSERT_TRUE(synth::ParseSteps("C4 - . E4+G4:0.5 | x Bb2 - - F#3", ev, length, error)) << error;
    // C4, its hold, the rest, the chord, x, Bb2, its two holds and F#3 make nine steps, though
    // just five of them start an event.
    EXPECT_EQ(length, 9);
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].step, 0);
    EXPECT_EQ(ev[0].steps, 2);
    // Note numbers run twelve to the octave with C4 at 60, so Bb2 is 36 + 10 = 46 and F#3 is 48 +
    // 6 = 54.
    EXPECT_EQ(ev[0].midi, std::vector<int>{60});
    EXPECT_EQ(ev[1].step, 3);
    EXPECT_EQ(ev[1].midi, (std::vector<int>{64, 67}));
    EXPECT_FLOAT_EQ(ev[1].velocity, 0.5f);
    // An x has no pitch, which the event shows as -1 in place of a note number.
    EXPECT_EQ(ev[2].midi, std::vector<int>{-1});
    EXPECT_EQ(ev[3].midi, std::vector<int>{46});
    EXPECT_EQ(ev[3].steps, 3);
    EXPECT_EQ(ev[4].midi, std::vector<int>{54});

    // Each token breaks the notation in its own way: an unknown letter, an octave too high, no
    // octave, a velocity of 2, a chord with nothing after its plus, and a sharp without an octave.
    for (const char* bad : {"H4", "C9", "C", "x:2", "C4+", "C#"})
        EXPECT_FALSE(synth::ParseSteps(bad, ev, length, error)) << bad;
    // A hold after a rest holds nothing.
    ASSERT_TRUE(synth::ParseSteps(". - C4", ev, length, error));
    // The same vector served the calls above, so a count of one also shows that no earlier event
    // is left in it. The rest and the idle hold still take up time, which puts C4 at step 2.
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].step, 2);
}

TEST(SynthRecipe, FaultsNameTheClipAndWhatIsWrong) {
    // A valid instrument list shared by the music cases, so that the one mistake in each is the
    // one its row expects.
    const std::string inst = R"("instruments": [{"name": "lead", "layers": [{"wave": "sine"}]}])";
    const struct {
        std::string clips;
        std::string fault;
    } cases[] = {
        {R"("a": {})", "/clips/a: a recipe needs \"layers\""},
        {R"("a": {"layers": [{"wave": "sine", "freq": 440, "lenght": 1}]})", "lenght"},
        {R"("a": {"layers": [{"wave": "hum", "freq": 440}]})", "unknown wave \"hum\" (known: \"sine\""},
        {R"("a": {"layers": [{"wave": "sine"}]})", "freq must be above 0"},
        {R"("a": {"layers": [{"wave": "sine", "freq": 440, "length": 900}]})", "longer than 600 s"},
        {R"("a": {"music": {"bpm": 120, )" + inst +
             R"(, "patterns": [{"name": "p", "instrument": "bass", "notes": "C4"}], "song": [["p"]]}})",
         "unknown instrument \"bass\""},
        {R"("a": {"music": {"bpm": 120, )" + inst +
             R"(, "patterns": [{"name": "p", "instrument": "lead", "notes": "C4"}], "song": [["q"]]}})",
         "unknown pattern \"q\""},
        {R"("a": {"music": {"bpm": 120, )" + inst +
             R"(, "patterns": [{"name": "p", "instrument": "lead", "notes": "C4"}], "song": [["p@up"]]}})",
         "bad entry \"p@up\""},
        {R"("a": {"music": {"bpm": 120, )" + inst +
             R"(, "patterns": [{"name": "p", "instrument": "lead", "notes": "Q4"}], "song": [["p"]]}})",
         "step 0 \"Q4\""},
        {R"("a": {"layers": [{"wave": "sine", "freq": 440}], "music": {"bpm": 120}})", "not both"},
    };
    for (const auto& c : cases) {
        const auto faults = test::DataFaults({{"sounds/test.json", SoundFile(c.clips)}});
        // One mistake must give one fault, with no others following from it. The assertion stops
        // the test before faults[0] is read from an empty list, and its own message guards against
        // the same thing.
        ASSERT_EQ(faults.size(), 1u) << c.clips << "\n" << (faults.empty() ? "" : faults[0]);
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find("data/sounds/test.json"), std::string::npos) << faults[0];
    }
    // Each file is valid alone. Clip names are shared by all sound files, so the clash appears
    // only when both load, and it is reported once for the pair.
    const auto twice =
        test::DataFaults({{"sounds/a.json", SoundFile(R"("x": {"layers": [{"wave": "noise"}]})")},
                          {"sounds/b.json", SoundFile(R"("x": {"layers": [{"wave": "noise"}]})")}});
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_NE(twice[0].find("already defined"), std::string::npos);
}

// A sound file's own entries, around its clips: each fault one line, worded as everywhere else.
TEST(SynthRecipe, FileFaultsAreOneLineEach) {
    // These rows hold whole files, since their mistakes lie outside the clips. The misspelt "clip"
    // stands beside a proper "clips", or the missing entry would be a second fault.
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {R"({"format": 1, "clip": {}, "clips": {}})",
         "/clip: unknown field \"clip\" of SoundFile (did you mean \"clips\"?)"},
        {R"({"format": 1, "rate": 8000})",
         "/clips: missing required entry \"clips\" (the clips by name, each a recipe)"},
        {R"({"format": 1, "clips": []})", "/clips: expected an object of SynthRecipe by name, found array"},
        {R"({"format": 1, "rate": 4000, "clips": {}})",
         "/rate: expected a rate from 8000 to 96000 Hz, found 4000"},
        {R"({"format": 1, "rate": "fast", "clips": {}})",
         "/rate: expected an integer, found string \"fast\""},
        {R"({"format": 1, "loudness": 0, "clips": {}})",
         "/loudness: expected a loudness below 0 (like -16), found 0"},
    };
    for (const auto& c : cases) {
        const auto faults = test::DataFaults({{"sounds/test.json", c.text}});
        ASSERT_EQ(faults.size(), 1u) << c.text << "\n" << testing::PrintToString(faults);
        // Searching backwards from position 0 can match only at the very start, so the fault must
        // begin with the file and this text, but may go on after it.
        EXPECT_EQ(faults[0].rfind(std::string("data/sounds/test.json: ") + c.fault, 0), 0u) << faults[0];
    }
}

TEST(SynthRender, DeterministicLengthPeakAndPitch) {
    auto data = test::MakeData({{"sounds/fx.json", SoundFile(R"(
        "tone": {"peak": 0.5, "layers": [{"wave": "sine", "freq": 500, "start": 0.1, "length": 0.3, "attack": 0, "decay": 0, "release": 0.1}]},
        "hiss": {"layers": [{"wave": "noise", "length": 0.2, "filter": "lowpass", "cutoff": 1000, "cutoffEnd": 3000}]},
        "hiss2": {"layers": [{"wave": "noise", "length": 0.2, "filter": "lowpass", "cutoff": 1000, "cutoffEnd": 3000}]})")}});
    const AudioClip* tone = data->Get<AudioClip>("tone");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->sampleRate(), 8000);
    EXPECT_EQ(tone->frames(), 4000u);  // start + length + release = 0.5 s
    // This has to come before the first call to Samples(), which makes the clip.
    EXPECT_FALSE(tone->prepared());    // nothing is synthesised until it is needed
    const auto& s = tone->Samples();
    float peak = 0.0f;
    int crossings = 0;
    // Starts at 1 because each sample is compared with the one before it. An upward crossing of
    // zero happens once a cycle, so counting them measures the pitch.
    for (std::size_t i = 1; i < s.size(); ++i) {
        peak = std::max(peak, std::fabs(s[i]));
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
    }
    EXPECT_NEAR(peak, 0.5f, 1e-5f);
    // Frame 400 is 0.05 s in, while the tone starts at 0.1 s, frame 800.
    EXPECT_EQ(s[400], 0.0f);               // before its start
    // The tone sounds for 0.3 s plus 0.1 s of release, so about 200 cycles; the margin of 2 allows
    // for its two ends.
    EXPECT_NEAR(crossings, 500 * 0.4, 2);  // 500 Hz through gate and release

    // Same recipe and name: the same samples; another name seeds its noise differently.
    auto again = test::MakeData(
        {{"sounds/fx.json",
          SoundFile(
              R"("hiss": {"layers": [{"wave": "noise", "length": 0.2, "filter": "lowpass", "cutoff": 1000, "cutoffEnd": 3000}]})")}});
    // The second file holds this clip alone, so the noise may not depend on which other clips are
    // defined beside it.
    EXPECT_EQ(data->Get<AudioClip>("hiss")->Samples(), again->Get<AudioClip>("hiss")->Samples());
    EXPECT_NE(data->Get<AudioClip>("hiss")->Samples(), data->Get<AudioClip>("hiss2")->Samples());
}

TEST(SynthRender, MusicLengthRepeatsShorterPatternsAndRingsIntoItsStart) {
    // 120 bpm, 2 steps a beat: 0.25 s a step. Section 1: 8 steps (the 2-step beat repeats);
    // section 2: 4 steps transposed. A held last note rings over the loop point into frame 0.
    auto data = test::MakeData({{"sounds/song.json", SoundFile(R"(
        "song": {"music": {"bpm": 120, "stepsPerBeat": 2,
          "instruments": [{"name": "organ", "layers": [{"wave": "triangle", "attack": 0.01, "release": 0.2}]},
                          {"name": "drum", "layers": [{"wave": "noise", "decay": 0.05, "sustain": 0, "release": 0.01}]}],
          "patterns": [{"name": "beat", "instrument": "drum", "notes": "x ."},
                       {"name": "tune", "instrument": "organ", "notes": ". C4 - - E4 - - G4"},
                       {"name": "end", "instrument": "organ", "notes": ". . . C5"}],
          "song": [["beat", "tune"], ["end@-12"]]}})")}});
    const AudioClip* song = data->Get<AudioClip>("song");
    ASSERT_TRUE(song);
    EXPECT_EQ(song->frames(), 12u * 2000u);  // 12 steps of 0.25 s at 8 kHz
    const auto& s = song->Samples();
    // Sum of squares over frames from up to, but not including, to; silence gives exactly zero.
    auto energy = [&](std::size_t from, std::size_t to) {
        double e = 0;
        for (std::size_t i = from; i < to; ++i) e += s[i] * s[i];
        return e;
    };
    EXPECT_GT(energy(0, 200), 0.0);        // drum hit and the ringing tail of the last note
    EXPECT_GT(energy(4000, 4200), 0.0);    // the beat repeated at step 2
    // The tune's G4 ends with step 7 at frame 16000, and its 0.2 s release adds 1600 frames, so
    // all is quiet by 17600. The C5 waits for step 11, frame 22000.
    EXPECT_EQ(energy(18000, 22000), 0.0);  // section 2 rests (once the tune has rung out) until its last step
    EXPECT_GT(energy(22000, 24000), 0.0);
}

// A clip is the same sample for sample whichever thread makes it and whatever that thread made
// before: the mixer's workers (with a sound device) and the game thread (headless) must agree.
TEST(SynthRender, SameSamplesOnAWorkerAsOnTheGameThread) {
    const std::string clips = SoundFile(R"(
        "song": {"music": {"bpm": 150, "stepsPerBeat": 4,
          "instruments": [{"name": "lead", "echoTime": 0.1, "layers": [{"wave": "saw", "detune": [-7, 7], "vibratoRate": 6, "vibratoDepth": 0.3,
                                                                        "filter": "lowpass", "cutoff": 800, "cutoffEnd": 3000, "release": 0.1}]},
                          {"name": "hat", "layers": [{"wave": "noise", "freq": 3000, "decay": 0.03, "sustain": 0, "release": 0.01}]},
                          {"name": "kick", "layers": [{"wave": "sine", "freq": 150, "freqEnd": 40, "decay": 0.2, "sustain": 0}]}],
          "patterns": [{"name": "tune", "instrument": "lead", "notes": "A3 - C4 E4:0.6 - - G4 ."},
                       {"name": "hats", "instrument": "hat", "notes": "x x:0.4"},
                       {"name": "kicks", "instrument": "kick", "notes": "x . . ."}],
          "song": [["tune", "hats", "kicks"], ["tune@+5", "kicks"]]}},
        "zap": {"layers": [{"wave": "square", "freq": 900, "freqEnd": 200, "length": 0.3, "duty": 0.3},
                           {"wave": "sine", "freq": 300, "fmRatio": 2, "fmIndex": 3, "length": 0.1}]})");
    // Two data sets from the same text give each side its own unmade clips, so neither can reuse
    // the other's samples.
    auto here = test::MakeData({{"sounds/a.json", clips}});
    auto there = test::MakeData({{"sounds/a.json", clips}});
    test::TestGame game(there);
    // The queue runs opposite to the order in which the loop below makes the other set's clips, so
    // the two sides differ in what was made before.
    std::vector<const AudioClip*> queue = {there->Get<AudioClip>("zap"), there->Get<AudioClip>("song")};
    {
        AudioMixer workers(*game.engine);
        workers.PrepareInBackground(queue);
        // Waits for both clips in steps of a millisecond and gives up after 3000 of them, so a
        // stalled worker fails the test instead of hanging it.
        for (int i = 0; i < 3000 && !(queue[0]->prepared() && queue[1]->prepared()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const char* name : {"song", "zap"}) {
        SCOPED_TRACE(name);
        // Without this, Samples() would make a missing clip on this thread, and the comparison
        // would say nothing about the workers.
        ASSERT_TRUE(there->Get<AudioClip>(name)->prepared());
        EXPECT_EQ(here->Get<AudioClip>(name)->Samples(), there->Get<AudioClip>(name)->Samples());
    }
}

}  // namespace
}  // namespace rw
