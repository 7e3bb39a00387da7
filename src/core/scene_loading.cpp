/*
 * Start reads the registered game state once and takes both the destination scene and the tip's
 * language from it, then leaves the rest to the LoadAsync routine. That routine polls the load
 * once a frame and passes its progress to ShowProgress.
 */
#include "core/scene_loading.h"

#include "core/general_game_manager.h"
#include "platform/engine.h"

namespace rw {

namespace {

// The tips in both languages; the Portuguese tip i is the translation of the English tip i.
const char* const kTipsEn[] = {
    "The sword and the bow buttons can be held for increased damage.",
    "Enemies' melee attacks can be parried. Block at the right time to redirect the damage.",
    "The shield is invincible, but the hero is not. Attacks from the back will still damage him.",
    "There is a small delay to use the bow again. The time increases if the last shot was an enhanced one.",
    "Keep upgrading your stats and equips.",
    "Mana is gained by hitting with your sword. It becomes useful after skills are unlocked.",
    "Each skill gains a different new effect if used with Goddess' Blessing.",
};
// A tip added to one table needs its counterpart at the same place in the other: Start draws the
// index from the English count alone, and a shorter Portuguese table would leave its last indexes
// with an empty tip.
const char* const kTipsPt[] = {
    "Os botões de espada e arco podem ser segurados para aumentar o dano.",
    "Ataques físicos de inimigos podem ser aparados. Bloqueie no momento certo para redirecionar o dano.",
    "O escudo é invencível, mas o herói não é. Ataques por trás ainda lhe causarão dano.",
    "Há uma pequena pausa para usar o arco novamente. O tempo aumenta se o último tiro foi melhorado.",
    "Continue melhorando seus atributos e equipamentos.",
    "Mana é ganha ao bater com sua espada. Torna-se útil depois que habilidades são desbloqueadas.",
    "Cada skill ganha um novo efeito diferente se usada com a Bênção da Deusa.",
};

}  // namespace

RW_COMPONENT(SceneLoading) {
    RW_FIELD(progressBar);
    RW_FIELD(percentageText);
    RW_FIELD(tipText);
    RW_FIELD(tipEng);
    RW_FIELD(tipPor);
    RW_FIELD(gm);
}

int SceneLoading::TargetScene(bool haveGameState) {
    return haveGameState ? scenes::kBattle : scenes::kVillage;
}

// The cast drops the fraction instead of rounding, so 0.999 still reads "99%" and a full load
// reads "100%".
std::string SceneLoading::PercentText(float progress) {
    return std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

std::string SceneLoading::Tip(int i, int language) const {
    const std::vector<std::string>* tips = language == 0 ? &tipEng : language == 1 ? &tipPor : nullptr;
    if (!tips || i < 0 || i >= static_cast<int>(tips->size())) return "";
    return (*tips)[static_cast<std::size_t>(i)];
}

void SceneLoading::Start() {
    tipEng.assign(std::begin(kTipsEn), std::end(kTipsEn));
    tipPor.assign(std::begin(kTipsPt), std::end(kTipsPt));
    gm = GeneralGameManager::gmmInstance;
    StartRoutine(LoadAsync(TargetScene(gm.get() != nullptr)));

    const int i = engine().random.Range(0, static_cast<int>(tipEng.size()));
    // Without a game state there is no chosen language yet, so the tip falls back to English.
    const int language = gm ? gm->systemLanguage : 0;
    if (tipText) tipText->SetText(Tip(i, language));
}

Routine SceneLoading::LoadAsync(int scene) {
    load_ = engine().LoadSceneAsync(scene);
    // Either sign ends the wait, so a load marked done with its progress short of 1 does not keep
    // the routine looping.
    while (load_->progress < 1.0f && !load_->isDone) {
        ShowProgress(load_->progress);
        co_await EndOfFrame{};
    }
    // The loop never draws a full bar itself, so without this the last partial value would stay on
    // screen.
    ShowProgress(1.0f);
}

void SceneLoading::ShowProgress(float progress) {
    if (progressBar) progressBar->SetFillAmount(progress);
    if (percentageText) percentageText->SetText(PercentText(progress));
}

}  // namespace rw
