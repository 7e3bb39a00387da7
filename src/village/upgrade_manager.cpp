/*
 * Sells attribute levels and item refinements for the gold held by GeneralGameManager. Start looks
 * up the collaborators and wires the buttons; Update then reads the current levels, computes each
 * row's price into `values` or `eValues` and writes both to the panels. A press ends in Raise or
 * Refine, which charge the cached price rather than computing a new one, so Update has to run
 * before a sale. Rows are matched by index alone: panels, cached prices, button handlers and the
 * switch cases must keep the same order.
 */
#include "village/upgrade_manager.h"

#include "audio/audio_manager.h"
#include "core/balance_export.h"
#include "core/general_game_manager.h"
#include "core/level.h"
#include "hero/player_stats.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/effects.h"
#include "platform/required_names.h"
#include "village/start_ui.h"

namespace rw {

// These are the names SageEffect and SmithEffect pass to PlaySound, so a sound renamed there has
// to be renamed here as well.
RW_REQUIRED_NAMES(upgradeSounds, "sound", "audio/sound_catalogue", "UpgradeManager", {"SageUp", "SmithUp"});

RW_COMPONENT(UpgradeManager) {
    RW_FIELD(gameManager);
    RW_FIELD(lvScaling);
    RW_FIELD(equipment);
    RW_FIELD(stats);
    RW_FIELD(ui);
    RW_FIELD(audioManager);
    RW_FIELD(statsPanels);
    RW_FIELD(equipPanels);
    RW_FIELD(goldText);
    RW_FIELD(panelButtons);
    RW_FIELD(values);
    RW_FIELD(eValues);
    RW_FIELD(smithEffect);
    RW_FIELD(sageEffect);
    RW_FIELD(plusOne);
    RW_OP(IncreaseSTR);
    RW_OP(IncreaseINT);
    RW_OP(IncreaseVIT);
    RW_OP(IncreaseDEX);
    RW_OP(IncreaseAGI);
    RW_OP(RefineSword);
    RW_OP(RefineBow);
    RW_OP(RefineArmor);
    RW_OP(LastPressedSTR);
    RW_OP(LastPressedINT);
    RW_OP(LastPressedVIT);
    RW_OP(LastPressedDEX);
    RW_OP(LastPressedAGI);
    RW_OP(LastPressedSword);
    RW_OP(LastPressedBow);
    RW_OP(LastPressedArmor);
    RW_OP(SageEffect);
    RW_OP(SmithEffect);
}

namespace {
constexpr int kPriceDivisor = 25;
constexpr int kPricePerLevel = 5;
constexpr int kEquipmentExtra = 5;
// Seconds a purchase marker exists before Marker's delayed Destroy removes it.
constexpr float kMarkerSeconds = 1.0f;
}  // namespace

// The XP for the level is divided as an integer, so the remainder is dropped, and a part that
// grows linearly with the level is added. If level 3 needed 110 XP, the price would be 110 / 25 +
// 5 * 3 = 4 + 15 = 19. Without a LevelScaling object a temporary Level supplies the curve, so a
// price can still be worked out.
int UpgradeManager::AttributePrice(int level) const {
    const int xp = lvScaling ? lvScaling->level.GetXPForLevel(level) : Level(1, nullptr).GetXPForLevel(level);
    return xp / kPriceDivisor + kPricePerLevel * level;
}

// An item costs a fixed 5 more than an attribute at the same level: where the attribute costs 19,
// the item costs 24.
int UpgradeManager::EquipmentPrice(int level) const {
    return AttributePrice(level) + kEquipmentExtra;
}

void UpgradeManager::Start() {
    gameManager = GeneralGameManager::gmmInstance;
    lvScaling = engine().FindObjectOfType<LevelScaling>();
    equipment = engine().FindObjectOfType<PlayerEquipment>();
    stats = engine().FindObjectOfType<PlayerStats>();
    ui = engine().FindObjectOfType<StartUI>();
    audioManager = AudioManager::instance;
    // The sizes set here are also the row limits that Raise and Refine check against. The zeros
    // stand until the first Update fills in real prices.
    values.assign(5, 0);
    eValues.assign(3, 0);

    // Same order as `panelButtons`: five attributes, then three items. Inserting an entry in the
    // middle shifts the meaning of the buttons after it.
    const std::vector<std::function<void()>> selectors = {
        [this] { LastPressedSTR(); }, [this] { LastPressedINT(); },  [this] { LastPressedVIT(); },
        [this] { LastPressedDEX(); }, [this] { LastPressedAGI(); },  [this] { LastPressedSword(); },
        [this] { LastPressedBow(); }, [this] { LastPressedArmor(); }};
    // The loop stops at the shorter list and skips empty references, so a scene with fewer buttons
    // still starts.
    for (std::size_t i = 0; i < panelButtons.size() && i < selectors.size(); ++i)
        if (panelButtons[i]) panelButtons[i]->onClick.AddListener(this, selectors[i]);
    const std::vector<std::function<void()>> raises = {[this] { IncreaseSTR(); }, [this] { IncreaseINT(); },
                                                       [this] { IncreaseVIT(); }, [this] { IncreaseDEX(); },
                                                       [this] { IncreaseAGI(); }};
    // The raise button sits on the row's child 1, the same place MarkRefused looks for it. A row
    // without that child or without a Button is left unwired.
    for (std::size_t i = 0; i < statsPanels.size() && i < raises.size(); ++i)
        if (GameObject* row = statsPanels[i].get())
            if (GameObject* holder = row->Child(1))
                if (auto* button = holder->GetComponent<ui::Button>())
                    button->onClick.AddListener(this, raises[i]);
    const std::vector<std::function<void()>> refines = {[this] { RefineSword(); }, [this] { RefineBow(); },
                                                        [this] { RefineArmor(); }};
    for (std::size_t i = 0; i < equipPanels.size() && i < refines.size(); ++i)
        if (GameObject* row = equipPanels[i].get())
            if (GameObject* holder = row->Child(1))
                if (auto* button = holder->GetComponent<ui::Button>())
                    button->onClick.AddListener(this, refines[i]);
}

// Follows child indexes down from the row: {0, 1, 0} means child 0, then its child 1, then that
// one's child 0. Once a step finds nothing the rest of the path stays null, so callers test just
// the final result.
ui::Text* UpgradeManager::TextAt(GameObject* row, std::initializer_list<std::size_t> path) {
    GameObject* o = row;
    for (std::size_t i : path) o = o ? o->Child(i) : nullptr;
    return o ? o->GetComponent<ui::Text>() : nullptr;
}

// A row's raise or refine button looks unusable while the gold falls short of its price; a press
// still reaches it and says so.
void UpgradeManager::MarkRefused(GameObject* row, int price) const {
    GameObject* holder = row ? row->Child(1) : nullptr;
    // The same strict comparison as in Raise and Refine, so look and outcome agree: with 20 gold a
    // price of 20 is affordable, a price of 21 is refused.
    if (auto* button = holder ? holder->GetComponent<ui::Button>() : nullptr)
        button->refused = gameManager && gameManager->totalGold < price;
}

void UpgradeManager::Update() {
    GeneralGameManager* g = gameManager.get();
    if (!g) return;
    if (g->isDevBuild && engine().input.GetKeyDown(Key::V)) ExportCurves();
    // The displayed amount comes from StartUI, while affordability is judged on `totalGold`; the
    // two are separate values.
    if (goldText && ui) goldText->SetText(ui->GetShownGold());
    // Has to come before the loop, which takes both the level text and the price from `Stats`.
    g->PopulateStats();
    // Bounded by three lengths, because panels, levels and prices are filled independently and may
    // differ in size.
    for (std::size_t i = 0; i < statsPanels.size() && i < g->Stats.size() && i < values.size(); ++i) {
        GameObject* row = statsPanels[i].get();
        if (ui::Text* level = TextAt(row, {0, 0})) level->SetText(std::to_string(g->Stats[i]));
        values[i] = AttributePrice(g->Stats[i]);
        MarkRefused(row, values[i]);
        if (ui::Text* price = TextAt(row, {0, 1}))
            price->SetText(GeneralGameManager::SimplifiedValue(values[i]));
    }
    g->PopulateEquips();
    for (std::size_t i = 0; i < equipPanels.size() && i < g->Equips.size() && i < eValues.size(); ++i) {
        GameObject* row = equipPanels[i].get();
        // Item rows are nested differently from attribute rows: the level text lies one step
        // deeper, and the price is at child 2 instead of child 1.
        if (ui::Text* level = TextAt(row, {0, 1, 0})) level->SetText("+" + std::to_string(g->Equips[i]));
        eValues[i] = EquipmentPrice(g->Equips[i]);
        MarkRefused(row, eValues[i]);
        if (ui::Text* price = TextAt(row, {0, 2}))
            price->SetText(GeneralGameManager::SimplifiedValue(eValues[i]));
    }
}

// The price is taken before the level rises, so the record written by the level-up already holds
// the gold without the price: a stored record never has the new level unpaid.
void UpgradeManager::Raise(int row) {
    GeneralGameManager* g = gameManager.get();
    if (!g || !stats || row < 0 || row >= static_cast<int>(values.size())) return;
    // The price Update last put on the row, so the player pays the amount shown.
    const int price = values[row];
    if (g->totalGold < price) {
        if (ui) ui->RefuseGold(price);
        return;
    }
    // Effect and marker come after the gold check, so a refused press plays neither.
    SageEffect();
    if (row < static_cast<int>(statsPanels.size()) && statsPanels[row]) Marker(statsPanels[row]->Child(0));
    g->totalGold -= price;
    switch (row) {
        case 0:
            stats->IncreaseAttack();
            break;
        case 1:
            stats->IncreaseMagic();
            break;
        case 2:
            stats->IncreaseEndurance();
            break;
        case 3:
            stats->IncreaseDextery();
            break;
        // Row 4. The range check at the top, with the five entries set in Start, keeps other
        // numbers from reaching this case.
        default:
            stats->IncreaseSpeed();
            break;
    }
    if (ui) ui->CreateMinusValueTxt(price);
}

// The counterpart of Raise for items, working on `eValues` and `equipPanels`. It keeps the same
// order: check the gold, show the effect, deduct the price, then raise the level.
void UpgradeManager::Refine(int row) {
    GeneralGameManager* g = gameManager.get();
    if (!g || !equipment || row < 0 || row >= static_cast<int>(eValues.size())) return;
    const int price = eValues[row];
    if (g->totalGold < price) {
        if (ui) ui->RefuseGold(price);
        return;
    }
    SmithEffect();
    if (row < static_cast<int>(equipPanels.size()) && equipPanels[row]) Marker(equipPanels[row]->Child(0));
    g->totalGold -= price;
    switch (row) {
        case 0:
            equipment->LevelUpSword();
            break;
        case 1:
            equipment->LevelUpBow();
            break;
        // Row 2, the armour, whose level goes up through LevelUpHealth.
        default:
            equipment->LevelUpHealth();
            break;
    }
    if (ui) ui->CreateMinusValueTxt(price);
}

// A missing template or parent just means no marker; the purchase carries on, since the callers
// don't depend on a result.
void UpgradeManager::Marker(GameObject* parent) {
    if (!plusOne || !parent) return;
    if (GameObject* copy = engine().Instantiate(*plusOne.def, parent)) engine().Destroy(copy, kMarkerSeconds);
}

// The number passed on is the row index into `values` and `statsPanels`, and it also picks the
// case in Raise.
void UpgradeManager::IncreaseSTR() {
    Raise(0);
}
void UpgradeManager::IncreaseINT() {
    Raise(1);
}
void UpgradeManager::IncreaseVIT() {
    Raise(2);
}
void UpgradeManager::IncreaseDEX() {
    Raise(3);
}
void UpgradeManager::IncreaseAGI() {
    Raise(4);
}
void UpgradeManager::RefineSword() {
    Refine(0);
}
void UpgradeManager::RefineBow() {
    Refine(1);
}
void UpgradeManager::RefineArmor() {
    Refine(2);
}

// Selecting a row just asks StartUI for its description; no gold or level changes here or in the
// selectors below.
void UpgradeManager::LastPressedSTR() {
    if (ui) ui->ShowStrInfo();
}
void UpgradeManager::LastPressedINT() {
    if (ui) ui->ShowIntInfo();
}
void UpgradeManager::LastPressedVIT() {
    if (ui) ui->ShowVitInfo();
}
void UpgradeManager::LastPressedDEX() {
    if (ui) ui->ShowDexInfo();
}
void UpgradeManager::LastPressedAGI() {
    if (ui) ui->ShowAgiInfo();
}
void UpgradeManager::LastPressedSword() {
    if (ui) ui->ShowSwordInfo();
}
void UpgradeManager::LastPressedBow() {
    if (ui) ui->ShowBowInfo();
}
void UpgradeManager::LastPressedArmor() {
    if (ui) ui->ShowArmorInfo();
}

namespace {
// Clearing before playing drops particles left from an earlier purchase, so quick purchases
// restart the burst instead of piling up.
void Restart(GameObject* effect) {
    if (!effect) return;
    if (auto* particles = effect->GetComponentInChildren<ParticleSystem>(true)) {
        particles->Clear();
        particles->Play();
    }
}
}  // namespace

// Picture and sound are independent: without an effect object the sound still plays, and without
// an audio manager the particles still do.
void UpgradeManager::SageEffect() {
    Restart(sageEffect.get());
    if (audioManager) audioManager->PlaySound("SageUp");
}

void UpgradeManager::SmithEffect() {
    Restart(smithEffect.get());
    if (audioManager) audioManager->PlaySound("SmithUp");
}

void UpgradeManager::ExportCurves() {
    // Uses the same fallback curve as AttributePrice, so the exported tables and the prices rest
    // on the same source.
    const Level curve = lvScaling ? lvScaling->level : Level(1, nullptr);
    std::string error;
    if (!WriteBalanceCurves(engine().device.dataFolder, curve, error))
        LogWarning("the balance tables could not be written: " + error);
}

}  // namespace rw
