/*
 * Checks DateTime against tables of known values, an independent walk through the calendar and
 * fixed time zone rules, from tick counts and arithmetic to formatting, parsing and the clock.
 * Table-driven tests label the current row with SCOPED_TRACE, so a failure names its case.
 * DateTime equality compares ticks and ignores the kind, so a test that cares about the kind has
 * to check Kind() as well. Local conversions depend on the process's time zone, so those tests pin
 * a zone before they convert anything. The clock is process-wide state too, and the LocalTimeTest
 * fixture resets it after each of its tests.
 */
#include "engine/base/clock.h"
#include "engine/base/culture.h"
#include "engine/base/date_time.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using engine::Clock;
using engine::DateTime;
using engine::DateTimeKind;
using engine::ScopedTimeZoneForTesting;
using engine::TimeSpan;

// POSIX TZ rules, where the sign is reversed: CET-1 is one hour ahead of UTC. M3.5.0 means month
// 3, last week, Sunday; the change comes at 02:00 local time unless a suffix such as /3 says
// otherwise.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3"; // +1, summer +2 (last Sun Mar to last Sun Oct)
// Second Sunday of March to first Sunday of November, both at the default 02:00 local time.
constexpr const char* kEasternUs = "EST5EDT,M3.2.0,M11.1.0";         // -5, summer -4

// Runs the call and returns the parameter name carried by the ArgumentError it throws. Any other
// exception type passes through and fails the calling test.
std::string ParamOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const engine::ArgumentError& e) {
        return e.ParamName();
    }
    // Matches none of the expected parameter names, so a call that fails to throw shows up as a
    // plain mismatch.
    return "<no error>";
}

// Expected ticks come from Python's datetime (days since 0001-01-01 times ticks per day).
TEST(DateTimeTest, TicksOfKnownDates) {
    struct Case {
        DateTime date;
        std::int64_t ticks;
    };
    // A day is 864,000,000,000 ticks, so 2000-01-01, which is 730,119 days after the start, gives
    // 630,822,816,000,000,000. In the last row a millisecond is 10,000 ticks, so adding 9,999 to
    // .999 reaches the final tick of the range without leaving it.
    const Case cases[] = {
        {DateTime(1, 1, 1), 0},
        {DateTime(1970, 1, 1), 621355968000000000},
        {DateTime(2000, 1, 1), 630822816000000000},
        {DateTime(2024, 2, 29), 638447616000000000},
        {DateTime(2024, 5, 1, 21, 30, 15), 638501958150000000},
        {DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999), DateTime::kMaxTicks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(c.date.Ticks(), c.ticks);
    }
    // The literal is written out so that the constant itself is checked; the last row above
    // compares with kMaxTicks and would follow a wrong value.
    EXPECT_EQ(DateTime::MaxValue().Ticks(), 3155378975999999999);
}

TEST(DateTimeTest, ComponentsOfKnownDates) {
    struct Case {
        std::int64_t ticks;
        int year, month, day, hour, minute, second, millisecond, dayOfYear;
        engine::DayOfWeek dayOfWeek;
    };
    // The parts truncate: 1,234,567 ticks past the second read as 123 ms. Day 122 for 1 May 2024
    // is 31 + 29 + 31 + 30 + 1, so it also needs the leap day. Tick 0 is a Monday, which anchors
    // the weekday calculation.
    const Case cases[] = {
        {0, 1, 1, 1, 0, 0, 0, 0, 1, engine::DayOfWeek::Monday},
        {630822816000000000, 2000, 1, 1, 0, 0, 0, 0, 1, engine::DayOfWeek::Saturday},
        {638501958151234567, 2024, 5, 1, 21, 30, 15, 123, 122, engine::DayOfWeek::Wednesday},
        {DateTime::kMaxTicks, 9999, 12, 31, 23, 59, 59, 999, 365, engine::DayOfWeek::Friday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        const DateTime d(c.ticks);
        EXPECT_EQ(d.Year(), c.year);
        EXPECT_EQ(d.Month(), c.month);
        EXPECT_EQ(d.Day(), c.day);
        EXPECT_EQ(d.Hour(), c.hour);
        EXPECT_EQ(d.Minute(), c.minute);
        EXPECT_EQ(d.Second(), c.second);
        EXPECT_EQ(d.Millisecond(), c.millisecond);
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(d.DayOfWeek(), c.dayOfWeek);
    }
    const DateTime late(638501958151234567, DateTimeKind::Utc);
    EXPECT_EQ(late.Date(), DateTime(2024, 5, 1));
    // Needs its own check, because the comparison above would pass with any kind.
    EXPECT_EQ(late.Date().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(late.TimeOfDay().Ticks(), 638501958151234567 % TimeSpan::TicksPerDay);
}

TEST(DateTimeTest, EveryDayMapsToItsDateAndBack) {
    // Walks all 3,652,059 days with an independent calendar counter.
    int year = 1, month = 1, day = 1;
    const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The division drops the partial last day and gives 3,652,058, the index of 9999-12-31, hence
    // <= in the loop condition.
    for (std::int64_t n = 0; n <= DateTime::kMaxTicks / TimeSpan::TicksPerDay; ++n) {
        const DateTime d(n * TimeSpan::TicksPerDay);
        // A plain comparison with FAIL, which leaves the test at the first wrong day, so one
        // calendar error does not produce millions of failure messages.
        if (d.Year() != year || d.Month() != month || d.Day() != day) {
            FAIL() << "day " << n << ": got " << d.Year() << "-" << d.Month() << "-" << d.Day() << ", want " << year
                   << "-" << month << "-" << day;
        }
        if (DateTime(year, month, day).Ticks() != d.Ticks())
            FAIL() << "day " << n << " does not map back";
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        // The table holds 28 for February; the leap day is added here, from the rule written out
        // above and not from IsLeapYear, to keep the counter independent of the code under test.
        const int length = month == 2 && leap ? 29 : monthDays[month - 1];
        if (++day > length) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    // The counter has stepped past 9999-12-31 to 10000-01-01, which shows that the walk reached
    // the end of the range.
    EXPECT_EQ(year, 10000);
}

TEST(DateTimeTest, InvalidPartsNameTheirParameter) {
    struct Case {
        std::function<void()> make;
        const char* param;
    };
    // Values sit just outside their limits: 29 February in a common year, 31 April, hour 24,
    // second 60 (there are no leap seconds), one tick before the start and one after the end. The
    // static helpers validate their arguments too and use the same names.
    const Case cases[] = {
        {[] { DateTime(0, 1, 1); }, "year"},
        {[] { DateTime(10000, 1, 1); }, "year"},
        {[] { DateTime(2023, 13, 1); }, "month"},
        {[] { DateTime(2023, 2, 29); }, "day"},
        {[] { DateTime(2023, 4, 31); }, "day"},
        {[] { DateTime(2023, 1, 1, 24, 0, 0); }, "hour"},
        {[] { DateTime(2023, 1, 1, 0, 60, 0); }, "minute"},
        {[] { DateTime(2023, 1, 1, 0, 0, 60); }, "second"},
        {[] { DateTime(2023, 1, 1, 0, 0, 0, 1000); }, "millisecond"},
        {[] { DateTime(-1); }, "ticks"},
        {[] { DateTime(DateTime::kMaxTicks + 1); }, "ticks"},
        {[] { DateTime(0, static_cast<DateTimeKind>(3)); }, "kind"},
        {[] { DateTime::IsLeapYear(0); }, "year"},
        {[] { DateTime::DaysInMonth(2020, 0); }, "month"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        EXPECT_EQ(ParamOf(c.make), c.param);
    }
    // 2000 is divisible by 400 and is a leap year; 1900 is divisible by 100 but not by 400 and is
    // not.
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
}

TEST(DateTimeTest, AddMonthsClampsToTheEndOfTheMonth) {
    struct Case {
        DateTime from;
        int months;
        DateTime to;
    };
    // Besides the clamping, the rows cover the carry between years in both directions: January
    // 2024 minus 13 months is December 2022, while minus 12 stays in January. The last row shows
    // that the time of day survives when the day is cut from 31 to 30.
    const Case cases[] = {
        {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
        {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2024, 12, 15), 1, DateTime(2025, 1, 15)},
        {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
        {DateTime(2024, 1, 15), -12, DateTime(2023, 1, 15)},
        {DateTime(2024, 5, 31, 10, 20, 30), 1, DateTime(2024, 6, 30, 10, 20, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.months);
        EXPECT_EQ(c.from.AddMonths(c.months), c.to);
    }
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 1, 1, DateTimeKind::Local).AddMonths(2).Kind(), DateTimeKind::Local);
    // The result would fall in year 10000. The next line fails on the size of the argument
    // instead, one past the limit of 120000.
    EXPECT_EQ(ParamOf([] { DateTime(9999, 12, 1).AddMonths(1); }), "months");
    EXPECT_EQ(ParamOf([] { DateTime(2000, 1, 1).AddMonths(120001); }), "months");
    // 2000 - 2000 gives year 0, which does not exist. AddYears has to report its own parameter, so
    // an error named "months" must not come out of it.
    EXPECT_EQ(ParamOf([] { DateTime(2000, 1, 1).AddYears(-2000); }), "years");
    EXPECT_EQ(ParamOf([] { DateTime(2000, 1, 1).AddYears(10001); }), "years");
}

TEST(DateTimeTest, AddingUnitsRoundsToMillisecondsAndChecksTheRange) {
    const DateTime base(2024, 1, 1);
    // 1.0004 s is 1000.4 ms and rounds down to 1000; the half millisecond on the next line rounds
    // up to 1.
    EXPECT_EQ(base.AddSeconds(1.0004) - base, TimeSpan::FromMilliseconds(1000));
    EXPECT_EQ(base.AddMilliseconds(0.5) - base, TimeSpan::FromMilliseconds(1));
    EXPECT_EQ(base.AddDays(-1), DateTime(2023, 12, 31));
    EXPECT_EQ(base.AddHours(36), DateTime(2024, 1, 2, 12, 0, 0));
    EXPECT_EQ(base + TimeSpan::FromMinutes(90) - base, TimeSpan::FromMinutes(90));
    EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 1), TimeSpan::FromDays(29));
    EXPECT_EQ(ParamOf([] { DateTime::MinValue().AddTicks(-1); }), "value");
    EXPECT_EQ(ParamOf([] { DateTime::MaxValue().AddMilliseconds(1); }), "value");
    // NaN compares false with every bound, so a range check written as "below minimum or above
    // maximum" would let it through. The 1e20 days below do not fit in a 64-bit tick count, and
    // converting such a double to an integer is undefined in C++, so the check must come before
    // the conversion.
    EXPECT_EQ(ParamOf([] { DateTime(2000, 1, 1).AddDays(std::nan("")); }), "value");
    EXPECT_EQ(ParamOf([] { DateTime(2000, 1, 1).AddDays(1e20); }), "value");
    // Subtracting the most negative span moves the date forward, far beyond MaxValue.
    EXPECT_EQ(ParamOf([] { DateTime(2000, 1, 1) - TimeSpan::MinValue(); }), "value");
}

TEST(DateTimeTest, ComparisonsIgnoreTheKind) {
    const DateTime utc(630822816000000000, DateTimeKind::Utc);
    const DateTime local(630822816000000000, DateTimeKind::Local);
    EXPECT_EQ(utc, local);
    // One tick decides the order even though the kinds differ.
    EXPECT_LT(utc, local.AddTicks(1));
    EXPECT_EQ(DateTime::SpecifyKind(utc, DateTimeKind::Local).Kind(), DateTimeKind::Local);
}

TEST(DateTimeTest, InvariantFormats) {
    const DateTime value(638501958151234567, DateTimeKind::Unspecified); // 2024-05-01 21:30:15.1234567, Wednesday
    const DateTime whole(2024, 5, 1, 9, 5, 7);
    const auto& invariant = engine::Culture::Invariant();
    struct Case {
        DateTime date;
        const char* format;
        const char* text;
    };
    // A single character selects a standard format, so a lone custom specifier needs the % prefix:
    // "d" gives 05/01/2024 but "%d" gives 1. "u" appends Z without converting, so an unspecified
    // 21:30:15 keeps its hour. On the 12-hour clock 21 prints as 09 and midnight as 12. F drops
    // trailing zeros, so 500 ms under FFF prints as 5.
    const Case cases[] = {
        {value, "O", "2024-05-01T21:30:15.1234567"},
        {DateTime::SpecifyKind(value, DateTimeKind::Utc), "o", "2024-05-01T21:30:15.1234567Z"},
        {value, "s", "2024-05-01T21:30:15"},
        {value, "u", "2024-05-01 21:30:15Z"},
        {value, "yyyy-MM-dd HH:mm:ss", "2024-05-01 21:30:15"},
        {value, "dd/MM/yy", "01/05/24"},
        {value, "d MMM yyyy", "1 May 2024"},
        {value, "dddd, MMMM d", "Wednesday, May 1"},
        {value, "ddd", "Wed"},
        {value, "hh:mm tt", "09:30 PM"},
        {value, "h:m:s t", "9:30:15 P"},
        {whole, "H:m:s", "9:5:7"},
        {whole, "hh tt", "09 AM"},
        {DateTime(2024, 1, 1, 0, 0, 0), "%h", "12"},
        {value, "fff", "123"},
        {value, "FFFFFFF", "1234567"},
        {DateTime(2024, 5, 1, 0, 0, 0, 500), "ss.FFF", "00.5"},
        {whole, "ss.FFF", "07"}, // no digits: the '.' goes too
        {whole, "'Date: 'yyyy", "Date: 2024"},
        {whole, "\\d\\a\\y d", "day 1"},
        {whole, "%d", "1"},
        {whole, "%y", "24"},
        {DateTime(5, 1, 1), "yyyyy", "00005"},
        {DateTime(2005, 1, 1), "y", "2005 January"}, // one character: the standard year-month form
        {whole, "gg", "A.D."},
        {whole, "%K", ""},
        {whole, "G", "05/01/2024 09:05:07"},
        {whole, "d", "05/01/2024"},
        {whole, "t", "09:05"},
        {whole, "R", "Wed, 01 May 2024 09:05:07 GMT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.date.ToString(c.format, invariant), c.text);
    }
}

TEST(DateTimeTest, CultureSeparatorsAndPatterns) {
    // A copy of the invariant data, so month and day names stay English while the separators,
    // designators and patterns are replaced.
    engine::DateTimeFormatInfo info = engine::Culture::Invariant().DateTime();
    info.dateSeparator = ".";
    info.timeSeparator = "-";
    info.amDesignator = "vorm.";
    info.pmDesignator = "nachm.";
    info.shortDatePattern = "dd/MM/yyyy";
    info.longDatePattern = "dddd, d. MMMM yyyy";
    info.shortTimePattern = "HH:mm";
    info.longTimePattern = "HH:mm:ss";
    const engine::Culture culture("xx-TEST", engine::NumberFormatInfo{}, info);
    const DateTime d(2024, 5, 1, 21, 30, 15);
    // The pattern is dd/MM/yyyy; its '/' stands for the culture's date separator, here a dot. In
    // the same way ':' becomes '-' in the times below. "G" joins the short date with the long
    // time, "f" the long date with the short time.
    EXPECT_EQ(d.ToString("d", culture), "01.05.2024");
    EXPECT_EQ(d.ToString("G", culture), "01.05.2024 21-30-15");
    EXPECT_EQ(d.ToString("f", culture), "Wednesday, 1. May 2024 21-30");
    EXPECT_EQ(d.ToString("tt", culture), "nachm.");
    EXPECT_EQ(d.ToString("s", culture), "2024-05-01T21:30:15"); // fixed forms ignore the culture
    EXPECT_EQ(engine::FormatValue(d, "HH:mm", culture), "21-30");
}

TEST(DateTimeTest, MalformedFormatsThrowFormatError) {
    // In order: an unknown single character, a lone %, an unclosed quote of either kind, a
    // trailing backslash, a trailing %, a % followed by another %, and runs of eight f or F, one
    // more than the seven digits a tick count can supply.
    const char* bad[] = {"x", "%", "'abc", "\"abc", "yyyy\\", "ab%", "HH%%", "ffffffff", "ss.FFFFFFFF"};
    for (const char* format : bad) {
        SCOPED_TRACE(format);
        EXPECT_THROW(DateTime(2024, 1, 1).ToString(format, engine::Culture::Invariant()), engine::FormatError);
    }
}

class LocalTimeTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends the test early, so a fixed clock cannot leak into a later
    // test.
    void TearDown() override { Clock::ResetForTesting(); }
};

TEST_F(LocalTimeTest, RoundTripFormAndConversionsInWinterAndSummer) {
    ScopedTimeZoneForTesting zone(kCentralEurope);
    struct Case {
        const char* name;
        DateTime utc;
        const char* localText; // "O" of the local time
        int localHour;
    };
    // The spring change falls at 01:00 UTC on 31 March 2024. One second earlier the offset is
    // still +1 and the local time is 01:59:59; at the change it is +2 and the local time jumps to
    // 03:00. None of these local times is repeated or skipped, so converting back must return the
    // same instant.
    const Case cases[] = {
        {"winter", DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc), "2024-01-15T13:00:00.0000000+01:00", 13},
        {"summer", DateTime(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc), "2024-07-15T14:00:00.0000000+02:00", 14},
        {"just before the spring change", DateTime(2024, 3, 31, 0, 59, 59, DateTimeKind::Utc),
         "2024-03-31T01:59:59.0000000+01:00", 1},
        {"at the spring change", DateTime(2024, 3, 31, 1, 0, 0, DateTimeKind::Utc), "2024-03-31T03:00:00.0000000+02:00",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTime local = c.utc.ToLocalTime();
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
        EXPECT_EQ(local.Hour(), c.localHour);
        EXPECT_EQ(local.ToString("O"), c.localText);
        const DateTime back = local.ToUniversalTime();
        EXPECT_EQ(back, c.utc);
        EXPECT_EQ(back.Kind(), DateTimeKind::Utc);

        const std::optional<DateTime> parsed = DateTime::TryParseRoundTrip(c.localText);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, local);
        EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
        EXPECT_EQ(DateTime::ParseExact(c.localText, "O"), local);
    }
}

TEST_F(LocalTimeTest, OffsetFormIsConvertedToLocalTime) {
    ScopedTimeZoneForTesting zone(kCentralEurope);
    // 14:00 at -05:00 is 19:00 UTC, 21:00 in central European summer time.
    const DateTime parsed = DateTime::ParseExact("2024-07-15T14:00:00.0000000-05:00", "O");
    EXPECT_EQ(parsed.Kind(), DateTimeKind::Local);
    EXPECT_EQ(parsed, DateTime(2024, 7, 15, 21, 0, 0));

    const DateTime utc = DateTime::ParseExact("2024-07-15T14:00:00.1234567Z", "O");
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    // Seven fraction digits are a whole number of ticks, so .1234567 adds exactly 1,234,567.
    EXPECT_EQ(utc.Ticks(), DateTime(2024, 7, 15, 14, 0, 0).Ticks() + 1234567);
    const DateTime plain = DateTime::ParseExact("2024-07-15T14:00:00.0000000", "O");
    EXPECT_EQ(plain.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(plain.ToString("O"), "2024-07-15T14:00:00.0000000");
}

// Both odd times use the standard offset of +1, so 02:30 becomes 01:30 UTC. In the other direction
// 00:30 UTC (+2) and 01:30 UTC (+1) both give 02:30 on 27 October, so a conversion there and back
// moves the first of them an hour later.
TEST_F(LocalTimeTest, RepeatedAndSkippedLocalHoursUseStandardTime) {
    ScopedTimeZoneForTesting zone(kCentralEurope);
    // 02:30 on 2024-03-31 never happens (02:00 -> 03:00); 02:30 on 2024-10-27 happens twice.
    EXPECT_EQ(DateTime(2024, 3, 31, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(2024, 3, 31, 1, 30, 0));
    EXPECT_EQ(DateTime(2024, 10, 27, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2024, 10, 27, 1, 30, 0));
    EXPECT_EQ(DateTime(2024, 10, 27, 0, 30, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2024, 10, 27, 2, 30, 0));
    EXPECT_EQ(DateTime(2024, 10, 27, 1, 30, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2024, 10, 27, 2, 30, 0));
}

TEST_F(LocalTimeTest, OffsetSpecifiersFollowTheZone) {
    struct Case {
        const char* tz;
        DateTime local;
        const char* z;
        const char* zz;
        const char* zzz;
    };
    // The half-hour zone shows that z and zz drop the minutes and that zzz keeps them. A zero
    // offset still prints a plus sign. The unspecified row gets the zone's offset as well, since
    // these specifiers do not look at the kind.
    const Case cases[] = {
        {kCentralEurope, DateTime(2024, 7, 1, 12, 0, 0, DateTimeKind::Local), "+2", "+02", "+02:00"},
        {kCentralEurope, DateTime(2024, 1, 1, 12, 0, 0, DateTimeKind::Unspecified), "+1", "+01", "+01:00"},
        {kEasternUs, DateTime(2024, 7, 1, 8, 0, 0, DateTimeKind::Local), "-4", "-04", "-04:00"},
        {"IST-5:30", DateTime(2024, 7, 1, 8, 0, 0, DateTimeKind::Local), "+5", "+05", "+05:30"},
        {"UTC0", DateTime(2024, 7, 1, 8, 0, 0, DateTimeKind::Local), "+0", "+00", "+00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        ScopedTimeZoneForTesting zone(c.tz);
        const auto& invariant = engine::Culture::Invariant();
        EXPECT_EQ(c.local.ToString("%z", invariant), c.z);
        EXPECT_EQ(c.local.ToString("zz", invariant), c.zz);
        EXPECT_EQ(c.local.ToString("zzz", invariant), c.zzz);
        // K prints nothing for an unspecified date, so that row is left out.
        if (c.local.Kind() == DateTimeKind::Local) {
            EXPECT_EQ(c.local.ToString("%K", invariant), c.zzz);
        }
    }
    ScopedTimeZoneForTesting zone(kEasternUs);
    EXPECT_EQ(DateTime(2024, 7, 1, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2024, 7, 1, 8, 0, 0));
}

TEST_F(LocalTimeTest, NowAndTodayGoThroughTheClock) {
    ScopedTimeZoneForTesting zone(kCentralEurope);
    // 23:30 UTC is 01:30 the next day at +2, so Today must give the 16th; taking the date from UTC
    // would give the 15th.
    const std::int64_t fixed = DateTime(2024, 7, 15, 23, 30, 0).Ticks(); // UTC
    Clock::SetForTesting(fixed);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(fixed, DateTimeKind::Utc));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 7, 16, 1, 30, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 7, 16));
    Clock::AdvanceForTesting(TimeSpan::FromHours(1));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 7, 16, 0, 30, 0));

    int calls = 0;
    // The source counts its reads: one UtcNow followed by one direct read must see +1 and +2,
    // which shows that UtcNow reads the clock once. The lambda refers to the local variable calls,
    // so the clock is reset below before that variable goes out of scope.
    Clock::SetForTesting([&calls] { return DateTime(2030, 1, 1).Ticks() + ++calls; });
    EXPECT_EQ(DateTime::UtcNow().Ticks(), DateTime(2030, 1, 1).Ticks() + 1);
    EXPECT_EQ(Clock::UtcNowTicks(), DateTime(2030, 1, 1).Ticks() + 2);

    Clock::ResetForTesting();
    EXPECT_GT(DateTime::UtcNow().Year(), 2020); // the system clock again
}

TEST_F(LocalTimeTest, ToLocalAndBackIsTheIdentityAwayFromChanges) {
    ScopedTimeZoneForTesting zone(kEasternUs);
    // Every 7 hours through two years, crossing four changes. A local time in the repeated autumn hour
    // has two UTC instants and reads back as the standard-time one, so those are checked for that.
    const DateTime start(2023, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    // 17,520 hours in steps of 7 give 2,502 instants. As 7 and 24 share no factor, the samples
    // move through all hours of the day.
    for (int i = 0; i < 2 * 365 * 24 / 7; ++i) {
        const DateTime utc = start.AddHours(7.0 * i);
        const DateTime local = utc.ToLocalTime();
        // Subtraction uses the ticks alone, so a local minus a UTC value gives the zone's offset.
        const TimeSpan offset = local - utc;
        ASSERT_TRUE(offset == TimeSpan::FromHours(-5) || offset == TimeSpan::FromHours(-4)) << utc.ToString("O");
        // The other UTC instant that could show the same wall time under the other offset. For
        // example, 05:30 UTC on 2023-11-05 is 01:30 at -4, and its twin, 06:30 UTC, is 01:30 at
        // -5.
        const DateTime twin =
            utc + (offset == TimeSpan::FromHours(-4) ? TimeSpan::FromHours(1) : TimeSpan::FromHours(-1));
        if (twin.ToLocalTime() == local) {
            ASSERT_EQ(local.ToUniversalTime(), std::max(utc, twin)) << utc.ToString("O"); // standard time is the later
        } else {
            ASSERT_EQ(local.ToUniversalTime(), utc) << utc.ToString("O");
        }
    }
}

TEST(DateTimeParseTest, RoundTripParsingIsStrictAndLenientParsingIsNot) {
    // Each text breaks one rule: no fraction, three digits, a space for the T, an offset without
    // its colon, 30 February, hour 24, a trailing space, eight digits.
    const char* notRoundTrip[] = {"2024-07-15T14:00:00",          "2024-07-15T14:00:00.123",
                                  "2024-07-15 14:00:00.0000000",  "2024-07-15T14:00:00.0000000+0200",
                                  "2024-02-30T14:00:00.0000000",  "2024-07-15T24:00:00.0000000",
                                  "2024-07-15T14:00:00.0000000 ", "2024-07-15T14:00:00.00000000"};
    for (const char* text : notRoundTrip) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateTime::TryParseRoundTrip(text).has_value());
        EXPECT_THROW(DateTime::ParseExact(text, "O"), engine::FormatError);
    }
    // The text does fit this pattern, so the error is about the format and must not be a
    // FormatError.
    EXPECT_THROW(DateTime::ParseExact("2024-07-15", "yyyy-MM-dd"), engine::NotSupportedError);
    EXPECT_EQ(DateTime::ParseExact("2024-07-15T14:00:00", "s"), DateTime(2024, 7, 15, 14, 0, 0));

    struct Case {
        const char* text;
        DateTime value;
        DateTimeKind kind;
    };
    // Blanks around the text are ignored, seconds may be missing, and a short fraction counts as a
    // decimal: .5 is 500 ms, not 5 ticks.
    const Case lenient[] = {
        {"2024-07-15", DateTime(2024, 7, 15), DateTimeKind::Unspecified},
        {" 2024-07-15T14:05 ", DateTime(2024, 7, 15, 14, 5, 0), DateTimeKind::Unspecified},
        {"2024-07-15 14:05:06.5", DateTime(2024, 7, 15, 14, 5, 6, 500), DateTimeKind::Unspecified},
        {"2024-07-15T14:05:06Z", DateTime(2024, 7, 15, 14, 5, 6), DateTimeKind::Utc},
    };
    for (const Case& c : lenient) {
        SCOPED_TRACE(c.text);
        const std::optional<DateTime> parsed = DateTime::TryParse(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.value);
        EXPECT_EQ(parsed->Kind(), c.kind);
    }
    EXPECT_FALSE(DateTime::TryParse("15.07.2024").has_value());
    // Lenient parsing still wants two-digit months. Parse throws where TryParse returns an empty
    // optional.
    EXPECT_THROW(DateTime::Parse("2024-7-15"), engine::FormatError);
}

} // namespace
