// The second half of the battle screen: pause, the question whether to return, the death panel
// with its revive and give-up choices, the end panel with the run's results, and what the
// components' data and the runner see of the screen layer.
#include <algorithm>

#include "audio/audio_manager.h"
#include "battle/boss.h"
#include "battle/level_manager.h"
#include "battle/scene_tools.h"
#include "battle/ui_manager.h"
#include "core/counters.h"
#include "core/general_game_manager.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

namespace rw {

RW_COMPONENT(UIManager) {
    RW_FIELD(lvManager);
    RW_FIELD(healthBar);
    RW_FIELD(manaBar);
    RW_FIELD(goldText);
    RW_FIELD(healthText);
    RW_FIELD(waveNumberText);
    RW_FIELD(remainingEnemiesText);
    RW_FIELD(waveChangeText);
    RW_FIELD(waveCountdownText);
    RW_FIELD(nextInText);
    RW_FIELD(numPotionsText);
    RW_FIELD(goldPanel);
    RW_FIELD(goldParticle);
    RW_FIELD(healTxt);
    RW_FIELD(mpTxt);
    RW_FIELD(movButtonsPanel);
    RW_FIELD(movAnalogPanel);
    RW_FIELD(potionButton);
    RW_FIELD(potRButton);
    RW_FIELD(potLButton);
    RW_FIELD(SkillImages);
    RW_FIELD(potionImage);
    RW_FIELD(potionSprite);
    RW_FIELD(mPotionSprite);
    RW_FIELD(playerGold);
    RW_FIELD(waveNumber);
    RW_FIELD(circles);
    RW_FIELD(waveStartTimer);
    RW_FIELD(deactivationTimer);
    RW_FIELD(startingWave);
    RW_FIELD(activated);
    RW_FIELD(deactivateChangeT);
    RW_FIELD(pauseButton);
    RW_FIELD(origColor);
    RW_FIELD(showedGold);
    RW_FIELD(origSize);
    RW_FIELD(sizeChange);
    RW_FIELD(grow);
    RW_FIELD(goldGuide);
    RW_FIELD(createdParticles);
    RW_FIELD(bossPanel);
    RW_FIELD(bossName);
    RW_FIELD(bossHealth);
    RW_FIELD(boss);
    RW_FIELD(currentBoss);
    RW_FIELD(skipButton);
    RW_FIELD(bossWait);
    RW_FIELD(potionPanel);
    RW_FIELD(highlight);
    RW_FIELD(Highlights);
    RW_FIELD(dialogueBox);
    RW_FIELD(instructions);
    RW_FIELD(instructionsPT);
    RW_FIELD(potionCooldown);
    RW_FIELD(potionTimer);
    RW_FIELD(rate);
    RW_FIELD(iRate);
    RW_FIELD(inst);
    RW_FIELD(equippedPotion);
    RW_FIELD(potions);
    RW_FIELD(healEffect);
    RW_FIELD(manaEffect);
    RW_FIELD(combo);
    RW_FIELD(comboTime);
    RW_FIELD(comboText);
    RW_FIELD(effectTimer);
    RW_FIELD(potionKeyTxt);
    RW_FIELD(realmsDone);
    RW_FIELD(underDevelopmentPanel);
    RW_FIELD(pausedPanel);
    RW_FIELD(confirmReturnPanel);
    RW_FIELD(confirmReturnButton);
    RW_FIELD(backReturnButton);
    RW_FIELD(watchAdReviveButton);
    RW_FIELD(reviveOffer);
    RW_FIELD(reviveLockedNote);
    RW_FIELD(returnToMenuButton);
    RW_FIELD(paused);
    RW_FIELD(deathPanel);
    RW_FIELD(endPanel);
    RW_FIELD(recordTextObj);
    RW_FIELD(extraGold);
    RW_FIELD(endWaveText);
    RW_FIELD(endGoldText);
    RW_FIELD(dead);
    RW_FIELD(leave);
    RW_FIELD(doubleGoldTxt);
    RW_FIELD(watchGoldAdBtn);
    RW_FIELD(dntWatchAdTxt);
    RW_OP(PotionLeft);
    RW_OP(PotionRight);
    RW_OP(UsePotion);
    RW_OP(AddToCombo);
    RW_OP(ResetCombo);
    RW_OP(InfiniteMana);
    RW_OP(SkipWait);
    RW_OP(SetHighlightImage);
    RW_OP(DeactivateHighlight);
    RW_OP(SetPause);
    RW_OP(OpenReturnPanel);
    RW_OP(BackReturn);
    RW_OP(ConfirmReturn);
    RW_OP(GiveUp);
    RW_OP(WatchAdToRevive);
    RW_OP(WatchAdForReward);
    RW_OP(LeaveLevel);
    RW_OP(ReturnToMainMenu);
}

void UIManager::SetPause() {
    // A run at its death or end panel is over (or waits for the revive): nothing resumes it.
    if ((endPanel && endPanel->activeSelf()) || (deathPanel && deathPanel->activeSelf())) return;
    paused = !paused;
    if (player) player->paused = paused;
    if (GeneralGameManager* gm = gmManager.get()) {
        gm->paused = paused;
        gm->PauseGame(paused);
    } else {
        engine().time.timeScale = paused ? 0.0f : 1.0f;
    }
}

void UIManager::OpenReturnPanel() {
    // Stays open only while the game is paused, since PanelsEachFrame closes it on any unpaused
    // frame.
    Show(confirmReturnPanel, true);
}

void UIManager::BackReturn() {
    Show(confirmReturnPanel, false);
}

// Going home ends the run at its results on both builds. The touch build once showed the death
// panel here, whose revive healed a living hero and handed out a potion without using the run's
// one revive.
void UIManager::ConfirmReturn() {
    Show(confirmReturnPanel, false);
    Show(endPanel, true);
}

void UIManager::GiveUp() {
    Show(endPanel, true);
    Show(deathPanel, false);
}

void UIManager::WatchAdToRevive() {
    if (player) {
        player->dead = false;
        player->curHealth = player->maxHealth;
        player->potions = std::min(player->potions + 1, player->maxPotions);
        // Back on his feet among the foes that felled him: a moment to act before they strike.
        player->StartGrace(Player::kReviveGrace);
    }
    dead = false;
    Show(deathPanel, false);
    engine().time.timeScale = 1.0f;
}

void UIManager::WatchAdForReward() {
    leave = true;
    playerGold = MulCapped(playerGold, 2);
    if (am) {
        am->StopSound("battleBGM");
        am->StopSound("bossBGM");
    }
    engine().time.timeScale = 1.0f;
}

void UIManager::LeaveLevel() {
    // Both tracks are stopped because this method does not know which of the two is playing.
    if (am) {
        am->StopSound("battleBGM");
        am->StopSound("bossBGM");
    }
    leave = true;
    // A pause may have left the time scale at 0, and it belongs to the engine rather than to this
    // screen, so it is put back before leaving.
    engine().time.timeScale = 1.0f;
}

void UIManager::ReturnToMainMenu() {
    // Loads no scene itself; it only raises leave, which the sequencer acts on.
    LeaveLevel();
}

void UIManager::EndTexts() {
    const bool pt = Portuguese();
    const std::string gold = GeneralGameManager::SimplifiedValue(playerGold);
    if (endWaveText) endWaveText->text = (pt ? "ONDA: " : "WAVE: ") + std::to_string(waveNumber);
    if (endGoldText) endGoldText->text = (pt ? "OURO: " : "GOLD: ") + gold;
    if (extraGold) extraGold->text = "+" + gold;
    // Doubling nothing is no offer: a run that found no gold asks for no advertisement.
    if (Touch()) {
        const bool offer = playerGold > 0;
        for (const Ref<GameObject>& o : {doubleGoldTxt, watchGoldAdBtn, dntWatchAdTxt}) Show(o, offer);
        if (ui::Text* extra = extraGold.get()) extra->gameObject().SetActive(offer);
    }
    // Dying again in the first wave is no record: the mark waits for a wave cleared past the
    // best the run began with, in the run's own mode.
    const GeneralGameManager* gm = gmManager.get();
    const bool abyss = lvManager ? lvManager->gameMode == kAbyssMode : gm && gm->gameMode == kAbyssMode;
    const int best = !gm ? 0 : abyss ? gm->highestAbyssWave : gm->highestWave;
    if (recordAtStart_ < 0) recordAtStart_ = best;
    Show(recordTextObj, gm && best > recordAtStart_);
}

void UIManager::PanelsEachFrame() {
    Show(pausedPanel, paused);
    // Unpausing therefore also dismisses an open return question.
    if (!paused) Show(confirmReturnPanel, false);
}

}  // namespace rw
