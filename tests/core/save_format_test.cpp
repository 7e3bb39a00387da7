// The stored form of the save record: XML text, cipher and Base64, and reading damaged input.
#include <gtest/gtest.h>

#include <climits>

#include "core/save_helper.h"

namespace rw {
namespace {

// A passphrase of the tests' own, so the vectors hold whatever the build's setting is.
constexpr const char* kPass = "Ab3$xY9!";

TEST(SaveText, GoldenTextOfARecordWithANameNeedingEscapes) {
    SaveState s;
    s.name = "<Ana & \"Zé\">";
    s.totalGold = -7;
    s.diedOnce = true;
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
        "  <bagLevel>0</bagLevel>\n"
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
    const SaveRead back = Helper::Deserialize(expected);
    ASSERT_TRUE(back.state) << back.error;
    EXPECT_EQ(*back.state, s);
}

TEST(SaveText, AbsentNameWritesNoElementAndReadsBackAbsent) {
    SaveState s;
    const std::string text = Helper::Serialize(s);
    EXPECT_EQ(text.find("<name"), std::string::npos);
    const SaveRead back = Helper::Deserialize(text);
    ASSERT_TRUE(back.state);
    EXPECT_FALSE(back.state->name.has_value());
    // An empty name is a present one: it keeps its (empty) element.
    s.name = "";
    EXPECT_NE(Helper::Serialize(s).find("<name />"), std::string::npos);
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
    EXPECT_EQ(r.state->totalGold, 12);
    EXPECT_EQ(r.state->bagLevel, 0);
    EXPECT_TRUE(r.state->firstTime);  // the last of repeated elements wins
    EXPECT_TRUE(r.warnings.empty());
}

TEST(SaveText, AFieldThatDoesNotFitKeepsItsDefaultAndTheOthersStillRead) {
    struct Case {
        const char* element;
        int expectedGold;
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
        const std::string text = std::string("<SaveState><potions>4</potions>") + c.element +
                                 "<diedOnce>yes</diedOnce><mag>3</mag></SaveState>";
        const SaveRead r = Helper::Deserialize(text);
        ASSERT_TRUE(r.state) << c.element;
        EXPECT_EQ(r.state->totalGold, c.expectedGold) << c.element;
        EXPECT_EQ(r.state->potions, 4) << c.element;
        EXPECT_EQ(r.state->mag, 3) << c.element;
        EXPECT_FALSE(r.state->diedOnce) << "\"yes\" is no boolean; keeps the default";
        EXPECT_EQ(r.warnings.size(), c.warns ? 2u : 1u) << c.element;
    }
}

TEST(SaveText, NamesWithCharactersXmlCannotHoldStillMakeAReadableRecord) {
    SaveState s;
    s.totalGold = 99;
    s.name = std::string(
                 "A\x01"
                 "b\x1F\r\nc\xFF\xC3(d\xEF\xBF\xBE") +
             "\xF0\x9F\x97\xA1";
    const std::string text = Helper::Serialize(s);
    const SaveRead back = Helper::Deserialize(text);
    ASSERT_TRUE(back.state) << back.error;
    EXPECT_EQ(back.state->totalGold, 99);
    // Controls dropped, CR LF as LF, bad bytes as U+FFFD, the non-character dropped, the rest kept.
    EXPECT_EQ(back.state->name,
              std::optional<std::string>("Ab\nc\xEF\xBF\xBD\xEF\xBF\xBD(d\xF0\x9F\x97\xA1"));
    EXPECT_EQ(Helper::Serialize(*back.state), text) << "writing again changes nothing";
}

TEST(SaveText, TextThatIsNotARecordFailsWithAReason) {
    for (const char* bad :
         {"", "not xml", "<SaveState><totalGold>1</SaveState>", "<Other/>", "<?xml version=\"1.0\"?>"}) {
        const SaveRead r = Helper::Deserialize(bad);
        EXPECT_FALSE(r.state) << bad;
        EXPECT_FALSE(r.error.empty()) << bad;
    }
}

TEST(SaveCipher, HandMadeVectorBothWays) {
    // Made with a separate command-line cipher tool: key = MD5("Ab3$xY9!"), two-key Triple DES, ECB.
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
    EXPECT_EQ(Helper::Encrypt(xml, kPass), stored);
    EXPECT_EQ(Helper::Decrypt(stored, kPass), xml);
    const SaveRead r = Helper::ReadStored(stored, kPass);
    ASSERT_TRUE(r.state) << r.error;
    EXPECT_EQ(r.state->name, std::optional<std::string>("Ana & Z\xC3\xA9"));
    EXPECT_EQ(r.state->totalGold, 1234);
    EXPECT_TRUE(r.state->diedOnce);
    EXPECT_TRUE(r.state->firstTime);
}

TEST(SaveCipher, PaddingAlwaysAddsBetweenOneByteAndAWholeBlock) {
    // The same tool's output for 8 bytes and for nothing: a full block of padding each time.
    EXPECT_EQ(Helper::Encrypt("12345678", kPass), "uO95lA3gm6jU8pT/PuG+gQ==");
    EXPECT_EQ(Helper::Encrypt("", kPass), "1PKU/z7hvoE=");
    for (std::size_t n = 0; n <= 17; ++n) {
        const auto b64 = Helper::Encrypt(std::string(n, 'x'), kPass);
        ASSERT_TRUE(b64);
        EXPECT_EQ(b64->find('\n'), std::string::npos);
        const std::size_t pad = b64->size() - b64->find_last_not_of('=') - 1;
        const std::size_t bytes = b64->size() / 4 * 3 - pad;
        EXPECT_EQ(bytes, (n / 8 + 1) * 8) << n << " bytes of text";
        EXPECT_EQ(Helper::Decrypt(*b64, kPass), std::string(n, 'x'));
    }
}

TEST(SaveCipher, DefaultRecordRoundTripsWithTheBuildPassphrase) {
    SaveState s;
    const auto stored = Helper::WriteStored(s);
    ASSERT_TRUE(stored);
    const SaveRead r = Helper::ReadStored(*stored);
    ASSERT_TRUE(r.state) << r.error;
    EXPECT_EQ(*r.state, s);
}

TEST(SaveCipher, DamagedValuesFailWithAReason) {
    const std::string good = *Helper::Encrypt("some text of a record", kPass);
    struct Case {
        std::string value;
        const char* why;
    };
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
    EXPECT_FALSE(Helper::Decrypt(good, "Wrong!!!", &error));
    EXPECT_NE(error.find("passphrase"), std::string::npos) << error;
    // Line breaks inside the Base64 are tolerated.
    EXPECT_EQ(Helper::Decrypt(good.substr(0, 8) + "\r\n" + good.substr(8), kPass), "some text of a record");
}

}  // namespace
}  // namespace rw
