/*
 * Runs the battle's HUD: each frame it copies the state of the sequencer, the hero and the game
 * into texts, bars and panels, and it turns buttons and keys into potions, pauses and skipped
 * waits. Start finds those objects and resets the run's counters; Update then refreshes the realm
 * and wave numbers before the labels, the banner and the boss panel that read them. The banner is
 * requested through startingWave, which the sequencer sets as well when its countdown ends. The
 * run's gold is held here and its potions on the hero until the sequencer stores both.
 */
#include "battle/ui_manager.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "battle/boss.h"
#include "battle/level_manager.h"
#include "battle/scene_tools.h"
#include "battle/wave_manager.h"
#include "core/counters.h"
#include "core/general_game_manager.h"
#include "dialogue/dialogue_manager.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace rw {

namespace {
// Lifetimes in seconds, passed to Destroy as its delay when the effect is spawned.
constexpr float kNumberLife = 0.5f;
constexpr float kEffectLife = 0.3f;
constexpr float kParticleLife = 0.5f;
constexpr float kPulseSize = 70.0f;  // the gold icon grows to this width
constexpr float kPulseSpeed = 20.0f;
constexpr float kRateGain = 1000.0f;  // gold per second added to the counting speed each second
// Values of equippedPotion, which counts from 1; PotionDisplay and UsePotion act on these two and
// ignore other values.
constexpr int kHealthPotion = 1;
constexpr int kManaPotion = 2;
// Compared with actualWaveNumber, which counts from 1, so this is the wave the sequencer holds at
// index 9.
constexpr int kBossWaveNumber = 10;
constexpr int kEarlyRealmsDone = 3;
// The word is drawn at 30% of the size of the count before it, and the last tag puts the size
// back.
constexpr const char* kHitSuffix = "<size=30%> HIT<size=100%>";
constexpr const char* kHitSuffixPt = "<size=30%> GOLPES<size=100%>";
constexpr const char* kOneHitPt = "<size=30%> GOLPE<size=100%>";

// These helpers look the reference up on every call, so a HUD element that is not in the scene is
// passed over.
void SetText(const Ref<ui::Text>& t, const std::string& s) {
    if (ui::Text* x = t.get()) x->text = s;
}
void ShowText(const Ref<ui::Text>& t, bool on) {
    if (ui::Text* x = t.get()) x->gameObject().SetActive(on);
}
void SetFill(const Ref<ui::Image>& i, float f) {
    if (ui::Image* x = i.get()) x->fillAmount = f;
}
// A maximum of 0 gives an empty bar instead of a division by zero: 30 of 120 fills 0.25, 30 of 0
// fills nothing.
float Ratio(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}
// The icon is found by its place, the second child of the panel, so reordering the panel's
// children would pulse the wrong object.
ui::RectTransform* GoldIcon(const Ref<GameObject>& panel) {
    GameObject* icon = panel ? panel->Child(1) : nullptr;
    return icon ? icon->GetComponent<ui::RectTransform>() : nullptr;
}
}  // namespace

void UIManager::Start() {
    Engine& e = engine();
    player = e.FindObjectOfType<Player>();
    gmManager = GeneralGameManager::gmmInstance;
    lvManager = e.FindObjectOfType<LevelManager>();
    // Every authored realm is finished now, so the notice counts them rather than the three of
    // early builds; with no sequencer it keeps that count.
    realmsDone = lvManager && !lvManager->realms.empty() ? static_cast<int>(lvManager->realms.size())
                                                         : kEarlyRealmsDone;
    am = AudioManager::instance;
    boss = e.FindObjectOfType<Boss>();
    // Counts this run's gold alone: the sequencer adds it to the stored total at the end, so
    // starting from that total would count it twice.
    playerGold = 0;
    // The hero enters with the stored potions; KeepRunEarnings writes back what is left of them.
    if (player && gmManager) {
        player->potions = gmManager->potions;
        player->mpPotions = gmManager->mpPotions;
    }
    circles = 0;
    // The first wave has no countdown before it, so its banner is requested here.
    startingWave = true;
    activated = false;
    deactivateChangeT = false;
    // Saved before any fade, since FadeBanner overwrites the text's colour and Banner needs this
    // one to restore it.
    if (waveChangeText) origColor = waveChangeText->color;
    combo = 0;
    // A button the run holds shut (a talk is up; the first run keeps the pause for later) answers
    // a press with the soft refusal sound, as the village's do, rather than with nothing.
    ui::ForEachButton(e, true, [this](ui::Button& b) {
        b.onRefusedClick.AddListener(this, [this] {
            if (am) am->PlaySound("refuse");
        });
    });
    // Every panel starts hidden, whatever the scene data left shown.
    for (const Ref<GameObject>& p : {deathPanel, endPanel, confirmReturnPanel, recordTextObj}) Show(p, false);
    ShowText(waveChangeText, false);
    ShowText(waveCountdownText, false);
    ShowText(nextInText, false);
    waveStartTimer = kBannerTime;
    deactivationTimer = 0.0f;
    BindButtons();
    // Where flying gold aims: the counter's icon, in the world.
    if (ui::RectTransform* icon = GoldIcon(goldPanel)) {
        // Taken before the first pulse: CoinEffect shrinks back to this size and GoldCounter snaps
        // to it when the counting ends.
        origSize = icon->sizeDelta;
        if (Camera* cam = Camera::Main(e)) goldGuide = cam->CanvasToWorld(icon->CanvasPosition(), 0.0f);
    }
    grow = true;
    createdParticles = false;
    bossWait = kBossWait;
    currentBoss = nullptr;
    Show(underDevelopmentPanel, false);
    if (skipButton) {  // the touch button or the key hint
        ShowChild(skipButton->gameObject(), 0, Touch());
        ShowChild(skipButton->gameObject(), 1, !Touch());
        // Without touch the button gets no click handler here; the Return key read in Countdown
        // skips the wait.
        if (Touch()) skipButton->onClick.AddListener(this, [this] { SkipWait(); });
    }
    potionCooldown = 1.0f;
    potionTimer = 0.0f;
    rate = iRate = kGoldRate;
    inst = false;
    equippedPotion = kHealthPotion;
    Show(dialogueBox, false);
    effectTimer = kEffectTime;
    for (const Ref<GameObject>& k : potionKeyTxt) Show(k, !Touch());
}

void UIManager::BindButtons() {
    // The member pointer is captured by value because the listener runs long after this function
    // has returned.
    auto bind = [this](const Ref<ui::Button>& b, void (UIManager::*op)()) {
        if (ui::Button* x = b.get()) x->onClick.AddListener(this, [this, op] { (this->*op)(); });
    };
    bind(potRButton, &UIManager::PotionRight);
    bind(potLButton, &UIManager::PotionLeft);
    bind(potionButton, &UIManager::UsePotion);
    bind(pauseButton, &UIManager::SetPause);
    bind(returnToMenuButton, &UIManager::OpenReturnPanel);
    bind(confirmReturnButton, &UIManager::ConfirmReturn);
    bind(backReturnButton, &UIManager::BackReturn);
}

void UIManager::Update() {
    const float dt = engine().time.deltaTime;
    GeneralGameManager* gm = gmManager.get();
    Controls();
    potionTimer -= dt;
    if (lvManager) {
        circles = lvManager->circles;
        // Waves are numbered through the whole run: wave 3 of realm index 2 is 3 + 2 * 10 = 23.
        waveNumber = lvManager->actualWaveNumber + circles * LevelManager::kWavesPerRealm;
    }
    const bool dev = gm ? gm->isDevBuild : engine().devBuild;
    // The abyss makes its realms from the authored ones: none of them is unfinished.
    const bool abyss = lvManager && lvManager->gameMode == kAbyssMode;
    // Realm indexes start at 0, so with ten authored realms index 9 is the last finished one and
    // the notice starts at 10.
    Show(underDevelopmentPanel, circles > realmsDone - 1 && !dev && !abyss);
    // GoldCounter can step past the real amount within a frame; taking the smaller value keeps the
    // excess off the screen.
    SetText(goldText, GeneralGameManager::SimplifiedValue(std::min(CappedInt(showedGold), playerGold)));
    EndTexts();
    Bars();
    PanelsEachFrame();
    PotionDisplay();
    WaveLabels();
    Countdown();
    Banner(dt);
    GoldCounter(dt);
    BossPanel(dt);
    // Skipping only while the wait counts down.
    if (skipButton) skipButton->interactable = lvManager && lvManager->countingDown;
    ComboDisplay(dt);
    if (player && player->healPop) {  // the heal number faces the way the hero does
        glm::vec3& s = player->healPop->transform.localScale;
        s.x = player->facingRight ? -1.0f : 1.0f;
    }
    // Space, P and Escape (the key every desktop game pauses with) pause. Space also stands for the dialogue
    // box's button: while a line is up the press is the box's (it may have been read already).
    const Input& in = engine().input;
    const DialogueManager* box = DialogueManager::instance;
    const bool talking = box && box->IsOpen() && box->gameObject().activeInHierarchy();
    if ((in.GetKeyDown(Key::Space) && !talking) || in.GetKeyDown(Key::P) || in.GetKeyDown(Key::Escape))
        SetPause();
}

void UIManager::Controls() {
    const GeneralGameManager* gm = gmManager.get();
    if (!Touch()) {
        Show(movButtonsPanel, false);
        Show(movAnalogPanel, false);
    } else {
        // The control type matters on touch alone. Without a game state the buttons are the
        // default.
        const bool analog = gm && gm->controlType == 1;
        Show(movAnalogPanel, analog);
        Show(movButtonsPanel, !analog);
    }
    for (const Ref<GameObject>& o : {doubleGoldTxt, watchGoldAdBtn, dntWatchAdTxt}) Show(o, Touch());
    // The "+gold" an advertisement would add belongs to the offer: alone on the desktop it read as
    // a second, unexplained gold figure.
    if (ui::Text* extra = extraGold.get()) extra->gameObject().SetActive(Touch());
    // Without a game state this counts as locked, as it does for a player who has neither died nor
    // beaten the first boss.
    const bool locked = !(gm && (gm->diedOnce || gm->defeated1Boss));
    // The open case leaves both buttons as other code set them; forcing them on here would
    // override that on every frame.
    if (locked) {
        if (pauseButton) pauseButton->interactable = false;
        if (watchAdReviveButton) watchAdReviveButton->interactable = false;
    }
    // A greyed revive says why in place of the offer it cannot keep.
    Show(reviveOffer, !locked);
    Show(reviveLockedNote, locked);
}

void UIManager::Bars() {
    if (!player) return;
    const Player& p = *player;
    SetFill(healthBar, Ratio(p.curHealth, p.maxHealth));
    SetFill(manaBar, Ratio(p.curMana, p.maxMana));
    SetText(healthText, GeneralGameManager::SimplifiedValue(static_cast<int>(p.curHealth)) + "/" +
                            GeneralGameManager::SimplifiedValue(static_cast<int>(p.maxHealth)));
}

void UIManager::PotionDisplay() {
    if (player) {
        const bool mana = equippedPotion == kManaPotion;
        if (mana || equippedPotion == kHealthPotion) {
            if (potionImage) potionImage->sprite = mana ? mPotionSprite : potionSprite;
            SetText(numPotionsText, std::to_string(mana ? player->mpPotions : player->potions));
        }
    }
    GameObject* panel = potionPanel.get();
    GameObject* fill = panel ? panel->Child(1) : nullptr;
    GameObject* secs = panel ? panel->Child(2) : nullptr;
    ui::Image* fillImage = fill ? fill->GetComponent<ui::Image>() : nullptr;
    ui::Text* secsText = secs ? secs->GetComponent<ui::Text>() : nullptr;
    if (potionTimer > 0.0f) {
        if (fillImage) fillImage->fillAmount = potionTimer / potionCooldown;
        // Rounded up so the last stretch still reads 1: 0.4 seconds left gives 0 + 1.
        if (secsText) secsText->text = std::to_string(static_cast<int>(potionTimer) + 1);
    } else {
        if (fillImage) fillImage->fillAmount = 0.0f;
        if (secsText) secsText->text.clear();
    }
}

WaveManager* UIManager::CurrentWave() const {
    // Gives null when the running index has no live copy, for instance past the last realm;
    // WaveLabels then counts no enemies.
    GameObject* w = lvManager ? lvManager->GetCurrentWaveObject() : nullptr;
    return w ? w->GetComponent<WaveManager>() : nullptr;
}

void UIManager::WaveLabels() {
    const WaveManager* wm = CurrentWave();
    const std::size_t left = wm ? wm->enemies.size() : 0;
    const bool pt = Portuguese();
    const std::string count = std::to_string(left);
    // Zero covers both a beaten wave and no wave at all. One has its own wording because the noun
    // changes with the number.
    if (left == 0)
        SetText(remainingEnemiesText, pt ? "ONDA LIMPA" : "WAVE CLEAR");
    else if (left == 1)
        SetText(remainingEnemiesText, count + (pt ? " INIMIGO RESTANTE" : " ENEMY LEFT"));
    else
        SetText(remainingEnemiesText, count + (pt ? " INIMIGOS RESTANTES" : " ENEMIES LEFT"));
    SetText(waveNumberText, (pt ? "ONDA " : "WAVE ") + std::to_string(waveNumber));
}

void UIManager::Countdown() {
    const bool counting = lvManager && lvManager->countingDown;
    // The two pairs of texts take turns: the countdown while waiting, the wave number and the
    // enemies left otherwise.
    ShowText(nextInText, counting);
    ShowText(waveCountdownText, counting);
    ShowText(waveNumberText, !counting);
    ShowText(remainingEnemiesText, !counting);
    if (counting) {
        // The same rounding up as for the potion: 4.2 seconds left reads 5, and 0.3 reads 1.
        SetText(waveCountdownText, std::to_string(static_cast<int>(lvManager->waveWaitTimer) + 1));
        if (engine().input.GetKeyDown(Key::Return)) SkipWait();
        if (lvManager->waveWaitTimer <= 0.0f) startingWave = true;
    }
}

void UIManager::Banner(float dt) {
    // First stage: the banner stands for kBannerTime. The text is written once, on the first
    // frame, which is why Update must refresh waveNumber before calling this.
    if (startingWave) {
        waveStartTimer -= dt;
        if (!activated) {
            ShowText(waveChangeText, true);
            SetText(waveChangeText, (Portuguese() ? "ONDA " : "WAVE ") + std::to_string(waveNumber));
            // The last fade left the text black and possibly transparent, so without this the next
            // banner could not be seen.
            if (waveChangeText) waveChangeText->color = origColor;
            activated = true;
        }
        if (waveStartTimer <= 0.0f) {
            // The routine changes the colour while the timer below hides the text; both run for
            // kBannerFade, so the text goes away about when it has become transparent.
            StartRoutine(FadeBanner());
            deactivateChangeT = true;
            startingWave = false;
            activated = false;
            waveStartTimer = kBannerTime;
            // Set before the test below, so without touch the instructions are marked as told and
            // are not offered.
            if (!Touch()) inst = true;
            const GeneralGameManager* gm = gmManager.get();
            if (!(gm && gm->diedOnce) && !inst) OfferInstructions();
        }
    }
    if (deactivateChangeT) {  // the banner fades out
        deactivationTimer += dt;
        if (deactivationTimer >= kBannerFade) {
            if (waveChangeText) {
                waveChangeText->color = origColor;
                ShowText(waveChangeText, false);
            }
            deactivateChangeT = false;
            deactivationTimer = 0.0f;
        }
    }
}

// The banner darkens to black and fades out over half a second.
Routine UIManager::FadeBanner() {
    if (!waveChangeText) co_return;
    const float a = waveChangeText->color.a;
    waveChangeText->color = glm::vec4(0.0f, 0.0f, 0.0f, a);
    float f = 0.0f;
    while (f < 1.0f) {
        co_await NextFrame{};
        // The text may have been destroyed while the routine was suspended, so it is checked again
        // after each wait.
        if (!waveChangeText) co_return;
        f += engine().time.deltaTime / kBannerFade;
        // Blends from the starting alpha to 0: with a at 0.8 and f at 0.25 this gives 0.6. The
        // clamp stops a long last frame from going below 0.
        waveChangeText->color.a = a + std::clamp(f, 0.0f, 1.0f) * (0.0f - a);
    }
}

// The control instructions, told once per run through the battle's dialogue box: the box is shown
// first, then the conversation of the player's language starts.
void UIManager::OfferInstructions() {
    const GeneralGameManager* gm = gmManager.get();
    // Any language other than 1, or no game state, gets the English conversation.
    const ConversationRef& convo = gm && gm->systemLanguage == 1 ? instructionsPT : instructions;
    if (convo) {
        Show(dialogueBox, true);
        DialogueManager::StartConversation(*convo.convo);
    }
    // Marked as told even when no conversation is set, so later banners do not try again.
    inst = true;
}

void UIManager::GoldCounter(float dt) {
    // The shown gold chases the real one. The speed rises steadily and also doubles every
    // kEffectTime, so the longer the counting lasts the faster it goes.
    if (showedGold < static_cast<float>(playerGold)) {
        effectTimer -= dt;
        rate += kRateGain * dt;
        if (effectTimer < 0.0f) {
            rate *= 2.0f;
            effectTimer = kEffectTime;
        }
        showedGold += dt * rate;
        CoinEffect();
    } else {
        // Caught up, or the gold went down: the icon, the timer and the speed return to their
        // starting values, and the shown gold is set exactly, which removes any overshoot.
        if (ui::RectTransform* icon = GoldIcon(goldPanel)) icon->sizeDelta = origSize;
        effectTimer = kEffectTime;
        rate = iRate;
        showedGold = static_cast<float>(playerGold);
    }
}

// One step of the gold icon's pulse: grow to 70 with a coin burst, shrink back, begin again.
void UIManager::CoinEffect() {
    if (am) am->PlaySound("coins");
    sizeChange = glm::vec2(kPulseSize, kPulseSize);
    ui::RectTransform* icon = GoldIcon(goldPanel);
    if (!icon) return;
    // The growth per frame follows the frame time: at 0.01 seconds the step is 0.2, so the icon
    // gains 14 units.
    const float step = engine().time.deltaTime * kPulseSpeed;
    if (grow) {
        // The flag keeps it to one burst per pulse, though this branch runs on every growing
        // frame.
        if (!createdParticles) {
            if (goldParticle) {
                if (GameObject* burst = engine().Instantiate(goldParticle, goldGuide))
                    engine().Destroy(burst, kParticleLife);
            }
            createdParticles = true;
        }
        // Tested before growing, so the width may pass 70: from 40 in steps of 14 it goes 54, 68,
        // 82 and then turns.
        if (icon->sizeDelta.x < kPulseSize)
            icon->sizeDelta += sizeChange * step;
        else
            grow = false;
    } else if (icon->sizeDelta.x > origSize.x) {
        icon->sizeDelta -= sizeChange * step;
    } else {
        // Back at its own size: the next call starts a new pulse, with a new burst.
        grow = true;
        createdParticles = false;
    }
}

void UIManager::BossPanel(float dt) {
    const bool bossWave = lvManager && lvManager->actualWaveNumber == kBossWaveNumber;
    // Finds dead foes too, so the panel stays up while a fallen boss still lies on the field.
    Enemy* any = bossWave ? engine().FindObjectOfType<Enemy>() : nullptr;
    if (any) {
        bossWait -= dt;
        // Held back for kBossWait after a foe is first seen; SkipWait can show the panel earlier.
        if (bossWait <= 0.0f) Show(bossPanel, true);
        SetText(bossName, BossName());
        // The bar follows a living foe: a foe of the last wave still lying dead on the field
        // (its holder stays five seconds) is not the boss.
        if (!currentBoss) currentBoss = FirstLivingEnemy();
        // Once chosen, the same foe is followed even if others stand on the field, so the bar does
        // not jump between them.
        if (currentBoss)
            SetFill(bossHealth, Ratio(static_cast<float>(currentBoss->health),
                                      static_cast<float>(currentBoss->totalHealth)));
    } else {
        bossWait = kBossWait;
        Show(bossPanel, false);
    }
    // Forgotten outside the boss wave, so the next realm's boss is looked up afresh.
    if (!bossWave) currentBoss = nullptr;
}

Enemy* UIManager::FirstLivingEnemy() const {
    for (Enemy* e : engine().FindObjectsOfType<Enemy>())
        if (!e->dead) return e;
    return nullptr;
}

std::string UIManager::BossName() const {
    const Boss* b = boss.get();
    if (!b) return {};
    const GeneralGameManager* gm = gmManager.get();
    const auto& names = gm && gm->systemLanguage == 1 ? b->bossNamesPT : b->bossNames;
    // An abyss realm's boss is the one of the realm its waves are made from, and bears its name.
    const LevelManager* lm = lvManager.get();
    // With ten authored realms, abyss realm 12 gives entry 2. A normal run past the last realm
    // gives -1, which ends as an empty name below.
    const int entry =
        lm ? LevelManager::RealmSlot(circles, static_cast<int>(lm->realms.size()), lm->gameMode) : circles;
    return entry >= 0 && entry < static_cast<int>(names.size()) ? names[entry] : std::string();
}

void UIManager::ComboDisplay(float dt) {
    // A pause freezes the combo's time, so it cannot run out behind the pause panel.
    if (!paused) {
        comboTime -= dt;
        if (comboTime <= 0.0f) combo = 0;
    }
    // Portuguese needs a singular for a count of 1; the English word is the same for every count.
    const char* suffix = !Portuguese() ? kHitSuffix : combo == 1 ? kOneHitPt : kHitSuffixPt;
    SetText(comboText, combo < 1 ? std::string(" ") : std::to_string(combo) + suffix);
}

void UIManager::SkipWait() {
    if (paused) return;
    // The sequencer clears this flag only when a countdown ends, so setting it outside one would
    // cut the next wait short. Both callers, the button and the Return key, act during a
    // countdown.
    if (lvManager) lvManager->skipWait = true;
    for (WaveManager* wm : engine().FindObjectsOfType<WaveManager>()) wm->skipWait = true;
    // Shows the boss without the usual delay; unless the boss wave has a foe on the field,
    // BossPanel hides it again on its next call.
    Show(bossPanel, true);
}

void UIManager::PotionRight() {
    ++equippedPotion;
    // Wraps within 1 to the number of potions: with two kinds, right from 2 gives 1 and left from
    // 1 gives 2.
    if (equippedPotion > static_cast<int>(potions.size())) equippedPotion = 1;
}

void UIManager::PotionLeft() {
    --equippedPotion;
    if (equippedPotion < 1) equippedPotion = static_cast<int>(potions.size());
}

void UIManager::UsePotion() {
    if (potionTimer > 0.0f || !player) return;
    Player& p = *player;
    if (equippedPotion == kHealthPotion) {
        // A press with no potion left or with full health costs nothing and starts no cooldown.
        // The equality test is reliable because the cap below stores maxHealth itself.
        if (p.potions <= 0 || p.curHealth == p.maxHealth) return;
        --p.potions;
        potionTimer = potionCooldown;
        const float before = p.curHealth;
        p.curHealth = std::min(p.maxHealth, p.curHealth + kHealthShare * p.maxHealth);
        // Shows what was really gained: if the share is worth 30, a hero at 90 of 100 ends at 100
        // and sees 10.
        ShowPotion(healTxt, healEffect, static_cast<int>(p.curHealth - before));
    } else if (equippedPotion == kManaPotion) {
        if (p.mpPotions <= 0 || p.curMana == p.maxMana) return;
        --p.mpPotions;
        potionTimer = potionCooldown;
        const float before = p.curMana;
        p.curMana = std::min(p.maxMana, p.curMana + kManaShare * p.maxMana);
        ShowPotion(mpTxt, manaEffect, static_cast<int>(p.curMana - before));
    }
}

void UIManager::ShowPotion(const TemplateRef& number, const TemplateRef& effect, int amount) {
    // The hero is not checked here, so a caller must have done it, as UsePotion does.
    Player& p = *player;
    GameObject* hero = &p.gameObject();
    if (number) {
        // The number hangs under healPop when there is one, since Update turns that object to
        // match the hero's facing; otherwise it hangs under the hero.
        GameObject* at = p.healPop ? p.healPop.get() : hero;
        if (GameObject* n =
                engine().Instantiate(number, at->transform.position(), glm::quat(1, 0, 0, 0), at)) {
            if (auto* tm = n->GetComponentInChildren<TextMesh>())
                tm->text = GeneralGameManager::SimplifiedValue(amount);
            engine().Destroy(n, kNumberLife);
        }
    }
    if (effect) {
        if (GameObject* e =
                engine().Instantiate(effect, hero->transform.position(), glm::quat(1, 0, 0, 0), hero))
            engine().Destroy(e, kEffectLife);
    }
}

void UIManager::AddToCombo() {
    Increment(combo);
    // Each hit restarts the full time, so the combo lasts as long as hits come closer together
    // than kComboTime.
    comboTime = kComboTime;
}

void UIManager::ResetCombo() {
    combo = 0;
    // With no time left, ComboDisplay keeps the count at 0 until the next hit.
    comboTime = 0.0f;
}

void UIManager::InfiniteMana() {
    if (player) player->infiniteMana = !player->infiniteMana;
}

void UIManager::SetHighlightImage(int n) {
    if (!highlight) return;
    highlight->gameObject().SetActive(true);
    // An index outside the list still shows the highlight, with the sprite it had before.
    if (n >= 0 && n < static_cast<int>(Highlights.size())) highlight->sprite = Highlights[n];
}

void UIManager::DeactivateHighlight() {
    if (highlight) highlight->gameObject().SetActive(false);
}

bool UIManager::Portuguese() const {
    const GeneralGameManager* gm = gmManager.get();
    return gm && gm->systemLanguage == 1;
}

bool UIManager::Touch() const {
    const GeneralGameManager* gm = gmManager.get();
    // Without a game state, as in a battle started on its own, the engine's build flag decides.
    return gm ? gm->buildPlatform == 0 : engine().touchBuild;
}

}  // namespace rw
