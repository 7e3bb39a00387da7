// The skill slots: set-up by slot, the read-outs (mana fill, cooldown fill and seconds, ready
// marker) and the casting rule with its refusals.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/ui/graphics.h"
#include "skill_world.h"

namespace rw {
namespace {

using test::SkillWorld;

// `child` is one of the SkillSlots positions within the panel. That child must carry an Image, as
// nothing here checks for a missing one; TextOf needs a Text in the same way.
float FillOf(GameObject* panel, std::size_t child) {
    return panel->Child(child)->GetComponent<ui::Image>()->fillAmount;
}
std::string TextOf(GameObject* panel, std::size_t child) {
    return panel->Child(child)->GetComponent<ui::Text>()->text;
}

TEST(SkillSlots, AnEmptySlotHasNoButtonAndNeverCasts) {
    SkillWorld w;
    w.Slots(SkillSlots::kEmpty, test::kVolley);
    EXPECT_FALSE(w.hero().s1ButtonObj->activeSelf());
    EXPECT_TRUE(w.hero().s2ButtonObj->activeSelf());
    EXPECT_EQ(TextOf(w.hero().s2ButtonObj.get(), SkillSlots::kCostOrReady), "30");
    w.Cast(0);
    EXPECT_EQ(w.Count<Skill>(), 0);
    EXPECT_FLOAT_EQ(w.hero().curMana, 100.0f);
}

TEST(SkillSlots, AnUnboughtSlotIsHidden) {
    SkillWorld w;
    // Filled in by hand because Slots() unlocks the second and third slots. SetUp has to come
    // last, since it turns these values into shown or hidden buttons.
    w.hero().skillsID = {test::kVolley, test::kRain, test::kHoming};
    w.hero().s2unlocked = false;
    w.hero().s3unlocked = true;
    SkillSlots::SetUp(w.hero());
    EXPECT_FALSE(w.hero().s2ButtonObj->activeSelf());
    EXPECT_TRUE(w.hero().s3ButtonObj->activeSelf());
}

TEST(SkillSlots, ReadOutsShowManaCooldownAndReadiness) {
    struct Case {
        float mana, cooldown;
        float manaFill;
        const char* seconds;
        bool ready;
    } cases[] = {
        {25, 0, 0.5f, "", true},        // cost 30 of the volley: 25 / 30
        {100, 0, 1.0f, "", true},       // capped at 1
        {100, 2.3f, 1.0f, "3", false},  // integer part plus one
        {100, 0.01f, 1.0f, "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        SkillWorld w;
        w.Slots(test::kVolley);
        w.hero().infiniteMana = false;
        w.hero().curMana = c.mana;
        // One frame's worth is added so that the read-outs see exactly c.cooldown; the rows with 0
        // land on 0 and count as ready.
        w.hero().skill0Cooldown = c.cooldown + w.kDt;  // the frame counts it down first
        w.Frames(1);
        GameObject* panel = w.hero().s0Panel.get();
        if (c.mana < 30)
            EXPECT_NEAR(FillOf(panel, SkillSlots::kManaFill), 25.0f / 30.0f, 1e-4f);
        else
            EXPECT_NEAR(FillOf(panel, SkillSlots::kManaFill), c.manaFill, 1e-4f);
        EXPECT_EQ(TextOf(panel, SkillSlots::kSeconds), c.seconds);
        EXPECT_EQ(panel->Child(SkillSlots::kCostOrReady)->activeSelf(), c.ready);
        // The volley's full cooldown is 8 s, so 2.3 s left fills 2.3 / 8 = 0.2875.
        EXPECT_NEAR(FillOf(panel, SkillSlots::kCooldownFill), c.ready ? 0.0f : c.cooldown / 8.0f, 1e-3f);
    }
}

TEST(SkillSlots, CastingCopiesTheSkillChargesManaAndStartsTheCooldown) {
    SkillWorld w;
    w.Slots(test::kVolley);
    // Press instead of Cast: the button stays down for the rest of the test, which both the
    // refusal and the second cast below rely on.
    w.Press(0, true);
    w.Frames(1);
    EXPECT_EQ(w.Count<ArrowVolley>(), 1);
    EXPECT_FLOAT_EQ(w.hero().curMana, 70.0f);
    EXPECT_NEAR(w.hero().skill0Cooldown, 8.0f, 1e-4f);
    // Held on, the cooldown keeps it from casting again.
    w.Frames(5);
    EXPECT_EQ(w.Count<ArrowVolley>(), 1);
    EXPECT_FLOAT_EQ(w.hero().curMana, 70.0f);
    // A cooldown of exactly 0 is ready.
    w.Seconds(2.0f);  // the volley ends and frees the hero
    // The frame counts this down to 0 before it looks at the held button, so the cast happens in
    // that same frame and mana goes from 70 to 40.
    w.hero().skill0Cooldown = w.kDt;
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.hero().curMana, 40.0f);
}

TEST(SkillSlots, CastingIsRefused) {
    struct Case {
        const char* why;
        int id;
        void (*set)(SkillWorld&);
    } cases[] = {
        {"short of mana", test::kVolley, [](SkillWorld& w) { w.hero().curMana = 25.0f; }},
        {"blessing while blessed", test::kBlessing, [](SkillWorld& w) { w.hero().blessingActive = true; }},
        {"shield up", test::kVolley,
         [](SkillWorld& w) {
             w.hero().anim->Play("Shield");
             w.hero().defending = true;
         }},
        {"bow drawn", test::kVolley, [](SkillWorld& w) { w.hero().holdTimer = 0.3f; }},
        {"skills locked", test::kVolley, [](SkillWorld& w) { w.hero().canUseSkills = false; }},
        {"attacking", test::kVolley, [](SkillWorld& w) { w.hero().attacking = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SkillWorld w;
        w.Slots(c.id);
        // Full mana comes before c.set, which may lower it. Each row then spoils one condition
        // only, so a refusal can be put down to that condition.
        w.hero().curMana = 100.0f;
        c.set(w);
        // Read after c.set, so the row short of mana is compared with its own 25 and not with 100.
        const float mana = w.hero().curMana;
        w.Press(0, true);
        w.Frames(1);
        EXPECT_EQ(w.Count<Skill>(), 0);
        EXPECT_FLOAT_EQ(w.hero().curMana, mana);
    }
}

TEST(SkillSlots, SeveralSlotsCastInTheSameFrameAndTheFlashTakesTheColour) {
    SkillWorld w;
    w.Slots(test::kMine, test::kFog);
    // Both casts are affordable in turn: the mine takes 100 to 50, and the fog's 45 still fits,
    // leaving 5.
    w.Press(0, true);
    w.Press(1, true);
    w.Frames(1);
    EXPECT_EQ(w.Count<RunicMine>(), 1);
    EXPECT_EQ(w.Count<FreezingFog>(), 1);
    EXPECT_FLOAT_EQ(w.hero().curMana, 100.0f - 50.0f - 45.0f);
    EXPECT_TRUE(w.hero().growLEffect);
}

}  // namespace
}  // namespace rw
