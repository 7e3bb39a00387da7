// The hero's three skill slots: their buttons and panels set up on the hero's first frame, the
// read-outs of mana, cooldown and readiness every frame, and casting a slot's skill. They work on
// the hero's own fields (ids, cooldowns, unlocked flags, panels) and run inside its frame.
#pragma once

namespace rw {

class Player;
class Skill;

class SkillSlots {
  public:
    static constexpr int kEmpty = 10;    // the id of an empty slot
    static constexpr int kBlessing = 9;  // cannot be cast again while blessed
    static constexpr int kSlots = 3;

    // Child indices of a slot's button or panel.
    static constexpr int kManaFill = 1;
    static constexpr int kPicture = 3;
    static constexpr int kCooldownFill = 4;
    static constexpr int kCostOrReady = 6;
    static constexpr int kSeconds = 7;

    // The first frame: hide empty or unbought slots, write cost and picture on the others.
    static void SetUp(Player& hero);
    // Every frame: mana fill, cooldown fill and seconds, ready marker.
    static void ReadOuts(Player& hero);
    // Casts what the held slot buttons ask for, in slot order, when the hero may.
    static void Cast(Player& hero);

    // The skill record of slot i's template, or null for an empty slot or a missing template.
    static const Skill* SlotSkill(const Player& hero, int slot);
    static float& Cooldown(Player& hero, int slot);
};

}  // namespace rw
