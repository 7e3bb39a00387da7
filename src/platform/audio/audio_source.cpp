#include "platform/audio/audio_source.h"

#include "platform/engine.h"

namespace rw {

RW_COMPONENT(AudioSource) {
    RW_FIELD(clip);
    RW_FIELD(volume);
    RW_FIELD(pitch);
    RW_FIELD(loop);
    RW_FIELD(playOnAwake);
    RW_FIELD(output);
    RW_OP(Play);
    RW_OP(Stop);
}

AudioSource::~AudioSource() {
    // Engine teardown destroys objects before systems, so the mixer is still there.
    if (mixer_ && voice_) mixer_->DestroyVoice(voice_);
}

void AudioSource::EnsureVoice() {
    if (voice_) return;
    if (!mixer_) mixer_ = engine().GetSystem<AudioMixer>();
    if (mixer_) voice_ = mixer_->CreateVoice();
}

void AudioSource::Awake() {
    EnsureVoice();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (mixer_ && voice_) mixer_->DestroyVoice(voice_);
    voice_ = 0;
}

// Sends what changed since the last push; cheap enough to run every frame for every source.
void AudioSource::Push() {
    if (!mixer_ || !voice_) return;
    if (clip.clip != sentClip_) {
        mixer_->SetClip(voice_, clip.clip);
        sentClip_ = clip.clip;
    }
    if (volume != sentVolume_) mixer_->SetVolume(voice_, sentVolume_ = volume);
    if (pitch != sentPitch_) mixer_->SetPitch(voice_, sentPitch_ = pitch);
    if (loop != sentLoop_) mixer_->SetLoop(voice_, sentLoop_ = loop);
    if (!outputSent_ || output != sentOutput_) {
        mixer_->SetOutput(voice_, mixer_->GroupIndex(output.name));
        sentOutput_ = output;
        outputSent_ = true;
    }
}

void AudioSource::Play() {
    EnsureVoice();  // it may be played before its object ever became active
    Push();
    if (mixer_ && voice_) mixer_->Play(voice_);
}

void AudioSource::Stop() {
    if (mixer_ && voice_) mixer_->Stop(voice_);
}

bool AudioSource::isPlaying() const {
    return mixer_ && voice_ && mixer_->IsPlaying(voice_);
}

void AudioSource::SetClip(const AudioClip* c) {
    clip.clip = c;
    clip.name = c ? c->name() : std::string();
    Push();
}

void AudioSource::SetOutput(const std::string& group) {
    output = group;
    Push();
}

void AudioSource::LateUpdate() {
    if (isPlaying()) Push();
}

}  // namespace rw
