// The portal: choosing the first wave of a realm already reached, its price, the abyss, and
// starting a run.
#include "audio/audio_manager.h"
#include "core/general_game_manager.h"
#include "platform/engine.h"
#include "platform/required_names.h"
#include "village/start_ui.h"

namespace rw {

RW_REQUIRED_NAMES(portalSounds, "sound", "audio/sound_catalogue", "StartUI", {"battleBGM"});

namespace {
constexpr int kWavesPerRealm = 10;
constexpr int kAbyssBlock = 100;      // the abyss is entered at the start of a block of a hundred waves
constexpr int kFirstAbyssWave = 101;  // and first at wave 101
constexpr int kAbyssRecordMin = 102;  // below this best wave the abyss starts at its first wave
}  // namespace

namespace {
const char* const kFirstRealmEn = "This is the first realm.";
const char* const kFirstRealmPt = "Este é o primeiro reino.";
const char* const kLastRealmEn = "No realm beyond this one yet: beat its guardian first.";
const char* const kLastRealmPt = "Ainda não há reino além deste: derrote o guardião primeiro.";
}  // namespace

void StartUI::DecreaseToLowestWave() {
    if (waveToEnter <= 1) Refuse(kFirstRealmEn, kFirstRealmPt);
    waveToEnter = 1;
}

void StartUI::DecreaseWave() {
    if (waveToEnter >= 2)
        waveToEnter -= kWavesPerRealm;
    else
        Refuse(kFirstRealmEn, kFirstRealmPt);
}

void StartUI::IncreaseWave() {
    if (!gm) return;
    if (waveToEnter < gm->circles * kWavesPerRealm)
        waveToEnter += kWavesPerRealm;
    else
        Refuse(kLastRealmEn, kLastRealmPt);
}

void StartUI::IncreaseToHighestWave() {
    if (!gm) return;
    const int highest = gm->circles * kWavesPerRealm + 1;
    if (waveToEnter >= highest) Refuse(kLastRealmEn, kLastRealmPt);
    waveToEnter = highest;
}

int StartUI::AbyssStartWave(int highestAbyssWave) {
    if (highestAbyssWave >= kAbyssRecordMin) return (highestAbyssWave / kAbyssBlock) * kAbyssBlock + 1;
    return kFirstAbyssWave;
}

void StartUI::StartGame() {
    if (!gm) return;
    if (gm->totalGold < enterCost) {
        RefuseGold(enterCost);
        return;
    }
    gm->gameMode = 0;
    gm->totalGold -= enterCost;
    gm->buyedTeleport = false;
    gm->lastScene = scenes::kVillage;
    gm->enterWave = waveToEnter;
    // The fee is stored at once: a run that ends with the game closed must not hand it back.
    gm->Save();
    if (audioManager) {
        audioManager->StopSound("VillageBGM");
        audioManager->PlaySound("battleBGM");
    }
    engine().LoadScene(scenes::kLoading);
}

void StartUI::StartAbyss() {
    if (!gm) return;
    gm->gameMode = 1;
    gm->lastScene = scenes::kVillage;
    gm->enterWave = abyssToEnter;
    if (audioManager) {
        audioManager->StopSound("VillageBGM");
        audioManager->PlaySound("battleBGM");
    }
    engine().LoadScene(scenes::kLoading);
}

}  // namespace rw
