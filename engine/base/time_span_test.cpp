/*
 * Exercises the time span from construction through arithmetic to text and back. Most tests run a
 * table of cases, with SCOPED_TRACE naming the failing row. The limits of the range recur
 * throughout, since rounding, negation, formatting and parsing each treat them specially. Expected
 * values are mostly ticks or literal text, so they do not depend on the code under test.
 */
#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "engine/base/time_span.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::TimeSpan;

constexpr std::int64_t kMs = TimeSpan::TicksPerMillisecond;

TEST(TimeSpanTest, FromUnitsRoundToTheNearestMillisecond) {
    struct Case {
        const char* name;
        TimeSpan span;
        std::int64_t ticks;
    };
    // The two half-millisecond rows show ties going away from zero in both directions, and 0.0001
    // ms vanishes because the unit of rounding is a millisecond, not a tick. FromTicks(-7) is
    // there as the factory that does no rounding.
    const Case cases[] = {
        {"1.0004 s", TimeSpan::FromSeconds(1.0004), 1000 * kMs},
        {"1.0006 s", TimeSpan::FromSeconds(1.0006), 1001 * kMs},
        {"0.5 ms", TimeSpan::FromMilliseconds(0.5), 1 * kMs},
        {"-0.5 ms", TimeSpan::FromMilliseconds(-0.5), -1 * kMs},
        {"0.0001 ms", TimeSpan::FromMilliseconds(0.0001), 0},
        {"1.5 min", TimeSpan::FromMinutes(1.5), 90'000 * kMs},
        {"-2.25 h", TimeSpan::FromHours(-2.25), -8'100'000 * kMs},
        {"1 day", TimeSpan::FromDays(1), TimeSpan::TicksPerDay},
        {"15 min as float", TimeSpan::FromMinutes(15.0f), 900'000 * kMs},
        {"ticks", TimeSpan::FromTicks(-7), -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.span.Ticks(), c.ticks);
    }
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), engine::ArgumentError);
    EXPECT_THROW(TimeSpan::FromDays(1e300), engine::OverflowError);
    // The range ends at 922337203685477 whole milliseconds. One more is rejected, while
    // 922337203685476 still passes after the rounding half is added.
    EXPECT_THROW(TimeSpan::FromMilliseconds(922337203685478.0), engine::OverflowError);
    EXPECT_EQ(TimeSpan::FromMilliseconds(922337203685476.0).Ticks(), 922337203685476 * kMs);
}

TEST(TimeSpanTest, ComponentsCarryTheSignAndTotalsAreExactForWholeUnits) {
    // With five arguments the first is days; the three-argument form used below starts at hours.
    const TimeSpan span(1, 2, 3, 4, 5);
    const TimeSpan negative = -span;
    // Rebuilds the total from the components: 93784005 ms, then scaled to ticks.
    EXPECT_EQ(span.Ticks(), ((((1 * 24 + 2) * 60 + 3) * 60 + 4) * 1000 + 5) * kMs);
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Minutes(), -3);
    EXPECT_EQ(negative.Seconds(), -4);
    EXPECT_EQ(negative.Milliseconds(), -5);
    EXPECT_EQ(TimeSpan::FromSeconds(90).TotalMinutes(), 1.5);
    EXPECT_EQ(TimeSpan::FromSeconds(90).TotalSeconds(), 90.0);
    EXPECT_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
    // Minutes above 59 are carried over, not rejected.
    EXPECT_EQ(TimeSpan(0, 90, 0).Ticks(), 90 * TimeSpan::TicksPerMinute);
    // The maximum span has 10675199 full days, so one day more must fail.
    EXPECT_THROW(TimeSpan(10675200, 0, 0, 0), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(TimeSpan(INT32_MAX, INT32_MAX, INT32_MAX), engine::ArgumentOutOfRangeError);
}

TEST(TimeSpanTest, ArithmeticChecksOverflow) {
    const TimeSpan one(1);
    EXPECT_THROW(TimeSpan::MaxValue() + one, engine::OverflowError);
    EXPECT_THROW(TimeSpan::MinValue() - one, engine::OverflowError);
    // The minimum has no positive counterpart, so negation and absolute value both have to throw.
    EXPECT_THROW(TimeSpan::MinValue().Negate(), engine::OverflowError);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), engine::OverflowError);
    EXPECT_EQ(TimeSpan::FromSeconds(-5).Duration(), TimeSpan::FromSeconds(5));
    EXPECT_EQ(TimeSpan::FromSeconds(1) * 1.5, TimeSpan::FromMilliseconds(1500));
    EXPECT_EQ((TimeSpan(3) * 0.5).Ticks(), 2); // 1.5 ticks, halves to even
    // 2.5 ticks go down to 2 where 1.5 went up to 2; rounding halves upward would give 3 here.
    EXPECT_EQ((TimeSpan(5) * 0.5).Ticks(), 2);
    EXPECT_EQ(TimeSpan::FromMinutes(3) / 2.0, TimeSpan::FromSeconds(90));
    EXPECT_EQ(TimeSpan::FromMinutes(3) / TimeSpan::FromSeconds(90), 2.0);
    // Dividing by zero yields infinity, which is reported as a range error, while a NaN factor is
    // an argument error.
    EXPECT_THROW(TimeSpan(1) / 0.0, engine::OverflowError);
    EXPECT_THROW(TimeSpan(1) * std::nan(""), engine::ArgumentError);
    EXPECT_LT(TimeSpan(-1), TimeSpan::Zero());
}

TEST(TimeSpanTest, ConstantFormat) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // The one-tick rows check that leading zeros of the fraction survive and that the sign shows
    // even when every whole part is zero. The 25-hour row carries into a day, and the last two
    // rows differ in their final digit because the minimum is one tick larger in magnitude.
    const Case cases[] = {
        {TimeSpan::Zero(), "00:00:00"},
        {TimeSpan::FromSeconds(90), "00:01:30"},
        {TimeSpan(1, 2, 3, 4, 5), "1.02:03:04.0050000"},
        {-TimeSpan(1, 2, 3, 4, 5), "-1.02:03:04.0050000"},
        {TimeSpan(1), "00:00:00.0000001"},
        {TimeSpan(-1), "-00:00:00.0000001"},
        {TimeSpan(0, 25, 0, 0), "1.01:00:00"},
        {TimeSpan::MaxValue(), "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.span.ToString(), c.text);
        EXPECT_EQ(c.span.ToString("c"), c.text);
        // Parsing the printed text must return the same ticks, including at both ends of the
        // range.
        EXPECT_EQ(TimeSpan::Parse(c.text), c.span);
    }
}

TEST(TimeSpanTest, GeneralAndCustomFormats) {
    const TimeSpan span(1, 3, 16, 50, 500);
    const TimeSpan ninety = TimeSpan::FromSeconds(90);
    struct Case {
        TimeSpan value;
        const char* format;
        const char* text;
    };
    // The ss rows compare cutting, padding and trimming on the same half second: fff pads to 500,
    // ff gives 50 and FFF trims to 5. The bare tick counts show that fraction digits are dropped,
    // not rounded.
    const Case cases[] = {
        {span, "g", "1:3:16:50.5"},
        {ninety, "g", "0:01:30"},
        {-ninety, "g", "-0:01:30"},
        {ninety, "G", "0:00:01:30.0000000"},
        {span, "G", "1:03:16:50.5000000"},
        {span, "hh\\:mm\\:ss", "03:16:50"},
        {span, "%d", "1"},
        {span, "%h", "3"},
        {span, "dd\\.hh", "01.03"},
        {span, "dddddddd", "00000001"},
        {span, "h'h 'm'm'", "3h 16m"},
        {span, "\"days:\"d", "days:1"},
        {span, "ss\\.fff", "50.500"},
        {span, "ss\\.FFF", "50.5"},
        {span, "ss\\.ff", "50.50"},
        {ninety, "ss\\.FFF", "30."}, // no digits, and unlike dates the literal stays
        {-span, "hh\\:mm", "03:16"}, // custom formats show no sign
        {TimeSpan(1234567), "fffffff", "1234567"},
        {TimeSpan(1234500), "FFFFFFF", "12345"},
        {TimeSpan(1234567), "ff", "12"},
        {span, "'it''s'", "its"}, // two quoted pieces
        {span, "'a\\'b'", "a'b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.value.ToString(c.format), c.text);
    }

    // Differs from the defaults in the decimal separator alone, so a comma in the output can come
    // from nowhere else.
    engine::DateTimeFormatInfo dates;
    engine::NumberFormatInfo numbers;
    numbers.decimalSeparator = ",";
    const engine::Culture comma("xx-COMMA", numbers, dates);
    EXPECT_EQ(span.ToString("g", comma), "1:3:16:50,5");
    EXPECT_EQ(span.ToString("c", comma), "1.03:16:50.5000000"); // the constant form ignores the culture
    EXPECT_EQ(engine::FormatValue(span, "hh", comma), "03");
}

TEST(TimeSpanTest, MalformedFormatsThrowFormatError) {
    // Covers too many repeats of a specifier, unquoted separators, unknown letters, a percent sign
    // with nothing usable after it, an unclosed quote and a trailing backslash. The single d fails
    // because one character must name a standard format; %d is the way to ask for days alone.
    const char* bad[] = {"hhh", "mmm", "sss", "ffffffff", "FFFFFFFF", "ddddddddd", "hh:mm", "hh mm",
                         "x",   "d",   "%",   "%%",       "'abc",     "hh\\",      "h%"};
    for (const char* format : bad) {
        SCOPED_TRACE(format);
        EXPECT_THROW(TimeSpan(1, 2, 3).ToString(format), engine::FormatError);
    }
}

TEST(TimeSpanTest, ParsesTheConstantForm) {
    struct Case {
        const char* text;
        std::int64_t ticks;
    };
    // A lone number is days, yet the first number before a colon is hours. In the row with
    // -0:00:01.5 the sign must apply to the whole span although the number it precedes is zero.
    const Case good[] = {
        {"12:30", (12 * 60 + 30) * TimeSpan::TicksPerMinute},
        {"5", 5 * TimeSpan::TicksPerDay},
        {" 1:2:3 ", (3600 + 120 + 3) * TimeSpan::TicksPerSecond},
        {"1.02:03:04.005", TimeSpan(1, 2, 3, 4, 5).Ticks()},
        {"-0:00:01.5", -15'000'000},
        {"00:00:00.1234567", 1234567},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        // The assertion ends the test before Parse could throw on a rejected text.
        ASSERT_TRUE(TimeSpan::TryParse(c.text).has_value());
        EXPECT_EQ(TimeSpan::Parse(c.text).Ticks(), c.ticks);
    }
    // Here 1.5 reads as one day and five hours with the minutes missing. An eighth fraction digit
    // counts as bad syntax, not as a value out of range.
    const char* malformed[] = {"", "-", "1.5", "1:", "1:2:3.", "1:2:3.12345678", "a", "1:2:3:4", "1:2x", "+1:00"};
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TimeSpan::TryParse(text).has_value());
        EXPECT_THROW(TimeSpan::Parse(text), engine::FormatError);
    }
    // These are well formed, so the error must be OverflowError. The fourth is one tick above the
    // maximum and would be valid with a minus sign; the last is stopped by the cap on days.
    const char* outOfRange[] = {"24:00", "1:60", "1:2:60", "10675199.02:48:05.4775808", "99999999.00:00"};
    for (const char* text : outOfRange) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TimeSpan::TryParse(text).has_value());
        EXPECT_THROW(TimeSpan::Parse(text), engine::OverflowError);
    }
}

} // namespace
