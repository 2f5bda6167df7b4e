/*
 * Checks the number parsers mostly through tables of text, expected outcome and expected value.
 * Each table loop runs a row through the Try function first, then uses the outcome to pick which
 * exception the throwing twin must raise. NaN and the float range have tests of their own, written
 * out call by call. The output variable in the loops starts at 99, so a failed parse that left it
 * untouched would show up.
 */
#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "engine/base/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Ok means a value, Bad a FormatError and Overflow an OverflowError; the Try functions return
// false for both failures alike.
enum class Outcome { Ok, Bad, Overflow };

// `expected` is read only for Ok rows; failing rows carry 0 as a filler.
struct DoubleCase {
    const char* culture;
    const char* text;
    Outcome outcome;
    double expected;
};

TEST(NumberParseTest, DoublesInTheirCulture) {
    // Group separators count only between the first digit and the decimal separator. So ",5" fails
    // at its first character, and "1,5.2,1" reads as 15.2 with ",1" left over.
    const DoubleCase cases[] = {
        {"", "1234.5", Outcome::Ok, 1234.5},
        {"", "  -12.5e2 \t\n", Outcome::Ok, -1250.0},
        {"", "1,234.5", Outcome::Ok, 1234.5},
        {"", "1,,2", Outcome::Ok, 12.0},
        {"", ".5", Outcome::Ok, 0.5},
        {"", "5.", Outcome::Ok, 5.0},
        {"", "+3", Outcome::Ok, 3.0},
        {"", "1e-2", Outcome::Ok, 0.01},
        {"", "1E+2", Outcome::Ok, 100.0},
        {"", "000.000", Outcome::Ok, 0.0},
        {"", "0.1", Outcome::Ok, 0.1},
        {"", "Infinity", Outcome::Ok, kInf},
        {"", "-Infinity", Outcome::Ok, -kInf},
        {"", "+infinity", Outcome::Ok, kInf},
        {"", "1e-400", Outcome::Ok, 0.0},
        {"", "1e400", Outcome::Overflow, 0},
        {"", "-1e400", Outcome::Overflow, 0},
        {"", "1e99999999999", Outcome::Overflow, 0},
        {"", "", Outcome::Bad, 0},
        {"", "   ", Outcome::Bad, 0},
        {"", "abc", Outcome::Bad, 0},
        {"", "1.2.3", Outcome::Bad, 0},
        {"", "1e", Outcome::Bad, 0},
        {"", "1e+", Outcome::Bad, 0},
        {"", "- 1", Outcome::Bad, 0},
        {"", "1 2", Outcome::Bad, 0},
        {"", ",5", Outcome::Bad, 0},
        {"", ".", Outcome::Bad, 0},
        {"", "-", Outcome::Bad, 0},
        {"", "e5", Outcome::Bad, 0},
        {"", "0x10", Outcome::Bad, 0},
        {"", "1,5.2,1", Outcome::Bad, 0},
        {"", "12-", Outcome::Bad, 0},
        {"de-DE", "1.234,5", Outcome::Ok, 1234.5},
        {"de-DE", "1234,5", Outcome::Ok, 1234.5},
        {"de-DE", "-0,25", Outcome::Ok, -0.25},
        {"de-DE", "1.5", Outcome::Ok, 15.0}, // the point groups in de-DE, as the runtime reads it
        {"de-DE", "1,234.5", Outcome::Bad, 0},
        {"fr-FR", "1 234,5", Outcome::Ok, 1234.5},
        {"fr-FR",
         "1\xE2\x80\xAF"
         "234,5",
         Outcome::Ok, 1234.5},
        {"fr-FR",
         "1\xC2\xA0"
         "234,5",
         Outcome::Ok, 1234.5},
        {"fr-FR", "1.5", Outcome::Bad, 0},
        {"ru-RU", "1 000 000", Outcome::Ok, 1000000.0},
    };
    for (const DoubleCase& c : cases) {
        // Names the culture and the quoted text in a failure message, which makes rows that differ
        // only in white space tell apart.
        SCOPED_TRACE(std::string(c.culture) + " \"" + c.text + "\"");
        const Culture& culture = Culture::Get(c.culture);
        double value = 99;
        bool ok = TryParseDouble(c.text, culture, value);
        EXPECT_EQ(ok, c.outcome == Outcome::Ok);
        if (ok) {
            // The comparison is exact, without a tolerance: the parser has to give the very double
            // the compiler gives for the literal.
            EXPECT_EQ(value, c.expected);
            EXPECT_EQ(ParseDouble(c.text, culture), c.expected);
        } else {
            EXPECT_EQ(value, 0.0);
            if (c.outcome == Outcome::Bad) {
                EXPECT_THROW(ParseDouble(c.text, culture), FormatError);
            } else {
                EXPECT_THROW(ParseDouble(c.text, culture), OverflowError);
            }
        }
    }
}

// NaN compares unequal to itself, so these results cannot sit in the table above and are checked
// with std::isnan.
TEST(NumberParseTest, NotANumberSymbol) {
    double value = 0;
    EXPECT_TRUE(TryParseDouble(" NaN ", Culture::Invariant(), value));
    EXPECT_TRUE(std::isnan(value));
    EXPECT_TRUE(TryParseDouble("nan", Culture::Get("de-DE"), value));
    EXPECT_TRUE(std::isnan(value));
    NumberFormatInfo n;
    // Replacing the symbol shows that it comes from the culture: "nicht" now parses, while "NaN"
    // matches no symbol, has no digit and fails.
    n.nanSymbol = "nicht";
    Culture custom("x-test", n, DateTimeFormatInfo{});
    EXPECT_TRUE(TryParseDouble("nicht", custom, value));
    EXPECT_TRUE(std::isnan(value));
    EXPECT_FALSE(TryParseDouble("NaN", custom, value));
}

// The largest finite float is about 3.4028e38, so 3.4e38 fits and 3.5e38 does not, though both are
// ordinary doubles.
TEST(NumberParseTest, FloatsReadDirectlyAndOverflowPastTheirRange) {
    const Culture& inv = Culture::Invariant();
    float value = 0;
    EXPECT_TRUE(TryParseFloat("0.1", inv, value));
    EXPECT_EQ(value, 0.1f);
    EXPECT_TRUE(TryParseFloat("3.4e38", inv, value));
    EXPECT_EQ(value, 3.4e38f);
    EXPECT_EQ(ParseFloat("2,5", Culture::Get("it-IT")), 2.5f);
    EXPECT_FALSE(TryParseFloat("3.5e38", inv, value));
    // The variable held 3.4e38 from the earlier call, so this shows that a failure resets it.
    EXPECT_EQ(value, 0.0f);
    EXPECT_THROW(ParseFloat("3.5e38", inv), OverflowError);
    EXPECT_EQ(ParseFloat("1,5", inv), 15.0f); // the invariant comma groups
    // A C++ literal suffix is trailing text like any other.
    EXPECT_THROW(ParseFloat("1.5f", inv), FormatError);
}

// `expected` is 64 bits wide so that the Int32 and Int64 tables can share the type.
struct IntCase {
    const char* text;
    Outcome outcome;
    std::int64_t expected;
};

TEST(NumberParseTest, Int32) {
    // The overflow rows hit two different checks: 2147483648 fits the 64-bit accumulator and fails
    // the Int32 limit, while twenty nines exceed the accumulator itself. With an "x" appended the
    // row turns Bad, as malformed text takes precedence over overflow.
    const IntCase cases[] = {
        {"42", Outcome::Ok, 42},
        {"  42 ", Outcome::Ok, 42},
        {"+7", Outcome::Ok, 7},
        {"-0", Outcome::Ok, 0},
        {"00012", Outcome::Ok, 12},
        {"2147483647", Outcome::Ok, 2147483647},
        {"-2147483648", Outcome::Ok, -2147483648LL},
        {"2147483648", Outcome::Overflow, 0},
        {"-2147483649", Outcome::Overflow, 0},
        {"99999999999999999999", Outcome::Overflow, 0},
        {"", Outcome::Bad, 0},
        {"-", Outcome::Bad, 0},
        {"1.0", Outcome::Bad, 0},
        {"1,000", Outcome::Bad, 0},
        {"12a", Outcome::Bad, 0},
        {"0x1", Outcome::Bad, 0},
        {"- 1", Outcome::Bad, 0},
        {"1 2", Outcome::Bad, 0},
        {"99999999999999999999x", Outcome::Bad, 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::int32_t value = 99;
        bool ok = TryParseInt32(c.text, Culture::Invariant(), value);
        EXPECT_EQ(ok, c.outcome == Outcome::Ok);
        // Holds for failing rows too: the output must be 0 whether the text was bad or out of
        // range.
        EXPECT_EQ(value, ok ? c.expected : 0);
        if (c.outcome == Outcome::Bad) {
            EXPECT_THROW(ParseInt32(c.text, Culture::Invariant()), FormatError);
        } else if (c.outcome == Outcome::Overflow) {
            EXPECT_THROW(ParseInt32(c.text, Culture::Invariant()), OverflowError);
        }
    }
}

TEST(NumberParseTest, Int64) {
    // Both limits are tested with their nearest neighbour outside. 9223372036854775808 still fits
    // an unsigned 64-bit magnitude, so only the signed limit rejects it. "1e3" is bad because
    // integers take no exponent, although the floating parsers accept one.
    const IntCase cases[] = {
        {"9223372036854775807", Outcome::Ok, std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", Outcome::Ok, std::numeric_limits<std::int64_t>::min()},
        {"3000000000", Outcome::Ok, 3000000000LL},
        {"9223372036854775808", Outcome::Overflow, 0},
        {"-9223372036854775809", Outcome::Overflow, 0},
        {"1e3", Outcome::Bad, 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::int64_t value = 99;
        bool ok = TryParseInt64(c.text, Culture::Invariant(), value);
        EXPECT_EQ(ok, c.outcome == Outcome::Ok);
        EXPECT_EQ(value, ok ? c.expected : 0);
        if (c.outcome == Outcome::Overflow) {
            EXPECT_THROW(ParseInt64(c.text, Culture::Invariant()), OverflowError);
        } else if (c.outcome == Outcome::Bad) {
            EXPECT_THROW(ParseInt64(c.text, Culture::Invariant()), FormatError);
        }
    }
    // The same text is an Ok row in the Int64 table, so the overflow here comes from the narrower
    // type alone.
    EXPECT_THROW(ParseInt32("3000000000", Culture::Invariant()), OverflowError);
}

} // namespace
} // namespace engine
