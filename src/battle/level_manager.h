// The realm and wave sequencer, one per battle scene. It builds live copies of the ten waves of
// the current realm, runs them one after the other, counts down 5 seconds between waves, keeps
// the wave records, switches the music for the boss, settles the boss outcome, handles the hero's
// death and brings the player back to the village.
//
// Scene layout: `realms` lists the realm objects in realm order; the children of a realm, in
// order, are its ten wave templates (index 9 the boss wave), each carrying a WaveManager whose
// children are enemy holders. The templates stay inactive; the sequencer plays copies of them.
// The enemies read `circles`, `actualWaveNumber` and `gameMode` to scale themselves.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class AudioManager;
class GeneralGameManager;
class Player;
class UIManager;

class LevelManager : public Component {
  public:
    static constexpr int kWavesPerRealm = 10;
    static constexpr float kWaveWait = 5.0f;  // seconds of countdown between two waves

    Ref<UIManager> uiManager;
    Ref<Player> player;
    Ref<GeneralGameManager> gameManager;
    Ref<AudioManager> audioManager;
    std::vector<Ref<GameObject>> realms;
    std::vector<Ref<GameObject>> wave;  // the wave templates of the current realm
    std::vector<Ref<GameObject>> wn;    // their live copies, in the same order
    std::vector<bool> active;           // per copy: it is the running wave
    Ref<GameObject> rightSpawn;
    Ref<GameObject> leftSpawn;
    Ref<GameObject> curWaveObj;
    int gameMode = 0;  // 0 normal, 1 abyss
    float timer = 0.0f;
    bool t = false;
    int actualWaveNumber = 1;  // wave within the realm, 1 to 10
    int circles = 0;           // realm index
    int w = 0;                 // index of the running wave, 0 to 9
    bool justEntered = true;   // until the first wave of the run is cleared
    float waveWaitTimer = 0.0f;
    bool countingDown = false;
    bool diedOnce = false;
    int waveCleared = 0;
    bool skipWait = false;  // end the countdown now (the HUD's skip; forced in abyss mode)
    bool playingSound = false;

    void Start() override;
    void Update() override;

    // The live copy of the running wave, or null.
    GameObject* GetCurrentWaveObject() const;
    // Ends the run: the gold and potions go into the game state and the save record, then the
    // village loads.
    void ReturnAfterLevelEnd();
    // What the run earned goes to the player and is stored: the gold into `totalGold`, the potions
    // the hero has left. Once per run: leaving, and closing the game mid-run, both come here.
    void KeepRunEarnings();

    // The wave number shown, recorded and scaled by.
    int AbsoluteWave() const { return actualWaveNumber + kWavesPerRealm * circles; }

    // The entry of `realms` that realm index `realm` plays, or -1 when there is none. A normal
    // run has no realm past the authored ones; the abyss goes round the authored realms again,
    // so it never runs out.
    static int RealmSlot(int realm, int realmCount, int mode);

    // How a realm is made from the authored ones. An abyss realm past them plays the waves of
    // `source` (its RealmSlot) with, in each of its first nine waves, `extra` foes of the same
    // wave of realm `partner` joining from the other edge; `extra` grows by one each time the
    // abyss goes round the authored realms (capped by the partner wave's foes), and the partner
    // moves on each time too. The boss wave stays the source's. Any other realm is its slot as
    // it is (`partner` -1, `extra` 0).
    struct Makeup {
        int source = -1;
        int partner = -1;
        int extra = 0;
    };
    static Makeup RealmMakeup(int realm, int realmCount, int mode);

  private:
    void PrepareRealm();
    void JoinPartner(GameObject& copy, const GameObject& partnerWave, int extra);
    void Countdown(float dt);
    void DeveloperKeys();
    void WaveClearedStep();
    void Records(int n);
    bool BossOutcome();  // true when the run ends at the end panel
    void EndPanel();
    void DeathStep();
    bool Touch() const;
    bool earningsKept_ = false;
};

}  // namespace rw
