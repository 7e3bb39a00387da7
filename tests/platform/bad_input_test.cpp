// Data that no field can hold is refused with its file, its JSON path and what was expected,
// never a crash: numbers past their type, text that is not UTF-8, nesting past the limit.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/data_files.h"
#include "platform/data_format.h"
#include "test_support.h"

namespace rw {

// Has one field for each kind of value the table below upsets: a whole number, a float, a flag and
// a vector of two floats. Registering it lets a scene file name it as a component's type.
class InputGauge : public Component {
  public:
    int level = 0;
    float speed = 1.0f;
    bool lit = false;
    glm::vec2 pull{0.0f};
};
RW_COMPONENT(InputGauge) {
    RW_FIELD(level);
    RW_FIELD(speed);
    RW_FIELD(lit);
    RW_FIELD(pull);
}

namespace {

// No scene in the table: a scene file that fails as a whole is its one fault.
const char* kTable = R"({"format": 1, "scenes": []})";

// Depth 3 gives [[[]]]. The brackets balance, so nesting is the one thing wrong with the text. It
// is made by repeating characters, so 300,000 levels need no recursion here.
std::string Deep(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Each turn opens an object and a list inside it, so 10,000 turns nest about 20,000 levels, far
// past the limit of 200. The second loop closes them inside out, list first and then object.
std::string DeepChildren(std::size_t depth) {
    std::string s;
    for (std::size_t i = 0; i < depth; ++i) s += R"({"name": "C", "children": [)";
    s += R"({"name": "Leaf"})";
    for (std::size_t i = 0; i < depth; ++i) s += "]}";
    return s;
}

// The argument is what follows the type in the scene's single component, so a bad value's path
// starts with /objects/0/components/0/. The text put before it is 78 characters long, and the
// UTF-8 case depends on that: 11 more characters run up to the end of "tru, which puts the bad
// byte at column 90. Changing this wrapper moves that column.
std::string Scene(const std::string& components) {
    return R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "InputGauge", )" + components +
           "}]}]}";
}

TEST(BadInputTest, ValuesNoFieldCanHoldAreReportedWithTheirPath) {
    const std::string at = "data/scenes/main.json: /objects/0/components/0/";
    const struct {
        const char* what;
        std::string scene;
        // Empty for the two nesting cases, which are matched by parts of the message instead of
        // the whole line.
        std::string fault;
    } cases[] = {
        {"past a double", Scene(R"("speed": 1e400)"),
         at + "speed: expected a number within the range of a double, found 1e400"},
        {"past a double in a list", Scene(R"("pull": [0, -1e400])"),
         at + "pull/1: expected a number within the range of a double, found -1e400"},
        {"past a float", Scene(R"("speed": 1e39)"),
         at + "speed: expected a number within the range of a float, found number 1e+39"},
        {"past a float in a vector", Scene(R"("pull": [0, -1e39])"),
         at + "pull: expected [x, y] within the range of a float, found array [0,-1e+39]"},
        {"past an int, unsigned", Scene(R"("level": 18446744073709551615)"),
         at + "level: expected an integer within 32 bits, found number 18446744073709551615"},
        {"past an int", Scene(R"("level": -2147483649)"),
         at + "level: expected an integer within 32 bits, found number -2147483649"},
        {"null", Scene(R"("speed": null)"), at + "speed: expected a number, found null"},
        {"not UTF-8", Scene("\"lit\": \"tru\xff\""),
         at + "lit: not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 90: "
              "syntax error "
              "while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"tru\xef\xbf\xbd'"},
        {"a value 300,000 deep", Scene("\"pull\": " + Deep(300000)), ""},
        {"children 10,000 deep", R"({"format": 1, "objects": [)" + DeepChildren(10000) + "]}", ""},
    };
    for (const auto& c : cases) {
        const auto faults = test::DataFaults({{"scenes.json", kTable}, {"scenes/main.json", c.scene}});
        // One bad value must give one line, with no follow-up faults. Stopping here also keeps
        // faults[0] from being read out of an empty list.
        ASSERT_EQ(faults.size(), 1u) << c.what;
        if (!c.fault.empty()) {
            EXPECT_EQ(faults[0], c.fault) << c.what;
        } else {
            EXPECT_NE(faults[0].find(": expected at most 200 nested lists and objects"), std::string::npos)
                << c.what << ": " << faults[0].substr(0, 200);
            // Searching backwards from position 0 can match at the start alone, so this asks that
            // the line begins with the scene's file and its first object.
            EXPECT_EQ(faults[0].rfind("data/scenes/main.json: /objects/0/", 0), 0u) << c.what;
        }
    }
}

// -3e38 still fits a float, whose largest value is about 3.4e38, so a check of the float range
// would let it through. The limit of 1000 each way is what catches it.
TEST(BadInputTest, GravityStaysWithinWhatTheWorldCanStep) {
    const auto faults = test::DataFaults({{"physics.json", R"({"format": 1, "gravity": [0, -3e38]})"}});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0],
              "data/physics.json: /gravity: expected [x, y] of at most 1000 each way, found [0, -3e+38]");
}

TEST(BadInputTest, TheFormatVersionIsAWholeNumberThatFits) {
    // 4294967297 read into 32 bits is 1.
    const auto faults = test::DataFaults({{"scenes.json", R"({"format": 4294967297, "scenes": []})"}});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "data/scenes.json: /format: expected format 1, found 4294967297");
}

TEST(BadInputTest, ArtSizesAreCheckedBeforeTheyAreMadeWhole) {
    // Puts one sprite, named s, into an otherwise valid art file.
    const auto art = [](const std::string& sprite) {
        return R"({"format": 1, "pixelsPerUnit": 16, "sprites": {"s": )" + sprite + "}}";
    };
    // The first picture is 1 x 1 and passes the size limit until its scale is applied. The second
    // has a side no int can hold, so the message must show it as the number it was given, 1e+30.
    const struct {
        std::string sprite;
        std::string fault;
    } cases[] = {
        {R"({"rows": ["k"], "palette": {"k": "#ffffff"}, "scale": 2147483647})",
         "data/art/a.json: /sprites/s: expected 1 to 2048 pixels a side after a scale of 1 or more, found 1 "
         "x 1 "
         "at scale 2147483647"},
        {R"({"size": [1e30, 4], "shapes": [{"rect": [0, 0, 1, 1]}]})",
         "data/art/a.json: /sprites/s: expected 1 to 2048 pixels a side after a scale of 1 or more, found "
         "1e+30 x 4 "
         "at scale 1"},
    };
    for (const auto& c : cases) {
        const auto faults = test::DataFaults({{"art/a.json", art(c.sprite)}});
        ASSERT_EQ(faults.size(), 1u) << c.sprite;
        EXPECT_EQ(faults[0], c.fault);
    }
    // A shape far outside its picture paints nothing, and is no undefined conversion.
    EXPECT_TRUE(
        test::DataFaults({{"art/a.json", art(R"({"size": [4, 4], "shapes": [{"rect": [-1e30, -1e30, 3e30,
                                                         1e30]}]})")}})
            .empty());
}

TEST(BadInputTest, TheLayoutToolRefusesNestingPastTheLimit) {
    std::string out, error;
    EXPECT_FALSE(FormatData(Deep(300000), out, error));
    EXPECT_NE(error.find("expected at most 200 nested lists and objects"), std::string::npos) << error;
    // One object around 150 lists makes 151 levels, under the limit of 200, so the same kind of
    // text is accepted when it is shallower.
    EXPECT_TRUE(FormatData("{\"a\": " + Deep(150) + "}", out, error)) << error;
}

}  // namespace
}  // namespace rw
