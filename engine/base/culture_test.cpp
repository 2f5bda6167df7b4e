/*
 * Checks the cultures built from ICU data from outside, through formatting, parsing, dates, name
 * lookup and upper-casing. Each test obtains a culture by name, hands it to FormatNumber, the
 * parse functions or DateTime::ToString, and compares the UTF-8 result with a table written by
 * hand or, for grouped numbers, with ICU's own formatter. Cultures and the warnings already given
 * for unknown names last for the whole process, so the tests share that state. Tests that compare
 * addresses rely on one lookup result being handed out again for equivalent names.
 */
#include "engine/base/culture.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/number_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <unicode/unum.h>
#include <unicode/ustring.h>
#include <vector>

namespace engine {
namespace {

// U+00A0, U+202F and U+2212 as they appear in CLDR's number data.
#define NBSP "\xC2\xA0"
#define MINUS "\xE2\x88\x92"

// One culture's expected text for five fixed calls; the number and format that produce a column
// stand beside it, so a new row needs values worked out from exactly those inputs.
struct NumberCase {
    const char* culture;
    const char* grouped;          // 1234567.891, "N2"
    const char* negative;         // -1234, "N0"
    const char* percent;          // 0.256, "P1"
    const char* currency;         // 1234.5, "C"
    const char* negativeCurrency; // -1234.5, "C"
};

// Written from CLDR's tables; percent and currency layouts take a plain space, as the runtime's do.
const NumberCase kNumbers[] = {
    {"da-DK", "1.234.567,89", "-1.234", "25,6 %", "1.234,50 kr.", "-1.234,50 kr."},
    {"el-GR", "1.234.567,89", "-1.234", "25,6%", "1.234,50 \xE2\x82\xAC", "-1.234,50 \xE2\x82\xAC"},
    {"nl-NL", "1.234.567,89", "-1.234", "25,6%", "\xE2\x82\xAC 1.234,50", "\xE2\x82\xAC -1.234,50"},
    {"pl-PL", "1" NBSP "234" NBSP "567,89", "-1" NBSP "234", "25,6%", "1" NBSP "234,50 z\xC5\x82",
     "-1" NBSP "234,50 z\xC5\x82"},
    {"sv-SE", "1" NBSP "234" NBSP "567,89", MINUS "1" NBSP "234", "25,6 %", "1" NBSP "234,50 kr",
     MINUS "1" NBSP "234,50 kr"},
    {"en-US", "1,234,567.89", "-1,234", "25.6%", "$1,234.50", "-$1,234.50"},
    {"de-DE", "1.234.567,89", "-1.234", "25,6 %", "1.234,50 \xE2\x82\xAC", "-1.234,50 \xE2\x82\xAC"},
    {"ja-JP", "1,234,567.89", "-1,234", "25.6%",
     "\xEF\xBF\xA5"
     "1,235",
     "-\xEF\xBF\xA5"
     "1,235"},
    {"hi-IN", "12,34,567.89", "-1,234", "25.6%",
     "\xE2\x82\xB9"
     "1,234.50",
     "-\xE2\x82\xB9"
     "1,234.50"},
};

TEST(CultureTest, CulturesFromCldrFormatNumbersTheirOwnWay) {
    for (const NumberCase& c : kNumbers) {
        SCOPED_TRACE(c.culture);
        const Culture& culture = Culture::Get(c.culture);
        // An unknown name gives the invariant culture, whose name is empty, so this check tells a
        // failed lookup apart from a wrong symbol or pattern in the lines below.
        EXPECT_EQ(culture.Name(), c.culture);
        // Seven whole digits show the group sizes as well as the separator: most rows split
        // 1234567 by threes, while hi-IN takes three digits and then pairs, giving 12,34,567.
        EXPECT_EQ(FormatNumber(1234567.891, "N2", culture), c.grouped);
        EXPECT_EQ(FormatNumber(-1234, "N0", culture), c.negative);
        EXPECT_EQ(FormatNumber(0.256, "P1", culture), c.percent);
        // The yen has no decimals, so in the ja-JP row 1234.5 must become 1,235. The midpoint goes
        // away from zero here; rounding half to even would give 1,234.
        EXPECT_EQ(FormatNumber(1234.5, "C", culture), c.currency);
        EXPECT_EQ(FormatNumber(-1234.5, "C", culture), c.negativeCurrency);
    }
}

// Formats a value with ICU directly, as a reference that does not pass through Culture or
// FormatNumber. The culture name must contain a hyphen, since the result of the search is used as
// an index unchecked.
std::string IcuFixed(const char* culture, double value, int digits) {
    std::string locale(culture);
    locale[locale.find('-')] = '_';
    // One status runs through all the ICU calls. An ICU function that receives a failed status
    // does nothing, so the single check at the end covers opening, formatting and conversion.
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status);
    unum_setAttribute(format, UNUM_MIN_FRACTION_DIGITS, digits);
    unum_setAttribute(format, UNUM_MAX_FRACTION_DIGITS, digits);
    // ICU rounds halves to even unless told otherwise; half up sends a midpoint such as 12345.675
    // away from zero, to 12345.68.
    unum_setAttribute(format, UNUM_ROUNDING_MODE, UNUM_ROUND_HALFUP);
    UChar text[128];
    const int32_t length = unum_formatDouble(format, value, text, 128, nullptr, &status);
    unum_close(format);
    // One UTF-16 unit takes at most three bytes in UTF-8, so the 128 units of text need no more
    // than 384 bytes.
    char utf8[512];
    int32_t written = 0;
    u_strToUTF8(utf8, sizeof utf8, &written, text, length, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return std::string(utf8, static_cast<std::size_t>(written));
}

// Numbers of five digits and more group the same in ICU's own formatter (below that some languages do not
// group at all, where the runtime still does).
TEST(CultureTest, GroupedNumbersAgreeWithIcusOwnFormatter) {
    for (const NumberCase& c : kNumbers) {
        if (std::string(c.culture) == "hi-IN" || std::string(c.culture) == "ja-JP")
            continue; // not every number below; these two are checked by hand above
        // Besides grouping, these values cover a negative number, decimals filled with zeros
        // (100000.0) and a whole part of zero (0.5).
        for (const double value : {12345.675, -98765432.1, 100000.0, 0.5}) {
            SCOPED_TRACE(std::string(c.culture) + " " + std::to_string(value));
            EXPECT_EQ(FormatNumber(value, "N2", Culture::Get(c.culture)), IcuFixed(c.culture, value, 2));
        }
    }
    for (const double value : {12345.675, -98765432.1, 1234567890.0}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FormatNumber(value, "N2", Culture::Get("hi-IN")), IcuFixed("hi-IN", value, 2));
        EXPECT_EQ(FormatNumber(value, "N2", Culture::Get("ja-JP")), IcuFixed("ja-JP", value, 2));
    }
}

// Parsing has to accept what the culture prints and also what a user can type on a plain keyboard,
// so some cultures appear twice, once with the exact symbol and once with its ASCII substitute.
TEST(CultureTest, CulturesFromCldrParseTheirOwnNumbers) {
    struct Case {
        const char* culture;
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"da-DK", "1.234.567,89", 1234567.89},
        {"el-GR", "-0,25", -0.25},
        {"nl-NL", "1.234,5", 1234.5},
        {"pl-PL", "1" NBSP "234,5", 1234.5},
        {"pl-PL", "1 234,5", 1234.5}, // a typed space stands for the no-break one
        {"sv-SE", MINUS "1" NBSP "234,5", -1234.5},
        {"sv-SE", "-1234,5", -1234.5}, // a hyphen stands for the minus sign
        {"en-US", "-1,234.5", -1234.5},
        {"hi-IN", "12,34,567.89", 1234567.89},
        {"ja-JP", "1,234.5", 1234.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.culture) + " " + c.text);
        double value = 0;
        EXPECT_TRUE(TryParseDouble(c.text, Culture::Get(c.culture), value));
        // The comparison is exact: the parser must arrive at the same double as the compiler does
        // for the literal, with no tolerance for a last-bit difference.
        EXPECT_EQ(value, c.expected);
    }
    // The integer parser is a separate entry point, so the U+2212 minus sign is tried there as
    // well.
    std::int32_t whole = 0;
    EXPECT_TRUE(TryParseInt32(MINUS "42", Culture::Get("sv-SE"), whole));
    EXPECT_EQ(whole, -42);
}

TEST(CultureTest, DateNamesAndPatternsFromCldr) {
    struct Case {
        const char* culture;
        const char* january;
        const char* monday;
        const char* shortDate;
        const char* shortTime;
        const char* longDate; // Monday 15 January 2024
    };
    // Some literals are split right after a hex escape because the escape would otherwise swallow
    // a following digit or letter from a to f, as in "\x82" followed by "ek".
    const Case cases[] = {
        {"da-DK", "januar", "mandag", "dd.MM.yyyy", "HH.mm", "mandag den 15. januar 2024"},
        {"sv-SE", "januari", "m\xC3\xA5ndag", "yyyy-MM-dd", "HH:mm", "m\xC3\xA5ndag 15 januari 2024"},
        {"nl-NL", "januari", "maandag", "dd-MM-yyyy", "HH:mm", "maandag 15 januari 2024"},
        // Polish and Greek inflect the month next to a day number.
        {"pl-PL", "stycze\xC5\x84",
         "poniedzia\xC5\x82"
         "ek",
         "d.MM.yyyy", "HH:mm",
         "poniedzia\xC5\x82"
         "ek, 15 stycznia 2024"},
        {"el-GR", "\xCE\x99\xCE\xB1\xCE\xBD\xCE\xBF\xCF\x85\xCE\xAC\xCF\x81\xCE\xB9\xCE\xBF\xCF\x82",
         "\xCE\x94\xCE\xB5\xCF\x85\xCF\x84\xCE\xAD\xCF\x81\xCE\xB1", "d/M/yyyy", "h:mm tt",
         "\xCE\x94\xCE\xB5\xCF\x85\xCF\x84\xCE\xAD\xCF\x81\xCE\xB1 15 "
         "\xCE\x99\xCE\xB1\xCE\xBD\xCE\xBF\xCF\x85\xCE\xB1\xCF\x81\xCE\xAF\xCE\xBF\xCF\x85 2024"},
        {"en-US", "January", "Monday", "M/d/yyyy", "h:mm tt", "Monday, January 15, 2024"},
        {"de-DE", "Januar", "Montag", "dd.MM.yyyy", "HH:mm", "Montag, 15. Januar 2024"},
        {"ja-JP", "1\xE6\x9C\x88", "\xE6\x9C\x88\xE6\x9B\x9C\xE6\x97\xA5", "yyyy/MM/dd", "H:mm",
         "2024\xE5\xB9\xB4"
         "1\xE6\x9C\x88"
         "15\xE6\x97\xA5\xE6\x9C\x88\xE6\x9B\x9C\xE6\x97\xA5"},
    };
    const DateTime monday(2024, 1, 15, 9, 5, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        const Culture& culture = Culture::Get(c.culture);
        const DateTimeFormatInfo& d = culture.DateTime();
        EXPECT_EQ(d.monthNames[0], c.january);
        // Day names start at Sunday, so Monday is entry 1, while January is entry 0 of the months.
        EXPECT_EQ(d.dayNames[1], c.monday);
        EXPECT_EQ(d.shortDatePattern, c.shortDate);
        EXPECT_EQ(d.shortTimePattern, c.shortTime);
        // "D" expands to the culture's long date pattern, so this line checks that pattern, the
        // day name and the month form next to a day number together.
        EXPECT_EQ(monday.ToString("D", culture), c.longDate);
    }
    const Culture& us = Culture::Get("en-US");
    // "g" joins the short date and the short time with a space. For 21:05 the hour is 21 % 12 = 9
    // without padding, and any hour from 12 on takes the PM designator.
    EXPECT_EQ(DateTime(2024, 1, 15, 21, 5, 0).ToString("g", us), "1/15/2024 9:05 PM");
    // With no "d" in the format the month stays in its stand-alone form, "marzec"; beside a day
    // number Polish would need the genitive.
    EXPECT_EQ(DateTime(2024, 3, 2).ToString("MMMM yyyy", Culture::Get("pl-PL")), "marzec 2024") << "no day number";
}

TEST(CultureTest, LocaleNamesReachEveryLocaleIcuKnows) {
    struct Case {
        const char* locale;
        const char* culture;
    };
    const Case cases[] = {
        {"da_DK.UTF-8", "da-DK"}, {"el_GR.utf8", "el-GR"},
        {"nl_NL@euro", "nl-NL"},  {"pl_PL", "pl-PL"},
        {"sv", "sv-SE"},          {"hi_IN.UTF-8", "hi-IN"},
        {"zh_CN.UTF-8", "zh-CN"}, {"sr_Latn_RS", "sr-Latn-RS"},
        {"ja_JP.eucJP", "ja-JP"}, {"C", ""},
        {"de_DE_xx_yy", ""},
    };
    // The rows cover an encoding suffix, an "@" modifier, a bare language, a script subtag, the
    // "C" locale and a name with surplus parts, which ends at the invariant culture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Culture::FromLocaleName(c.locale).Name(), c.culture);
    }
    // Comparing addresses, not contents, proves that both spellings lead to the same stored
    // culture.
    EXPECT_EQ(&Culture::Get("da-DK"), &Culture::FromLocaleName("da_DK.UTF-8")) << "made once";
}

TEST(CultureTest, AnUnknownLocaleIsReportedOnceAndGivesTheInvariantCulture) {
    // The capture must exist before the first lookup, because a name warns only once in a run. For
    // the same reason no other test may ask for these two names earlier.
    LogCapture log;
    EXPECT_EQ(&Culture::FromLocaleName("qq_QQ.UTF-8"), &Culture::Invariant());
    EXPECT_EQ(&Culture::FromLocaleName("qq_QQ.UTF-8"), &Culture::Invariant());
    EXPECT_EQ(&Culture::Get("qq-QQ"), &Culture::Invariant());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2); // "qq_QQ" and "qq-QQ", once each
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "qq_QQ"));
}

TEST(CultureTest, ThreadsAskingForTheSameCultureShareOne) {
    const char* names[] = {"fi-FI", "cs-CZ", "fi_FI", "pt-PT", "cs", "ko-KR"};
    // All four result vectors exist before a thread starts, so the references captured below stay
    // valid, and each thread appends only to its own vector without a lock.
    std::vector<std::vector<const Culture*>> seen(4);
    std::vector<std::thread> threads;
    for (auto& mine : seen) {
        threads.emplace_back([&names, &mine] {
            for (const char* name : names) {
                const Culture& culture = Culture::Get(name);
                mine.push_back(&culture);
                EXPECT_FALSE(FormatNumber(1234.5, "N1", culture).empty());
            }
        });
    }
    // Every thread is joined before the results are read; the comparisons below need no other
    // synchronisation.
    for (std::thread& thread : threads)
        thread.join();
    // Equal vectors of pointers mean that all threads received the same objects in the same order,
    // whichever thread built a culture first.
    for (const auto& mine : seen)
        EXPECT_EQ(mine, seen[0]);
    EXPECT_EQ(seen[0][0], seen[0][2]) << "fi-FI and fi_FI";
    EXPECT_EQ(seen[0][1], seen[0][4]) << "cs-CZ and cs";
    EXPECT_EQ(seen[0][3]->Name(), "pt-PT");
}

TEST(CultureTest, UpperCasingFollowsUnicodeAndTheTurkishI) {
    const Culture& en = Culture::Get("en-US");
    const Culture& tr = Culture::Get("tr-TR");
    EXPECT_EQ(en.ToUpper(U'i'), U'I');
    EXPECT_EQ(tr.ToUpper(U'i'), U'\u0130');
    EXPECT_EQ(Culture::Get("az-AZ").ToUpper(U'i'), U'\u0130');
    EXPECT_EQ(tr.ToUpper(U'\u0131'), U'I'); // dotless i
    // U+01C6 is a single code point for a pair of letters. Its upper case is U+01C4, not the
    // title-case form U+01C5.
    EXPECT_EQ(en.ToUpper(U'\u01C6'), U'\u01C4');
    // The full upper case of sharp s is the two letters "SS". ToUpper returns one code point, so
    // the letter maps to itself.
    EXPECT_EQ(en.ToUpper(U'\u00DF'), U'\u00DF');
    EXPECT_EQ(Culture::Invariant().ToUpper(U'\u0561'), U'\u0531');
    EXPECT_EQ(en.ToUpper(U'7'), U'7');
}

} // namespace
} // namespace engine
