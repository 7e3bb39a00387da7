// The sound catalogue: every music track and most effects are played by name through it.
//
// Each entry (`Sound`) owns one voice, created on the catalogue's first frame under its child
// "SoundObjects" as "Sound_<i>_<name>", routed to the music group (BGM) or the effects group (SFX).
// Playing a name restarts its voice with a little random variation of volume and pitch; an entry
// never overlaps itself. One catalogue serves the whole run and survives scene changes; a copy
// that arrives with a reloaded scene discards itself.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"

namespace rw {

struct Sound {
    enum class AudioType { BGM = 0, SFX = 1 };

    AudioType type = AudioType::BGM;
    std::string name;
    AudioClipRef clip;
    float volume = 0.7f;
    float pitch = 1.0f;
    float rndVolume = 0.1f;  // width of the random volume variation, as a fraction
    float rndPitch = 0.1f;   // width of the random pitch variation
    bool loop = false;
    Ref<AudioSource> source;  // made by the catalogue on its first frame
    // The draws for the variation; the catalogue gives its own, so that which sounds play never
    // shifts the game's random sequence. Without one, the engine's.
    Random* variation = nullptr;

    // Takes the voice; it takes the entry's clip.
    void SetSource(AudioSource* voice);
    // Restarts the voice with volume and pitch drawn around the entry's values.
    void Play();
    void Stop();
};

class AudioManager : public Component {
  public:
    static AudioManager* instance;

    MixerGroupName bgmGroup = "music";    // mixer group of BGM entries
    MixerGroupName sfxGroup = "effects";  // mixer group of SFX entries
    std::vector<Sound> sounds;
    // The draws for the variation of every entry (kept with the catalogue's state, so a replay
    // starts it where the recorded run found it).
    static constexpr std::uint64_t kVariationSeed = 0x5eed5eedULL;
    Random variation{kVariationSeed};

    // By exact name; a name not in the catalogue does nothing.
    void PlaySound(const std::string& name);
    void StopSound(const std::string& name);
    // The first entry with that name, or null.
    Sound* FindSound(const std::string& name);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void BuildVoices();
    bool built_ = false;
    bool discarded_ = false;
};

// Routes its own object's voice into the catalogue's effects group, so the effects switch
// governs it too.
class SoundEffectHandler : public Component {
  public:
    void Start() override;
};

// Plays its own object's voice when the hero walks into its trigger.
class PlayAudioOnTrigger : public Component {
  public:
    void OnTriggerEnter(const Contact& contact) override;
};

}  // namespace rw
