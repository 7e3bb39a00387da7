#include "audio/audio_manager.h"

#include "platform/data.h"
#include "platform/reflect.h"
#include "platform/required_names.h"

namespace rw {

namespace {

// The sounds a catalogue template holds, for the names the code plays.
const ComponentDef* FindManager(const ObjectDef& o) {
    for (const auto& c : o.components)
        if (c.type && c.type->name == "AudioManager") return &c;
    for (const auto& child : o.children)
        if (const ComponentDef* c = FindManager(child)) return c;
    return nullptr;
}

bool CatalogueSounds(const DataSet& data, const std::string& owner, NameSource& out) {
    const ObjectDef* def = data.FindTemplate(owner);
    const ComponentDef* manager = def ? FindManager(*def) : nullptr;
    if (!manager) return false;
    // Read as the catalogue is built; its faults are told where the template itself is checked.
    AudioManager read;
    DataErrors quiet;
    DecodeContext ctx;
    ctx.errors = &quiet;
    ctx.file = def->file;
    ReadFields(*manager->type, FieldTarget(&read), *manager->fields, ctx, manager->jsonPath);
    for (const Sound& s : read.sounds)
        if (!s.name.empty()) out.names.push_back(s.name);
    out.file = def->file;
    out.path = manager->jsonPath + "/sounds";
    return true;
}

}  // namespace

RW_NAME_KIND(catalogueSounds, "sound", &CatalogueSounds);

RW_ENUM_NAMES(Sound::AudioType, "sound type", "BGM", "SFX");

RW_STRUCT(Sound) {
    RW_FIELD(type);
    RW_FIELD(name);
    RW_FIELD(clip);
    RW_FIELD(volume);
    RW_FIELD(pitch);
    RW_FIELD(rndVolume);
    RW_FIELD(rndPitch);
    RW_FIELD(loop);
    RW_FIELD(source);
}

RW_COMPONENT(AudioManager) {
    RW_FIELD(bgmGroup);
    RW_FIELD(sfxGroup);
    RW_FIELD(sounds);
    RW_FIELD(variation);
    RW_OP(PlaySound);
    RW_OP(StopSound);
}

RW_COMPONENT(SoundEffectHandler) {}
RW_COMPONENT(PlayAudioOnTrigger) {}

AudioManager* AudioManager::instance = nullptr;

RW_ON_ENGINE_RESET(audio_manager) {
    AudioManager::instance = nullptr;
}

void Sound::SetSource(AudioSource* voice) {
    source.reset(voice);
    if (voice) voice->SetClip(clip.clip);
}

void Sound::Play() {
    AudioSource* s = source.get();
    if (!s) return;
    s->Stop();
    Random& random = variation ? *variation : s->engine().random;
    s->volume = volume * (1.0f + random.Range(-rndVolume / 2.0f, rndVolume / 2.0f));
    s->pitch = pitch * (1.0f + random.Range(-rndPitch / 2.0f, rndPitch / 2.0f));
    s->loop = loop;
    s->Play();
}

void Sound::Stop() {
    if (AudioSource* s = source.get()) s->Stop();
}

void AudioManager::Awake() {
    if (instance && instance != this) {
        // The catalogue of the first scene that had one goes on; this copy came with a reload.
        discarded_ = true;
        engine().Destroy(&gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(&gameObject());
    // With a sound device, synthesise the effects off the game thread once the first frame is on
    // screen, so the first fight finds them ready. Music is made when it is first played (off the
    // game thread too; it starts when ready): a track is the biggest clip there is, and a run
    // may never hear some of them. Headless runs (tests, scripts) make each clip when first
    // played: cheaper for runs that play little, and the same frame by frame every time.
    AudioMixer* mixer = engine().GetSystem<AudioMixer>();
    if (mixer && mixer->deviceOpen()) {
        std::vector<const AudioClip*> clips;
        for (const Sound& s : sounds)
            if (s.type == Sound::AudioType::SFX) clips.push_back(s.clip.clip);
        mixer->PrepareAfterFirstFrame(std::move(clips));
    }
}

void AudioManager::Start() {
    if (!discarded_) BuildVoices();
}

void AudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AudioManager::BuildVoices() {
    if (built_) return;
    built_ = true;
    GameObject* holder = engine().CreateObject("SoundObjects", &gameObject());
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        Sound& s = sounds[i];
        GameObject* o = engine().CreateObject("Sound_" + std::to_string(i) + "_" + s.name, holder);
        auto* voice = o->AddComponent<AudioSource>();
        voice->output = s.type == Sound::AudioType::SFX ? sfxGroup : bgmGroup;
        s.SetSource(voice);
        s.variation = &variation;
    }
}

Sound* AudioManager::FindSound(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioManager::PlaySound(const std::string& name) {
    // A scene's first frame may ask for its music before the catalogue's own first frame has
    // made the voices; make them now rather than drop the request.
    if (!discarded_) BuildVoices();
    if (Sound* s = FindSound(name)) s->Play();
}

void AudioManager::StopSound(const std::string& name) {
    if (Sound* s = FindSound(name)) s->Stop();
}

void SoundEffectHandler::Start() {
    AudioSource* voice = gameObject().GetComponent<AudioSource>();
    if (voice && AudioManager::instance) voice->SetOutput(AudioManager::instance->sfxGroup.name);
}

void PlayAudioOnTrigger::OnTriggerEnter(const Contact& contact) {
    auto carriesHero = [](const GameObject* o) { return o && o->FindComponentByName("Player"); };
    if (!carriesHero(contact.other) && !carriesHero(contact.otherBody)) return;
    if (AudioSource* voice = gameObject().GetComponent<AudioSource>()) voice->Play();
}

}  // namespace rw
