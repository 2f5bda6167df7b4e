/*
 * Pins down, byte for byte, the text that composite formatting, number formatting and culture
 * lookup produce. Most tests are tables whose rows pair an input with its expected text, and a
 * loop checks them under SCOPED_TRACE so that a failure names its row. Tables of doubles go
 * through CheckDoubles, which calls FormatNumber directly, while the composite tests enter through
 * Format or FormatWith. Tests that replace the process-wide current culture run on a fixture that
 * puts it back, so that the other tests do not depend on their order.
 */
#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// Naming the invariant culture explicitly keeps the expected texts independent of the machine's
// locale.
const Culture& Inv() {
    return Culture::Invariant();
}

// Restores the device culture after a test that replaces it.
class CurrentCultureTest : public ::testing::Test {
protected:
    // The framework runs this even after a failed assertion, so a replaced culture cannot leak
    // into the tests that follow.
    void TearDown() override { Culture::ResetCurrent(); }
};

// ---- composite formatting --------------------------------------------------------------------------------------

TEST(FormatTest, CompositeItemsAlignmentAndEscapes) {
    struct Case {
        const char* format;
        std::vector<Value> args;
        const char* expected;
    };
    // Alignment pads but never cuts: "abcdef" in width 3 stays whole. In "{0 , -4:F1}|", 2.25
    // becomes "2.3", three code points, so one space follows it. In "{{{0:D}}}" the first '}' ends
    // the item and the two left over make one literal brace. An empty Value prints nothing, and a
    // bool ignores its format string.
    const Case cases[] = {
        {"{0}", {5}, "5"},
        {"x", {}, "x"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{0,5}|", {42}, "   42|"},
        {"{0,-5}|", {42}, "42   |"},
        {"{0,3}", {"abcdef"}, "abcdef"},
        {"{0,3}|{0,-3}|", {"\xC3\xA9"}, "  \xC3\xA9|\xC3\xA9  |"}, // one code point, two bytes
        {"{0 , -4:F1}|", {2.25}, "2.3 |"},
        {"{0,6:N0}", {1234}, " 1,234"},
        {"{{{0}}}", {7}, "{7}"},
        {"{{}}", {}, "{}"},
        {"{{{0:D}}}", {5}, "{5}"},
        {"{0:0.0} kg", {12.5}, "12.5 kg"},
        {"[{0}]", {Value()}, "[]"},
        {"{0}/{1:X}", {true, false}, "True/False"},
        {"{0:00}/{1:00}", {5, 20}, "05/20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Format(Inv(), c.format, c.args), c.expected);
    }
}

TEST(FormatTest, MalformedFormatStringsThrowFormatError) {
    // The rows cover different stages of parsing: "{ 0}" has a space before the index, "{0,- 3}"
    // one between sign and width, "{0:N{}" a brace inside the format string, and "{0}}" a lone
    // brace after a complete item. "{0}{2}" fails only at its second item, after the first has
    // been formatted.
    const char* formats[] = {"{",    "}",      "a}b",       "{0",          "{a}",     "{}",    "{ 0}",
                             "{-1}", "{0,}",   "{0,-}",     "{0,x}",       "{0,- 3}", "{0:F2", "{0:N{}",
                             "{2}",  "{0}{2}", "{1000000}", "{0,1000000}", "{0 x}",   "{0}}"};
    // Two arguments make 0 and 1 valid and 2 the first index out of range. With none, rows such as
    // "{0,}" would throw for the missing argument and would prove nothing about syntax.
    const std::vector<Value> args = {1, 2};
    for (const char* f : formats) {
        SCOPED_TRACE(f);
        EXPECT_THROW(Format(Inv(), f, args), FormatError);
    }
}

TEST(FormatTest, VariadicFormsConvertEachArgument) {
    // A char argument must print as the character and not as its numeric code, and a 64-bit
    // integer must keep its sign.
    EXPECT_EQ(FormatWith(Inv(), "{0}|{1}|{2}|{3}", 1.5, std::string("s"), 'c', std::int64_t{-7}), "1.5|s|c|-7");
    EXPECT_EQ(FormatWith(Culture::Get("de-DE"), "{0:N2} {1}", 1234.5, 0.25f), "1.234,50 0,25");
    // An empty argument pack makes an array of size zero, and text without items must still pass
    // through.
    EXPECT_EQ(FormatWith(Inv(), "none"), "none");
}

TEST_F(CurrentCultureTest, FormatWithoutCultureUsesTheDeviceCulture) {
    // Format and value stay the same while the current culture changes, so the two results show
    // that the culture is looked up at each call and not remembered from the first one.
    Culture::SetCurrentForTesting(Culture::Get("de-DE"));
    EXPECT_EQ(Format("{0:N1}", 1234.5), "1.234,5");
    Culture::SetCurrentForTesting(Culture::Get("en-US"));
    EXPECT_EQ(Format("{0:N1}", 1234.5), "1,234.5");
}

// ---- numbers ---------------------------------------------------------------------------------------------------

struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

// EXPECT_EQ does not stop the loop, so one run reports every failing row. The trace prints the
// value with std::to_string, which has six decimals, so 1e-300 shows up as 0.000000 and has to be
// told apart by its format and expected text.
void CheckDoubles(const Culture& culture, const std::vector<DoubleCase>& cases) {
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
        EXPECT_EQ(FormatNumber(c.value, c.format, culture), c.expected);
    }
}

// A double is first reduced to fifteen significant digits, and the decimal text is then rounded
// with halves going away from zero. Half-to-even would give 2 for 2.5 and 0 for 0.5. Digits past
// the fifteenth are zeros, so 0.1 in F20 does not show the binary remainder of the stored value.
TEST(NumberFormatTest, RoundsHalfAwayFromZeroOnFifteenDigits) {
    CheckDoubles(Inv(), {
                            {2.5, "F0", "3"},
                            {-2.5, "F0", "-3"},
                            {0.5, "F0", "1"},
                            {1.5, "F0", "2"},
                            {0.125, "F2", "0.13"},
                            {1.005, "F2", "1.01"}, // 1.00499999999999989... is 1.00500000000000 in 15 digits
                            {2.675, "F2", "2.68"}, // likewise 2.67499999999999982...
                            {2.35, "F1", "2.4"},
                            {2.25, "F1", "2.3"},
                            {0.05, "N1", "0.1"},
                            {1e20, "F0", "100000000000000000000"},
                            {0.1, "F20", "0.10000000000000000000"},
                        });
}

// The sign depends on the rounded result and not on the input: -0.4 in F0 rounds to 0 and loses
// its minus. This holds for standard and custom formats alike.
TEST(NumberFormatTest, ZeroIsNeverSigned) {
    CheckDoubles(Inv(), {
                            {-0.0, "", "0"},
                            {-0.0, "F1", "0.0"},
                            {-0.0, "R", "0"},
                            {-0.4, "F0", "0"},
                            {-0.001, "F2", "0.00"},
                            {-0.001, "N2", "0.00"},
                            {-0.4, "0", "0"},
                            {-0.004, "0.##", "0"},
                        });
}

TEST(NumberFormatTest, CustomDigitPlaceholders) {
    // '0' forces a digit and '#' drops a trailing zero, so 2.0 in "0.#" is "2". Integer digits are
    // never lost: 999.999 carries to "1000" through a single placeholder. The per-mille row scales
    // 0.0125 by 1000 to 12.5 and rounds to 13. "E-" shows a sign only for negative exponents, so
    // 1500 in "0E-0" is "2E3", while "E+" always shows one.
    CheckDoubles(Inv(), {
                            {1.5, "0.#", "1.5"},
                            {2.0, "0.#", "2"},
                            {-1.5, "0.#", "-1.5"},
                            {999.999, "0.#", "1000"},
                            {12.5, "0.##", "12.5"},
                            {12.0, "0.##", "12"},
                            {0.125, "0.##", "0.13"},
                            {0.005, "0.##", "0.01"},
                            {5.0, "00", "05"},
                            {123.0, "00", "123"},
                            {1234567.891, "#,##0.00", "1,234,567.89"},
                            {-1234.5, "#,##0.00", "-1,234.50"},
                            {0.5, "#,##0.00", "0.50"},
                            {12.5, ".00", "12.50"},
                            {0.0125, "0\xE2\x80\xB0", "13\xE2\x80\xB0"},
                            {0.25, "0 %", "25 %"},
                            {5.0, "'#'0", "#5"},
                            {5.0, "\"x\"0", "x5"},
                            {5.0, "\\#0", "#5"},
                            {1234.5, "0.0E+0", "1.2E+3"},
                            {0.000123, "0.00e00", "1.23e-04"},
                            {1500.0, "0E-0", "2E3"},
                        });
}

TEST(NumberFormatTest, CustomSections) {
    // The sections serve positive, negative and zero values in that order. The second gets the
    // magnitude without an automatic minus, which is why -1.234 gives "(1.23)". A value that
    // rounds to zero is then formatted again as zero: -0.4 in "0;(0)" leaves the second section
    // and prints "0" from the first.
    CheckDoubles(Inv(), {
                            {1.234, "0.00;(0.00);zero", "1.23"},
                            {-1.234, "0.00;(0.00);zero", "(1.23)"},
                            {0.0, "0.00;(0.00);zero", "zero"},
                            {0.001, "0.00;(0.00);zero", "zero"},  // rounds to zero in the first section
                            {-0.001, "0.00;(0.00);zero", "zero"}, // and in the second
                            {-5.0, "0;(0)", "(5)"},
                            {-0.4, "0;(0)", "0"},    // no zero section: the first one
                            {-5.0, "0;;zero", "-5"}, // empty second section: the first, signed
                            {0.0, "0;;zero", "zero"},
                            {0.0, "0;(0)", "0"},
                        });
}

TEST(NumberFormatTest, StandardFormatsOfDoubles) {
    // Without a precision, N and P take two decimals and E takes six. E writes at least three
    // exponent digits and G at least two, and the case of the letter carries over to the output.
    // The expected text of the last row is split in two because a \x escape swallows all hex
    // digits that follow, and the "3" would become part of it.
    CheckDoubles(Inv(), {
                            {1234.5, "N0", "1,235"},
                            {-1234.5, "N0", "-1,235"},
                            {1234.5, "N2", "1,234.50"},
                            {1234567.891, "N", "1,234,567.89"},
                            {1e21, "N0", "1,000,000,000,000,000,000,000"},
                            {0.5, "P", "50.00 %"},
                            {0.1234, "P1", "12.3 %"},
                            {-0.1234, "P1", "-12.3 %"},
                            {0.125, "P0", "13 %"},
                            {1234.5678, "E2", "1.23E+003"},
                            {1234.5678, "e", "1.234568e+003"},
                            {0.0, "E2", "0.00E+000"},
                            {-0.00012345, "E1", "-1.2E-004"},
                            {1234.5678, "G6", "1234.57"},
                            {0.000012345, "G3", "1.23E-05"},
                            {123456.0, "G3", "1.23E+05"},
                            {0.1, "G17", "0.10000000000000001"},
                            {-2.5, "C0",
                             "(\xC2\xA4"
                             "3)"},
                        });
}

// The default precision of a double is 15, so 1e14 (exponent 14) stays plain and 1e15 turns
// scientific. 1000000000000004 has sixteen digits; the last one, 4, is rounded off, and the
// trailing zeros go, leaving "1E+15".
TEST(NumberFormatTest, GeneralFormatOfDoublesAndFloats) {
    // Scientific once the exponent reaches the precision or drops below -4.
    CheckDoubles(Inv(), {
                            {1.0 / 3, "", "0.333333333333333"},
                            {0.1, "G", "0.1"},
                            {100.0, "", "100"},
                            {-2.5, "", "-2.5"},
                            {1e14, "", "100000000000000"},
                            {1e15, "", "1E+15"},
                            {123456789012345678.0, "", "1.23456789012346E+17"},
                            {0.0001, "", "0.0001"},
                            {0.00001, "", "1E-05"},
                            {1.5e-10, "", "1.5E-10"},
                            {1e-300, "", "1E-300"},
                            {std::numeric_limits<double>::max(), "", "1.79769313486232E+308"},
                            {1000000000000004.0, "", "1E+15"},
                            // Exact ties at the sixteenth digit go away from zero (half-even would give ...02).
                            {1000000000000025.0, "", "1.00000000000003E+15"},
                            {1000000000000005.0, "", "1.00000000000001E+15"},
                        });
    // Floats need a table of their own, because storing them in a DoubleCase would widen them and
    // select the fifteen-digit rules instead of the seven-digit ones.
    struct FloatCase {
        float value;
        const char* format;
        const char* expected;
    };
    // 1234567 has exponent 6, below the precision of 7, and stays plain. 16777216 has exponent 7,
    // turns scientific and rounds to 1.677722, while "R" keeps all eight digits because reading
    // the value back needs them.
    const FloatCase floats[] = {
        {0.1f, "", "0.1"},
        {1.0f / 3, "", "0.3333333"},
        {1234567.0f, "", "1234567"},
        {16777216.0f, "", "1.677722E+07"},
        {16777205.0f, "", "1.677721E+07"}, // exact tie at the eighth digit, away from zero
        {0.1f, "F10", "0.1000000000"},
        {0.1f, "G9", "0.100000001"}, // above 7, G takes 9 digits
        {1.005f, "F2", "1.01"},      // 1.00499999523... is 1.005000 in 7 digits
        {2.5f, "F0", "3"},
        {0.1f, "R", "0.1"},
        {16777216.0f, "R", "1.6777216E+07"},
        {-0.0f, "", "0"},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(std::string(c.format) + " of float " + std::to_string(c.value));
        EXPECT_EQ(FormatNumber(c.value, c.format, Inv()), c.expected);
    }
}

TEST(NumberFormatTest, RoundTripFormatIsShortestAndReadsBack) {
    // "R" writes as few digits as identify the value: one for 0.1, but seventeen for 0.1 + 0.2. It
    // switches to scientific notation at the same exponent as the general format, so 1e15 is
    // "1E+15" here too.
    CheckDoubles(Inv(), {
                            {0.1, "R", "0.1"},
                            {1.0 / 3, "R", "0.3333333333333333"},
                            {0.1 + 0.2, "R", "0.30000000000000004"},
                            {1e15, "R", "1E+15"},
                            {1e14, "R", "100000000000000"},
                            {123456789012345680.0, "R", "1.2345678901234568E+17"},
                        });
    // These are values where a digit too few shows up: subnormals (1e-310 and 5e-324), the largest
    // finite double, and 1.0 - 1e-16, which is stored as the nearest double below 1 and would read
    // back as 1 from fifteen digits.
    const double values[] = {0.1 + 0.2, 1.0 / 3,       2.0 / 3,    1e-310, 5e-324, std::numeric_limits<double>::max(),
                             -123.456,  6.02214076e23, 1.0 - 1e-16};
    for (double v : values) {
        for (const char* culture : {"", "de-DE"}) {
            const Culture& c = Culture::Get(culture);
            std::string text = FormatNumber(v, "R", c);
            SCOPED_TRACE(text);
            // strtod in the C locale is an independent reader; swap a decimal comma back for it.
            for (char& ch : text)
                if (ch == ',')
                    ch = '.';
            // The comparison is exact on purpose, since a tolerance would hide an error in the
            // last digit.
            EXPECT_EQ(std::strtod(text.c_str(), nullptr), v);
        }
    }
}

TEST(NumberFormatTest, NonFiniteValuesUseTheCultureSymbols) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Precision and custom patterns have no effect on these values: "F2" adds no decimals to NaN,
    // and "0.0" yields the bare symbol.
    CheckDoubles(Inv(), {
                            {nan, "", "NaN"},
                            {nan, "F2", "NaN"},
                            {inf, "", "Infinity"},
                            {-inf, "N0", "-Infinity"},
                            {inf, "0.0", "Infinity"},
                        });
    // Unusual symbols prove that the text comes from the culture and is not fixed in the
    // formatter. The float call checks the same for the other overload.
    NumberFormatInfo n;
    n.nanSymbol = "nicht";
    n.positiveInfinitySymbol = "+oo";
    Culture custom("x-test", n, DateTimeFormatInfo{});
    EXPECT_EQ(FormatNumber(nan, "", custom), "nicht");
    EXPECT_EQ(FormatNumber(static_cast<float>(inf), "", custom), "+oo");
}

TEST(NumberFormatTest, IntegerFormats) {
    // The row holds finished text instead of a value, because the integer type selects the result
    // and one field could not keep the different types.
    struct Case {
        std::string actual;
        const char* expected;
    };
    // X prints two's complement at the width of the type, so -1 gives four, eight or sixteen F
    // digits. D5 counts digits without the sign. The int64 minimum is here because its magnitude
    // does not fit its own type. Each comma at the end of the integer placeholders divides by
    // 1000: 1234567890 in "#,##0,,M" becomes 1234.56789 and prints "1,235M".
    const Case cases[] = {
        {FormatNumber(255, "X", Inv()), "FF"},
        {FormatNumber(255, "x4", Inv()), "00ff"},
        {FormatNumber(-1, "X", Inv()), "FFFFFFFF"},
        {FormatNumber(std::int64_t{-1}, "X", Inv()), "FFFFFFFFFFFFFFFF"},
        {FormatNumber(std::int16_t{-1}, "X", Inv()), "FFFF"},
        {FormatNumber(42, "D5", Inv()), "00042"},
        {FormatNumber(-42, "D5", Inv()), "-00042"},
        {FormatNumber(-42, "", Inv()), "-42"},
        {FormatNumber(std::numeric_limits<std::int64_t>::min(), "D", Inv()), "-9223372036854775808"},
        {FormatNumber(std::numeric_limits<std::uint64_t>::max(), "", Inv()), "18446744073709551615"},
        {FormatNumber(std::numeric_limits<std::int32_t>::min(), "N0", Inv()), "-2,147,483,648"},
        {FormatNumber(1234567, "N0", Inv()), "1,234,567"},
        {FormatNumber(12345, "G3", Inv()), "1.23E+04"},
        {FormatNumber(0, "F2", Inv()), "0.00"},
        {FormatNumber(-7, "00.0", Inv()), "-07.0"},
        {FormatNumber(1234567, "0,,", Inv()), "1"},
        {FormatNumber(1234567890, "#,##0,,M", Inv()), "1,235M"},
        {FormatNumber(15, "E0", Inv()), "2E+001"},
        {FormatNumber(5u, "P0", Inv()), "500 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(NumberFormatTest, CultureSeparatorsAndPatterns) {
    const Culture& de = Culture::Get("de-DE");
    const Culture& fr = Culture::Get("fr-FR");
    // In a custom pattern '.' and ',' are placeholders and not output, so "#,##0.00" stays the
    // same for each culture and German puts its own separators in: "1.234.567,89".
    CheckDoubles(de, {
                         {1234.5, "N2", "1.234,50"},
                         {1.5, "0.#", "1,5"},
                         {12.5, "0.##", "12,5"},
                         {1234567.891, "#,##0.00", "1.234.567,89"},
                         {0.5, "", "0,5"},
                         {2.25, "F1", "2,3"},
                         {-0.25, "P0", "-25 %"},
                         {1234.5, "C", "1.234,50 \xE2\x82\xAC"},
                     });
    // The group separator here takes three bytes, so a group separator must be handled as a string
    // and not as one char. The literals are split so that the digits after it stay out of the \x
    // escape.
    CheckDoubles(fr, {
                         {1234567.0, "N0",
                          "1\xE2\x80\xAF"
                          "234\xE2\x80\xAF"
                          "567"},
                         {0.5, "P1", "50,0 %"},
                     });
    CheckDoubles(Culture::Get("ru-RU"), {{-1234.5, "N1",
                                          "-1\xC2\xA0"
                                          "234,5"}});
    // The position of the percent sign belongs to the culture: Turkish puts it before the number.
    CheckDoubles(Culture::Get("tr-TR"), {{0.5, "P1", "%50,0"}});
    // The minus goes before the currency symbol here, whereas the invariant culture puts a
    // negative amount in parentheses.
    CheckDoubles(Culture::Get("en-US"), {
                                            {-0.1234, "P1", "-12.3%"},
                                            {1234.5, "C", "$1,234.50"},
                                            {-1234.5, "C", "-$1,234.50"},
                                        });
    // "C" without a precision takes its decimals from the culture. Japanese uses none, so 1234.5
    // rounds to 1,235.
    CheckDoubles(Culture::Get("ja-JP"), {{1234.5, "C",
                                          "\xEF\xBF\xA5"
                                          "1,235"}});
}

// D and X accept integers only. The NaN row shows that the specifier is checked before the
// non-finite symbols are chosen. "K2" has the shape of a standard specifier, a letter and digits,
// so it is rejected and not taken as a custom pattern.
TEST(NumberFormatTest, InvalidSpecifiersThrowFormatError) {
    EXPECT_THROW(FormatNumber(1.5, "D", Inv()), FormatError);
    EXPECT_THROW(FormatNumber(1.5f, "X2", Inv()), FormatError);
    EXPECT_THROW(FormatNumber(std::numeric_limits<double>::quiet_NaN(), "D", Inv()), FormatError);
    EXPECT_THROW(FormatNumber(1, "Q", Inv()), FormatError);
    EXPECT_THROW(FormatNumber(1.0, "K2", Inv()), FormatError);
    EXPECT_THROW(Format(Inv(), "{0:D}", std::vector<Value>{2.0}), FormatError);
}

// ---- cultures --------------------------------------------------------------------------------------------------

TEST(CultureTest, LocaleNamesMapToBuiltInCultures) {
    struct Case {
        const char* locale;
        const char* culture;
    };
    // The encoding after '.' and the modifier after '@' are dropped, and '_' matches '-'. A bare
    // language finds its built-in culture, but a known language with an unknown region does not:
    // "en_ZZ" gives the invariant culture and not en-US.
    const Case cases[] = {
        {"de_DE.UTF-8", "de-DE"}, {"fr_FR@euro", "fr-FR"}, {"en_US", "en-US"},
        {"pt_BR.utf8", "pt-BR"},  {"de", "de-DE"},         {"C", ""},
        {"C.UTF-8", ""},          {"POSIX", ""},           {"", ""},
        {"xx_YY.UTF-8", ""},      {"en_ZZ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Culture::FromLocaleName(c.locale).Name(), c.culture);
    }
    EXPECT_EQ(Culture::Get("DE-de").Name(), "de-DE");
    // Addresses are compared because an unknown name must yield the invariant object itself and
    // not an equal copy.
    EXPECT_EQ(&Culture::Get("unknown"), &Culture::Invariant());
    // Month names are indexed from zero, so 2 is March; the day names start with Sunday.
    EXPECT_EQ(Culture::Get("de-DE").DateTime().monthNames[2], "M\xC3\xA4rz");
    EXPECT_EQ(Culture::Invariant().DateTime().dayNames[0], "Sunday");
}

TEST_F(CurrentCultureTest, ReplacedCultureOutlivesTheCallersCopy) {
    const Culture* before = &Culture::Current();
    {
        // The local culture dies at the end of this block, so the checks after it pass only if
        // SetCurrentForTesting stored a copy instead of a pointer.
        NumberFormatInfo n;
        n.decimalSeparator = "'";
        Culture local("x-test", n, DateTimeFormatInfo{});
        Culture::SetCurrentForTesting(local);
    }
    EXPECT_EQ(Culture::Current().Name(), "x-test");
    // With neither format nor culture given, FormatNumber uses the general format and the current
    // culture, here with an apostrophe as decimal separator.
    EXPECT_EQ(FormatNumber(1.5), "1'5");
    Culture::ResetCurrent();
    // Resetting must bring back the same object, so that references to the device culture taken
    // earlier still match.
    EXPECT_EQ(&Culture::Current(), before);
}

} // namespace
} // namespace engine
