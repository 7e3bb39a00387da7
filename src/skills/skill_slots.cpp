/*
 * Runs the hero's skill slots from data on the hero itself: a slot number leads to an id, the id
 * to a template, and the template to a cached Skill record with its cost, cooldown and colour.
 * SetUp, ReadOuts and Cast all get that record through SlotSkill, so a slot without one is hidden,
 * gets no mana fill and cannot be cast. Cast sets the cooldown and takes the mana that ReadOuts
 * displays.
 */
#include "skills/skill_slots.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "battle/ui_manager.h"
#include "hero/player.h"
#include "hero/player_movement.h"
#include "platform/anim/animator.h"
#include "platform/data.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui/graphics.h"
#include "skills/skill.h"

namespace rw {

namespace {

// The record on a template, read once from its data (templates do not change while the game runs).
const Skill* TemplateRecord(const TemplateRef& t) {
    struct Entry {
        std::string name;
        std::unique_ptr<Skill> record;
    };
    // Keyed by the address of the definition, with the name kept beside it: if an address turns up
    // under another name, the data is read again and the record replaced. The cache owns the
    // records, so callers should use the pointer at once and not store it.
    static std::unordered_map<const ObjectDef*, Entry> cache;
    if (!t.def) return nullptr;
    auto it = cache.find(t.def);
    if (it != cache.end() && it->second.name == t.name) return it->second.record.get();
    const ComponentDef* found = nullptr;
    const TypeInfo* wanted = Registry::Get().Find(std::type_index(typeid(Skill)));
    for (const ComponentDef& cd : t.def->components)
        if (cd.type && wanted && cd.type->IsA(wanted)) found = &cd;
    if (!found) return nullptr;
    Entry& e = cache[t.def];
    e.name = t.name;
    // A bare record, on no object and never started: only its decoded values may be used, not
    // calls that need gameObject().
    e.record = std::make_unique<Skill>();
    DecodeContext ctx;  // the data was checked when it loaded
    ReadFields(*found->type, FieldTarget(e.record.get()), *found->fields, ctx, found->jsonPath);
    return e.record.get();
}

GameObject* ChildOf(const Ref<GameObject>& go, int i) {
    return go ? go->Child(static_cast<std::size_t>(i)) : nullptr;
}

void Fill(const Ref<GameObject>& go, int i, float amount) {
    if (GameObject* c = ChildOf(go, i))
        if (auto* image = c->GetComponent<ui::Image>()) image->SetFillAmount(amount);
}

void Write(const Ref<GameObject>& go, int i, const std::string& text) {
    if (GameObject* c = ChildOf(go, i))
        if (auto* t = c->GetComponent<ui::Text>()) t->SetText(text);
}

// A list shorter than the slots reads as empty slots, and a negative slot becomes a huge index and
// reads as empty too.
int SlotId(const Player& hero, int slot) {
    const auto i = static_cast<std::size_t>(slot);
    return i < hero.skillsID.size() ? hero.skillsID[i] : SkillSlots::kEmpty;
}

const Ref<GameObject>& SlotButton(const Player& hero, int slot) {
    return slot == 0 ? hero.s1ButtonObj : slot == 1 ? hero.s2ButtonObj : hero.s3ButtonObj;
}

// Panels count from s0 while buttons count from s1: slot 0 has s0Panel and s1ButtonObj.
const Ref<GameObject>& SlotPanel(const Player& hero, int slot) {
    return slot == 0 ? hero.s0Panel : slot == 1 ? hero.s1Panel : hero.s2Panel;
}

bool SlotPressed(const Player& hero, int slot) {
    const PlayerMovement* in = hero.mobileMovement.get();
    if (!in) return false;
    return slot == 0 ? in->s1Pressed : slot == 1 ? in->s2Pressed : in->s3Pressed;
}

}  // namespace

float& SkillSlots::Cooldown(Player& hero, int slot) {
    return slot == 0 ? hero.skill0Cooldown : slot == 1 ? hero.skill1Cooldown : hero.skill2Cooldown;
}

const Skill* SkillSlots::SlotSkill(const Player& hero, int slot) {
    const int id = SlotId(hero, slot);
    // The kEmpty test stands apart from the size test, as a hero with eleven or more templates
    // would otherwise have a real skill at id 10.
    if (id < 0 || id == kEmpty || static_cast<std::size_t>(id) >= hero.skills.size()) return nullptr;
    return TemplateRecord(hero.skills[static_cast<std::size_t>(id)]);
}

void SkillSlots::SetUp(Player& hero) {
    for (int slot = 0; slot < kSlots; ++slot) {
        const Ref<GameObject>& button = SlotButton(hero, slot);
        const int id = SlotId(hero, slot);
        const bool bought = slot == 0 || (slot == 1 ? hero.s2unlocked : hero.s3unlocked);
        const Skill* s = SlotSkill(hero, slot);
        if (id == kEmpty || !bought || !s) {
            if (button) button->SetActive(false);
            continue;
        }
        Write(button, kCostOrReady, std::to_string(s->cost));
        // The slot shows the HUD's picture of that skill.
        const UIManager* ui = hero.ui.get();
        const auto uid = static_cast<std::size_t>(id);
        if (!ui || uid >= ui->SkillImages.size() || !ui->SkillImages[uid]) continue;
        const auto* from = ui->SkillImages[uid]->GetComponent<ui::Image>();
        if (GameObject* pic = ChildOf(button, kPicture))
            if (auto* to = pic->GetComponent<ui::Image>(); to && from) to->SetSprite(from->sprite);
    }
}

void SkillSlots::ReadOuts(Player& hero) {
    for (int slot = 0; slot < kSlots; ++slot) {
        const Ref<GameObject>& panel = SlotPanel(hero, slot);
        const Skill* s = SlotSkill(hero, slot);
        // 15 mana against a cost of 20 fills 0.75; a free skill shows full, which also avoids
        // dividing by zero.
        if (s && SlotId(hero, slot) != kEmpty)
            Fill(panel, kManaFill,
                 s->cost > 0 ? std::min(hero.curMana / static_cast<float>(s->cost), 1.0f) : 1.0f);
        const float c = Cooldown(hero, slot);
        bool ready = true;
        if (c > 0.0f) {
            Fill(panel, kCooldownFill, s && s->cd > 0.0f ? c / s->cd : 0.0f);
            // 2.3 seconds show as 3 and 0.4 as 1, so the count does not show 0 while the skill
            // still waits.
            Write(panel, kSeconds, std::to_string(static_cast<int>(c) + 1));
            ready = false;
        } else {
            Fill(panel, kCooldownFill, 0.0f);
            Write(panel, kSeconds, "");
        }
        if (panel && panel->ChildCount() > 3)
            if (GameObject* marker = ChildOf(panel, kCostOrReady)) marker->SetActive(ready);
    }
}

void SkillSlots::Cast(Player& hero) {
    if (!hero.canUseSkills) return;
    if (hero.anim && hero.anim->IsState("Shield")) return;
    // Each cast is paid for before the next slot is checked: with 30 mana and two held skills of
    // cost 20, the first leaves 10 and the second is refused.
    for (int slot = 0; slot < kSlots; ++slot) {
        const int id = SlotId(hero, slot);
        const Skill* s = SlotSkill(hero, slot);
        if (!s || !SlotPressed(hero, slot) || hero.attacking) continue;
        float& cooldown = Cooldown(hero, slot);
        if (cooldown > 0.0f || hero.curMana < static_cast<float>(s->cost)) continue;
        if (id == kBlessing && hero.blessingActive) continue;
        const Transform& at = hero.transform();
        // Made under the hero, which is what Skill::IsCastCopy looks for.
        hero.engine().Instantiate(hero.skills[static_cast<std::size_t>(id)], at.position(), at.rotation(),
                                  &hero.gameObject());
        cooldown = s->cd;
        // Read after the copy was made: a skill that changes mana as it is made is charged from that.
        hero.curMana -= static_cast<float>(s->cost);
        hero.ShowLightEffect(s->lightColor);
    }
}

}  // namespace rw
