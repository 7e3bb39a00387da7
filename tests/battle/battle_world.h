// A running battle for the battle tests: the game's own data and battle scene, with the realms
// replaced by ones the test describes (waves of foes with their side and wait time), a game state
// and save store as the village leaves them, and frames stepped at 1/60 s.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/audio_manager.h"
#include "battle/wave_manager.h"
#include "enemies/enemy.h"
#include "game_world.h"

namespace rw::test {

struct Foe {
    int side = 0;  // 0 enters at the right
    float waitTime = 0.0f;
    std::string kind = "brute";  // the enemy's template under enemies/
};
using Wave = std::vector<Foe>;
using Realm = std::vector<Wave>;  // ten waves; fewer leave the rest empty (cleared at once)

struct BattleOptions {
    bool touch = false;
    bool dev = false;
    std::vector<Realm> realms{Realm{}};
    // Game state values as the village leaves them.
    int enterWave = 0;
    int gameMode = 0;
    int highestWave = 0;
    int nBossesDefeated = 0;
    bool defeated1Boss = false;
    bool defeated10Boss = false;
    bool diedOnce = false;
    int potions = 3;
    int totalGold = 0;
};

class BattleWorld : public GameWorld {
  public:
    explicit BattleWorld(const BattleOptions& o = {}) : GameWorld(Data(o.realms), 1, o.touch, o.dev) {
        ComeFromTheVillage();
        gm->enterWave = o.enterWave;
        gm->gameMode = o.gameMode;
        gm->highestWave = o.highestWave;
        gm->nBossesDefeated = o.nBossesDefeated;
        gm->defeated1Boss = o.defeated1Boss;
        gm->defeated10Boss = o.defeated10Boss;
        gm->diedOnce = o.diedOnce;
        gm->potions = o.potions;
        gm->totalGold = o.totalGold;
        gm->lastScene = scenes::kVillage;
        EXPECT_TRUE(engine().StartScene(scenes::kBattle));
    }

    GameObject* Find(const std::string& path) { return engine().FindByPath(path); }
    bool Shown(const std::string& path) {
        GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }
    WaveManager* wave() {
        GameObject* w = level().GetCurrentWaveObject();
        return w ? w->GetComponent<WaveManager>() : nullptr;
    }
    // The foes of the running wave, in holder order.
    std::vector<Enemy*> foes() {
        std::vector<Enemy*> out;
        if (GameObject* w = level().GetCurrentWaveObject())
            for (GameObject* holder : w->children())
                if (GameObject* body = holder->Child(0))
                    if (Enemy* en = body->GetComponent<Enemy>()) out.push_back(en);
        return out;
    }
    void KillRunningWave() {
        for (Enemy* en : foes()) en->TakeDamage(1000000, glm::vec2(0.0f));
    }
    bool Playing(const std::string& music) {
        Sound* s = AudioManager::instance ? AudioManager::instance->FindSound(music) : nullptr;
        return s && s->source && s->source->isPlaying();
    }

    // The game's data with the battle scene's realms replaced.
    static std::shared_ptr<DataSet> Data(const std::vector<Realm>& realms) {
        namespace fs = std::filesystem;
        std::map<std::string, std::string> files;
        const fs::path root = GameDataDir();
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            files[fs::relative(entry.path(), root).generic_string()] = text.str();
        }
        Json scene = Json::parse(files["scenes/battle.json"], nullptr, true, true);
        Json list = Json::array();
        Json realmObjects = Json::array();
        for (std::size_t r = 0; r < realms.size(); ++r) {
            Json waves = Json::array();
            for (int w = 0; w < LevelManager::kWavesPerRealm; ++w) {
                Json holders = Json::array();
                if (w < static_cast<int>(realms[r].size()))
                    for (const Foe& f : realms[r][w]) holders.push_back(Holder(f));
                waves.push_back({{"name", "Wave" + std::to_string(w + 1)},
                                 {"active", false},
                                 {"components", Json::array({{{"type", "WaveManager"}}})},
                                 {"children", holders}});
            }
            const std::string name = "Realm" + std::to_string(r);
            realmObjects.push_back({{"name", name}, {"children", waves}});
            list.push_back("Realms/" + name);
        }
        for (Json& o : scene["objects"]) {
            if (o.value("name", "") == "Realms") o["children"] = realmObjects;
            if (o.value("name", "") == "LevelManager") o["components"][0]["realms"] = list;
        }
        files["scenes/battle.json"] = scene.dump();
        return MakeData(files);
    }
    // A foe of the game's own (the melee brute unless told) in its holder, entering as told.
    static Json Holder(const Foe& f) {
        return {{"template", "enemies/" + f.kind},
                {"components",
                 Json::array({{{"type", "EnemyEntry"}, {"side", f.side}, {"waitTime", f.waitTime}}})}};
    }
};

}  // namespace rw::test
