// The audio mixer: voices (one clip each, with volume, pitch, loop) routed into groups, each
// group with a volume in decibels that a named parameter exposes ("bgmVol" -> the music group).
// At -80 dB (or below) a group is silent. A voice routed to no group plays straight to the output.
//
// Output: with the SDL back end the mixer opens an SDL audio device (OpenDeviceInBackground, on
// a thread beside the first frames) and the device's callback thread renders; headless there is no device and
// the mixer advances its voices by the frame's unscaled time in the late phase, so voices end and loop the
// same way in tests, in a deterministic order. Render can also be called directly to pull samples (tests,
// tools).
//
// Threads: every call is made on the game thread except Render, which the device thread calls
// (and the opening of the device, which touches no mixer state).
// One mutex guards the voice and group state; game-thread calls hold it only to copy a few values.
// A lazy clip is synthesised on the game thread when a voice plays it (or ahead of time on the
// mixer's workers, see PrepareInBackground), never on the device thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine.h"

namespace rw {

using VoiceId = std::uint32_t;  // 0 is no voice

// The mixer layout from data/sounds/mixer.json.
struct MixerLayout {
    struct Group {
        std::string name;       // "music", "effects"
        std::string parameter;  // the exposed volume parameter, "bgmVol"
        float volume = 0.0f;    // decibels at start
    };
    int sampleRate = 48000;
    std::vector<Group> groups;
    // The master bus, after the groups: a fixed volume (headroom) and a limiter that holds every
    // sample under `limit`, giving way at once and coming back over `release` seconds.
    // limit 0 dB or above: no limiter (the device output clamps what passes full scale).
    float masterVolume = 0.0f;  // decibels
    float limit = 0.0f;         // decibels
    float release = 0.15f;      // seconds
};

// A mixer group named in data ("output": "effects"); checked against data/sounds/mixer.json when
// the data has one. Empty: no group.
struct MixerGroupName {
    std::string name;
    MixerGroupName() = default;
    MixerGroupName(std::string n) : name(std::move(n)) {}
    MixerGroupName(const char* n) : name(n) {}
    bool empty() const { return name.empty(); }
    bool operator==(const MixerGroupName&) const = default;
};

template <>
struct Codec<MixerGroupName> {
    static bool Read(const Json& j, MixerGroupName& out, DecodeContext& ctx, const std::string& path);
    static void Write(const MixerGroupName& v, Json& out) { Codec<std::string>::Write(v.name, out); }
    static std::string Name() { return "a mixer group name"; }
};

class AudioMixer final : public System {
  public:
    static constexpr float kSilentDb = -80.0f;
    static constexpr int kMasterGroup = -1;  // no group: straight to the output

    // Takes the layout from the engine's data ("mixer"); without one the mixer has no groups.
    explicit AudioMixer(Engine& engine);
    AudioMixer(Engine& engine, const MixerLayout& layout);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Decibels to a linear gain; -80 dB and below give exactly 0.
    static float DbToGain(float db);

    // ---- groups and their exposed parameters
    int GroupIndex(const std::string& name) const;  // kMasterGroup when unknown
    const std::vector<MixerLayout::Group>& groups() const { return groups_; }
    // Sets / reads an exposed parameter in decibels; false when no group exposes it. The group
    // glides to the new volume over at most 5 ms.
    bool SetFloat(const std::string& parameter, float db);
    bool GetFloat(const std::string& parameter, float& db) const;

    // ---- voices
    VoiceId CreateVoice();
    void DestroyVoice(VoiceId v);
    void SetClip(VoiceId v, const AudioClip* clip);  // stops the voice
    void SetVolume(VoiceId v, float volume);         // linear, clamped to 0..1 (NaN: 0)
    void SetPitch(VoiceId v, float pitch);           // playback rate, 2 = an octave up; not finite: ignored
    void SetLoop(VoiceId v, bool loop);
    void SetOutput(VoiceId v, int group);
    // Play (from the start of its clip) and Stop take effect at once for the voice; what it was
    // sounding fades out over 5 ms so that nothing clicks.
    void Play(VoiceId v);
    void Stop(VoiceId v);
    bool IsPlaying(VoiceId v) const;
    double Position(VoiceId v) const;  // seconds into the clip
    std::size_t VoiceCount() const;

    // ---- output
    int sampleRate() const { return sampleRate_; }
    // Mixes `frames` stereo frames (interleaved left, right) into `out`, overwriting it, and
    // advances every playing voice. The master bus applies (headroom, limiter); with no limiter
    // in the layout the sum can pass full scale, and the device output clamps it.
    void Render(float* out, int frames);
    // The largest absolute sample each group contributed to the last Render (kMasterGroup: index
    // groups().size()). For tests and the state dump.
    float LastPeak(int group) const;

    // SDL output. OpenDevice needs SDL's audio subsystem (it initialises it); false with a line in
    // `error` when no device opens, and the mixer goes on as if headless.
    bool OpenDevice(std::string& error);
    // The same on a thread of its own, so that a slow or missing device costs the start nothing.
    // Until it is open the mixer acts as if it were: a play is not lost, its voice starts when the
    // device does. The game thread takes the device over in the late phase once it is open; if
    // none opens, "realmwave: no sound: ..." is printed once and the mixer goes on as if headless.
    // Call only once SDL's other subsystems are up (it must not race their start).
    void OpenDeviceInBackground();
    void CloseDevice();  // waits for a device still opening, then closes it
    // Open, or being opened.
    bool deviceOpen() const { return device_ != 0 || opening_.valid(); }
    // Focus loss: the device stops pulling (or, headless, voices stop advancing) until resumed.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // Synthesises lazy clips on worker threads so the first play of each finds it ready. Before
    // a clip is ready, a play waits for it headless, and with a device puts it at the front of
    // the queue and starts it once it is ready. Workers finish the clip in hand before the mixer
    // goes; they stop when the queue is empty and start again when a clip is asked for.
    void PrepareInBackground(std::vector<const AudioClip*> clips);
    // The same, but the workers start only once the first frame has been shown (in the late
    // phase of the second frame): the first picture does not share the processor with sounds
    // that are not playing yet. A clip played before then starts once it is ready.
    void PrepareAfterFirstFrame(std::vector<const AudioClip*> clips);

    void LatePhase() override;

  private:
    struct Voice {
        const AudioClip* clip = nullptr;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool playing = false;
        int group = kMasterGroup;
        double position = 0.0;  // in clip frames
        int fadeLeft = -1;      // a fading copy: frames until silent
    };
    // What opening the device gave: a device (0: none, with the reason) at its own rate.
    struct Opened {
        std::uint32_t device = 0;
        int rate = 0;
        bool ownsSubsystem = false;
        std::string error;
    };
    static Opened OpenOutput(int rate, void* userdata);
    bool Adopt(Opened opened, std::string& error);  // game thread
    void AdoptOpening();                            // game thread; waits for the opening thread
    static void DeviceCallback(void* self, std::uint8_t* stream, int len);
    void RenderLocked(float* out, int frames);
    void MixVoice(Voice& v, float* out, int frames);
    void MasterLocked(float* out, int frames);
    void SetRateLocked(int rate);
    void FadeOutLocked(Voice& v);
    void QueueClips(std::vector<const AudioClip*> clips);
    // Adds a clip to the workers' queue (at the front when a voice is waiting for it) and starts
    // the workers unless they wait for the first frame. Game thread.
    void Enqueue(const AudioClip* clip, bool first);
    void StartWarmers();

    Engine& engine_;
    mutable std::mutex mu_;
    std::map<VoiceId, Voice> voices_;  // ordered, so the mix adds in the same order every run
    std::vector<Voice> tails_;         // stopped or restarted sounds fading out
    VoiceId nextVoice_ = 1;
    std::vector<MixerLayout::Group> groups_;
    std::vector<float> groupGain_;  // as set
    std::vector<float> blockFrom_;  // as heard through the block being rendered
    std::vector<float> blockTo_;
    std::vector<float> peaks_;
    float masterGain_ = 1.0f;
    float limit_ = 0.0f;  // linear; 0: no limiter
    float releaseSeconds_ = 0.15f;
    float releaseStep_ = 0.0f;
    float limiterGain_ = 1.0f;
    int sampleRate_ = 48000;
    int fadeFrames_ = 240;
    std::uint32_t device_ = 0;
    std::future<Opened> opening_;  // valid while the device is being opened
    // Set once a device has been asked for: clips are then made by the workers and a voice waits
    // for its clip, also when the device then fails to open (a game without sound must not stall
    // its frames making music nobody hears). Headless runs make them on the game thread instead.
    bool makeClipsAhead_ = false;
    bool paused_ = false;
    bool ownsAudioSubsystem_ = false;
    double pendingFrames_ = 0.0;
    std::vector<float> scratch_;
    std::mutex warmMu_;                       // guards the three below
    std::deque<const AudioClip*> warmQueue_;  // clips waiting for a worker, next first
    std::size_t warmRunning_ = 0;             // workers still in their loop
    bool warmStop_ = false;
    std::vector<std::thread> warmers_;  // game thread only
    std::int64_t warmAfterFrame_ = -1;  // >= 0: start the workers in the late phase of this frame
};

}  // namespace rw
