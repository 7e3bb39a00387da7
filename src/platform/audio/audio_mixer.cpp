#include "platform/audio/audio_mixer.h"
#include "platform/log.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rw {

namespace {

// The device pulls this many frames a callback: about 10 ms at 48 kHz, short enough that a
// play request is heard at once, long enough that the callback thread is rarely woken.
constexpr int kDeviceFrames = 512;
constexpr int kMaxSampleRate = 192000;
// Worker threads for synthesising clips ahead of use. Two keep the effects ahead of the first
// fights without holding several synthesis buffers at once: a music track (the biggest) is made
// only when it is played, in front of whatever else is waiting.
constexpr std::size_t kWarmWorkers = 2;
constexpr int kWarmNice = 10;
// A stopped or restarted sound fades out over 1/200 s (5 ms): short enough to read as a cut,
// long enough not to click.
constexpr int kFadeDivisor = 200;
// Fading copies at once; a burst of restarts beyond this drops the oldest fade.
constexpr std::size_t kMaxTails = 64;
constexpr float kLongestRelease = 5.0f;
constexpr float kLoudestMaster = 12.0f;

}  // namespace

namespace {

// data/sounds/mixer.json, as written: {"sampleRate", "master": {"volume", "limit", "release"},
// "groups": [{"name", "parameter", "volume"}]}.
struct MixerMaster {
    float volume = MixerLayout{}.masterVolume;
    float limit = MixerLayout{}.limit;
    float release = MixerLayout{}.release;
};
struct MixerGroup {
    std::string name;
    std::string parameter;
    float volume = 0.0f;
};
struct MixerFile {
    int sampleRate = MixerLayout{}.sampleRate;
    MixerMaster master;
    std::optional<std::vector<MixerGroup>> groups;
};

}  // namespace

RW_STRUCT(MixerMaster) {
    RW_FIELD(volume);
    RW_FIELD(limit);
    RW_FIELD(release);
}
RW_STRUCT(MixerGroup) {
    RW_FIELD(name);
    RW_FIELD(parameter);
    RW_FIELD(volume);
}
RW_STRUCT(MixerFile) {
    RW_FIELD(sampleRate);
    RW_FIELD(master);
    RW_FIELD(groups);
}

RW_DATA_LOADER(LoadMixerLayout) {
    MixerFile f;
    if (!ReadDataFile(json, f, file, errors, &data) && !f.groups) return;
    auto layout = std::make_shared<MixerLayout>();
    layout->sampleRate = f.sampleRate;
    layout->masterVolume = f.master.volume;
    layout->limit = f.master.limit;
    layout->release = f.master.release;
    if (layout->sampleRate < 8000 || layout->sampleRate > kMaxSampleRate)
        errors.Add(file, "/sampleRate",
                   "expected a rate from 8000 to 192000 Hz, found " + std::to_string(layout->sampleRate));
    if (!(layout->release > 0.0f && layout->release <= kLongestRelease))
        errors.Add(file, "/master/release",
                   "expected 0 to 5 seconds, found " + std::to_string(layout->release));
    if (!(layout->masterVolume <= kLoudestMaster))
        errors.Add(file, "/master/volume",
                   "expected at most +12 dB, found " + std::to_string(layout->masterVolume));
    if (!f.groups) {
        errors.Add(file, "/groups", "missing required list \"groups\" (each {\"name\", \"parameter\"})");
        return;
    }
    for (std::size_t i = 0; i < f.groups->size(); ++i) {
        const std::string at = "/groups/" + std::to_string(i);
        const MixerGroup& g = (*f.groups)[i];
        if (g.name.empty() || g.parameter.empty()) {
            errors.Add(file, at, "expected {\"name\": ..., \"parameter\": ...}, each a name");
            continue;
        }
        for (const auto& other : layout->groups) {
            if (other.name == g.name) errors.Add(file, at + "/name", "duplicate group \"" + g.name + "\"");
            if (other.parameter == g.parameter)
                errors.Add(file, at + "/parameter", "duplicate parameter \"" + g.parameter + "\"");
        }
        layout->groups.push_back({g.name, g.parameter, g.volume});
    }
    data.Put<MixerLayout>("mixer", layout);
}

bool Codec<MixerGroupName>::Read(const Json& j, MixerGroupName& out, DecodeContext& ctx,
                                 const std::string& path) {
    if (!j.is_string()) {
        ctx.Fail(path, "expected " + Name() + ", found " + std::string(j.type_name()));
        return false;
    }
    out.name = j.get<std::string>();
    const MixerLayout* layout = ctx.data ? ctx.data->Get<MixerLayout>("mixer") : nullptr;
    if (!layout || out.name.empty()) return true;
    std::vector<std::string> names;
    for (const auto& g : layout->groups) {
        if (g.name == out.name) return true;
        names.push_back(g.name);
    }
    ctx.Fail(path, UnknownName("mixer group", out.name, names));
    return false;
}

static MixerLayout LayoutOf(const Engine& engine) {
    const MixerLayout* l = engine.data().Get<MixerLayout>("mixer");
    return l ? *l : MixerLayout{};
}

AudioMixer::AudioMixer(Engine& engine) : AudioMixer(engine, LayoutOf(engine)) {}

AudioMixer::AudioMixer(Engine& engine, const MixerLayout& layout)
    : engine_(engine), groups_(layout.groups), sampleRate_(layout.sampleRate) {
    for (const auto& g : groups_) groupGain_.push_back(DbToGain(g.volume));
    blockFrom_ = blockTo_ = groupGain_;
    peaks_.assign(groups_.size() + 1, 0.0f);
    masterGain_ = DbToGain(layout.masterVolume);
    limit_ = layout.limit < 0.0f ? DbToGain(layout.limit) : 0.0f;
    releaseSeconds_ = layout.release;
    SetRateLocked(sampleRate_);
}

void AudioMixer::SetRateLocked(int rate) {
    sampleRate_ = rate;
    fadeFrames_ = std::max(1, sampleRate_ / kFadeDivisor);
    releaseStep_ = 1.0f - std::exp(-1.0f / (releaseSeconds_ * static_cast<float>(sampleRate_)));
}

AudioMixer::~AudioMixer() {
    CloseDevice();
    {
        std::lock_guard<std::mutex> lock(warmMu_);
        warmStop_ = true;
    }
    for (auto& t : warmers_) t.join();
}

void AudioMixer::QueueClips(std::vector<const AudioClip*> clips) {
    // Longest first, so the longer effects are there soonest and the short ones fill in around them.
    std::stable_sort(clips.begin(), clips.end(), [](const AudioClip* a, const AudioClip* b) {
        return a && b && a->frames() > b->frames();
    });
    for (const AudioClip* c : clips) Enqueue(c, false);
}

void AudioMixer::Enqueue(const AudioClip* clip, bool first) {
    if (!clip || clip->prepared()) return;
    {
        std::lock_guard<std::mutex> lock(warmMu_);
        const auto had = std::find(warmQueue_.begin(), warmQueue_.end(), clip);
        if (had != warmQueue_.end()) {
            if (!first) return;
            warmQueue_.erase(had);  // asked for now: it goes to the front
        }
        if (first)
            warmQueue_.push_front(clip);
        else
            warmQueue_.push_back(clip);
    }
    if (warmAfterFrame_ < 0) StartWarmers();
}

void AudioMixer::PrepareInBackground(std::vector<const AudioClip*> clips) {
    QueueClips(std::move(clips));
    StartWarmers();
}

void AudioMixer::PrepareAfterFirstFrame(std::vector<const AudioClip*> clips) {
    if (warmers_.empty()) warmAfterFrame_ = engine_.time.frameCount + 2;
    QueueClips(std::move(clips));
}

void AudioMixer::StartWarmers() {
    warmAfterFrame_ = -1;
    std::size_t workers = 0;
    {
        std::lock_guard<std::mutex> lock(warmMu_);
        if (warmRunning_ > 0 || warmQueue_.empty()) return;  // the ones at work take the new clips
        const std::size_t hw = std::max(1u, std::thread::hardware_concurrency());
        workers = std::min({kWarmWorkers, hw, warmQueue_.size()});
        warmRunning_ = workers;
    }
    // Workers of an earlier round have all left their loop: joining them waits for nothing.
    for (auto& t : warmers_) t.join();
    warmers_.clear();
    for (std::size_t w = 0; w < workers; ++w)
        warmers_.emplace_back([this] {
#if defined(__linux__)
            // Behind the game thread: on a small machine the frame comes first, the sounds fill in.
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWarmNice);
#endif
            for (;;) {
                const AudioClip* clip = nullptr;
                {
                    std::lock_guard<std::mutex> lock(warmMu_);
                    if (warmStop_ || warmQueue_.empty()) {
                        if (--warmRunning_ > 0) return;
                        break;
                    }
                    clip = warmQueue_.front();
                    warmQueue_.pop_front();
                }
                clip->Prepare();
            }
#if defined(__GLIBC__)
            // The last one done hands the synthesis's working memory back to the system: it is
            // not needed again until the next clip is asked for, and would otherwise stay.
            malloc_trim(0);
#endif
        });
}

float AudioMixer::DbToGain(float db) {
    if (!(db > kSilentDb)) return 0.0f;  // also catches NaN
    return std::pow(10.0f, db / 20.0f);
}

int AudioMixer::GroupIndex(const std::string& name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return kMasterGroup;
}

bool AudioMixer::SetFloat(const std::string& parameter, float db) {
    std::lock_guard<std::mutex> lock(mu_);
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].parameter != parameter) continue;
        groups_[i].volume = db;
        groupGain_[i] = DbToGain(db);
        return true;
    }
    return false;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& db) const {
    std::lock_guard<std::mutex> lock(mu_);
    for (const auto& g : groups_) {
        if (g.parameter != parameter) continue;
        db = g.volume;
        return true;
    }
    return false;
}

VoiceId AudioMixer::CreateVoice() {
    std::lock_guard<std::mutex> lock(mu_);
    const VoiceId id = nextVoice_++;
    voices_[id] = Voice{};
    return id;
}

void AudioMixer::DestroyVoice(VoiceId v) {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    FadeOutLocked(it->second);
    voices_.erase(it);
}

void AudioMixer::SetClip(VoiceId v, const AudioClip* clip) {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    FadeOutLocked(it->second);
    it->second.clip = clip;
    it->second.playing = false;
    it->second.position = 0.0;
}

void AudioMixer::SetVolume(VoiceId v, float volume) {
    std::lock_guard<std::mutex> lock(mu_);
    // NaN would spread through the whole mix: it reads as silence.
    if (auto it = voices_.find(v); it != voices_.end())
        it->second.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetPitch(VoiceId v, float pitch) {
    std::lock_guard<std::mutex> lock(mu_);
    // A rate that is not a number, or infinite, would read outside the clip: it is ignored.
    if (!std::isfinite(pitch)) return;
    if (auto it = voices_.find(v); it != voices_.end()) it->second.pitch = std::max(pitch, 0.0f);
}

void AudioMixer::SetLoop(VoiceId v, bool loop) {
    std::lock_guard<std::mutex> lock(mu_);
    if (auto it = voices_.find(v); it != voices_.end()) it->second.loop = loop;
}

void AudioMixer::SetOutput(VoiceId v, int group) {
    std::lock_guard<std::mutex> lock(mu_);
    if (group < 0 || group >= static_cast<int>(groups_.size())) group = kMasterGroup;
    if (auto it = voices_.find(v); it != voices_.end()) it->second.group = group;
}

void AudioMixer::Play(VoiceId v) {
    const AudioClip* clip = nullptr;
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (auto it = voices_.find(v); it != voices_.end()) clip = it->second.clip;
    }
    // With a device, a clip not made yet goes to the front of the workers' queue and is not
    // waited for: the voice starts from its beginning once the clip is ready, a moment later
    // (music is made this way, when first played), and so it is when the device asked for did
    // not open. Headless, it is made here, on the game thread and outside the lock, so that tests
    // see the same voices at the same frames every run.
    if (clip && (deviceOpen() || makeClipsAhead_))
        Enqueue(clip, true);
    else if (clip)
        clip->Prepare();
    std::lock_guard<std::mutex> lock(mu_);
    auto it = voices_.find(v);
    if (it == voices_.end() || !it->second.clip || it->second.clip->frames() == 0) return;
    FadeOutLocked(it->second);
    it->second.position = 0.0;
    it->second.playing = true;
}

void AudioMixer::Stop(VoiceId v) {
    std::lock_guard<std::mutex> lock(mu_);
    if (auto it = voices_.find(v); it != voices_.end()) {
        FadeOutLocked(it->second);
        it->second.playing = false;
        it->second.position = 0.0;
    }
}

bool AudioMixer::IsPlaying(VoiceId v) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = voices_.find(v);
    return it != voices_.end() && it->second.playing;
}

double AudioMixer::Position(VoiceId v) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = voices_.find(v);
    if (it == voices_.end() || !it->second.clip) return 0.0;
    return it->second.position / it->second.clip->sampleRate();
}

std::size_t AudioMixer::VoiceCount() const {
    std::lock_guard<std::mutex> lock(mu_);
    return voices_.size();
}

float AudioMixer::LastPeak(int group) const {
    std::lock_guard<std::mutex> lock(mu_);
    const std::size_t i = group < 0 ? groups_.size() : static_cast<std::size_t>(group);
    return i < peaks_.size() ? peaks_[i] : 0.0f;
}

void AudioMixer::Render(float* out, int frames) {
    std::lock_guard<std::mutex> lock(mu_);
    RenderLocked(out, frames);
}

void AudioMixer::RenderLocked(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::size_t>(std::max(frames, 0)), 0.0f);
    std::fill(peaks_.begin(), peaks_.end(), 0.0f);
    if (frames <= 0) return;
    // A group's volume glides to a new setting at no more than full scale per fade time, so a
    // switch turned off or on does not click. Within this block it runs from blockFrom_ to blockTo_.
    const float most = static_cast<float>(frames) / static_cast<float>(fadeFrames_);
    for (std::size_t g = 0; g < groupGain_.size(); ++g) {
        blockFrom_[g] = blockTo_[g];
        const float next = blockFrom_[g] + std::clamp(groupGain_[g] - blockFrom_[g], -most, most);
        blockTo_[g] = std::fabs(groupGain_[g] - next) < 1e-6f ? groupGain_[g] : next;  // land exactly
    }
    for (auto& [id, v] : voices_) MixVoice(v, out, frames);
    for (Voice& t : tails_) MixVoice(t, out, frames);
    std::erase_if(tails_, [](const Voice& t) { return !t.playing; });
    MasterLocked(out, frames);
}

void AudioMixer::MasterLocked(float* out, int frames) {
    if (masterGain_ == 1.0f && limit_ <= 0.0f) return;
    for (int i = 0; i < frames; ++i) {
        float l = out[2 * i] * masterGain_, r = out[2 * i + 1] * masterGain_;
        if (limit_ > 0.0f) {
            // Both sides by one gain, so the picture does not lean. The gain never sits above
            // what this sample needs, so no sample passes the limit.
            const float a = std::max(std::fabs(l), std::fabs(r));
            const float need = a > limit_ ? limit_ / a : 1.0f;
            limiterGain_ = need < limiterGain_ ? need : limiterGain_ + (need - limiterGain_) * releaseStep_;
            l *= limiterGain_;
            r *= limiterGain_;
        }
        out[2 * i] = l;
        out[2 * i + 1] = r;
    }
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
    if (!v.playing || !v.clip || !v.clip->prepared()) return;
    const std::vector<float>& data = v.clip->Samples();  // ready, so this never synthesises here
    const std::size_t n = data.size();
    if (n == 0) {
        v.playing = false;
        return;
    }
    const bool inGroup = v.group != kMasterGroup;
    const float from = inGroup ? blockFrom_[static_cast<std::size_t>(v.group)] : 1.0f;
    const float to = inGroup ? blockTo_[static_cast<std::size_t>(v.group)] : 1.0f;
    const float glide = (to - from) / static_cast<float>(frames);
    // Pitch resampling: step through the clip at pitch x (clip rate / output rate), reading
    // between samples by linear interpolation. A looping voice reads across the seam.
    const double step = static_cast<double>(v.pitch) * v.clip->sampleRate() / sampleRate_;
    const double length = static_cast<double>(n);
    const float fadeStep = 1.0f / static_cast<float>(fadeFrames_);
    float peak = 0.0f;
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
        float g = v.volume * (to == from ? to : from + glide * static_cast<float>(i + 1));
        if (v.fadeLeft >= 0) {
            if (v.fadeLeft == 0) {
                v.playing = false;
                break;
            }
            g *= static_cast<float>(v.fadeLeft--) * fadeStep;
        }
        const std::size_t i0 = static_cast<std::size_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        const float s0 = data[i0];
        const float s1 = i0 + 1 < n ? data[i0 + 1] : (v.loop ? data[0] : 0.0f);
        const float s = (s0 + (s1 - s0) * frac) * g;
        out[2 * i] += s;
        out[2 * i + 1] += s;
        peak = std::max(peak, std::fabs(s));
        pos += step;
        if (pos >= length) {
            if (!v.loop) {
                v.playing = false;
                pos = 0.0;
                break;
            }
            pos = std::fmod(pos, length);
        }
    }
    v.position = pos;
    float& groupPeak = peaks_[v.group == kMasterGroup ? groups_.size() : static_cast<std::size_t>(v.group)];
    groupPeak = std::max(groupPeak, peak);
}

void AudioMixer::FadeOutLocked(Voice& v) {
    // A sound cut mid-wave clicks; let a copy of it fade over a few milliseconds instead, while
    // the voice itself is already free (stopped, or playing again from the start). A voice that
    // has not sounded yet has nothing to fade.
    if (!v.playing || !v.clip || !v.clip->prepared() || v.fadeLeft >= 0 || v.position <= 0.0) return;
    if (tails_.size() >= kMaxTails) tails_.erase(tails_.begin());
    Voice tail = v;
    tail.fadeLeft = fadeFrames_;
    tails_.push_back(tail);
}

void AudioMixer::DeviceCallback(void* self, std::uint8_t* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(self);
    const int frames = len / static_cast<int>(2 * sizeof(float));
    auto* out = reinterpret_cast<float*>(stream);
    mixer->Render(out, frames);
    // Many voices at once can sum past full scale; clamp rather than let the device wrap.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

AudioMixer::Opened AudioMixer::OpenOutput(int rate, void* userdata) {
    Opened o;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            o.error = std::string("no audio: ") + SDL_GetError();
            return o;
        }
        o.ownsSubsystem = true;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &AudioMixer::DeviceCallback;
    want.userdata = userdata;
    SDL_AudioSpec have;
    SDL_zero(have);
    // The device opens paused: nothing calls back before the game thread has taken it over.
    o.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (o.device == 0) {
        o.error = std::string("no audio device: ") + SDL_GetError();
        if (o.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        o.ownsSubsystem = false;
        return o;
    }
    o.rate = have.freq;
    return o;
}

bool AudioMixer::Adopt(Opened opened, std::string& error) {
    if (opened.device == 0) {
        error = opened.error;
        return false;
    }
    ownsAudioSubsystem_ = opened.ownsSubsystem;
    {
        std::lock_guard<std::mutex> lock(mu_);
        SetRateLocked(opened.rate);  // voices resample to whatever rate the device chose
    }
    device_ = opened.device;
    SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    return true;
}

bool AudioMixer::OpenDevice(std::string& error) {
    AdoptOpening();
    if (device_) return true;
    return Adopt(OpenOutput(sampleRate_, this), error);
}

void AudioMixer::OpenDeviceInBackground() {
    if (device_ || opening_.valid()) return;
    makeClipsAhead_ = true;
    opening_ = std::async(std::launch::async, [rate = sampleRate_, self = this] {
        Opened o = OpenOutput(rate, self);
        // SDL keeps an error buffer for every thread that calls it, freed only for the threads
        // it made itself: this one is ours, so it lets go of it before it ends.
        SDL_TLSCleanup();
        return o;
    });
}

void AudioMixer::AdoptOpening() {
    if (!opening_.valid()) return;
    std::string error;
    if (!Adopt(opening_.get(), error)) {
        // Voices that waited for the device go on as they would headless, silently.
        LogWarning("no sound: " + error);
    }
}

void AudioMixer::CloseDevice() {
    AdoptOpening();
    if (device_) {
        // Closing waits for a callback in flight, so nothing renders into a mixer that is going.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (ownsAudioSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
    }
}

void AudioMixer::SetPaused(bool paused) {
    paused_ = paused;
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioMixer::LatePhase() {
    if (warmAfterFrame_ >= 0 && engine_.time.frameCount >= warmAfterFrame_) StartWarmers();
    if (opening_.valid()) {
        // Voices wait for the device that is being opened rather than run on unheard.
        if (opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        AdoptOpening();
    }
    if (device_ || paused_) return;
    // Headless: advance by real frame time (audio does not slow with the time scale), whole
    // frames only, the remainder carried to the next frame.
    pendingFrames_ += static_cast<double>(engine_.time.unscaledDeltaTime) * sampleRate_;
    const int frames = static_cast<int>(pendingFrames_);
    if (frames <= 0) return;
    pendingFrames_ -= frames;
    scratch_.resize(2 * static_cast<std::size_t>(frames));
    Render(scratch_.data(), frames);
}

}  // namespace rw
