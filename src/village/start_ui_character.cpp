// The character panel: the hero's values, the three skill slots, choosing and describing skills,
// buying slots, skill locks and the announcement of a newly unlocked skill.
#include <algorithm>
#include <cctype>

#include "core/general_game_manager.h"
#include "hero/player_stats.h"
#include "platform/engine.h"
#include "platform/ui/ui_system.h"
#include "skills/skill.h"
#include "village/start_ui.h"

namespace rw {

namespace {

// The damage and stat numbers on this panel go through here, so they share the short form of
// SimplifiedValue; the raw integer is not shown.
std::string S(int v) {
    return GeneralGameManager::SimplifiedValue(v);
}

// Accepts null, so callers can pass an unset reference or a child that a holder lacks without
// checking first.
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// The icon is child 0 of a slot or skill entry. The result is null when the holder, that child or
// its image is missing, so callers test it before use.
ui::Image* IconOf(GameObject* holder) {
    GameObject* icon = holder ? holder->Child(0) : nullptr;
    return icon ? icon->GetComponent<ui::Image>() : nullptr;
}

// Upper case for the announcement; the accented letters of Portuguese names included.
std::string Upper(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // In UTF-8 these letters take two bytes, the first being 0xC3, and only the second changes
        // with case: "ã" is C3 A3 and becomes C3 83, "Ã". The length check keeps a string cut off
        // after 0xC3 from being read past its end.
        if (c == 0xC3 && i + 1 < s.size()) {
            auto next = static_cast<unsigned char>(s[i + 1]);
            // Latin-1 supplement: lower-case letters U+00E0..U+00FE (except U+00F7) are 0x20 above.
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7) next = static_cast<unsigned char>(next - 0x20);
            out += static_cast<char>(c);
            out += static_cast<char>(next);
            // Skips the second byte, which has already been written.
            ++i;
        } else {
            // The unsigned value matters: passing a negative char to toupper is undefined
            // behaviour.
            out += static_cast<char>(std::toupper(c));
        }
    }
    return out;
}

constexpr float kMeleeWait = 0.3f;
// A divisor, like the speed one below: a point of agility takes 1/500 of a second off the wait and
// adds 1/50 to the speed.
constexpr float kMeleeWaitPerPoint = 500.0f;
constexpr float kMoveSpeed = 3.0f;
constexpr float kMoveSpeedPerPoint = 50.0f;
constexpr int kSpeedStep = 50;  // below this agility the first point does not count
constexpr float kVolleyShare = 0.075f;
constexpr float kPlus20 = 20.0f;

}  // namespace

// ---- the values --------------------------------------------------------------------------------

int StartUI::AgilityPoints(int speed) {
    // Agility 1 gives 0 points and 49 gives 48, while 50 gives the full 50, so reaching the step
    // is worth two points at once.
    return speed < kSpeedStep ? speed - 1 : speed;
}

void StartUI::SetStatTexts() {
    if (!stats || !equip) return;
    // Both objects are recalculated before any value is read, so the panel reflects the current
    // points and gear.
    stats->CalculateValues();
    equip->CalculateValues();
    const PlayerStats& a = *stats;
    const PlayerEquipment& e = *equip;
    // At agility 50, v is 50: the wait is 0.3 - 50/500 = 0.2 s and the speed 3 + 50/50 = 4 m/s.
    const int v = AgilityPoints(a.speed);
    // Matched to statTexts by position, so a reordering here needs the same reordering of the text
    // list. Attack and health each come as base, gear, then sum.
    const std::string texts[] = {
        S(a.aValue),
        S(e.swordDamage),
        S(a.aValue + e.swordDamage),
        S(a.mValue),
        S(a.eValue),
        S(e.healthValue),
        S(a.eValue + e.healthValue),
        S(e.bowDamage + a.dValue / 50 + 3),
        DecimalText(kMeleeWait - static_cast<float>(v) / kMeleeWaitPerPoint) + " s",
        DecimalText(kMoveSpeed + static_cast<float>(v) / kMoveSpeedPerPoint) + kSpeedUnit,
    };
    // Stops at the shorter of the two lists and skips unset texts.
    for (std::size_t i = 0; i < statTexts.size() && i < std::size(texts); ++i)
        if (statTexts[i]) statTexts[i]->SetText(texts[i]);
}

// ---- slots and icons ---------------------------------------------------------------------------

void StartUI::CopyIcon(GameObject* from, GameObject* to) {
    // Sprite, colour and rotation travel together, as an icon may be tinted or turned in its
    // entry. If either image is missing, the target keeps what it had.
    ui::Image* source = IconOf(from);
    ui::Image* target = IconOf(to);
    if (!source || !target) return;
    target->SetSprite(source->sprite);
    target->SetColor(source->color);
    target->gameObject().transform.SetLocalRotation(source->gameObject().transform.localRotation);
}

void StartUI::SetSkillImages() {
    if (!gm) return;
    // Slots open in order, so the count also bounds the indices: with only the second unlocked it
    // is 2, and slots 0 and 1 are drawn.
    const int open = 1 + (gm->s2unlocked ? 1 : 0) + (gm->s3unlocked ? 1 : 0);
    for (int k = 0; k < open && k < static_cast<int>(equippedSkills.size()); ++k) {
        // A slot with no stored id counts as empty and takes the icon of the empty entry, provided
        // the skills list reaches that index.
        const int id =
            k < static_cast<int>(gm->equippedSkillsID.size()) ? gm->equippedSkillsID[k] : kEmptySkillEntry;
        if (id >= 0 && id < static_cast<int>(skills.size()))
            CopyIcon(skills[id].get(), equippedSkills[k].get());
    }
}

void StartUI::SetLockedSkills() {
    if (!gm) return;
    // Entry i of the panel stands for skill i of the game state. Entries beyond the game state's
    // skills, such as one for the empty icon, are left alone.
    for (std::size_t i = 0; i < gm->skills.size() && i < skills.size(); ++i) {
        const Skill* skill = gm->skills[i].get();
        GameObject* entry = skills[i].get();
        if (!skill || !entry) continue;
        if (auto* button = entry->GetComponent<ui::Button>()) button->SetInteractable(!skill->locked);
        Show(entry->Child(3), skill->locked);
        Show(entry->Child(4), skill->locked);
    }
}

void StartUI::DeactivateAllSkills() {
    for (const auto& entry : skills)
        if (entry) Show(entry->Child(1), false);
}

void StartUI::DeactivateAllSlots() {
    for (const auto& slot : equippedSkills)
        if (slot) Show(slot->Child(1), false);
}

// Frames are all cleared before one is lit, so at most one slot looks selected. An index outside
// the list is still stored, which is why the users of selectedSkillSlot check its range.
void StartUI::SelectSlot(int s) {
    selectedSkillSlot = s;
    DeactivateAllSlots();
    if (s >= 0 && s < static_cast<int>(equippedSkills.size()) && equippedSkills[s])
        Show(equippedSkills[s]->Child(1), true);
}

void StartUI::SetSelectedSkillSlot(int s) {
    if (!gm) return;
    const bool pt = Language() == 1;
    // Opens the purchase panel without changing the selection. The price goes into sCost, which
    // BuySlot later charges.
    const auto offer = [&](const char* nameEn, const char* namePt, int cost) {
        Show(buySlotPanel.get(), true);
        if (Language() == 0 || Language() == 1) {
            if (dSlot) dSlot->SetText(pt ? namePt : nameEn);
            if (cSlot) cSlot->SetText(std::to_string(cost) + (pt ? " OURO" : " GOLD"));
        }
        sCost = cost;
    };
    if (s == 0) {
        SelectSlot(0);
    } else if (s == 1) {
        if (gm->s2unlocked)
            SelectSlot(1);
        else
            offer("Second skill slot", "Segundo slot de habilidade", kSecondSlotCost);
    } else if (s == 2) {
        // The third slot is offered only once the second is owned; before that, pressing it
        // neither selects nor offers anything.
        if (gm->s3unlocked)
            SelectSlot(2);
        else if (gm->s2unlocked)
            offer("Third skill slot", "Terceiro slot de habilidade", kThirdSlotCost);
    }
    // After an offer this still describes the skill in the slot selected earlier.
    SetEquippedSkillDesc();
    gm->Save();
}

void StartUI::BuySlot() {
    if (!gm) return;
    // Gold equal to the price is enough: 1000 buys the second slot and leaves 0.
    if (gm->totalGold < sCost) {
        RefuseGold(sCost);
        return;
    }
    // The flags alone tell which slot is being bought, because the third is not offered while the
    // second is locked.
    if (!gm->s2unlocked)
        gm->s2unlocked = true;
    else
        gm->s3unlocked = true;
    gm->totalGold -= sCost;
    Show(buySlotPanel.get(), false);
    gm->Save();
}

void StartUI::CloseSlotOffer() {
    Show(buySlotPanel.get(), false);
}

void StartUI::SetSelSkill(int k) {
    if (!gm || k < 0 || k >= static_cast<int>(skills.size())) return;
    // Guarantees three ids, new ones empty, so the writes below stay in bounds.
    if (gm->equippedSkillsID.size() < 3) gm->equippedSkillsID.resize(3, kEmptySkillEntry);
    // A skill is never in two slots: a slot already showing it goes empty first.
    const ui::Image* chosen = IconOf(skills[k].get());
    // Duplicates are found by sprite, not by id, so two skills sharing a sprite would count as the
    // same one. If the selected slot already shows the skill, it is emptied here and filled again
    // below.
    for (std::size_t i = 0; i < equippedSkills.size() && i < 3; ++i) {
        const ui::Image* icon = IconOf(equippedSkills[i].get());
        if (chosen && icon && icon->sprite == chosen->sprite) {
            if (kEmptySkillEntry < static_cast<int>(skills.size()))
                CopyIcon(skills[kEmptySkillEntry].get(), equippedSkills[i].get());
            gm->equippedSkillsID[i] = kEmptySkillEntry;
        }
    }
    selSkill = k;
    if (selectedSkillSlot >= 0 && selectedSkillSlot < static_cast<int>(equippedSkills.size()))
        CopyIcon(skills[k].get(), equippedSkills[selectedSkillSlot].get());
    if (selectedSkillSlot >= 0 && selectedSkillSlot < 3) gm->equippedSkillsID[selectedSkillSlot] = k;
    // An entry without a skill behind it can still be put in the slot, but has no description to
    // show.
    if (k < static_cast<int>(gm->skills.size())) {
        Show(skillDescriptionPanel.get(), true);
        WriteSkillDescription(k);
        DeactivateAllSkills();
        Show(skills[k]->Child(1), true);
    }
    gm->Save();
}

void StartUI::SetEquippedSkillDesc() {
    if (!gm || selectedSkillSlot < 0 || selectedSkillSlot >= static_cast<int>(gm->equippedSkillsID.size()))
        return;
    const int id = gm->equippedSkillsID[selectedSkillSlot];
    // For an empty slot the description panel and the highlighted entry stay as they were.
    if (id == kEmptySkillEntry || id < 0) return;
    Show(skillDescriptionPanel.get(), true);
    WriteSkillDescription(id);
    DeactivateAllSkills();
    if (id < static_cast<int>(skills.size()) && skills[id]) Show(skills[id]->Child(1), true);
}

// ---- the description ---------------------------------------------------------------------------

std::string StartUI::DamageLine(const Skill& skill, int language) const {
    const bool pt = language == 1;
    if (skill.type != Skill::kOffensive) return pt ? "Dano: Nenhum" : "Damage: None";
    const std::string label = pt ? "Dano: " : "Damage: ";
    const float m = skill.multiplier;
    const float M = stats ? static_cast<float>(stats->mValue) : 0.0f;
    const float bow = equip ? static_cast<float>(equip->bowDamage) : 0.0f;
    const float sword = equip ? static_cast<float>(equip->swordDamage) : 0.0f;
    const float a = stats ? static_cast<float>(stats->aValue) : 0.0f;
    // With equal minimum and maximum hits a single number is shown instead of a "~" range.
    const bool range = skill.minHits != skill.maxHits;
    const auto perHit = [&](float p) {
        // Multiplies by the hits before dropping the fraction: 1.5 a hit over 2 hits shows 3, not
        // 2.
        std::string s = S(static_cast<int>(p * static_cast<float>(skill.minHits)));
        if (range) s += "~" + S(static_cast<int>(p * static_cast<float>(skill.maxHits)));
        return s;
    };
    const auto scaled = [&](int v) {
        std::string s = S(v);
        if (range) s += "~" + S(v * skill.maxHits);
        return s;
    };
    switch (skill.damageFormula) {
        case Skill::kMagicPerHit:
            // At least 1 a hit. With multiplier 1.5, magic 40 and 2 to 4 hits, the ends are 120
            // and 240.
            return label + perHit(std::max(m * M, 1.0f));
        case Skill::kVolley:
            // Multiplier 2, magic 100 and bow 50 give 250 * 0.075 = 18.75, cut to 18; the result
            // is never below 1.
            return label + scaled(std::max(static_cast<int>((m * M + bow) * kVolleyShare), 1));
        case Skill::kSwordBased:
            return label + scaled(static_cast<int>(m * std::max(a + sword, 1.0f)));
        case Skill::kMagicPerHitUnbounded: {
            // The shock chains on for as long as it finds foes: no upper end to show, so the
            // line says what the number is instead of ending in "~ N/A".
            std::string s = S(static_cast<int>(std::max(m * M, 1.0f) * static_cast<float>(skill.minHits)));
            if (range) s += pt ? " por acerto" : " per hit";
            return label + s;
        }
        case Skill::kMagicPerHitPlus20:
            return label + perHit(std::max(m * M + kPlus20, 1.0f));
        default:
            return "";
    }
}

void StartUI::WriteSkillDescription(int id) {
    if (!gm || id < 0 || id >= static_cast<int>(gm->skills.size())) return;
    const Skill* skill = gm->skills[id].get();
    const int l = Language();
    if (!skill || (l != 0 && l != 1)) return;
    const bool pt = l == 1;
    dmg = pt ? "Dano: " : "Damage: ";
    const char* const typesEn[] = {"Offensive", "Defensive", "Buff aura"};
    const char* const typesPt[] = {"Ofensivo", "Defensivo", "Aura de buff"};
    // The type indexes the word tables directly, so their order must follow the numbering of the
    // skill types; a type outside 0 to 2 gets no word.
    const std::string typeWord =
        skill->type >= 0 && skill->type <= 2 ? (pt ? typesPt : typesEn)[skill->type] : "";
    const auto put = [this](std::size_t i, const std::string& text) {
        if (i < descriptionTexts.size() && descriptionTexts[i]) descriptionTexts[i]->SetText(text);
    };
    put(0, pt ? skill->sNamePt : skill->sName);
    put(1, (pt ? "Tipo: " : "Type: ") + typeWord);
    // A range test, so it relies on the formulas being numbered without gaps between these two
    // ends. A new formula needs a place inside the range and a case in DamageLine. Otherwise the
    // damage text is not written.
    const bool knownFormula =
        skill->type != Skill::kOffensive ||
        (skill->damageFormula >= Skill::kMagicPerHit && skill->damageFormula <= Skill::kMagicPerHitPlus20);
    if (knownFormula) put(2, DamageLine(*skill, l));
    put(3, (pt ? "Custo: " : "Cost: ") + std::to_string(skill->cost) + " MP");
    put(4, (pt ? "Tempo de recarga: " : "Cooldown time: ") + DecimalText(skill->cd) + " s");
    put(5, pt ? skill->descriptionPt : skill->description);
}

// ---- unlocking ---------------------------------------------------------------------------------

void StartUI::UnlockSkill(int n) {
    Show(dialogueBox.get(), false);
    Show(skillUnlockPanel.get(), true);
    Show(desktopMenu.get(), false);
    gm = GeneralGameManager::gmmInstance;
    // Everything is disabled first and the confirm button enabled after; in the other order it
    // would be disabled too, and the announcement could not be closed.
    ui::SetAllButtonsUsable(engine(), false);
    if (skillUnlockButton) skillUnlockButton->SetInteractable(true);
    // With an unusable index the panel stays open for the player to confirm, but no skill is
    // unlocked.
    if (!gm || n < 0 || n >= static_cast<int>(gm->skills.size())) return;
    Skill* skill = gm->skills[n].get();
    if (!skill) return;
    const int l = Language();
    if (skillUnlockText && (l == 0 || l == 1))
        skillUnlockText->SetText(Upper(l == 1 ? skill->sNamePt : skill->sName));
    Show(skillUnlockPanel.get(), true);
    // Changes only the skill's flag; the entry's button and lock overlays follow when
    // SetLockedSkills next runs.
    skill->locked = false;
}

void StartUI::UnlockedSkillOk() {
    // Lifts the block on the buttons that UnlockSkill set.
    ui::SetAllButtonsUsable(engine(), true, true);
    Show(skillUnlockPanel.get(), false);
}

void StartUI::UnlockAllSkill() {
    if (!gm) return;
    gm->skillsUnlocked = true;
    // This is the game state's own method, run after the flag is set, not the panel's method of
    // the same name.
    gm->SetLockedSkills();
}

}  // namespace rw
