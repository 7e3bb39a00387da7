// The mixer with values it should never get: nothing that code computes by mistake may read
// outside a clip or poison the whole mix.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/audio_mixer.h"
#include "test_support.h"

namespace rw {
namespace {

TEST(MixerInput, NonFiniteVolumeAndPitchNeverBreakTheMix) {
    test::TestGame game{test::MakeData({})};
    AudioMixer& mixer = *game.engine->GetSystem<AudioMixer>();
    const AudioClip clip("const", mixer.sampleRate(), std::vector<float>(4800, 0.5f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    const VoiceId bad = mixer.CreateVoice();
    mixer.SetClip(bad, &clip);
    mixer.SetLoop(bad, true);
    mixer.SetPitch(bad, 2.0f);
    for (float p : {nan, inf, -inf}) mixer.SetPitch(bad, p);  // ignored: stays at 2
    mixer.SetVolume(bad, nan);                                // silent
    const VoiceId good = mixer.CreateVoice();
    mixer.SetClip(good, &clip);
    mixer.Play(bad);
    mixer.Play(good);

    std::vector<float> out(2 * 256);
    mixer.Render(out.data(), 256);
    for (float s : out) ASSERT_FLOAT_EQ(s, 0.5f);  // only the good voice, and no NaN
    EXPECT_NEAR(mixer.Position(bad), 2.0 * 256 / mixer.sampleRate(), 1e-9);
}

}  // namespace
}  // namespace rw
