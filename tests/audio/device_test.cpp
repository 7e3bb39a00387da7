// The SDL output: a device opens, its callback thread renders the voices and clamps the sum; with
// a device the catalogue's clips are made on worker threads, which never outlive their engine.
// SDL's disk driver stands in for a sound card, writing what it is given to a file.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include "audio/audio_manager.h"
#include "platform/audio/audio_mixer.h"
#include "sound_fixture.h"
#include "test_support.h"

namespace rw {
namespace {

// Threads of this process, from /proc/self/task.
int ThreadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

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

std::vector<float> ReadRaw(const std::string& file) {
    std::vector<float> samples;
    std::ifstream raw(file, std::ios::binary);
    for (float f = 0.0f; raw.read(reinterpret_cast<char*>(&f), sizeof f);) samples.push_back(f);
    return samples;
}

// The device is opened on a thread beside the first frames. A sound played before it is open
// is not lost: its voice waits and the device plays all of it, from its first sample.
TEST(MixerDevice, OpenedInTheBackgroundPlaysWhatWasAskedForMeanwhile) {
    const std::string file = test::TempDir("mixer_background") + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    test::TestGame game(test::MakeData({}));
    AudioMixer& mixer = *game.engine->GetSystem<AudioMixer>();
    testing::internal::CaptureStderr();
    mixer.OpenDeviceInBackground();
    EXPECT_TRUE(mixer.deviceOpen());
    const std::size_t frames = static_cast<std::size_t>(mixer.sampleRate() / 4);
    const AudioClip clip("tone", mixer.sampleRate(), std::vector<float>(frames, 0.5f));
    const VoiceId v = mixer.CreateVoice();
    mixer.SetClip(v, &clip);
    mixer.Play(v);
    for (int i = 0; i < 3000 && mixer.IsPlaying(v); ++i) {
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(mixer.IsPlaying(v));
    EXPECT_TRUE(mixer.deviceOpen());
    mixer.CloseDevice();
    const std::string said = testing::internal::GetCapturedStderr();
    if (said.find("no sound") != std::string::npos) GTEST_SKIP() << "no SDL disk audio here: " << said;
    // Every sample of the clip reached the device: nothing was played on into silence while it opened.
    const std::vector<float> samples = ReadRaw(file);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 0.5f), static_cast<long>(2 * frames));
}

// Frames played until the device being opened in the background is open or given up on.
void PlayUntilTheOpeningEnds(test::TestGame& game, const AudioMixer& mixer) {
    for (int i = 0; i < 3000 && mixer.deviceOpen(); ++i) {
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// No device at all: the game says so once and plays on silently, its voices running as they
// would headless.
TEST(MixerDevice, NoDeviceIsToldOnceAndTheVoicesRunOnSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test::TestGame game(test::MakeData({}));
    AudioMixer& mixer = *game.engine->GetSystem<AudioMixer>();
    testing::internal::CaptureStderr();
    mixer.OpenDeviceInBackground();
    const AudioClip clip("tone", mixer.sampleRate(),
                         std::vector<float>(static_cast<std::size_t>(mixer.sampleRate() / 10), 0.5f));
    const VoiceId v = mixer.CreateVoice();
    mixer.SetClip(v, &clip);
    mixer.Play(v);
    PlayUntilTheOpeningEnds(game, mixer);
    EXPECT_FALSE(mixer.deviceOpen());
    EXPECT_TRUE(mixer.IsPlaying(v));  // it waited for the device, and goes on now
    game.Frames(10);                  // 1/6 s: the clip is a tenth of a second long
    EXPECT_FALSE(mixer.IsPlaying(v));
    mixer.CloseDevice();
    const std::string said = testing::internal::GetCapturedStderr();
    std::size_t lines = 0;
    for (auto at = said.find("realmwave: no sound: "); at != std::string::npos;
         at = said.find("realmwave: no sound: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << said;
}

// Without a device the clips are still made on the workers: a track played once the opening has
// failed is not made on the game thread (a frame's stall for music nobody hears); its voice waits
// for it and then runs on silently.
TEST(MixerDevice, NoDeviceStillLeavesTheClipsToTheWorkers) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test::TestGame game(test::MakeData({}));
    AudioMixer& mixer = *game.engine->GetSystem<AudioMixer>();
    testing::internal::CaptureStderr();
    mixer.OpenDeviceInBackground();
    PlayUntilTheOpeningEnds(game, mixer);
    ASSERT_FALSE(mixer.deviceOpen());
    const std::thread::id gameThread = std::this_thread::get_id();
    std::thread::id madeOn;
    const std::size_t frames = static_cast<std::size_t>(mixer.sampleRate() / 10);
    const AudioClip track("track", mixer.sampleRate(), frames, [&](std::vector<float>& out) {
        madeOn = std::this_thread::get_id();
        out.assign(frames, 0.5f);
    });
    const VoiceId v = mixer.CreateVoice();
    mixer.SetClip(v, &track);
    mixer.Play(v);
    for (int i = 0; i < 3000 && !track.prepared(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(track.prepared());
    EXPECT_NE(madeOn, gameThread);
    EXPECT_TRUE(mixer.IsPlaying(v));
    game.Frames(10);  // 1/6 s: the clip is a tenth of a second long
    EXPECT_FALSE(mixer.IsPlaying(v));
    mixer.CloseDevice();
    testing::internal::GetCapturedStderr();
}

// With a device, a scene's first frame may play its music before the catalogue's own first frame:
// the play waits for nothing, the track is made on a worker and starts when ready. The workers
// start once the first frame is on screen, so that picture comes first; they make every effect
// then, and music only when it is played.
TEST(CatalogueDevice, ClipsAreMadeOnWorkersOnceTheFirstFrameIsShown) {
    test::UseDiskAudio("catalogue_device");
    test::TestGame game(test::GameSounds());
    std::string error;
    if (!game.engine->GetSystem<AudioMixer>()->OpenDevice(error)) GTEST_SKIP() << error;
    ASSERT_TRUE(game.engine->Instantiate("audio/sound_catalogue", glm::vec3(0.0f)));
    AudioManager& cat = *AudioManager::instance;
    cat.PlaySound("VillageBGM");
    EXPECT_TRUE(cat.FindSound("VillageBGM")->source->isPlaying());
    EXPECT_FALSE(cat.FindSound("VillageBGM")->clip.clip->prepared()) << "made before the first frame";
    game.Frames(1);
    EXPECT_FALSE(cat.FindSound("bossBGM")->clip.clip->prepared()) << "made during the first frame";
    game.Frames(1);
    // The workers make every effect and the music played now (bounded wait, no timing).
    const auto wanted = [&](const Sound& s) {
        return s.type == Sound::AudioType::SFX || s.name == "VillageBGM";
    };
    const auto waitFor = [&](const std::function<bool(const Sound&)>& which) {
        for (int i = 0; i < 3000; ++i) {
            bool all = true;
            for (const Sound& s : cat.sounds) all = all && (!which(s) || s.clip.clip->prepared());
            if (all) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    waitFor(wanted);
    for (const Sound& s : cat.sounds) EXPECT_EQ(s.clip.clip->prepared(), wanted(s)) << s.name;
    // A track not heard yet is made when it is first played, by workers started again for it.
    cat.PlaySound("bossBGM");
    waitFor([](const Sound& s) { return s.name == "bossBGM"; });
    EXPECT_TRUE(cat.FindSound("bossBGM")->clip.clip->prepared());
    EXPECT_FALSE(cat.FindSound("battleBGM")->clip.clip->prepared());
}

// Shutting down while the workers are still synthesising (the music takes longest) waits for them:
// once the engine is gone, so are its threads. Headless, no thread is started at all.
TEST(CatalogueDevice, NoThreadOutlivesItsEngine) {
    test::UseDiskAudio("catalogue_shutdown");
    const int before = ThreadCount();
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "with a device" : "headless");
        auto data = test::GameSounds();
        {
            test::TestGame game(data);
            std::string error;
            if (device && !game.engine->GetSystem<AudioMixer>()->OpenDevice(error)) {
                GTEST_SKIP() << error;
            }
            ASSERT_TRUE(game.engine->Instantiate("audio/sound_catalogue", glm::vec3(0.0f)));
            game.Frames(1);
            if (device) {
                EXPECT_GT(ThreadCount(), before);  // the device's thread, and workers
            } else {
                EXPECT_EQ(ThreadCount(), before);
                EXPECT_FALSE(data->Get<AudioClip>("bossBGM")->prepared());  // made only when played
            }
        }
        EXPECT_EQ(ThreadCount(), before);
    }
}

}  // namespace
}  // namespace rw
