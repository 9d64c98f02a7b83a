// The dynamic value's tests: true and false only for booleans, numbers only for
// numbers, typed equality, the text form of numbers; and the game attributes.

#include "Fixture.h"

#include <limits>
#include "tests/TestNames.h"

namespace tarvex::coretest {
namespace {

struct ValueCase {
    const char* name;
    Value value;
    // Both are false for a value that is not a boolean, so isFalse is not the opposite of isTrue.
    bool isTrue, isFalse;
    double number;
    std::string text;
};

std::ostream& operator<<(std::ostream& os, const ValueCase& c) { return os << c.name; }

class DynamicTests : public ::testing::TestWithParam<ValueCase> {};

TEST_P(DynamicTests, TruthNumberAndText) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(c.value.isTrue(), c.isTrue) << c.name;
    EXPECT_EQ(c.value.isFalse(), c.isFalse) << c.name;
    EXPECT_EQ(c.value.asNumber(), c.number) << c.name;
    EXPECT_EQ(c.value.toString(), c.text) << c.name;
    EXPECT_EQ(Std::string(c.value), c.text) << c.name;
}

// Text that looks like another kind is not converted: "true" is not true and "5" counts as 0. A
// null text pointer becomes nothing, not empty text. Negative zero passes the number check with
// either sign, since -0.0 == 0, so its text "0" is what pins it down. The sum 0.1 + 0.2 needs 17
// digits to read back as the same double.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DynamicTests,
    ::testing::Values(ValueCase{"true", Value(true), true, false, 0, "true"},
                      ValueCase{"false", Value(false), false, true, 0, "false"},
                      ValueCase{"nothing", Value(), false, false, 0, "null"},
                      ValueCase{"null text pointer", Value(static_cast<const char*>(nullptr)), false, false, 0, "null"},
                      ValueCase{"one", Value(1), false, false, 1, "1"},
                      ValueCase{"zero", Value(0), false, false, 0, "0"},
                      ValueCase{"seven", Value(7.0), false, false, 7, "7"},
                      ValueCase{"a half", Value(0.5), false, false, 0.5, "0.5"},
                      ValueCase{"negative whole", Value(-3), false, false, -3, "-3"},
                      ValueCase{"negative zero", Value(-0.0), false, false, 0, "0"},
                      ValueCase{"large whole", Value(123456789.0), false, false, 123456789, "123456789"},
                      ValueCase{"shortest round trip", Value(0.1 + 0.2), false, false, 0.1 + 0.2, "0.30000000000000004"},
                      ValueCase{"a tenth", Value(2.1), false, false, 2.1, "2.1"},
                      ValueCase{"text true", Value("true"), false, false, 0, "true"},
                      ValueCase{"text number", Value("5"), false, false, 0, "5"},
                      ValueCase{"empty text", Value(""), false, false, 0, ""}),
    testnames::ByName());

// Whole and fractional numbers are one kind, so 7 equals 7.0, but 0, false and nothing are three
// different values. Lists compare item by item, so the order counts.
TEST(DynamicEquality, IsTyped) {
    EXPECT_EQ(Value(7), Value(7.0));
    EXPECT_EQ(Value(), Value(nullptr));
    EXPECT_EQ(Value("a"), Value(std::string("a")));
    EXPECT_NE(Value(0), Value(false));
    EXPECT_NE(Value(0), Value());
    EXPECT_NE(Value(false), Value());
    EXPECT_NE(Value(7), Value("7"));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(""), Value());
    EXPECT_EQ(Value::list({1, "a"}), Value::list({1, "a"}));
    EXPECT_NE(Value::list({1, "a"}), Value::list({"a", 1}));
}

// C++ leaves the conversion of NaN or an out-of-range double to int undefined, so Int has to deal
// with both before it casts: NaN gives 0 and 1e12 stops at the largest int. Truncation goes
// towards zero, which turns -2.7 into -2 and not -3.
TEST(DynamicNumbers, IntegerPartTruncatesAndStaysInRange) {
    EXPECT_EQ(Std::Int(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Std::Int(-2.7), -2);
    EXPECT_EQ(Std::Int(1e12), 2147483647);
}

class GameAttributes : public CoreTest {};

TEST_F(GameAttributes, DefaultsFromTheDataExactNamesMissingIsNothing) {
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(3));
    EXPECT_TRUE(Engine::getGameAttribute("1player").isTrue());
    EXPECT_TRUE(Engine::getGameAttribute("lives").isNull()) << "names are exact";
    EXPECT_TRUE(Engine::getGameAttribute("Player 2 x").isNull());
    EXPECT_TRUE(Engine::getGameAttribute("Health").isNull());
    EXPECT_FALSE(Engine::getGameAttribute("Health").isTrue());
    EXPECT_FALSE(Engine::getGameAttribute("Health").isFalse());
    EXPECT_EQ(Engine::getGameAttribute("Health").asNumber() - 10, -10) << "nothing counts as 0 in arithmetic";

    // Both are set before start(), so they have to survive the start as well as the scene change.
    // Lives turns from a number into a boolean: the default from the data does not fix an
    // attribute's kind.
    Engine::setGameAttribute("Health", 20);
    Engine::setGameAttribute("Lives", false);
    start();
    Script::switchScene(kMenu, nullptr, nullptr);
    engine().step();
    ASSERT_EQ(Script::getCurrentSceneName(), "Menu");
    EXPECT_EQ(Engine::getGameAttribute("Health"), Value(20)) << "attributes outlive scenes";
    EXPECT_TRUE(Engine::getGameAttribute("Lives").isFalse());
}

}  // namespace
}  // namespace tarvex::coretest
