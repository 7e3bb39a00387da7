// The sound catalogue: names the game plays, restarts, random variation, the effects switch,
// and one catalogue across scene changes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "audio/audio_manager.h"
#include "platform/audio/audio_mixer.h"
#include "test_support.h"

namespace rw {
namespace {

// Sounds are played by name through AudioManager, and the outcome is read from the AudioSource
// behind each entry and from the mixer's group peaks. Most tests run on a small made-up world
// whose two scenes both carry the catalogue, while the later ones load the real game data or feed
// in faulty data. AudioManager::instance is shared state: it has to be set by a started scene or
// an instantiated catalogue before a sound can be played. Frames are then run to move the voices
// on and refresh the peaks.
std::string ReadGameFile(const std::string& rel) {
    std::ifstream in(test::GameDataDir() + "/" + rel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small world: two scenes that both carry the catalogue, a long looping tune and two effects.
std::shared_ptr<DataSet> SmallWorld() {
    // The real mixer file is used, so the groups and their volume parameters are the game's own.
    // "tune" and "hum" last 4 seconds and loop, so they keep sounding through the tests. "tune"
    // has zero random widths, which makes its volume and pitch exact, while "ping" relies on the
    // defaults. The name "ping" appears twice with different clips, to show which entry wins.
    return test::MakeData({
        {"scenes.json", R"({"format": 1, "scenes": ["a", "b"]})"},
        {"sounds/mixer.json", ReadGameFile("sounds/mixer.json")},
        {"sounds/test.json", R"({"format": 1, "rate": 8000, "clips": {
            "tune": {"layers": [{"wave": "triangle", "freq": 220, "length": 4, "attack": 0.01, "release": 0.01}]},
            "hum": {"layers": [{"wave": "sine", "freq": 330, "length": 4, "attack": 0.01, "release": 0.01}]},
            "ping": {"layers": [{"wave": "sine", "freq": 880, "length": 0.1}]}}})"},
        {"templates/catalogue.json", R"({"format": 1, "object": {"name": "AudioManager", "components": [
            {"type": "AudioManager", "sounds": [
              {"type": "BGM", "name": "tune", "clip": "tune", "loop": true, "rndVolume": 0, "rndPitch": 0},
              {"type": "SFX", "name": "hum", "clip": "hum", "loop": true},
              {"type": "SFX", "name": "ping", "clip": "ping"},
              {"type": "SFX", "name": "ping", "clip": "hum"}]}]}})"},
        {"scenes/a.json", R"({"format": 1, "objects": [{"template": "catalogue"},
            {"name": "Torch", "components": [{"type": "AudioSource", "clip": "hum", "loop": true}, {"type": "SoundEffectHandler"}]}]})"},
        {"scenes/b.json", R"({"format": 1, "objects": [{"template": "catalogue"}]})"},
    });
}

struct CatalogueTest : ::testing::Test {
    test::TestGame game{SmallWorld()};
    // Declared after game because members are initialised in order and this one reads the engine.
    AudioMixer& mixer = *game.engine->GetSystem<AudioMixer>();
    void SetUp() override {
        ASSERT_TRUE(game.engine->StartScene(0));
        // One frame has to run before the tests, as the Torch's handler sets its output group in
        // its first frame.
        game.Frames(1);
        ASSERT_TRUE(AudioManager::instance);
    }
    AudioManager& cat() { return *AudioManager::instance; }
    // Gives the source of the first entry with that name. Use it only for names in the catalogue,
    // since the result of the lookup is not checked.
    AudioSource& Voice(const std::string& name) { return *cat().FindSound(name)->source; }
    // Counts every playing source in the scene, the Torch's as well as the catalogue's.
    int Playing() {
        int n = 0;
        for (AudioSource* s : game.engine->FindObjectsOfType<AudioSource>()) n += s->isPlaying();
        return n;
    }
    float Peak(const std::string& group) { return mixer.LastPeak(mixer.GroupIndex(group)); }
};

TEST_F(CatalogueTest, EachEntryHasANamedVoiceInItsGroup) {
    // The index in the name keeps the two entries called "ping" apart.
    const char* names[] = {"Sound_0_tune", "Sound_1_hum", "Sound_2_ping", "Sound_3_ping"};
    const char* groups[] = {"music", "effects", "effects", "effects"};
    for (int i = 0; i < 4; ++i) {
        GameObject* o = game.engine->FindByPath(std::string("AudioManager/SoundObjects/") + names[i]);
        ASSERT_TRUE(o) << names[i];
        ASSERT_TRUE(o->GetComponent<AudioSource>());
        EXPECT_EQ(o->GetComponent<AudioSource>()->output, groups[i]);
        // The entry must point at the very component found in the scene, not at a second source.
        EXPECT_EQ(cat().sounds[static_cast<std::size_t>(i)].source.get(), o->GetComponent<AudioSource>());
    }
}

TEST_F(CatalogueTest, ReplayRestartsAndNeverOverlaps) {
    cat().PlaySound("tune");
    game.Frames(30);
    const VoiceId v = Voice("tune").voice();
    // 30 frames at 60 a second are 0.5 seconds of play.
    EXPECT_NEAR(mixer.Position(v), 0.5, 0.01);
    cat().PlaySound("tune");
    // Read with no frame in between and through the same voice id, so the restart is immediate and
    // reuses the voice.
    EXPECT_EQ(mixer.Position(v), 0.0);
    EXPECT_EQ(Playing(), 1);
    // The first entry of a name is the one played.
    cat().PlaySound("ping");
    EXPECT_TRUE(Voice("ping").isPlaying());
    // Entry 3 is the second "ping".
    EXPECT_FALSE(cat().sounds[3].source->isPlaying());
    cat().StopSound("tune");
    EXPECT_FALSE(Voice("tune").isPlaying());
}

TEST_F(CatalogueTest, UnknownNamesDoNothing) {
    // Names are case-sensitive: the catalogue has "tune", not "Tune".
    cat().PlaySound("Tune");
    cat().PlaySound("");
    cat().StopSound("nothing");
    EXPECT_EQ(Playing(), 0);
}

TEST_F(CatalogueTest, VolumeAndPitchVaryWithinTheirWidths) {
    // Defaults: volume 0.7 with a width of 0.1, pitch 1 with 0.1.
    float vmin = 1, vmax = 0, pmin = 2, pmax = 0;
    // The width is a share of the base value, half of it to each side. For volume, 0.7 with a
    // width of 0.1 gives 0.7 * 0.95 = 0.665 up to 0.7 * 1.05 = 0.735; for pitch, 0.95 to 1.05. The
    // 1e-6 below allows for float rounding.
    for (int i = 0; i < 400; ++i) {
        cat().PlaySound("ping");
        const AudioSource& s = Voice("ping");
        vmin = std::min(vmin, s.volume), vmax = std::max(vmax, s.volume);
        pmin = std::min(pmin, s.pitch), pmax = std::max(pmax, s.pitch);
    }
    EXPECT_GE(vmin, 0.665f - 1e-6f);
    EXPECT_LE(vmax, 0.735f + 1e-6f);
    EXPECT_GE(pmin, 0.95f - 1e-6f);
    EXPECT_LE(pmax, 1.05f + 1e-6f);
    // 0.665 to 0.67 is about one fourteenth of the range. With evenly spread values, 400 plays are
    // practically certain to land there at least once, and likewise at the top end.
    EXPECT_LT(vmin, 0.67f);  // it really varies, across the whole width
    EXPECT_GT(vmax, 0.73f);
    // No width, no variation.
    cat().PlaySound("tune");
    EXPECT_FLOAT_EQ(Voice("tune").volume, 0.7f);
    EXPECT_FLOAT_EQ(Voice("tune").pitch, 1.0f);
}

TEST_F(CatalogueTest, PlayingLeavesTheGameRandomSequenceAlone) {
    // A second game on the same data takes the same steps. Only the plays of "ping" differ, and
    // each of them varies volume and pitch. If those variations came from the engine's random
    // sequence, the next number drawn would no longer be the same in both games.
    test::TestGame quiet(SmallWorld());
    ASSERT_TRUE(quiet.engine->StartScene(0));
    quiet.Frames(1);
    for (int i = 0; i < 50; ++i) cat().PlaySound("ping");
    EXPECT_EQ(game.engine->random.Range(0, 1 << 30), quiet.engine->random.Range(0, 1 << 30));
}

TEST_F(CatalogueTest, MutedEffectsSilenceHandlerVoicesWhileMusicGoesOn) {
    AudioSource* torch = game.engine->Find("Torch")->GetComponent<AudioSource>();
    EXPECT_EQ(torch->output, "effects");  // routed by its handler on its first frame
    // The torch plays outside the catalogue, so the effects switch is tested on a source that only
    // its handler ties to the group.
    torch->Play();
    cat().PlaySound("tune");
    cat().PlaySound("hum");
    game.Frames(2);
    EXPECT_GT(Peak("effects"), 0.0f);
    EXPECT_GT(Peak("music"), 0.0f);
    // Music and effects are sounding at this moment, so this peak covers only voices routed
    // straight to the master group.
    EXPECT_EQ(mixer.LastPeak(AudioMixer::kMasterGroup), 0.0f);  // nothing bypasses the groups

    ASSERT_TRUE(mixer.SetFloat("sfxVol", AudioMixer::kSilentDb));
    // Frames must run after the change, because the peaks come from the audio mixed last.
    game.Frames(2);
    EXPECT_EQ(Peak("effects"), 0.0f);
    EXPECT_EQ(mixer.LastPeak(AudioMixer::kMasterGroup), 0.0f);
    EXPECT_GT(Peak("music"), 0.0f);
    // Muting lowers the group's level and does not stop the voices.
    EXPECT_TRUE(torch->isPlaying());

    // The looping voices were never stopped, so the effects are heard again without being
    // replayed.
    mixer.SetFloat("sfxVol", 0.0f);
    mixer.SetFloat("bgmVol", AudioMixer::kSilentDb);
    game.Frames(2);
    EXPECT_GT(Peak("effects"), 0.0f);
    EXPECT_EQ(Peak("music"), 0.0f);
}

TEST_F(CatalogueTest, OneCatalogueAcrossSceneChanges) {
    AudioManager* first = AudioManager::instance;
    cat().PlaySound("tune");
    // Both scenes carry a catalogue, so every load brings in another AudioManager. The extra one
    // has to go, while the first survives with its music still playing.
    for (int scene : {1, 0, 1}) {
        game.engine->LoadScene(scene);
        game.Frames(3);
        EXPECT_EQ(AudioManager::instance, first);
        EXPECT_EQ(game.engine->FindObjectsOfType<AudioManager>().size(), 1u);
        EXPECT_TRUE(Voice("tune").isPlaying()) << "music keeps playing into scene " << scene;
    }
    // A background load (the loading screen's way) keeps it too.
    auto load = game.engine->LoadSceneAsync(0);
    // Bounded, so a load that never finishes fails the assertion below instead of hanging the
    // test.
    for (int i = 0; i < 100 && !load->isDone; ++i) game.Frames(1);
    ASSERT_TRUE(load->isDone);
    game.Frames(1);
    EXPECT_EQ(AudioManager::instance, first);
    EXPECT_TRUE(Voice("tune").isPlaying());
    std::vector<AudioManager*> all = game.engine->FindObjectsOfType<AudioManager>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->gameObject().ChildCount(), 1u);  // one SoundObjects
}

TEST(CatalogueStart, PlayBeforeItsFirstFrameIsHeard) {
    test::TestGame game(SmallWorld());
    ASSERT_TRUE(game.engine->StartScene(1));
    ASSERT_TRUE(AudioManager::instance);
    // No frame has run since StartScene, so the voice must already be usable at this point.
    AudioManager::instance->PlaySound("tune");  // a scene's first frame may come before ours
    EXPECT_TRUE(AudioManager::instance->FindSound("tune")->source->isPlaying());
    game.Frames(2);
    EXPECT_TRUE(AudioManager::instance->FindSound("tune")->source->isPlaying());
    // The first frames must neither stop the early sound nor build a second set of sound objects.
    EXPECT_EQ(AudioManager::instance->gameObject().ChildCount(), 1u);
}

TEST(CatalogueTrigger, OnlyTheHeroSetsItOff) {
    // Scene 1 holds nothing but the catalogue, so the test adds its own objects.
    test::TestGame game(SmallWorld());
    ASSERT_TRUE(game.engine->StartScene(1));
    GameObject* pad = game.engine->CreateObject("Pad");
    auto* src = pad->AddComponent<AudioSource>();
    src->SetClip(game.engine->data().Get<AudioClip>("ping"));
    auto* trigger = pad->AddComponent<PlayAudioOnTrigger>();
    GameObject* stranger = game.engine->CreateObject("Crate");
    Contact c;
    c.other = stranger;
    // Called directly with a hand-made contact, so no colliders or physics steps are needed.
    trigger->OnTriggerEnter(c);
    EXPECT_FALSE(src->isPlaying());
    // The check with the stranger has already been made by now; only the hero's half depends on
    // the Player component being registered.
    if (!Registry::Get().Find("Player")) GTEST_SKIP() << "no hero in this build";
    GameObject* hero = game.engine->CreateObject("Hero");
    ASSERT_TRUE(hero->AddComponentByName("Player"));
    c.other = hero;
    trigger->OnTriggerEnter(c);
    EXPECT_TRUE(src->isPlaying());
}

// The game's own catalogue: every name the game plays exists, in its group, and is heard.
TEST(GameCatalogue, EveryNameResolvesToAnAudibleClip) {
    auto data = std::make_shared<DataSet>();
    DataErrors errors;
    ASSERT_TRUE(data->Load(test::GameDataDir(), errors)) << errors.Joined();
    test::TestGame game(data);
    // The template is instantiated on its own, without starting a scene.
    ASSERT_TRUE(game.engine->Instantiate("audio/sound_catalogue", glm::vec3(0.0f)));
    game.Frames(1);
    ASSERT_TRUE(AudioManager::instance);
    const char* music[] = {"VillageBGM", "battleBGM", "bossBGM"};
    const char* effects[] = {"coins", "Swoosh",   "Swush",   "bow",    "bowHit",   "block",  "parry",
                             "pdmg",  "edmg",     "bossatk", "dmagic", "drelease", "dogatk", "potionup",
                             "skill", "electric", "fire",    "frost",  "goUp",     "SageUp", "SmithUp"};
    // An assertion that fails inside the lambda leaves only the lambda, so the remaining names are
    // still checked and the trace tells which one failed.
    auto check = [&](const char* name, Sound::AudioType type) {
        SCOPED_TRACE(name);
        const Sound* s = AudioManager::instance->FindSound(name);
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->clip);
        EXPECT_EQ(s->type, type);
        float peak = 0.0f;
        double energy = 0.0;
        for (float v : s->clip.clip->Samples()) {
            peak = std::max(peak, std::fabs(v));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_GT(peak, 0.5f);
        // The energy is the sum of squares divided by the number of frames. One full-scale sample
        // in 20000 frames passes the peak test but gives 1 / 20000 = 0.00005, below the limit of
        // 0.0001.
        EXPECT_GT(energy / static_cast<double>(s->clip.clip->frames()), 1e-4);  // not a lone click
        // Music must loop and run for at least 30 seconds, while effects may last 3 seconds at
        // most.
        if (type == Sound::AudioType::BGM) {
            EXPECT_TRUE(s->loop);
            EXPECT_GE(s->clip.clip->Length(), 30.0);
        } else {
            EXPECT_LE(s->clip.clip->Length(), 3.0);
        }
    };
    for (const char* n : music) check(n, Sound::AudioType::BGM);
    for (const char* n : effects) check(n, Sound::AudioType::SFX);
}

// The demo scene starts its music from the first frames on.
TEST(GameCatalogue, SampleScenePlaysMusicAndEffects) {
    auto data = std::make_shared<DataSet>();
    DataErrors errors;
    // The sample folder is loaded together with the game's data, because its scene uses the game's
    // own catalogue.
    ASSERT_TRUE(data->Load({test::GameDataDir(), test::FixtureDir("sample")}, errors)) << errors.Joined();
    test::TestGame game(data);
    ASSERT_TRUE(game.engine->StartScene(data->SceneIndex("sample")));
    game.Frames(5);
    AudioMixer& mixer = *game.engine->GetSystem<AudioMixer>();
    EXPECT_TRUE(AudioManager::instance->FindSound("VillageBGM")->source->isPlaying());
    EXPECT_GT(mixer.LastPeak(mixer.GroupIndex("music")), 0.0f);
    // The key is set before the frame runs, so that single frame must both see it and start the
    // effect.
    game.engine->input.SetKey(Key::Alpha1, true);
    game.engine->Frame(1.0f / 60.0f);
    EXPECT_TRUE(AudioManager::instance->FindSound("Swoosh")->source->isPlaying());
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

TEST(CatalogueData, MixerGroupsAreCheckedAtLoad) {
    // Each case has one mistake. A near miss such as "musik" or "FX" gets a suggestion, while
    // "sfx" resembles no group closely enough and gets the list of known ones.
    const struct {
        const char* components;
        const char* fault;
    } cases[] = {
        {R"([{"type": "AudioSource", "output": "musik"}])",
         "/components/0/output: unknown mixer group \"musik\" (did you mean \"music\"?)"},
        {R"([{"type": "AudioManager", "sfxGroup": "sfx"}])",
         "/components/0/sfxGroup: unknown mixer group \"sfx\" (known: \"music\", \"effects\")"},
        {R"([{"type": "AudioManager", "sounds": [{"name": "x", "clip": "hmm", "type": "SFX"}]}])",
         "unknown sound clip \"hmm\""},
        {R"([{"type": "AudioManager", "sounds": [{"name": "x", "type": "FX"}]}])",
         "unknown sound type \"FX\" (did you mean \"SFX\"?)"},
    };
    for (const auto& c : cases) {
        const auto faults = test::DataFaults({
            {"scenes.json", R"({"format": 1, "scenes": ["a"]})"},
            {"sounds/mixer.json", ReadGameFile("sounds/mixer.json")},
            {"scenes/a.json",
             std::string(R"({"format": 1, "objects": [{"name": "O", "components": )") + c.components + "}]}"},
        });
        // Exactly one fault is required, so one mistake must not set off further messages. The
        // assertion also guards the access to element 0 below.
        ASSERT_EQ(faults.size(), 1u) << c.components;
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

}  // namespace
}  // namespace rw
