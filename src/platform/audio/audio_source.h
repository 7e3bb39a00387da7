// An object's audio voice: one clip with volume, pitch and loop, routed to a mixer group.
//
// The fields are read when the voice plays (Play) and followed while it plays, so a change of
// volume or pitch is heard from the next frame. Disabling the object stops the voice.
#pragma once

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/component.h"

namespace rw {

class AudioSource : public Component {
  public:
    AudioClipRef clip;
    float volume = 1.0f;  // linear, 0..1
    float pitch = 1.0f;   // playback rate
    bool loop = false;
    bool playOnAwake = false;
    MixerGroupName output;  // empty: straight to the output, governed by no group

    // Plays the clip from its start (restarting it if it plays).
    void Play();
    void Stop();
    bool isPlaying() const;
    // Takes a clip (stopping the voice).
    void SetClip(const AudioClip* c);
    // Routes the voice into a mixer group by name (unknown or empty: no group).
    void SetOutput(const std::string& group);
    VoiceId voice() const { return voice_; }

    AudioSource() = default;
    ~AudioSource() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    void EnsureVoice();
    void Push();
    AudioMixer* mixer_ = nullptr;
    VoiceId voice_ = 0;
    const AudioClip* sentClip_ = nullptr;
    float sentVolume_ = -1.0f;
    float sentPitch_ = -1.0f;
    bool sentLoop_ = false;
    MixerGroupName sentOutput_;
    bool outputSent_ = false;
};

}  // namespace rw
