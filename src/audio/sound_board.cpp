// A small sound board for the sample scene: starts a music track through the catalogue, plays an
// effect for each number key (1 to 9, then 0 cycles the music), M and N switch music and effects
// off and on through the mixer. Its read-outs show in state dumps that sound is going.
#include <algorithm>

#include "audio/audio_manager.h"
#include "platform/audio/audio_mixer.h"

namespace rw {

class SoundBoard : public Component {
  public:
    std::string music = "VillageBGM";
    std::vector<std::string> tracks = {"VillageBGM", "battleBGM", "bossBGM"};
    std::vector<std::string> effects;  // on keys 1..9
    // Read-outs.
    bool musicPlaying = false;
    std::string lastEffect;
    float musicPeak = 0.0f;
    float effectsPeak = 0.0f;

    void Start() override { Play(music); }

    void Play(const std::string& name) {
        if (AudioManager::instance) AudioManager::instance->PlaySound(name);
    }
    void PlayEffect(int index) {
        if (index < 0 || index >= static_cast<int>(effects.size())) return;
        lastEffect = effects[static_cast<std::size_t>(index)];
        Play(lastEffect);
    }
    void NextTrack() {
        if (tracks.empty() || !AudioManager::instance) return;
        AudioManager::instance->StopSound(music);
        auto it = std::find(tracks.begin(), tracks.end(), music);
        music = (it == tracks.end() || ++it == tracks.end()) ? tracks.front() : *it;
        Play(music);
    }
    void SwitchGroup(const std::string& parameter) {
        AudioMixer* mixer = engine().GetSystem<AudioMixer>();
        float db = 0.0f;
        if (mixer && mixer->GetFloat(parameter, db))
            mixer->SetFloat(parameter, db > AudioMixer::kSilentDb ? AudioMixer::kSilentDb : 0.0f);
    }

    void Update() override {
        const Input& in = engine().input;
        static constexpr Key digits[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5,
                                         Key::Alpha6, Key::Alpha7, Key::Alpha8, Key::Alpha9};
        for (int i = 0; i < 9; ++i)
            if (in.GetKeyDown(digits[i])) PlayEffect(i);
        if (in.GetKeyDown(Key::Alpha0)) NextTrack();
        if (in.GetKeyDown(Key::M)) SwitchGroup("bgmVol");
        if (in.GetKeyDown(Key::N)) SwitchGroup("sfxVol");

        AudioMixer* mixer = engine().GetSystem<AudioMixer>();
        Sound* s = AudioManager::instance ? AudioManager::instance->FindSound(music) : nullptr;
        musicPlaying = s && s->source && s->source->isPlaying();
        if (mixer) {
            musicPeak = mixer->LastPeak(mixer->GroupIndex("music"));
            effectsPeak = mixer->LastPeak(mixer->GroupIndex("effects"));
        }
    }
};

RW_COMPONENT(SoundBoard) {
    RW_FIELD(music);
    RW_FIELD(tracks);
    RW_FIELD(effects);
    RW_FIELD(musicPlaying);
    RW_FIELD(lastEffect);
    RW_FIELD(musicPeak);
    RW_FIELD(effectsPeak);
    RW_OP(Play);
    RW_OP(PlayEffect);
    RW_OP(NextTrack);
}

}  // namespace rw
