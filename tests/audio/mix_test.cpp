// The game's sound mix as a player hears it: clips levelled by loudness within their group, tone
// that small speakers can carry, and a crowded moment that never reaches full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "audio/audio_manager.h"
#include "audio/synth_loudness.h"
#include "platform/audio/audio_mixer.h"
#include "sound_fixture.h"
#include "test_support.h"

namespace rw {
namespace {

// One catalogue entry as it is heard: its clip at the entry's volume.
struct Heard {
    std::string name;
    bool music = false;
    float loudness = 0.0f;
    float low = 0.0f;   // share of the power below 150 Hz, which small speakers do not make
    float high = 0.0f;  // share above 6 kHz, harsh on them
};

std::vector<Heard> GameClips() {
    test::TestGame game(test::GameSounds());
    EXPECT_TRUE(game.engine->Instantiate("audio/sound_catalogue", glm::vec3(0.0f)));
    std::vector<Heard> out;
    for (const Sound& s : AudioManager::instance->sounds) {
        const AudioClip& c = *s.clip.clip;
        out.push_back({s.name, s.type == Sound::AudioType::BGM,
                       synth::Loudness(c.Samples(), c.sampleRate()) + 20.0f * std::log10(s.volume),
                       synth::PowerShareBelow(c.Samples(), c.sampleRate(), 150.0f),
                       synth::PowerShareAbove(c.Samples(), c.sampleRate(), 6000.0f)});
    }
    return out;
}

TEST(SoundLevels, LoudnessMeasuresWhatIsHeard) {
    constexpr int kRate = 48000;
    auto sine = [&](double hz, float amp, double seconds) {
        std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = amp * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate));
        return s;
    };
    // A full-scale 1 kHz tone reads about -3; half the amplitude is 6 dB less; a short blip
    // counts the silence of its window; the weighting hears a 60 Hz hum as quieter than 3 kHz.
    EXPECT_NEAR(synth::Loudness(sine(1000, 1.0f, 1.0), kRate), -3.0f, 0.5f);
    EXPECT_NEAR(synth::Loudness(sine(1000, 0.5f, 1.0), kRate), -9.0f, 0.5f);
    EXPECT_NEAR(synth::Loudness(sine(1000, 1.0f, 0.1), kRate), -9.0f, 0.5f);
    EXPECT_LT(synth::Loudness(sine(60, 1.0f, 1.0), kRate),
              synth::Loudness(sine(3000, 1.0f, 1.0), kRate) - 3.0f);
    EXPECT_EQ(synth::Loudness(std::vector<float>(4800, 0.0f), kRate), synth::kSilentLoudness);
    EXPECT_GT(synth::PowerShareBelow(sine(60, 1, 1), kRate, 150), 0.9f);
    EXPECT_LT(synth::PowerShareBelow(sine(1000, 1, 1), kRate, 150), 0.01f);
    EXPECT_GT(synth::PowerShareAbove(sine(12000, 1, 1), kRate, 6000), 0.9f);

    // Integrated loudness: the tone reads the same over the whole; silence after it is gated out
    // (not averaged in, which would be 6 dB down; the blocks over its end take a little off);
    // two channels of it are 3 dB louder than one.
    EXPECT_NEAR(synth::IntegratedLoudness(sine(1000, 1.0f, 2.0), kRate), -3.0f, 0.5f);
    std::vector<float> toneThenSilence = sine(1000, 0.5f, 2.0);
    toneThenSilence.resize(toneThenSilence.size() * 4, 0.0f);
    EXPECT_NEAR(synth::IntegratedLoudness(toneThenSilence, kRate), -9.0f, 1.0f);
    std::vector<float> stereo;
    for (float v : sine(1000, 0.5f, 2.0)) stereo.insert(stereo.end(), {v, v});
    EXPECT_NEAR(synth::IntegratedLoudness(stereo.data(), stereo.size() / 2, 2, kRate), -6.0f, 0.5f);
    EXPECT_EQ(synth::IntegratedLoudness(std::vector<float>(96000, 0.0f), kRate), synth::kSilentLoudness);

    // Levelling a peaky clip to a loudness holds its peak and lands near the figure.
    std::vector<float> click = sine(2000, 0.05f, 0.3);
    for (std::size_t i = 0; i < 200; ++i) click[i] = 0.9f;
    synth::NormaliseLoudness(click, kRate, -14.0f, 0.9f);
    EXPECT_NEAR(synth::Loudness(click, kRate), -14.0f, 0.5f);
    for (float v : click) ASSERT_LE(std::fabs(v), 0.9f + 1e-6f);
}

// Each group is levelled by loudness (as heard, at the catalogue's volume) within 3 dB, and no
// clip leans on bass a laptop cannot make or on a piercing top.
TEST(SoundLevels, GroupsAreEvenAndSmallSpeakersCarryThem) {
    const std::vector<Heard> clips = GameClips();
    ASSERT_FALSE(clips.empty());
    for (const bool music : {false, true}) {
        SCOPED_TRACE(music ? "music" : "effects");
        float quietest = 0.0f, loudest = -200.0f;
        std::string quiet, loud;
        for (const Heard& h : clips) {
            if (h.music != music) continue;
            if (h.loudness < quietest) quietest = h.loudness, quiet = h.name;
            if (h.loudness > loudest) loudest = h.loudness, loud = h.name;
        }
        EXPECT_LE(loudest - quietest, 3.0f) << quiet << " " << quietest << ", " << loud << " " << loudest;
    }
    for (const Heard& h : clips) {
        SCOPED_TRACE(h.name);
        EXPECT_LT(h.low, 0.35f);
        EXPECT_LT(h.high, 0.3f);
    }
}

// Every clip as it is made: an effect ends in silence (no click when its last sample is reached),
// a loop comes round without a step (its seam no bigger than the steps inside the music), music
// comes out at -16 to -18 LUFS with the boss no quieter than the battle, and an effect still
// carries through the 200 Hz high-pass of a small speaker, within 6 dB of itself.
TEST(SoundClips, EffectsEndInSilenceLoopsJoinAndSmallSpeakersCarryEveryEffect) {
    test::TestGame game(test::GameSounds());
    ASSERT_TRUE(game.engine->Instantiate("audio/sound_catalogue", glm::vec3(0.0f)));
    auto dbfs = [](float v) { return v > 0.0f ? 20.0f * std::log10(v) : -200.0f; };
    float battle = 0.0f, boss = -100.0f;
    for (const Sound& snd : AudioManager::instance->sounds) {
        SCOPED_TRACE(snd.name);
        const AudioClip& c = *snd.clip.clip;
        const std::vector<float>& s = c.Samples();
        const int rate = c.sampleRate();
        ASSERT_GT(s.size(), 2u);
        if (snd.type == Sound::AudioType::BGM) {
            std::vector<float> steps;
            for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
            std::nth_element(steps.begin(),
                             steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000),
                             steps.end());
            const float usual = steps[steps.size() * 999 / 1000];
            const float seam = std::fabs(s.front() - s.back());
            EXPECT_LE(seam, usual) << "seam " << dbfs(seam) << " dBFS, steps inside up to " << dbfs(usual);
            // As it comes out: on both channels (3 dB up), through the master's 3 dB of headroom.
            const float out = synth::IntegratedLoudness(s, rate) + 20.0f * std::log10(snd.volume);
            EXPECT_GE(out, -18.0f);
            EXPECT_LE(out, -16.0f);
            if (snd.name == "battleBGM") battle = out;
            if (snd.name == "bossBGM") boss = out;
            continue;
        }
        float tail = 0.0f;
        const std::size_t lastMs = static_cast<std::size_t>(rate / 1000);
        for (std::size_t i = s.size() - std::min(s.size(), lastMs); i < s.size(); ++i)
            tail = std::max(tail, std::fabs(s[i]));
        EXPECT_LT(dbfs(tail), -60.0f) << "its last millisecond";
        std::vector<float> small = s;
        synth::Equalise(small, rate, 200.0f, 0.0f, 0.0f);
        const float drop = synth::Loudness(s, rate) - synth::Loudness(small, rate);
        EXPECT_LT(drop, 6.0f) << "quieter by this much through a 200 Hz high-pass";
    }
    EXPECT_GE(boss, battle) << "the boss theme is no quieter than the battle's";
}

// The game's own output, through SDL's disk driver: the battle music and every effect started at
// once. Nothing reaches full scale; without the master bus the same moment would.
TEST(CrowdedMix, EveryEffectOverTheBattleMusicNeverClips) {
    test::UseDiskAudio("crowded_mix");
    const std::string file = std::getenv("SDL_DISKAUDIOFILE");
    auto data = test::GameSounds();
    test::TestGame game(data);
    AudioMixer& mixer = *game.engine->GetSystem<AudioMixer>();
    ASSERT_TRUE(game.engine->Instantiate("audio/sound_catalogue", glm::vec3(0.0f)));
    AudioManager& cat = *AudioManager::instance;
    for (const Sound& s : cat.sounds) s.clip.clip->Prepare();  // every one ready, so all start together
    game.Frames(1);
    std::string error;
    if (!mixer.OpenDevice(error)) GTEST_SKIP() << "no SDL disk audio here: " << error;
    cat.PlaySound("battleBGM");
    for (const Sound& s : cat.sounds)
        if (s.type == Sound::AudioType::SFX) cat.PlaySound(s.name);
    // A second of output from here (bounded wait, no timing).
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::uintmax_t from = fs::exists(file, ec) ? fs::file_size(file, ec) : 0;
    const std::uintmax_t second = static_cast<std::uintmax_t>(mixer.sampleRate()) * 2 * sizeof(float);
    for (int i = 0; i < 1000 && !(fs::exists(file, ec) && fs::file_size(file, ec) > from + second); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    mixer.CloseDevice();
    std::vector<float> samples;
    std::ifstream raw(file, std::ios::binary);
    for (float f = 0.0f; raw.read(reinterpret_cast<char*>(&f), sizeof f);) samples.push_back(f);
    ASSERT_GT(samples.size(), (from + second) / sizeof(float));
    const MixerLayout& layout = *data->Get<MixerLayout>("mixer");
    ASSERT_LT(layout.limit, 0.0f) << "the game's mixer has a limiter";
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, AudioMixer::DbToGain(layout.limit) + 1e-5f);
    EXPECT_GT(peak, 0.5f) << "the crowd was heard";

    // The same voices summed without the master bus pass full scale many times.
    MixerLayout bare = layout;
    bare.masterVolume = bare.limit = 0.0f;
    AudioMixer plain(*game.engine, bare);
    std::vector<VoiceId> voices;
    for (const Sound& s : cat.sounds) {
        if (s.type == Sound::AudioType::BGM && s.name != "battleBGM") continue;
        const VoiceId v = plain.CreateVoice();
        plain.SetClip(v, s.clip.clip);
        plain.SetVolume(v, s.volume);
        plain.SetOutput(v, plain.GroupIndex(s.type == Sound::AudioType::BGM ? "music" : "effects"));
        plain.Play(v);
    }
    std::vector<float> sum(2 * static_cast<std::size_t>(plain.sampleRate()));
    plain.Render(sum.data(), plain.sampleRate());
    const auto over = std::count_if(sum.begin(), sum.end(), [](float v) { return std::fabs(v) >= 1.0f; });
    EXPECT_GT(over, 100);
}

}  // namespace
}  // namespace rw
