/*
 * Exercises the number and string filters through direct construction and through scene-data JSON.
 * The numeric tests build filters from literal operands and compare IsMatch with a table or a
 * rule. The fixture tests reset the global type registry and register the binding types first,
 * because reading and writing records and regex matching run against registered state. Together
 * they pin exact comparison, NaN handling, unknown operators, empty patterns and the errors raised
 * by bad patterns or null text.
 */
#include "engine/base/error.h"
#include "engine/reflect/type_registry.h"
#include "engine/serial/record_json.h"
#include "toolkit/binding/binding_types.h"
#include "toolkit/binding/numeric_filter_base.h"
#include "toolkit/binding/string_filter_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Kestrov::Utilities::NumberOperator;
using Kestrov::Utilities::NumericFilterBase;
using Kestrov::Utilities::StringFilterBase;

// Serves in turn as operand, range bound and argument, since NaN compares unequal to everything,
// itself included.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumericFilterBaseTest, ComparesExactlyAsTheOperatorSays) {
    struct Case {
        NumberOperator op;
        double value, min, max, argument;
        bool match;
    };
    using enum NumberOperator;
    // Each row states one filter and one argument. In the third, 0.1f widened to double is about
    // 0.1000000015, not 0.1, so exact equality fails.
    const Case cases[] = {
        {Equal, 0, 0, 0, -0.0, true},
        {NotEqual, 0, 0, 0, -0.0, false},
        {Equal, 0.1, 0, 0, static_cast<double>(0.1f), false}, // no tolerance
        {Greater, 3, 0, 0, 3, false},
        {GreaterOrEqual, 3, 0, 0, 3, true},
        {Less, 3, 0, 0, 2.5, true},
        {LessOrEqual, 3, 0, 0, 3.0000001, false},
        {Greater, 3, 99, 99, 100, true},                    // single-value operators ignore the range
        {RangeInclusiveMinInclusiveMax, 99, 5, 5, 5, true}, // ... and the range ignores value
        {RangeInclusiveMinInclusiveMax, 0, 5, 5, 5.0000001, false},
        {RangeInclusiveMinInclusiveMax, 0, 1, 2, 1, true},
        {RangeInclusiveMinInclusiveMax, 0, 1, 2, 2, true},
        {RangeInclusiveMinInclusiveMax, 5, 10, 0, 5, false}, // not swapped
        {RangeInclusiveMinInclusiveMax, 0, -kNaN, 10, 5, false},
        {Equal, kNaN, 0, 0, 1, false},
        {NotEqual, kNaN, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(NumericFilterBase(c.op, c.value, c.min, c.max).IsMatch(c.argument), c.match);
    }
}

TEST(NumericFilterBaseTest, ANaNArgumentMatchesOnlyNotEqual) {
    // The integers 0 to 6 cover the seven operators, and the wide range shows that even generous
    // bounds do not admit NaN.
    for (int op = 0; op <= 6; ++op) {
        for (const double operand : {0.0, 1.0, kNaN}) {
            const NumericFilterBase filter(static_cast<NumberOperator>(op), operand, -1e300, 1e300);
            EXPECT_EQ(filter.IsMatch(kNaN), static_cast<NumberOperator>(op) == NumberOperator::NotEqual) << op;
        }
    }
}

class ValueFiltersTest : public testing::Test {
protected:
    // The registry is global, so it is emptied before registration and again in TearDown to keep
    // one test's types from reaching the next.
    void SetUp() override {
        engine::TypeRegistry::Global().ResetForTesting();
        Kestrov::RegisterBindingTypes(engine::TypeRegistry::Global());
    }
    void TearDown() override { engine::TypeRegistry::Global().ResetForTesting(); }
};

TEST_F(ValueFiltersTest, AnOperatorOutsideTheEnumerationFromSceneDataMatchesNothing) {
    // Operator 7 is paired with settings that would expose a fallback: 0.0 would satisfy Equal,
    // 1.0 the range, and NaN NotEqual.
    const NumericFilterBase filter =
        engine::ReadRecordJson<NumericFilterBase>(R"({"numberOperator":7,"value":0,"valueMin":-1e9,"valueMax":1e9})");
    for (const double v : {0.0, 1.0, -1.0, kNaN})
        EXPECT_FALSE(filter.IsMatch(v));
    // Comparing positions fixes the field order without fixing how the doubles are printed.
    const std::string json = engine::WriteRecordJson(NumericFilterBase());
    EXPECT_LT(json.find("\"numberOperator\":0,\"value\":"), json.find("\"valueMin\":"));
    EXPECT_LT(json.find("\"valueMin\":"), json.find("\"valueMax\":"));
}

TEST_F(ValueFiltersTest, StringFilterSearchesItsPatternAndAnEmptyPatternNeverMatches) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    // An empty pattern matches nothing, yet "^$" matches empty text, so the special case concerns
    // the pattern and not the text.
    const Case cases[] = {
        {"", "", false},     {"", "abc", false}, {"^$", "", true},    {"abc", "ABC", false},
        {"at", "cat", true}, {"^a", "ab", true}, {"^b", "ab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
        EXPECT_EQ(StringFilterBase(c.pattern).IsMatch(std::string(c.text)), c.match);
    }
    EXPECT_EQ(engine::WriteRecordJson(StringFilterBase()), R"({"regExPattern":""})");
}

TEST_F(ValueFiltersTest, StringFilterFailuresComeFromTheRegexService) {
    // Construction accepts the malformed pattern; the error appears when IsMatch runs.
    const StringFilterBase invalid("(unclosed");
    EXPECT_THROW(invalid.IsMatch(std::string("x")), engine::ArgumentError);
    EXPECT_THROW(invalid.IsMatch(std::string("(unclosed")), engine::ArgumentError); // every time
    // The empty pattern answers false before null text can be refused; with pattern "a" the same
    // null pointer throws.
    EXPECT_FALSE(StringFilterBase().IsMatch(static_cast<const std::string*>(nullptr)));
    EXPECT_THROW(StringFilterBase("a").IsMatch(static_cast<const std::string*>(nullptr)), engine::ArgumentNullError);
}

} // namespace
