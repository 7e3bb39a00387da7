// The story told in the village: the dialogue box's button restrictions, the villagers' flags
// opening their panels directly, and the first guardian's story ending in the first skill.
#include <gtest/gtest.h>

#include "dialogue/dialogue_manager.h"
#include "dialogue/event_manager.h"
#include "platform/ui/controls.h"
#include "village/start_ui.h"
#include "village_world.h"

namespace rw {
namespace {

EventManager& Handlers(test::Village& v) {
    return *v.engine().FindObjectOfType<EventManager>();
}

// The flags come in the order in which the engine lists the buttons, so two results can be
// compared only while no button has been created or removed in between.
std::vector<bool> Usable(test::Village& v) {
    std::vector<bool> out;
    for (ui::Button* b : v.engine().FindObjectsOfType<ui::Button>()) out.push_back(b->interactable);
    return out;
}

TEST(StoryInTheVillage, OnlyTheDialogueButtonWhileTheBoxIsShown) {
    test::Village v;
    const std::vector<bool> before = Usable(v);
    ASSERT_FALSE(v.Shown("DialogueCanvas/DialogueBox"));
    Handlers(v).LetOnlyNextButtonActive();  // the box is hidden: no button changes
    EXPECT_EQ(Usable(v), before);

    // With the box up, the same call that changed nothing above must now leave just the advance
    // and play buttons usable. The frame is run before the box is expected to be shown.
    v.gm().PlayConversation(3, false);
    v.Frames(1);
    ASSERT_TRUE(v.Shown("DialogueCanvas/DialogueBox"));
    Handlers(v).LetOnlyNextButtonActive();
    for (ui::Button* b : v.engine().FindObjectsOfType<ui::Button>()) {
        const std::string& n = b->gameObject().name;
        const bool wanted = n == "NavButton" || b == v.ui().playButton.get();
        EXPECT_EQ(b->interactable, wanted) << b->gameObject().Path();
    }
    EXPECT_FALSE(v.ui().enterButtonTemp->interactable);
}

// While a talk holds the village, a greyed button pressed says so, with the refusal sound, as
// every other refusal does; in both languages.
TEST(StoryInTheVillage, AGreyedButtonPressedDuringATalkSaysToFinishItFirst) {
    test::Village v;
    v.gm().PlayConversation(3, false);
    v.Frames(1);
    ASSERT_TRUE(v.Shown("DialogueCanvas/DialogueBox"));
    Handlers(v).LetOnlyNextButtonActive();
    for (const auto& [language, line] :
         {std::pair{0, "First finish the talk."}, {1, "Termine primeiro a conversa."}}) {
        v.gm().systemLanguage = language;
        v.Frames(200);  // the last line has gone
        ASSERT_EQ(v.Refusal(), "");
        v.ClickShown("Canvas/Options Button");
        EXPECT_EQ(v.Refusal(), line);
        EXPECT_TRUE(v.Playing("refuse"));
        EXPECT_FALSE(v.Shown("Canvas/Options Panel"));
        v.Frames(1);
        for (GameObject* hint : {v.ui().walkHint.get(), v.ui().walkHintTutorial.get()})
            EXPECT_FALSE(hint && hint->activeSelf()) << "the walk hint under the line steps aside";
    }
}

TEST(StoryInTheVillage, TheGoddessTalkLetsTheSmithOpenDirectly) {
    SaveState record = test::VillageRecord();
    record.talkWithSmith = false;
    test::Village v(record);
    // The record starts with the smith not yet met. The flag has to be in the stored save straight
    // after this call, before any frame runs, and it is what makes OpenSmith show the panel
    // instead of a conversation.
    Handlers(v).SetTalkedToGod();
    EXPECT_TRUE(v.Stored().talkWithSmith);
    v.ui().OpenSmith();
    v.Frames(1);
    EXPECT_TRUE(v.Shown("Canvas/Smith Panel"));
    EXPECT_FALSE(v.Shown("DialogueCanvas/DialogueBox"));
}

TEST(StoryInTheVillage, TheFirstGuardiansStoryEndsInTheFirstSkill) {
    test::Village v;
    // The request is set before the village scene loads, since the conversation has to start from
    // that load without any further call. Its return to kNoRequest shows that the request is used
    // up once and would not start the same story again.
    v.gm().dialogueToPlay = 7;
    v.gm().lastScene = scenes::kBattle;
    v.gm().highestWave = 10;
    v.engine().LoadScene(scenes::kVillage);
    v.Frames(2);
    ASSERT_NE(DialogueManager::instance, nullptr);
    EXPECT_EQ(DialogueManager::instance->currentConvo.name, "en/first_guardian");
    EXPECT_EQ(v.gm().dialogueToPlay, GeneralGameManager::kNoRequest);
    for (int i = 0; i < 8; ++i) v.Tap(Key::Space);  // four lines: complete, next; the last press closes
    EXPECT_TRUE(v.gm().defeated1Boss);
    EXPECT_TRUE(v.Stored().defeated1Boss);
    EXPECT_TRUE(v.Shown("Canvas/Skill Unlock Panel"));
    EXPECT_FALSE(v.Shown("DialogueCanvas/DialogueBox"));
}

}  // namespace
}  // namespace rw
