// The Smith's and the Sage's info texts and the previews of what the next level gives.
#include "core/general_game_manager.h"
#include "hero/player_stats.h"
#include "platform/engine.h"
#include "village/start_ui.h"

namespace rw {

namespace {

// Lives in this file's unnamed namespace, so it does not clash with the type of the same name used
// for the shop's lines.
struct Line {
    const char* en;
    const char* pt;
};

// The line is taken by const reference so that callers can pass a braced pair directly; the
// temporary lasts until the call ends, and the text is written within it. A language other than 0
// or 1 leaves the old text standing.
void Say(const Ref<ui::Text>& target, const Line& line, int language) {
    if (!target || (language != 0 && language != 1)) return;
    target->SetText(language == 0 ? line.en : line.pt);
}

std::string S(int v) {
    return GeneralGameManager::SimplifiedValue(v);
}

// The header and footer pieces of the previews, by language.
struct Pieces {
    // The rows of kPieces fill these by position, so a field added or moved here must be moved in
    // both rows. In the previews h3 heads damage, h4 health, h5 the bow's hold time and h6 the
    // movement speed.
    const char* h1;
    const char* h2;
    const char* t1;
    const char* h3;
    const char* h4;
    const char* h5;
    const char* h6;
};
// Indexed by the language number, English first. There are only two rows, so the language must be
// checked before indexing, as SetPreviewTexts does.
const Pieces kPieces[] = {
    {"<size=60%> DAMAGE INCREASE <size=100%><br>", "<size=60%> HEALTH INCREASE <size=100%><br>",
     ")</color><br><size=50%> ACTUAL TOTAL <size=80%><br>", "<size=60%> DAMAGE INCREASE <size=90%><br>",
     "<size=60%> HEALTH INCREASE <size=90%><br>", "<size=60%> BOW HOLD TIME REDUCTION <size=90%><br>",
     "<size=60%> MOVE SPEED INCREASE <size=90%><br>"},
    {"<size=60%> AUMENTO DE DANO <size=100%><br>", "<size=60%> AUMENTO DE SAÚDE <size=100%><br>",
     ")</color><br><size=50%> TOTAL ATUAL <size=80%><br>", "<size=60%> AUMENTO DE DANO <size=90%><br>",
     "<size=60%> AUMENTO DE SAÚDE <size=90%><br>", "<size=60%> REDUÇÃO DE PREPARO<br>DE ARCO <size=90%><br>",
     "<size=60%> AUMENTO DE VELOCIDADE<br>DE MOVIMENTO <size=90%><br>"},
};

// Opens both the colour tag and a bracket, which kEndGreen closes in reverse order; one must not
// be used without the other. The plus sign is fixed, so the gain is expected not to be negative.
constexpr const char* kGreen = "<color=#00FF00>(+";
constexpr const char* kEndGreen = ")</color>";
constexpr const char* kTotal = "<br><size=75%> TOTAL ";
constexpr float kPerPoint = 50.0f;  // DEX and AGI: points for one second, for one unit a second

// Every preview in one form, the Smith's and the Sage's alike: "now >> next (+gain)", the unit
// (when there is one) after the next level's value, which is what the row buys.
std::string Step(const std::string& now, const std::string& next, const std::string& gain,
                 const std::string& unit = "") {
    // For values 10 and 13 this gives "10 >> 13 <color=#00FF00>(+3)</color>". A unit is passed
    // with its own leading space, as in " s", because none is added before it.
    return now + " >> " + next + unit + " " + kGreen + gain + kEndGreen;
}
// The gain is taken from the whole numbers before they are turned into text, so it does not suffer
// from any shortening done by SimplifiedValue.
std::string Step(int now, int next) {
    return Step(S(now), S(next), S(next - now));
}
std::string Decimal(float v) {
    return StartUI::DecimalText(v);
}

}  // namespace

// This and the other four attribute texts go to the Sage's dialogue, replacing his last remark.
void StartUI::ShowStrInfo() {
    Say(sageDialogue,
        {"Strength. Increases your melee attack damage.", "Força. Aumenta seu dano de ataque corpo a corpo."},
        Language());
}
void StartUI::ShowIntInfo() {
    Say(sageDialogue,
        {"Intelligence. Increases your magical attack damage.",
         "Inteligência. Aumenta seu dano de ataque mágico."},
        Language());
}
void StartUI::ShowVitInfo() {
    Say(sageDialogue,
        {"Vitality. Increases your endurance, that is, how much damage you can take.",
         "Vitalidade. Aumenta sua resistência, isso é, quanto dano você pode receber."},
        Language());
}
void StartUI::ShowDexInfo() {
    Say(sageDialogue,
        {"Dexterity. Lowers the amount of time the bow must be hold to fire stronger arrows and also the "
         "time until "
         "you can shoot again.",
         "Destreza. Diminui a quantidade de tempo que o arco deve ser segurado para atirar flexas mais "
         "poderosas e "
         "também o tempo para que se possa atirar novamente."},
        Language());
}
void StartUI::ShowAgiInfo() {
    Say(sageDialogue,
        {"Agility. Minor increase to your movement speed and a minor reduction to the cooldown between your "
         "melee "
         "attacks.",
         "Agilidade. Pequeno aumento na sua velocidade de movimento e redução do tempo de espera entre "
         "ataques corpo "
         "a corpo."},
        Language());
}
// The three equipment texts go to the Smith's dialogue instead, the same object his random remarks
// use.
void StartUI::ShowSwordInfo() {
    Say(smithDialogue,
        {"Your sword. Refining it will increase your melee damage.",
         "Sua espada. Refiná-la aumentará seu dano corpo-a-corpo."},
        Language());
}
void StartUI::ShowArmorInfo() {
    Say(smithDialogue,
        {"Your armor. Refining it will increase your total health, allowing you to take more damage before "
         "you fall.",
         "Sua armadura. Refiná-la aumentará sua saúde total, permitindo que você receba mais dano antes de "
         "ser "
         "derrubado."},
        Language());
}
void StartUI::ShowBowInfo() {
    Say(smithDialogue,
        {"Your bow. Refining it will increase the damage dealt by your arrows.",
         "Seu arco. Refiná-lo irá aumentar o dano causado pelas suas flechas."},
        Language());
}

// What the next level of each item and attribute gives, written every frame.
void StartUI::SetPreviewTexts() {
    const int l = Language();
    // Guards everything below: the language indexes kPieces, and both components are dereferenced
    // without further checks. When the test fails, the previews keep their last text.
    if ((l != 0 && l != 1) || !stats || !equip) return;
    const Pieces& p = kPieces[l];
    const PlayerEquipment& e = *equip;
    const PlayerStats& a = *stats;
    // The type numbers are those of GetLevelValue: for equipment 0 is the sword, 1 the bow and 2
    // the armour; for attributes 0 is strength, 1 intelligence and 2 vitality. Each row asks for
    // the current level and the one above it, so that call must accept a level one past the
    // present.
    const auto E = [&e](int type, int level) { return e.GetLevelValue(type, level); };
    const auto A = [&a](int type, int level) { return a.GetLevelValue(type, level); };

    // The total is the present one, not what the upgrade would give. It joins the attribute's
    // value with the sword's, so this row and the strength row end in the same number.
    if (swordStatsInfo)
        swordStatsInfo->SetText(p.h3 + Step(E(0, e.swordLevel), E(0, e.swordLevel + 1)) + kTotal +
                                S(a.aValue + e.swordDamage));
    // The bow's total takes only a fiftieth of dValue, plus a flat 3, where the sword's takes the
    // whole attribute value.
    if (bowStatsInfo)
        bowStatsInfo->SetText(p.h3 + Step(E(1, e.bowLevel), E(1, e.bowLevel + 1)) + kTotal +
                              S(e.bowDamage + a.dValue / 50 + 3));
    // Built like the sword's row: the armour and vitality previews share one total, made of eValue
    // and healthValue.
    if (armorStatsInfo)
        armorStatsInfo->SetText(p.h4 + Step(E(2, e.healthLevel), E(2, e.healthLevel + 1)) + kTotal +
                                S(a.eValue + e.healthValue));
    if (strStatsInfo)
        strStatsInfo->SetText(p.h3 + Step(A(0, a.attack), A(0, a.attack + 1)) + kTotal +
                              S(a.aValue + e.swordDamage));
    // The only one of these rows built from whole numbers that carries no total.
    if (intStatsInfo) intStatsInfo->SetText(p.h3 + Step(A(1, a.magic), A(1, a.magic + 1)));
    if (vitStatsInfo)
        vitStatsInfo->SetText(p.h4 + Step(A(2, a.endurance), A(2, a.endurance + 1)) + kTotal +
                              S(a.eValue + e.healthValue));
    // The bow's draw is shortened by a fiftieth of a second a point; the walk sped up by a
    // fiftieth of a unit a second for each point of agility that counts.
    if (dexStatsInfo) {
        // Level 1 counts as no reduction, hence the minus one. At level 5 the present value is 4 /
        // 50 = 0.08, the next is 5 / 50 = 0.1, and the gain is 0.02 at every level.
        const float now = static_cast<float>(a.dextery - 1) / kPerPoint;
        dexStatsInfo->SetText(p.h5 + Step(Decimal(now), Decimal(static_cast<float>(a.dextery) / kPerPoint),
                                          Decimal(1.0f / kPerPoint), " s"));
    }
    if (agiStatsInfo) {
        // Both levels go through AgilityPoints, and the gain is their difference instead of a
        // fixed 1 / 50. Going from 4 to 5 points shows a gain of 0.02, while a level that adds no
        // counting point shows a gain of zero.
        const int now = AgilityPoints(a.speed), next = AgilityPoints(a.speed + 1);
        agiStatsInfo->SetText(p.h6 + Step(Decimal(static_cast<float>(now) / kPerPoint),
                                          Decimal(static_cast<float>(next) / kPerPoint),
                                          Decimal(static_cast<float>(next - now) / kPerPoint), kSpeedUnit));
    }
}

}  // namespace rw
