#include "battle/level_manager.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "battle/enemy_entry.h"
#include "battle/scene_tools.h"
#include "battle/ui_manager.h"
#include "core/counters.h"
#include "core/general_game_manager.h"
#include "core/save_manager.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"

namespace rw {

namespace {
constexpr int kBossWave = 9;       // index of the boss wave within a realm
constexpr int kLastBossRealm = 9;  // the tenth boss
constexpr int kFirstBossDialogue = 7;
constexpr int kTenthBossDialogue = 8;
constexpr int kAbyssHighestWave = 100;
constexpr int kPortalOpens = 10;  // portalLevel once wave 10 is first cleared

void PlayMusic(AudioManager* am, const char* stop, const char* play) {
    if (!am) return;
    am->StopSound(stop);
    am->PlaySound(play);
}

bool Playing(AudioManager* am, const char* name) {
    Sound* s = am ? am->FindSound(name) : nullptr;
    return s && s->source && s->source->isPlaying();
}
}  // namespace

RW_COMPONENT(LevelManager) {
    RW_FIELD(uiManager);
    RW_FIELD(player);
    RW_FIELD(realms);
    RW_FIELD(wave);
    RW_FIELD(wn);

    RW_FIELD(rightSpawn);
    RW_FIELD(leftSpawn);
    RW_FIELD(curWaveObj);
    RW_FIELD(gameMode);
    RW_FIELD(timer);
    RW_FIELD(t);
    RW_FIELD(actualWaveNumber);
    RW_FIELD(circles);
    RW_FIELD(w);
    RW_FIELD(justEntered);
    RW_FIELD(waveWaitTimer);
    RW_FIELD(countingDown);
    RW_FIELD(diedOnce);
    RW_FIELD(waveCleared);
    RW_FIELD(skipWait);
    RW_FIELD(playingSound);
    RW_OP(ReturnAfterLevelEnd);
}

void LevelManager::Start() {
    Engine& e = engine();
    uiManager = e.FindObjectOfType<UIManager>();
    player = e.FindObjectOfType<Player>();
    gameManager = GeneralGameManager::gmmInstance;
    audioManager = AudioManager::instance;
    timer = 0.0f;
    waveWaitTimer = 0.0f;
    countingDown = t = skipWait = playingSound = false;

    circles = gameManager ? gameManager->enterWave / kWavesPerRealm : 0;  // the realm the run enters in
    gameMode = gameManager ? gameManager->gameMode : 0;  // before the realm's lookup, which depends on it
    PrepareRealm();

    w = 0;
    if (!wn.empty() && wn[0]) {
        wn[0]->SetActive(true);
        active[0] = true;
    }
    diedOnce = false;
    justEntered = true;
    actualWaveNumber = 1;

    // The village starts the battle music on its way here; a battle entered any other way (the
    // developer's start, a script) starts it itself.
    if (!Playing(audioManager.get(), "battleBGM") && !Playing(audioManager.get(), "bossBGM") && audioManager)
        audioManager->PlaySound("battleBGM");
}

// Live copies of the current realm's wave templates, inactive, at the sequencer's own pose. A
// realm index without an entry (see RealmSlot) leaves the lists empty: no wave runs any more.
void LevelManager::PrepareRealm() {
    const std::size_t count = wave.size();
    wave.clear();
    wn.assign(0, nullptr);
    active.assign(0, false);
    wn.reserve(count);
    active.reserve(count);
    const Makeup m = RealmMakeup(circles, static_cast<int>(realms.size()), gameMode);
    if (m.source < 0 || !realms[m.source]) return;
    const GameObject* partner = m.partner >= 0 ? realms[m.partner].get() : nullptr;
    for (GameObject* tpl : realms[m.source]->children()) {
        const std::size_t k = wave.size();
        wave.emplace_back(tpl);
        GameObject* copy = CopySceneObject(engine(), *tpl, transform().position(), transform().rotation());
        if (copy) {
            copy->SetActive(false);
            if (partner && m.extra > 0 && static_cast<int>(k) != kBossWave)
                if (const GameObject* pw = partner->Child(k)) JoinPartner(*copy, *pw, m.extra);
        }
        wn.emplace_back(copy);
        active.push_back(false);
    }
}

// `extra` holders of the partner's wave, picked evenly through it, join the live copy with their
// own wait times, entering at the other edge. The copy is still inactive, so the holders set
// their enemies up with the rest of the wave when it starts.
void LevelManager::JoinPartner(GameObject& copy, const GameObject& partnerWave, int extra) {
    const auto& holders = partnerWave.children();
    const int n = static_cast<int>(holders.size());
    for (int j = 0; j < std::min(extra, n); ++j) {
        const ObjectDef* def = SceneDefinitionOf(engine(), *holders[static_cast<std::size_t>(j * n / extra)]);
        GameObject* h = def ? engine().Instantiate(*def, &copy) : nullptr;
        EnemyEntry* entry = h ? h->GetComponent<EnemyEntry>() : nullptr;
        if (!entry) continue;
        entry->side = entry->side == 0 ? 1 : 0;
        if (GameObject* body = h->Child(0))
            if (Enemy* e = body->GetComponent<Enemy>()) e->side = entry->side;
    }
}

LevelManager::Makeup LevelManager::RealmMakeup(int realm, int realmCount, int mode) {
    Makeup m;
    m.source = RealmSlot(realm, realmCount, mode);
    if (m.source < 0 || realm < realmCount || realmCount < 2) return m;
    const int round = realm / realmCount;  // 1 the first time round the authored realms
    m.partner = (m.source + 1 + (round - 1) % (realmCount - 1)) % realmCount;
    m.extra = round;
    return m;
}

int LevelManager::RealmSlot(int realm, int realmCount, int mode) {
    if (realm < 0 || realmCount <= 0) return -1;
    if (realm < realmCount) return realm;
    return mode == 1 ? realm % realmCount : -1;
}

void LevelManager::Update() {
    const float dt = engine().time.deltaTime;
    GeneralGameManager* gm = gameManager.get();
    if (gameMode == 1) skipWait = true;                      // the abyss does not wait between waves
    if (gm && gm->circles < circles) gm->circles = circles;  // the furthest realm reached
    Countdown(dt);
    actualWaveNumber = w + 1;
    DeveloperKeys();
    WaveClearedStep();
    DeathStep();
    if (uiManager && uiManager->leave) ReturnAfterLevelEnd();
}

void LevelManager::Countdown(float dt) {
    if (waveWaitTimer < 0.0f) waveWaitTimer = 0.0f;
    if (!countingDown) return;
    waveWaitTimer -= dt;
    if (waveWaitTimer <= 0.0f || skipWait) {
        if (uiManager) uiManager->startingWave = true;
        countingDown = false;
        skipWait = false;
    }
}

void LevelManager::DeveloperKeys() {
    // Without a game state (a battle started on its own) the build's flag decides.
    const GeneralGameManager* gm = gameManager.get();
    if (!(gm ? gm->isDevBuild : engine().devBuild)) return;
    const Input& in = engine().input;
    if (in.GetKeyDown(Key::K)) {
        if (GameObject* running = GetCurrentWaveObject())
            for (GameObject* holder : running->children()) engine().Destroy(holder);
    }
    if (in.GetKeyDown(Key::M)) gameMode = 1;
}

void LevelManager::WaveClearedStep() {
    if (w < 0 || w >= static_cast<int>(wave.size()) || w >= static_cast<int>(wn.size()) || !active[w]) return;
    GameObject* running = wn[w].get();
    // A holder destroyed this frame still hangs under the copy until the frame ends; it counts as
    // gone already.
    if (running) {
        for (GameObject* holder : running->children())
            if (!holder->destroying()) return;
    }
    if (running) engine().Destroy(running);  // the cleared wave's copy goes
    active[w] = false;
    waveWaitTimer = kWaveWait;
    countingDown = true;
    justEntered = false;
    waveCleared = AddCapped(MulCapped(circles, kWavesPerRealm), w + 1);
    Records(waveCleared);
    AudioManager* am = audioManager.get();
    // The boss's music for the boss wave, and back after it.
    if (w == kBossWave - 1) PlayMusic(am, "battleBGM", "bossBGM");
    if (w == kBossWave) PlayMusic(am, "bossBGM", "battleBGM");
    if (w == kBossWave) {  // the boss is beaten: on to the next realm
        const bool ended = BossOutcome();
        Increment(circles);
        w = 0;
        PrepareRealm();
        // A boss beaten before lets the run go on, but past the last realm nothing is left to
        // fight: the run ends at the end panel, as after a boss beaten for the first time,
        // instead of on an empty field.
        if (!ended && wn.empty()) {
            countingDown = false;  // no wave is coming
            waveWaitTimer = 0.0f;
            EndPanel();
        }
    } else {
        ++w;
    }
    if (w < static_cast<int>(wn.size())) {  // the next wave comes on
        if (wn[w]) wn[w]->SetActive(true);
        active[w] = true;
    }
}

void LevelManager::Records(int n) {
    GeneralGameManager* gm = gameManager.get();
    if (!gm) return;
    if (gameMode == 0) {
        if (n > gm->highestWave) {
            if (n >= kPortalOpens && gm->highestWave <= kPortalOpens - 1) gm->portalLevel = kPortalOpens;
            gm->highestWave = n;
        }
    } else if (n > gm->highestAbyssWave) {
        gm->highestAbyssWave = n;
    }
}

// The boss of realm `circles` fell. A boss beaten for the first time stops the run at the end
// panel; one beaten before lets the run go on into the next realm.
bool LevelManager::BossOutcome() {
    GeneralGameManager* gm = gameManager.get();
    if (!gm) return false;
    const int r = circles;
    bool ends = true;
    if (r == kLastBossRealm && !gm->defeated10Boss) {
        gm->dialogueToPlay = kTenthBossDialogue;
        gm->highestWave = kAbyssHighestWave;
        gm->circles = kLastBossRealm + 1;
        Increment(gm->nBossesDefeated);
    } else if (r == 0 && !gm->defeated1Boss) {
        gm->dialogueToPlay = kFirstBossDialogue;
        gm->highestWave = kWavesPerRealm;
        gm->circles = 1;
        Increment(gm->nBossesDefeated);
    } else if (r == gm->nBossesDefeated) {
        // Skills exist for realms 0 to 9 only; past them a new boss asks for no skill.
        if (r <= kLastBossRealm) gm->skillToUnlock = r;
        gm->circles = r + 1;
        gm->highestWave = (r + 1) * kWavesPerRealm;
        Increment(gm->nBossesDefeated);
    } else {
        ends = false;
    }
    if (!ends) return false;
    EndPanel();
    return true;
}

void LevelManager::EndPanel() {
    engine().time.timeScale = 0.0f;
    if (uiManager) Show(uiManager->endPanel, true);
}

void LevelManager::DeathStep() {
    if (!player || !player->dead || !uiManager || uiManager->dead) return;
    engine().time.timeScale = 0.0f;
    uiManager->dead = true;
    if (!Touch() || diedOnce) {
        Show(uiManager->endPanel, true);
    } else {
        diedOnce = true;
        Show(uiManager->deathPanel, true);
    }
}

bool LevelManager::Touch() const {
    const GeneralGameManager* gm = gameManager.get();
    return gm ? gm->buildPlatform == 0 : engine().touchBuild;
}

GameObject* LevelManager::GetCurrentWaveObject() const {
    if (w < 0 || w >= static_cast<int>(wn.size())) return nullptr;
    return wn[w].get();
}

void LevelManager::ReturnAfterLevelEnd() {
    KeepRunEarnings();
    if (GeneralGameManager* gm = gameManager.get()) {
        gm->lastScene = scenes::kBattle;
        // A run left from the pause (through the return question) must not leave the next
        // battle's enemies standing still.
        gm->paused = false;
    }
    engine().LoadScene(scenes::kVillage);
}

void LevelManager::KeepRunEarnings() {
    GeneralGameManager* gm = gameManager.get();
    if (!gm || earningsKept_) return;
    earningsKept_ = true;
    gm->totalGold = AddCapped(gm->totalGold, uiManager ? uiManager->playerGold : 0);
    if (player) {
        gm->potions = player->potions;
        gm->mpPotions = player->mpPotions;
    }
    if (SaveManager* store = SaveManager::Instance()) {
        store->state.totalGold = gm->totalGold;
        store->state.potions = gm->potions;
        store->state.mpPotions = gm->mpPotions;
        store->Save();
    }
}

}  // namespace rw
