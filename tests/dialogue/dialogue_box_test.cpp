// The dialogue box: the hero's name or a word for it in a line, typing with its pauses, the navigation
// button's three jobs, the end events, portraits, Space, the conversation table and the story scene's Tester.
#include <gtest/gtest.h>

#include "dialogue/conversation_starter.h"
#include "dialogue_fixture.h"

namespace rw {
namespace {

using test::DialogueWorld;

TEST_F(DialogueWorld, OneLineConversationCompletesThenClosesAndFiresItsEndOnce) {
    DialogueManager::StartConversation(Convo("en/one"));
    // Its one line is also its last: the label says close from the start.
    EXPECT_EQ(Label(), "X");
    EXPECT_TRUE(box().IsOpen());
    EXPECT_TRUE(box().IsTyping());

    box().ReadNext();  // completes the typing
    EXPECT_FALSE(box().IsTyping());
    EXPECT_EQ(Text(), "Hi.");
    EXPECT_EQ(Label(), "X");
    EXPECT_TRUE(box().IsOpen());
    EXPECT_FALSE(Flipped());

    box().ReadNext();  // closes
    EXPECT_FALSE(box().IsOpen());
    EXPECT_TRUE(Flipped());

    // A closed box has nothing left to read: more presses fire nothing again.
    box().ReadNext();
    box().SkipConversation();
    Press(Key::Space);
    EXPECT_TRUE(Flipped());
}

TEST_F(DialogueWorld, PressWhileTheFirstOfThreeLinesTypesOnlyCompletesIt) {
    DialogueManager::StartConversation(Convo("en/three"));
    EXPECT_EQ(Label(), ">");
    EXPECT_EQ(box().currentIndex, 1);
    Seconds(0.3f);
    box().ReadNext();
    EXPECT_EQ(Text(), "ab, cde.");
    EXPECT_EQ(box().currentIndex, 1);
    EXPECT_EQ(Label(), ">");
    EXPECT_EQ(box().speakerName->text, "Ana");

    box().ReadNext();  // the second line starts
    EXPECT_EQ(box().currentIndex, 2);
    EXPECT_EQ(box().speakerName->text, "Voice");
    EXPECT_EQ(Label(), ">");
    box().ReadNext();  // completes it
    box().ReadNext();  // the last line starts: the label turns to close
    EXPECT_EQ(box().currentIndex, 3);
    EXPECT_EQ(Label(), "X");
    Seconds(1.0f);  // typed out on its own
    EXPECT_EQ(Text(), "Third.");
    EXPECT_FALSE(box().IsTyping());
    box().ReadNext();
    EXPECT_FALSE(box().IsOpen());
}

TEST_F(DialogueWorld, AHeroWithoutANameIsCalledHeroInTheLinesLanguage) {
    struct Case {
        const char* convo;  // the conversation showing, which gives the language
        const char* line;
        const char* shown;
    } cases[] = {
        {"en/x", "You did well, {hero}.", "You did well, hero."},
        {"pt/x", "Voc\u00ea foi bem, {hero}.", "Voc\u00ea foi bem, her\u00f3i."},
        {"en/x", "{hero}, look at you. Go, {hero}! {hero} it is.",
         "Hero, look at you. Go, hero! Hero it is."},
        {"pt/x", "{hero}, olhe s\u00f3 para voc\u00ea.", "Her\u00f3i, olhe s\u00f3 para voc\u00ea."},
    };
    for (const Case& c : cases) {
        box().currentConvo.name = c.convo;
        DialogueLine line;
        line.dialogue = c.line;
        EXPECT_EQ(box().LineText(line), c.shown) << c.line;
    }
}

TEST_F(DialogueWorld, TypingTakesItsPausesAfterPunctuation) {
    struct Case {
        const char* text;
        float seconds;
    };
    // 0.2 s before the first character; 0.3 after . ! ? -, 0.1 after , ; :, 0.02 after others.
    // An accented letter is one character.
    const Case cases[] = {{"ab, cde.", 0.72f},
                          {"Olá!", 0.56f},
                          {"a-b;c", 0.2f + 0.02f + 0.3f + 0.02f + 0.1f + 0.02f},
                          {"x", 0.22f}};
    for (const Case& c : cases)
        EXPECT_NEAR(DialogueManager::TypingSeconds(c.text), c.seconds, 1e-5f) << c.text;

    // And the routine itself, in fine frames: "ab, cde." shows whole once its last character is
    // in, but the routine runs on through the full stop's pause: still typing at 0.71 s, done by 0.73 s.
    DialogueManager::StartConversation(Convo("en/three"));
    const float dt = 0.001f;
    Seconds(0.41f, dt);
    EXPECT_EQ(Text(), "ab, cde");
    Seconds(0.30f, dt);
    EXPECT_TRUE(box().IsTyping());
    EXPECT_EQ(Text(), "ab, cde.");
    Seconds(0.02f, dt);
    EXPECT_FALSE(box().IsTyping());
    EXPECT_EQ(Text(), "ab, cde.");
}

// The pauses are kept on one clock: a frame shows every character whose time has come, so a line
// takes its time at any frame rate instead of rounding each short pause up to whole frames.
TEST_F(DialogueWorld, TypingTakesTheSameTimeAtAnyFrameRate) {
    for (const float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        const float dt = 1.0f / fps;
        DialogueManager::StartConversation(Convo("en/three"));
        int frames = 0;
        while (box().IsTyping() && frames < 1000) {
            game->Frames(1, dt);
            ++frames;
        }
        const float took = static_cast<float>(frames) * dt;
        EXPECT_GE(took, 0.72f - 1e-4f);
        EXPECT_LE(took, 0.72f + dt + 1e-4f);
        EXPECT_EQ(Text(), "ab, cde.");
        box().SkipConversation();
    }
}

TEST_F(DialogueWorld, TypingFreezesWithGameTime) {
    DialogueManager::StartConversation(Convo("en/three"));
    engine().time.timeScale = 0.0f;
    Seconds(2.0f);
    EXPECT_TRUE(box().IsTyping());
    EXPECT_EQ(Text(), "");
    engine().time.timeScale = 1.0f;
    Seconds(1.0f);
    EXPECT_EQ(Text(), "ab, cde.");
}

TEST_F(DialogueWorld, LineEventsFireAsTheLineStartsNotWhenItIsTyped) {
    DialogueManager::StartConversation(Convo("en/three"));
    EXPECT_TRUE(Flipped());
    EXPECT_EQ(Text(), "");
}

TEST_F(DialogueWorld, ALineWithoutPortraitHidesItButKeepsTheLastSize) {
    ui::Image& portrait = *box().speakerSprite;
    DialogueManager::StartConversation(Convo("en/faces"));
    EXPECT_EQ(portrait.sprite, "t/wide");
    EXPECT_FLOAT_EQ(portrait.color.a, 1.0f);
    const glm::vec2 size = portrait.gameObject().GetComponent<ui::RectTransform>()->RectSize();
    EXPECT_EQ(size, glm::vec2(8.0f, 2.0f));  // the sprite's pixels

    box().ReadNext();
    box().ReadNext();
    EXPECT_FLOAT_EQ(portrait.color.a, 0.0f);
    EXPECT_EQ(glm::vec3(portrait.color), glm::vec3(1.0f, 0.0f, 1.0f));  // red, green and blue kept
    EXPECT_EQ(portrait.gameObject().GetComponent<ui::RectTransform>()->RectSize(), size);
}

TEST_F(DialogueWorld, SpaceStandsForTheNavigationButtonWhileOpen) {
    Press(Key::Space);  // nothing open: nothing happens
    EXPECT_FALSE(box().IsOpen());
    DialogueManager::StartConversation(Convo("en/one"));
    Press(Key::Space);
    EXPECT_EQ(Text(), "Hi.");
    Press(Key::Space);
    EXPECT_FALSE(box().IsOpen());
    EXPECT_TRUE(Flipped());
}

TEST_F(DialogueWorld, SkipClosesAtOnceAndFiresTheEnd) {
    DialogueManager::StartConversation(Convo("en/three"));  // flips once as line 1 starts
    box().SkipConversation();
    EXPECT_FALSE(box().IsOpen());
    EXPECT_FALSE(box().IsTyping());
    EXPECT_FALSE(Flipped());  // and back again at the end
}

TEST_F(DialogueWorld, ANewConversationReplacesTheOneTypingWithoutItsEnd) {
    DialogueManager::StartConversation(Convo("en/three"));
    EXPECT_TRUE(Flipped());
    DialogueManager::StartConversation(Convo("en/faces"));
    EXPECT_TRUE(Flipped());  // the first one's end did not fire
    EXPECT_EQ(box().currentConvo.name, "en/faces");
    Seconds(1.0f);
    EXPECT_EQ(Text(), "Look.");
}

TEST_F(DialogueWorld, ASecondBoxRemovesItself) {
    DialogueManager* first = DialogueManager::instance;
    GameObject* extra = engine().CreateObject("Second Box");
    extra->AddComponent<DialogueManager>();
    game->Frames(1);
    EXPECT_EQ(DialogueManager::instance, first);
    EXPECT_EQ(engine().Find("Second Box"), nullptr);
}

TEST_F(DialogueWorld, TheTableStartsByIndexAndLanguage) {
    auto* table = engine().FindObjectOfType<ConversationStarter>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->convs.size(), 9u);
    ASSERT_EQ(table->convsPt.size(), 9u);

    table->StartConversation(1, 2);  // no such language: the box stays as it was
    EXPECT_FALSE(box().IsOpen());
    EXPECT_FALSE(box().currentConvo);
    table->StartConversation(9, 0);  // no such entry
    EXPECT_FALSE(box().IsOpen());

    table->StartConversation(1, 1);
    EXPECT_EQ(box().currentConvo.name, "pt/three");
    EXPECT_EQ(table->dM.get(), &box());
    table->StartConversation(2, 0);
    EXPECT_EQ(box().currentConvo.name, "en/faces");
}

TEST_F(DialogueWorld, TesterPicksByDeviceLanguageOnlyOnTheTouchBuild) {
    struct Case {
        const char* device;
        bool touch;
        const char* started;
        int locale;
    };
    const Case cases[] = {{"Portuguese", true, "pt/one", 1},
                          {"Portuguese", false, "en/three", 0},
                          {"English", true, "en/three", 0}};
    for (const Case& c : cases) {
        SetUp();
        engine().touchBuild = c.touch;
        engine().device.SetDeviceLanguage(c.device);
        engine().device.SelectLocale(1 - c.locale);
        GameObject* go = engine().CreateObject("Tester");
        auto* tester = go->AddComponent<Tester>();
        tester->convo = {"en/three", &Convo("en/three")};
        tester->convoPt = {"pt/one", &Convo("pt/one")};
        game->Frames(1);
        EXPECT_EQ(box().currentConvo.name, c.started) << c.device << " " << c.touch;
        EXPECT_EQ(engine().device.SelectedLocale(), c.locale);
    }
}

}  // namespace
}  // namespace rw
