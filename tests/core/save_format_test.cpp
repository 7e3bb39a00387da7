// The stored form of the save record: XML text, cipher and Base64, and reading damaged input.
#include <gtest/gtest.h>

#include <climits>

#include "core/save_helper.h"

namespace rw {
namespace {

// A passphrase of the tests' own, so the vectors hold whatever the build's setting is.
constexpr const char* kPass = "Ab3$xY9!";

// Pins the exact text: element order, two-space indent, LF line ends, and nothing after the
// closing tag. Any change to the writer's layout or to a default shows up here as a text
// difference, and the cipher vectors further down rest on the same layout.
TEST(SaveText, GoldenTextOfARecordWithANameNeedingEscapes) {
    SaveState s;
    // In element text the writer escapes the angle brackets and the ampersand but leaves double
    // quotes as they are.
    s.name = "<Ana & \"Zé\">";
    s.totalGold = -7;
    s.diedOnce = true;
    // Empty skill slots show as 10 in the text, so 3 in the middle slot proves that the three
    // slots are not mixed up.
    s.equippedSkill2 = 3;
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
        "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <name>&lt;Ana &amp; \"Zé\"&gt;</name>\n"
        "  <totalGold>-7</totalGold>\n"
        "  <potions>0</potions>\n"
        "  <mpPotions>0</mpPotions>\n"
        "  <swordLevel>0</swordLevel>\n"
        "  <healthLevel>0</healthLevel>\n"
        "  <bowLevel>0</bowLevel>\n"
        "  <atk>1</atk>\n"
        "  <mag>1</mag>\n"
        "  <end>1</end>\n"
        "  <dex>1</dex>\n"
        "  <spe>1</spe>\n"
        "  <maxPotions>5</maxPotions>\n"
        "  <highestWave>0</highestWave>\n"
        "  <highestAbyssWave>0</highestAbyssWave>\n"
        "  <portalLevel>0</portalLevel>\n"
        "  <circles>0</circles>\n"
        "  <enterWave>0</enterWave>\n"
        "  <bagLevel>1</bagLevel>\n"
        "  <buyedTeleport>false</buyedTeleport>\n"
        "  <equippedSkill1>10</equippedSkill1>\n"
        "  <equippedSkill2>3</equippedSkill2>\n"
        "  <equippedSkill3>10</equippedSkill3>\n"
        "  <s2unlocked>false</s2unlocked>\n"
        "  <s3unlocked>false</s3unlocked>\n"
        "  <firstTime>true</firstTime>\n"
        "  <enteredPortal>false</enteredPortal>\n"
        "  <diedOnce>true</diedOnce>\n"
        "  <talkWithSmith>false</talkWithSmith>\n"
        "  <talkWithSage>false</talkWithSage>\n"
        "  <talkWithShop>false</talkWithShop>\n"
        "  <diedTo1Boss>false</diedTo1Boss>\n"
        "  <defeated1Boss>false</defeated1Boss>\n"
        "  <defeated10Boss>false</defeated10Boss>\n"
        "  <nBossesDefeated>0</nBossesDefeated>\n"
        "  <systemLanguage>0</systemLanguage>\n"
        "  <controlType>0</controlType>\n"
        "  <bgmMuted>false</bgmMuted>\n"
        "  <sfxMuted>false</sfxMuted>\n"
        "  <isDevBuild>false</isDevBuild>\n"
        "  <paused>false</paused>\n"
        "</SaveState>";
    EXPECT_EQ(Helper::Serialize(s), expected);
    // Reads the literal rather than the writer's output, so the reader is held to the fixed text
    // on its own. A mistake shared by both directions could otherwise cancel out.
    const SaveRead back = Helper::Deserialize(expected);
    // The assertion has to come before the dereference below: a failed read leaves the state
    // empty, and the reason is then in the error.
    ASSERT_TRUE(back.state) << back.error;
    EXPECT_EQ(*back.state, s);
}

TEST(SaveText, AbsentNameWritesNoElementAndReadsBackAbsent) {
    SaveState s;
    const std::string text = Helper::Serialize(s);
    // The search text has no closing bracket, so it would catch a full element as well as the
    // short empty form.
    EXPECT_EQ(text.find("<name"), std::string::npos);
    const SaveRead back = Helper::Deserialize(text);
    ASSERT_TRUE(back.state);
    EXPECT_FALSE(back.state->name.has_value());
    // An empty name is a present one: it keeps its (empty) element.
    s.name = "";
    // The empty form is one self-closing tag with a space before the slash.
    EXPECT_NE(Helper::Serialize(s).find("<name />"), std::string::npos);
    // Comparing with an optional that holds an empty string keeps the two cases apart: a name read
    // back as absent would not be equal to it.
    EXPECT_EQ(Helper::Deserialize(Helper::Serialize(s)).state->name, std::optional<std::string>(""));
}

TEST(SaveText, MissingElementsKeepDefaultsAndUnknownOnesAreIgnored) {
    // Declared encoding, element order and foreign elements do not matter; names match exactly.
    const SaveRead r = Helper::Deserialize(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
        "<SaveState><highestWave>42</highestWave><future>9</future><TotalGold>5</TotalGold>"
        "<totalGold>  +12\n</totalGold><firstTime>0</firstTime><firstTime>1</firstTime></SaveState>");
    ASSERT_TRUE(r.state) << r.error;
    EXPECT_EQ(r.state->highestWave, 42);
    // White space around a number and a leading plus sign are accepted, so "  +12" followed by a
    // line break reads as 12.
    EXPECT_EQ(r.state->totalGold, 12);
    EXPECT_EQ(r.state->bagLevel, 1) << "a new record's bag starts at level 1, as the game state's";
    EXPECT_TRUE(r.state->firstTime);  // the last of repeated elements wins
    // Unknown elements, repeated elements, missing ones and booleans written as 0 or 1 are all
    // normal input and give no warning. Warnings are for values that could not be taken as
    // written.
    EXPECT_TRUE(r.warnings.empty());
}

// Two kinds of bad number behave differently. One that is out of range is clamped to the nearest
// int limit, so 2147483648 becomes INT_MAX, while text that is no whole number leaves the default
// of 0. Both give a warning, and neither makes the read fail.
TEST(SaveText, AFieldThatDoesNotFitKeepsItsDefaultAndTheOthersStillRead) {
    struct Case {
        // A complete element, pasted unchanged into the record below.
        const char* element;
        int expectedGold;
        // Whether the gold element adds a warning of its own, on top of the one that the bad
        // boolean causes in each case.
        bool warns;
    };
    const Case cases[] = {
        {"<totalGold>2147483647</totalGold>", INT_MAX, false},
        {"<totalGold>-2147483648</totalGold>", INT_MIN, false},
        {"<totalGold>2147483648</totalGold>", INT_MAX, true},
        {"<totalGold>-99999999999999999999999</totalGold>", INT_MIN, true},
        {"<totalGold>lots</totalGold>", 0, true},
        {"<totalGold>12abc</totalGold>", 0, true},
        {"<totalGold>1.5</totalGold>", 0, true},
        {"<totalGold></totalGold>", 0, true},
        {"<totalGold>+-3</totalGold>", 0, true},
    };
    for (const Case& c : cases) {
        // The tested element stands between two good fields. Potions before it and mag after it
        // show that a bad value neither undoes what was read nor stops the reading.
        const std::string text = std::string("<SaveState><potions>4</potions>") + c.element +
                                 "<diedOnce>yes</diedOnce><mag>3</mag></SaveState>";
        const SaveRead r = Helper::Deserialize(text);
        ASSERT_TRUE(r.state) << c.element;
        EXPECT_EQ(r.state->totalGold, c.expectedGold) << c.element;
        EXPECT_EQ(r.state->potions, 4) << c.element;
        EXPECT_EQ(r.state->mag, 3) << c.element;
        EXPECT_FALSE(r.state->diedOnce) << "\"yes\" is no boolean; keeps the default";
        // The bad diedOnce gives one warning every time, so a good gold value makes 1 in all and a
        // bad one makes 2.
        EXPECT_EQ(r.warnings.size(), c.warns ? 2u : 1u) << c.element;
    }
}

TEST(SaveText, NamesWithCharactersXmlCannotHoldStillMakeAReadableRecord) {
    SaveState s;
    s.totalGold = 99;
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and the letter b is one. The input mixes control characters, a CR LF pair, a lone FF byte, a
    // C3 lead byte with no valid continuation, the non-character U+FFFE and a valid four-byte
    // character.
    s.name = std::string(
                 "A\x01"
                 "b\x1F\r\nc\xFF\xC3(d\xEF\xBF\xBE") +
             "\xF0\x9F\x97\xA1";
    const std::string text = Helper::Serialize(s);
    const SaveRead back = Helper::Deserialize(text);
    ASSERT_TRUE(back.state) << back.error;
    // The gold is written after the name, so reading 99 shows that the cleaned name did not spoil
    // the rest of the text.
    EXPECT_EQ(back.state->totalGold, 99);
    // Controls dropped, CR LF as LF, bad bytes as U+FFFD, the non-character dropped, the rest kept.
    EXPECT_EQ(back.state->name,
              std::optional<std::string>("Ab\nc\xEF\xBF\xBD\xEF\xBF\xBD(d\xF0\x9F\x97\xA1"));
    // Cleaning has to be stable: a name that has been through it once must come out the same the
    // second time, or a record would change with each load and save.
    EXPECT_EQ(Helper::Serialize(*back.state), text) << "writing again changes nothing";
}

// Unlike a bad field value, broken structure fails the whole read: empty input, plain text, a
// mismatched end tag, a different root element, or a declaration with no root. The caller gets no
// state and a non-empty error, not a record full of defaults.
TEST(SaveText, TextThatIsNotARecordFailsWithAReason) {
    for (const char* bad :
         {"", "not xml", "<SaveState><totalGold>1</SaveState>", "<Other/>", "<?xml version=\"1.0\"?>"}) {
        const SaveRead r = Helper::Deserialize(bad);
        EXPECT_FALSE(r.state) << bad;
        EXPECT_FALSE(r.error.empty()) << bad;
    }
}

TEST(SaveCipher, HandMadeVectorBothWays) {
    // Made with a separate command-line cipher tool and checked with an independent implementation: key =
    // MD5("Ab3$xY9!"), two-key Triple DES, ECB.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
        "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <name>Ana &amp; Z\xC3\xA9</name>\n"
        "  <totalGold>1234</totalGold>\n"
        "  <diedOnce>true</diedOnce>\n"
        "</SaveState>";
    const std::string stored =
        "eAPJ9SzSjY//hQ7L5T3Yq84sqaD8t3U7RY2qjzhW9icpisQKrSDcvD3jUQLLUemJJ17FTjKs+1mJsE3opdelpJ+7byuEXiMWrUi/"
        "vjEFfLKjts8h7mVMIgr1gLBWOgq94G7p0HEcpl5sbpHRTjyS7ty+TDH/"
        "kprsb2l+m0rQfZm4Y7VW1viBkuAy5hse1ekttvcVOWf2UAEr"
        "rLFwD5vUDySbPmbydC/+MojK5boAKhLN3r4ErZm448cG4rkf4xuC6J2wOuJc6JfHBuK5H+MbgpDKUh1OQG/"
        "JiuY6mOULlubhGK73fD7g"
        "t9GIq9bEcPtznjFB64d71erh3zvvJZXb6A==";
    // Comparing with a fixed value in both directions matters because a round trip alone would
    // still pass if key derivation or padding changed on both sides, and records already stored
    // would then be unreadable.
    EXPECT_EQ(Helper::Encrypt(xml, kPass), stored);
    EXPECT_EQ(Helper::Decrypt(stored, kPass), xml);
    // Runs the whole reading path, from Base64 through the cipher to the XML parser, on a record
    // that has only three fields.
    const SaveRead r = Helper::ReadStored(stored, kPass);
    ASSERT_TRUE(r.state) << r.error;
    EXPECT_EQ(r.state->name, std::optional<std::string>("Ana & Z\xC3\xA9"));
    EXPECT_EQ(r.state->totalGold, 1234);
    EXPECT_TRUE(r.state->diedOnce);
    // The text has no firstTime element, so this is the default of a new record.
    EXPECT_TRUE(r.state->firstTime);
}

TEST(SaveCipher, AFullRecordFromAnotherWriterReadsBackFieldForField) {
    // Every field set away from its default, laid out with CR LF line ends, enciphered by an
    // independent Triple DES implementation with the tests' passphrase.
    const char* values[][2] = {
        {"name", "Zo\xC3\xAB &lt;Ana&gt; &amp; Co"},
        {"totalGold", "2147483647"},
        {"potions", "3"},
        {"mpPotions", "2"},
        {"swordLevel", "14"},
        {"healthLevel", "12"},
        {"bowLevel", "9"},
        {"atk", "31"},
        {"mag", "22"},
        {"end", "18"},
        {"dex", "7"},
        {"spe", "5"},
        {"maxPotions", "8"},
        {"highestWave", "57"},
        {"highestAbyssWave", "104"},
        {"portalLevel", "10"},
        {"circles", "5"},
        {"enterWave", "51"},
        {"bagLevel", "4"},
        {"buyedTeleport", "true"},
        {"equippedSkill1", "3"},
        {"equippedSkill2", "9"},
        {"equippedSkill3", "10"},
        {"s2unlocked", "true"},
        {"s3unlocked", "false"},
        {"firstTime", "false"},
        {"enteredPortal", "true"},
        {"diedOnce", "true"},
        {"talkWithSmith", "true"},
        {"talkWithSage", "true"},
        {"talkWithShop", "false"},
        {"diedTo1Boss", "true"},
        {"defeated1Boss", "true"},
        {"defeated10Boss", "false"},
        {"nBossesDefeated", "5"},
        {"systemLanguage", "1"},
        {"controlType", "1"},
        {"bgmMuted", "true"},
        {"sfxMuted", "false"},
        {"isDevBuild", "false"},
        {"paused", "false"},
    };
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
        "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n";
    // Values are pasted in as they stand, which is why the name in the table is already escaped.
    // The rows must stay in the writer's element order, because the text built here is compared
    // with the writer's output further down.
    for (const auto& [field, value] : values)
        xml += std::string("  <") + field + ">" + value + "</" + field + ">\r\n";
    xml += "</SaveState>";
    // ECB enciphers each 8-byte block on its own, so this value starts with the same 43 characters
    // as the shorter vector. The two texts share their first 39 bytes, which is four whole blocks,
    // and differ from the line end after the declaration.
    const std::string stored =
        "eAPJ9SzSjY//hQ7L5T3Yq84sqaD8t3U7RY2qjzhW9icmR7JWfNIg2CaOmIfgYZbFWu+wMrGUnqyIG44V1Bz8tcU7POxQHsXYG4px"
        "y0Xyjn7SSnt120vzN6aWXWCX/pQZxL4O8UwpEj1iZNwWupzx6Y7XL8XmDLKHklkMMlKqHeQNYhmrc9mvvGvJCOAeaBf0leEMUnPy"
        "OjoWr6jYt0DJcHo7Lqd+0LxSLvrrx6nrKNO6Fdm3VRWnyEoJokkQDfp+RJ3/hVQveXCLd3HO9gTp5zgjOd+zXez8qkaVKfmCOINQ"
        "naJPMGwLuRQsn2o4M7KlNOa4Lzf5bCsETGJxZDRUHy/nKOAmyCDXQcFFL07wNASGAXpjR2e91LskuiV+4CCSBlsRusn1+0GAIKqe"
        "NRtxREjlhlPt9GCTSTrlptEUYKnuB79YpCYfOPMfmPIVxZQ87ge/WKQmHzhL+vuclzB+PqqBqL3YlZUly+Lr1Oe6ztAKFIQ0WvI8"
        "rQQCcfQlW+oQmXzwUpadALB1H11YL91THScyDugtSYDKglpU26oGV+S19f86jbr1WU6fzRKnmWVpExEA5c+EZRdEGIXkP6O84rFg"
        "qOq9blDrpsgVupTFqMovsT+iy8TIFqECAcK9dSRFCKEBU7RVex29K28ImQfztb+SpSgmiCOLG84nud7XsZGmogQXxX5ugZTChTyO"
        "IdB99rb8F6MKEW4ufWo1Coe81POApWYCWz/cr5yDID/0IvtKbmFMz5h/Rg9xtzsBjqOGIufswgZ3vAwPcbc7AY6jhqma4gCU3M05"
        "6EWLQs1Kd0rFPfHqs1wmJceFyXK1vvJ6KV7cL1AMAGYWfgS/ZWEFRiFq9No59Y2MtaZLw/2L3/HJ4ZYH18D3KlRjDV48kePJS/r7"
        "nJcwfj7etuxv3TUJdzFVknPmjt8BZT7f8uDfFwF323p1pXqCydVHh2BIGZ5rdCYvhW8u9M8DmYq3X2llU92I7gZe26jJKWF1TNoP"
        "g+DP/l9j+fdLpk5NsFRpPlXhTmeTtiizHd10Ji+Fby70z4VFdp90Ycer88h0gv43iN6BqmpNTOIUMJKtBImEa5HCkQZHs8CqanaQ"
        "YMZlgAnFioQ7iu3d+vXuW9ILJEnzNsdzg/V7oOoH6eSa+m6srHFar07gxOpT8E+3nKjk9Fq8bNK6dr73WXM91OhjbBfzvKzcbJ6E"
        "vIoW3y4OAoMVVG7EX1Nm/P9YPtsh4JiqTUfs9ZO3n9vq43+GHHxsMKhgJobsclyP6LQ1QaCExuIYESmXYif2I3VhOsIVnHL6Mua3"
        "yis6cQNvH4c4yyqocEhGsziY2O2aoZvuihqXbcCwW8Ex3WqwK4Eq6rCy4H/Ge+5cU8Iby0OFQvq/HAOn9nkYTZV6I/TzPznX/Wrr"
        "mV9YzYKeHts0yzI0fCfXnVGSUHQs7Fk1EDdBuf47ATP6jpKqesyvqYm1esUA5xqXbcCwW8ExyUKk/2AvYUwAWG0iK/L+2e86zeQq"
        "xYFo4Riu93w+4Lc11fi6rumpNcY9rb46lWejZlnln/hOdO7yqIYDbME5ygTmhv5OHBmNRseodZjASo+9Umzf1qAmauH9t5CsxQIa"
        "WXeK3WljxhJEYzs3M+9+9bOybAv1rlsCTaBnsY3Z/pQ49fR7/dx46L4YmxXoN9oFHN7lgXpRfUPh9gcYIRgc05UwQiha/SUrUvQs"
        "8jP42TOCZgLd9fruGd/0SzuxeBcxoAigpq5kgLdFnvcrgay5qWZD3tg7PVvEgXx8tpVLDh0FuQFI9mzPrR+L+eTwj3VYG+pXMxW5"
        "Syf55lh7CRqWh8nm//BXsWO983ZXRKqnNVwN+ciry/UT4F7nJorDObBRl3RS0hFS2PufCnQtqyrNEw35yKvL9RPgSUkx49jJfCzx"
        "39cf4P2GxXI/s9Oop5EgM0FT1LJjhxw24XH8L5ZwVMNIigFAnzuNoe5B/cvvVNU=";
    EXPECT_EQ(Helper::Encrypt(xml, kPass), stored);
    EXPECT_EQ(Helper::Decrypt(stored, kPass), xml);

    // Only fields that differ from a new record are needed here. s3unlocked, talkWithShop,
    // defeated10Boss, sfxMuted, isDevBuild and paused are not assigned, since their stored value,
    // false, is also their default.
    SaveState expected;
    expected.name = "Zo\xC3\xAB <Ana> & Co";
    expected.totalGold = 2147483647;
    expected.potions = 3, expected.mpPotions = 2;
    expected.swordLevel = 14, expected.healthLevel = 12, expected.bowLevel = 9;
    expected.atk = 31, expected.mag = 22, expected.end = 18, expected.dex = 7, expected.spe = 5;
    expected.maxPotions = 8, expected.highestWave = 57, expected.highestAbyssWave = 104;
    expected.portalLevel = 10, expected.circles = 5, expected.enterWave = 51, expected.bagLevel = 4;
    expected.buyedTeleport = true;
    expected.equippedSkill1 = 3, expected.equippedSkill2 = 9, expected.equippedSkill3 = 10;
    expected.s2unlocked = true, expected.firstTime = false, expected.enteredPortal = true;
    expected.diedOnce = expected.talkWithSmith = expected.talkWithSage = true;
    expected.diedTo1Boss = expected.defeated1Boss = true;
    expected.nBossesDefeated = 5, expected.systemLanguage = 1, expected.controlType = 1;
    expected.bgmMuted = true;
    const SaveRead r = Helper::ReadStored(stored, kPass);
    ASSERT_TRUE(r.state) << r.error;
    // This also guards the gold value: 2147483647 is what an overflowing number would be clamped
    // to, and only the missing warning shows that it was read exactly.
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(*r.state, expected);
    // Our writer lays out the same record with the same bytes, line ends apart.
    std::string lf = xml;
    // Each pass erases one character at the match, the CR, and keeps the LF. The pairs run out, so
    // the loop ends.
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    EXPECT_EQ(Helper::Serialize(expected), lf);
    // A byte-order mark in front of the text does not stop it reading.
    const SaveRead marked = Helper::Deserialize("\xEF\xBB\xBF" + xml);
    ASSERT_TRUE(marked.state) << marked.error;
    EXPECT_EQ(*marked.state, expected);
}

TEST(SaveCipher, PaddingAlwaysAddsBetweenOneByteAndAWholeBlock) {
    // The same tool's output for 8 bytes and for nothing: a full block of padding each time.
    EXPECT_EQ(Helper::Encrypt("12345678", kPass), "uO95lA3gm6jU8pT/PuG+gQ==");
    EXPECT_EQ(Helper::Encrypt("", kPass), "1PKU/z7hvoE=");
    // Lengths 0 to 17 cross two block boundaries: 0 to 7 give 8 bytes, 8 to 15 give 16, and 16 and
    // 17 give 24.
    for (std::size_t n = 0; n <= 17; ++n) {
        const auto b64 = Helper::Encrypt(std::string(n, 'x'), kPass);
        ASSERT_TRUE(b64);
        // The stored value is one unbroken line, although the reader also accepts line breaks.
        EXPECT_EQ(b64->find('\n'), std::string::npos);
        // Counts the trailing equals signs, each of which stands for one byte missing from the
        // last group of three.
        const std::size_t pad = b64->size() - b64->find_last_not_of('=') - 1;
        // Works out the cipher length from the Base64 alone. For n = 8 there are 24 characters
        // with two equals signs, so 24 / 4 * 3 - 2 = 16, which matches (8 / 8 + 1) * 8.
        const std::size_t bytes = b64->size() / 4 * 3 - pad;
        EXPECT_EQ(bytes, (n / 8 + 1) * 8) << n << " bytes of text";
        EXPECT_EQ(Helper::Decrypt(*b64, kPass), std::string(n, 'x'));
    }
}

// No passphrase is passed, so both calls use the build's setting. That may vary, so only the round
// trip is checked and no fixed stored value.
TEST(SaveCipher, DefaultRecordRoundTripsWithTheBuildPassphrase) {
    SaveState s;
    const auto stored = Helper::WriteStored(s);
    ASSERT_TRUE(stored);
    const SaveRead r = Helper::ReadStored(*stored);
    ASSERT_TRUE(r.state) << r.error;
    EXPECT_EQ(*r.state, s);
}

TEST(SaveCipher, DamagedValuesFailWithAReason) {
    // The 21 bytes of text are padded to 24, which makes exactly 32 Base64 characters with no
    // equals signs. The cut-down case below relies on this.
    const std::string good = *Helper::Encrypt("some text of a record", kPass);
    struct Case {
        std::string value;
        // A fragment to look for in the error, so each case shows which check turned the value
        // away while the full wording stays free to change.
        const char* why;
    };
    // The first four are not well-formed Base64: empty, outside the alphabet, a length that is no
    // multiple of four, and an equals sign in the middle. The last two decode, but to 3 and 21
    // bytes, neither of which is a multiple of 8.
    const Case cases[] = {
        {"", "not Base64"},
        {"@@@@", "not Base64"},
        {"abc", "not Base64"},
        {"ab=c", "not Base64"},
        {"AAAA", "whole number of cipher blocks"},
        {good.substr(0, good.size() - 4), "whole number of cipher blocks"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Helper::Decrypt(c.value, kPass, &error)) << c.value;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.value << ": " << error;
    }
    std::string error;
    // The value itself is well formed, so it passes the Base64 and block-length checks, and only
    // the wrong key can make it fail. The message has to point to the passphrase.
    EXPECT_FALSE(Helper::Decrypt(good, "Wrong!!!", &error));
    EXPECT_NE(error.find("passphrase"), std::string::npos) << error;
    // Line breaks inside the Base64 are tolerated.
    EXPECT_EQ(Helper::Decrypt(good.substr(0, 8) + "\r\n" + good.substr(8), kPass), "some text of a record");
}

}  // namespace
}  // namespace rw
