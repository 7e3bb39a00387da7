// The mixer: decibel gain of groups, pitch resampling, looping and ending, the headless clock.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "test_support.h"

namespace rw {
namespace {

// Plays small made-up clips through the mixer and checks the samples it renders, with no device
// open. A test starts voices through the fixture, pulls blocks of interleaved stereo and compares
// them with values worked out by hand. Rendering moves voices on, so the order and size of the
// pulls are part of each test, and blocks pulled only to get past a glide or fade are thrown away.
// Clips kept at the mixer's own rate give one clip sample per output frame at pitch 1, which is
// why many checks can be exact.
constexpr int kRate = 48000;

const char* kMixer = R"({"format": 1, "sampleRate": 48000, "groups": [
    {"name": "music", "parameter": "bgmVol"}, {"name": "effects", "parameter": "sfxVol"}]})";

AudioClip Constant(float value, std::size_t frames, int rate = kRate) {
    return AudioClip("const", rate, std::vector<float>(frames, value));
}
AudioClip Sine(double hz, double seconds, int rate) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
    return AudioClip("sine", rate, std::move(s));
}

// Upward zero crossings per second of the left channel.
double Frequency(const std::vector<float>& stereo, int rate) {
    // Starts at the second frame, so that each left sample has one before it to compare with.
    int crossings = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        if (stereo[i - 2] < 0.0f && stereo[i] >= 0.0f) ++crossings;
    // Half the values are frames: 48000 values at 48000 Hz last 0.5 s, so 500 crossings read as
    // 1000 Hz. Over that length one crossing more or less moves the result by 2 Hz.
    return crossings / (static_cast<double>(stereo.size() / 2) / rate);
}

struct MixerTest : ::testing::Test {
    // Must stay declared before the mixer reference, which is bound through this game's engine;
    // members are initialised in the order they are declared.
    test::TestGame game{test::MakeData({{"sounds/mixer.json", kMixer}})};
    AudioMixer& mixer = *game.engine->GetSystem<AudioMixer>();
    // Frame i comes back as out[2 * i] on the left and out[2 * i + 1] on the right.
    std::vector<float> Pull(int frames) {
        std::vector<float> out(2 * static_cast<std::size_t>(frames));
        mixer.Render(out.data(), frames);
        return out;
    }
    // The voice is already playing on return. A test that then changes the pitch calls Play again
    // to begin from the first sample.
    VoiceId Voice(const AudioClip& clip, const std::string& group = "", bool loop = false) {
        const VoiceId v = mixer.CreateVoice();
        mixer.SetClip(v, &clip);
        mixer.SetOutput(v, mixer.GroupIndex(group));
        mixer.SetLoop(v, loop);
        mixer.Play(v);
        return v;
    }
};

TEST(MixerGain, DecibelsToGain) {
    // Gain is 10^(dB / 20): -20 dB gives 10^-1 = 0.1.
    const struct {
        float db, gain;
    } cases[] = {{0.0f, 1.0f},   {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-60.0f, 0.001f},
                 {-80.0f, 0.0f}, {-100.0f, 0.0f},  {6.0206f, 2.0f}};
    for (const auto& c : cases) EXPECT_NEAR(AudioMixer::DbToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
    // A NaN level must come out as exactly zero, since a NaN gain would turn every sample it
    // multiplies into NaN.
    EXPECT_EQ(AudioMixer::DbToGain(std::nanf("")), 0.0f);
}

TEST_F(MixerTest, GroupParameterScalesItsVoicesOnly) {
    // 480 frames, or 10 ms: twice the length of the glide.
    const int settle = kRate / 100;  // past the 5 ms glide to a new group volume
    const AudioClip clip = Constant(0.5f, kRate);
    const VoiceId music = Voice(clip, "music");
    mixer.SetVolume(music, 0.8f);
    ASSERT_TRUE(mixer.SetFloat("bgmVol", -6.0206f));
    Pull(settle);
    auto out = Pull(64);
    EXPECT_NEAR(out[10], 0.5f * 0.8f * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(out[10], out[11]);  // mono voices sit in the middle

    const VoiceId fx = Voice(clip, "effects");
    ASSERT_TRUE(mixer.SetFloat("sfxVol", AudioMixer::kSilentDb));
    Pull(settle);
    out = Pull(64);
    EXPECT_NEAR(out[10], 0.2f, 1e-4f);  // the effect adds nothing
    // Exact zero holds because the latest pull began after the glide had ended.
    EXPECT_EQ(mixer.LastPeak(mixer.GroupIndex("effects")), 0.0f);
    EXPECT_GT(mixer.LastPeak(mixer.GroupIndex("music")), 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(fx));  // silenced, not stopped: it goes on in time

    float db = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("sfxVol", db));
    EXPECT_EQ(db, AudioMixer::kSilentDb);
    // No group in kMixer has this parameter, so the call reports failure.
    EXPECT_FALSE(mixer.SetFloat("masterVol", 0.0f));
}

TEST_F(MixerTest, GroupVolumeGlidesInsteadOfJumping) {
    const AudioClip clip = Constant(0.5f, kRate);
    Voice(clip, "music");
    // Gets the voice sounding at full group volume first, so there is a level to glide down from.
    Pull(16);
    mixer.SetFloat("bgmVol", AudioMixer::kSilentDb);
    const int fade = kRate / 200;
    // Pulled in small blocks, as a device would: the glide carries across them.
    std::vector<float> left;
    // 240 / 48 + 2 = 7 blocks, 336 frames, which runs past the end of the 240-frame glide.
    for (int b = 0; b < fade / 48 + 2; ++b) {
        const auto out = Pull(48);
        for (int i = 0; i < 48; ++i) left.push_back(out[2 * i]);
    }
    EXPECT_GT(left[0], 0.49f);
    for (std::size_t i = 1; i < left.size(); ++i) EXPECT_LE(left[i], left[i - 1]) << i;
    // The glide is linear in gain: after 120 of 240 frames, 0.5 has come down to 0.25.
    EXPECT_NEAR(left[static_cast<std::size_t>(fade / 2 - 1)], 0.25f, 0.01f);
    EXPECT_EQ(left.back(), 0.0f);
}

TEST_F(MixerTest, VoiceWithoutGroupIgnoresTheGroupSwitches) {
    const AudioClip clip = Constant(0.25f, kRate);
    Voice(clip);
    mixer.SetFloat("bgmVol", AudioMixer::kSilentDb);
    mixer.SetFloat("sfxVol", AudioMixer::kSilentDb);
    EXPECT_NEAR(Pull(16)[4], 0.25f, 1e-6f);
}

TEST_F(MixerTest, PitchResamplesKnownSignals) {
    // A 1 kHz tone, kept at the clip's own rate or another, played at several pitches.
    const struct {
        int clipRate;
        float pitch;
        double expected;
    } cases[] = {{48000, 1.0f, 1000},
                 {48000, 2.0f, 2000},
                 {48000, 0.5f, 500},
                 {24000, 1.0f, 1000},
                 {32000, 1.5f, 1500}};
    // Each output frame moves clipRate / 48000 * pitch samples through the clip. For 32000 Hz at
    // pitch 1.5 that is exactly 1, and the 1000 Hz tone is heard at 1500 Hz.
    for (const auto& c : cases) {
        const AudioClip clip = Sine(1000, 2.0, c.clipRate);
        const VoiceId v = Voice(clip);
        mixer.SetPitch(v, c.pitch);
        mixer.Play(v);
        EXPECT_NEAR(Frequency(Pull(kRate / 2), kRate), c.expected, 4.0)
            << c.clipRate << " Hz clip at pitch " << c.pitch;
        // Otherwise this tone would go on under the next case and spoil its count of crossings.
        mixer.DestroyVoice(v);
    }
}

TEST_F(MixerTest, SlowPitchInterpolatesBetweenSamples) {
    const AudioClip ramp("ramp", kRate, {0.0f, 1.0f, 2.0f, 3.0f});
    const VoiceId v = Voice(ramp);
    mixer.SetPitch(v, 0.5f);
    mixer.Play(v);
    const auto out = Pull(8);
    // Half a sample per frame reads positions 0, 0.5, 1 and so on. The last, 3.5, lies halfway
    // between 3.0 and the silence after the clip, giving 1.5.
    const float expected[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 1.5f};  // the last fades to silence
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST_F(MixerTest, OneShotEndsAndLoopWraps) {
    const AudioClip clip("steps", kRate, {1.0f, 2.0f, 3.0f});
    const VoiceId once = Voice(clip);
    auto out = Pull(5);
    EXPECT_EQ(out[0], 1.0f);
    // Index 4 is the left side of the third frame, the clip's last sample; index 6 is the first
    // frame after it.
    EXPECT_EQ(out[4], 3.0f);
    EXPECT_EQ(out[6], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(once));

    mixer.DestroyVoice(once);
    const VoiceId looped = Voice(clip, "", true);
    out = Pull(7);
    const float expected[] = {1, 2, 3, 1, 2, 3, 1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_TRUE(mixer.IsPlaying(looped));
    mixer.Stop(looped);
    EXPECT_FALSE(mixer.IsPlaying(looped));
}

TEST_F(MixerTest, StopAndRestartFadeOutWhatWasSounding) {
    const AudioClip clip = Constant(0.5f, kRate);
    const int fade = kRate / 200;  // 5 ms
    const VoiceId v = Voice(clip);
    Pull(100);
    mixer.Stop(v);
    // The voice counts as stopped at once, although its fade is still to be rendered.
    EXPECT_FALSE(mixer.IsPlaying(v));
    auto out = Pull(fade + 10);
    EXPECT_GT(out[0], 0.45f);  // no cut to silence...
    for (int i = 1; i < fade; ++i) EXPECT_LE(out[2 * i], out[2 * i - 2]) << i;
    EXPECT_EQ(out[2 * fade], 0.0f);  // ...and silent 5 ms later

    // Restarting: the new sound at once, the old one fading beneath it.
    mixer.Play(v);
    Pull(100);
    mixer.Play(v);
    EXPECT_NEAR(mixer.Position(v), 0.0, 1e-9);
    out = Pull(fade + 10);
    // The restarted clip gives 0.5 and the old sound, barely faded, nearly another 0.5.
    EXPECT_GT(out[0], 0.9f);
    EXPECT_FLOAT_EQ(out[2 * (fade + 5)], 0.5f);
    // A voice destroyed while sounding fades too; one that never sounded adds nothing.
    mixer.DestroyVoice(v);
    EXPECT_GT(Pull(1)[0], 0.4f);
    // Lets the destroyed voice's fade run out, so that the next check hears the new voice alone.
    Pull(fade);
    const VoiceId quiet = Voice(clip);
    // Voice has already called Play, but nothing was rendered since, so this restart leaves no old
    // sound to fade and the sum stays 0.5 rather than near 1.
    mixer.Play(quiet);
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f);
}

TEST_F(MixerTest, PlayRestartsFromTheStart) {
    const AudioClip clip = Constant(0.1f, kRate);
    const VoiceId v = Voice(clip);
    Pull(kRate / 2);
    EXPECT_NEAR(mixer.Position(v), 0.5, 1e-6);
    mixer.Play(v);
    EXPECT_EQ(mixer.Position(v), 0.0);
}

TEST_F(MixerTest, HeadlessClockAdvancesByRealFrameTimeAndPauses) {
    const AudioClip clip = Constant(0.1f, 2 * kRate);
    const VoiceId v = Voice(clip);
    game.engine->time.timeScale = 0.0f;  // audio does not stop with game time
    // Nothing is rendered in this test: the game's frames alone move the voice, 30 of them at 1/60
    // s making 0.5 s.
    game.Frames(30);
    EXPECT_NEAR(mixer.Position(v), 0.5, 1.0 / kRate);
    mixer.SetPaused(true);
    game.Frames(30);
    EXPECT_NEAR(mixer.Position(v), 0.5, 1.0 / kRate);
    mixer.SetPaused(false);
    // Two more seconds on top of the 0.5 s already played pass the clip's end.
    game.Frames(120);
    EXPECT_FALSE(mixer.IsPlaying(v));  // the 2 s clip has ended
}

TEST_F(MixerTest, SourceFollowsItsFieldsAndStopsWhenDisabled) {
    const AudioClip clip = Constant(0.5f, 4 * kRate);
    GameObject* o = game.engine->CreateObject("Speaker");
    auto* src = o->AddComponent<AudioSource>();
    src->SetClip(&clip);
    src->SetOutput("music");
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    src->volume = 0.5f;
    // The volume is a plain field, so a frame is run for the source to hand it to its voice before
    // the pull.
    game.Frames(1);
    EXPECT_NEAR(Pull(4)[0], 0.25f, 1e-6f);
    o->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    // Counted after the object was disabled: that stops the voice but keeps it, and destroying the
    // object is what removes it.
    const std::size_t before = mixer.VoiceCount();
    game.engine->Destroy(o);
    game.Frames(1);
    EXPECT_EQ(mixer.VoiceCount(), before - 1);
}

TEST(MixerLayout, FaultsNameTheEntry) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {R"({"format": 1})", "missing required list \"groups\""},
        {R"({"format": 1, "groups": [{"name": "a", "parameter": "p"}, {"name": "a", "parameter": "q"}]})",
         "/groups/1/name: duplicate group \"a\""},
        {R"({"format": 1, "groups": [{"name": "a", "parameter": "p"}, {"name": "b", "parameter": "p"}]})",
         "/groups/1/parameter: duplicate parameter \"p\""},
        {R"({"format": 1, "sampleRate": 100, "groups": []})", "/sampleRate: expected a rate"},
        {R"({"format": 1, "groups": [{"name": "a"}]})", "/groups/0: expected"},
        {R"({"format": 1, "master": {"volume": -3, "ceiling": -1}, "groups": []})",
         "/master/ceiling: unknown field \"ceiling\" of MixerMaster (known: \"volume\", \"limit\", "
         "\"release\")"},
        {R"({"format": 1, "sampleRate": 48000, "grups": []})",
         "/grups: unknown field \"grups\" of MixerFile (did you mean \"groups\"?)"},
        {R"({"format": 1, "master": {"release": 0}, "groups": []})",
         "/master/release: expected 0 to 5 seconds"},
    };
    for (const auto& c : cases) {
        const auto faults = test::DataFaults({{"sounds/mixer.json", c.text}});
        // Each text must give exactly one fault. The misspelt "grups" also leaves "groups" absent,
        // yet only the misspelling may be reported.
        ASSERT_EQ(faults.size(), 1u) << c.text;
        // Looks for a part of the message, so other text around it does not matter.
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

}  // namespace
}  // namespace rw
