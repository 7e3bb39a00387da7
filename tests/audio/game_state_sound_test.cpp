// The game state's part in sound: it takes the catalogue on the first frame it exists, and its
// load sets the music and effects volumes from the stored switches.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "audio/audio_manager.h"
#include "core/general_game_manager.h"
#include "core/save_helper.h"
#include "platform/audio/audio_mixer.h"
#include "test_support.h"

namespace rw {
namespace {

// Starts a small village scene once for each pairing of the two mute switches and reads the
// mixer's group volumes back after one frame. The save record goes into the settings before the
// scene starts, so the load finds it there. The scene is built in memory and holds just the save
// store, the game manager and the sound catalogue, while the mixer text comes from the caller.
std::shared_ptr<DataSet> Village(const std::string& mixer) {
    const char* empty = R"({"format": 1, "objects": []})";
    return test::MakeData({
        {"scenes.json", R"({"format": 1, "scenes": ["start", "village", "battle", "loading", "story"]})"},
        {"sounds/mixer.json", mixer},
        {"sounds/fx.json",
         R"({"format": 1, "rate": 8000, "clips": {"hum": {"layers": [{"wave": "sine", "freq": 200}]}}})"},
        {"scenes/start.json", empty},
        {"scenes/battle.json", empty},
        {"scenes/loading.json", empty},
        {"scenes/story.json", empty},
        {"scenes/village.json", R"({"format": 1, "objects": [
            {"name": "SaveStore", "components": [{"type": "SaveManager"}]},
            {"name": "GameManager", "components": [{"type": "GeneralGameManager", "buildPlatform": 1, "mainManager": true}]},
            {"name": "AudioManager", "components": [{"type": "AudioManager", "sounds": [{"name": "hum", "clip": "hum"}]}]}]})"},
    });
}

TEST(GameStateSound, LoadSetsTheGroupVolumesFromTheSwitches) {
    std::string mixer;
    {
        // The mix comes from the game's own data, so bgmVol and sfxVol are looked up in the game's
        // real groups.
        std::ifstream in(test::GameDataDir() + "/sounds/mixer.json");
        mixer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const struct {
        bool bgmMuted, sfxMuted;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bgmMuted " << c.bgmMuted << ", sfxMuted " << c.sfxMuted);
        test::TestGame game(Village(mixer));
        SaveState record;
        record.firstTime = false;
        record.diedOnce = true;  // stays in the village
        record.bgmMuted = c.bgmMuted;
        record.sfxMuted = c.sfxMuted;
        game.settings.Set("save", *Helper::WriteStored(record));
        AudioMixer& m = *game.engine->GetSystem<AudioMixer>();
        // Start the other way round, so the load is what sets them.
        m.SetFloat("bgmVol", c.bgmMuted ? 0.0f : AudioMixer::kSilentDb);
        m.SetFloat("sfxVol", c.sfxMuted ? 0.0f : AudioMixer::kSilentDb);
        // Scenes count from 0 in scenes.json, which makes 1 the village.
        ASSERT_TRUE(game.engine->StartScene(1));
        game.Frames(1);
        // Neither outcome is 1 dB, so a volume that was not read back cannot pass for a right one.
        float bgm = 1.0f, sfx = 1.0f;
        ASSERT_TRUE(m.GetFloat("bgmVol", bgm));
        ASSERT_TRUE(m.GetFloat("sfxVol", sfx));
        // For bgmMuted alone, the music goes from 0 dB to kSilentDb and the effects from kSilentDb
        // to 0 dB.
        EXPECT_EQ(bgm, c.bgmMuted ? AudioMixer::kSilentDb : 0.0f);
        EXPECT_EQ(sfx, c.sfxMuted ? AudioMixer::kSilentDb : 0.0f);

        GeneralGameManager& gm = *GeneralGameManager::gmmInstance;
        EXPECT_TRUE(gm.audManagerFound);
        // The manager must hold the scene's own catalogue, not a second one.
        EXPECT_EQ(gm.audioManager.get(), AudioManager::instance);
    }
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// The title screen is not silent: the village theme plays over it and goes on into the village;
// a player who turned the music off gets none there either.
TEST(TitleMusic, TheVillageThemePlaysOverTheTitleUnlessTheMusicIsOff) {
    static const std::shared_ptr<DataSet> data = [] {
        auto d = std::make_shared<DataSet>();
        DataErrors errors;
        EXPECT_TRUE(d->Load(test::GameDataDir(), errors)) << errors.Joined();
        return d;
    }();
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "music off" : "music on");
        test::TestGame game(data);
        SaveState record;
        record.firstTime = false;
        record.diedOnce = record.enteredPortal = true;
        record.talkWithShop = record.talkWithSmith = record.talkWithSage = true;
        record.bgmMuted = muted;
        game.settings.Set("save", *Helper::WriteStored(record));
        ASSERT_TRUE(game.engine->StartScene(data->SceneIndex("start")));
        game.Frames(3);
        auto playing = [] {
            const Sound* theme =
                AudioManager::instance ? AudioManager::instance->FindSound("VillageBGM") : nullptr;
            return theme && theme->source && theme->source->isPlaying();
        };
        EXPECT_EQ(playing(), !muted);
        game.engine->input.BeginFrame();
        game.engine->input.SetKey(Key::Space, true);
        game.engine->Frame(1.0f / 60.0f);
        for (int i = 0; i < 600 && game.engine->activeSceneName() != "village"; ++i) game.Frames(1);
        ASSERT_EQ(game.engine->activeSceneName(), "village");
        game.Frames(3);
        EXPECT_TRUE(playing());  // the village plays its theme either way; the mute is the mixer's
    }
}

}  // namespace
}  // namespace rw
