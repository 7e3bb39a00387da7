// The SDL output: a device opens, its callback thread renders the voices and clamps the sum.
// SDL's disk driver stands in for a sound card, writing what it is given to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/audio_mixer.h"
#include "test_support.h"

namespace rw {
namespace {

TEST(MixerDevice, CallbackRendersAndClampsIntoTheDevice) {
    const std::string file = test::TempDir("mixer_device") + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    test::TestGame game(test::MakeData(
        {{"sounds/mixer.json", R"({"format": 1, "groups": [{"name": "music", "parameter": "bgmVol"}]})"}}));
    AudioMixer& mixer = *game.engine->GetSystem<AudioMixer>();
    std::string error;
    if (!mixer.OpenDevice(error)) GTEST_SKIP() << "no SDL disk audio here: " << error;
    EXPECT_TRUE(mixer.deviceOpen());

    // Two loud voices: their sum, 1.6, must reach the device as full scale, never beyond.
    const AudioClip clip("loud", mixer.sampleRate(),
                         std::vector<float>(static_cast<std::size_t>(mixer.sampleRate()), 0.8f));
    for (int i = 0; i < 2; ++i) {
        const VoiceId v = mixer.CreateVoice();
        mixer.SetClip(v, &clip);
        mixer.SetLoop(v, true);
        mixer.Play(v);
    }
    // Wait (bounded) for a few callbacks' worth of output.
    namespace fs = std::filesystem;
    for (int i = 0; i < 500; ++i) {
        std::error_code ec;
        if (fs::exists(file, ec) && fs::file_size(file, ec) > 64 * 1024) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    mixer.CloseDevice();
    EXPECT_FALSE(mixer.deviceOpen());

    std::vector<float> samples;
    std::ifstream raw(file, std::ios::binary);
    for (float f = 0.0f; raw.read(reinterpret_cast<char*>(&f), sizeof f);) samples.push_back(f);
    ASSERT_GT(samples.size(), 1000u);
    float top = 0.0f;
    for (float s : samples) top = std::max(top, s);
    EXPECT_EQ(top, 1.0f);
}

}  // namespace
}  // namespace rw
