/*
 * Keeps a list of skill ids and copies it to the hero at the start and on each press of Tab, then
 * has SkillSlots set up the buttons.
 */
#include "skills/skill_practice.h"

#include "hero/player.h"
#include "platform/engine.h"
#include "skills/skill_slots.h"

namespace rw {

RW_COMPONENT(SkillPractice) {
    RW_FIELD(slots);
    RW_FIELD(skillCount);
    RW_OP(NextSkills);
}

void SkillPractice::Start() {
    Give();
}

void SkillPractice::Update() {
    if (engine().input.GetKeyDown(Key::Tab)) NextSkills();
}

void SkillPractice::NextSkills() {
    // With ten skills the slots go from 0, 1, 2 to 3, 4, 5, then 6, 7, 8, then 9, 0, 1. A
    // skillCount of 0 leaves them alone, which avoids a modulo by zero.
    for (int& id : slots) id = skillCount > 0 ? (id + SkillSlots::kSlots) % skillCount : id;
    Give();
}

void SkillPractice::Give() {
    Player* hero = engine().FindObjectOfType<Player>();
    if (!hero) return;
    hero->skillsID = slots;
    hero->s2unlocked = hero->s3unlocked = true;
    for (int s = 0; s < SkillSlots::kSlots; ++s) SkillSlots::Cooldown(*hero, s) = 0.0f;
    // Shown again: a slot that was empty before may hold a skill now.
    for (const Ref<GameObject>& b : {hero->s1ButtonObj, hero->s2ButtonObj, hero->s3ButtonObj})
        if (b) b->SetActive(true);
    // Runs last: it reads the ids and unlocked flags set above, and it hides buttons but does not
    // show them.
    SkillSlots::SetUp(*hero);
}

}  // namespace rw
