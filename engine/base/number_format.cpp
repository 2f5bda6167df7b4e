/*
 * Turns numbers into culture-dependent text from a format string: a letter with up to two digits
 * picks a standard form, other text is read as a custom pattern of placeholders. Apart from plain
 * integer and hexadecimal output, a finite value first becomes a Number, a string of decimal
 * digits with a scale. It is then rounded to the digits the format shows and laid out with the
 * symbols of NumberFormatInfo. Rounding has to come before layout, because it can change the
 * exponent, clear the sign or turn the value into zero. Results are appended to the caller's
 * string, and the working state lives in locals.
 */
#include "engine/base/number_format.h"

#include "engine/base/error.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr const char* kBadSpecifier = "Format specifier was invalid.";
// Three bytes long, so the custom scans compare a substring at the current byte and then skip two
// more.
constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// Significant digits taken from a double or float. The wide counts apply when a format asks for
// more than the normal ones; 17 and 9 digits are enough to tell any two doubles or floats apart.
constexpr int kDoublePrecision = 15;
constexpr int kDoubleWidePrecision = 17;
constexpr int kFloatPrecision = 7;
constexpr int kFloatWidePrecision = 9;

// A number as significant decimal digits: value = 0.d1d2d3... * 10^scale. No trailing zeros; zero has no digits.
struct Number {
    static constexpr int kMaxDigits = 32; // uint64 needs 20, the widest double form 17
    // Ended by a NUL. The writers take digits until they meet it and then supply zeros themselves.
    char digits[kMaxDigits + 1] = {};
    // 123.45 is "12345" with scale 3, and 0.0012 is "12" with scale -2. A positive scale is thus
    // the number of integer digits.
    int scale = 0;
    bool negative = false;

    bool IsZero() const { return digits[0] == '\0'; }
};

// Ends the digit string after `count` digits, less the zeros at its end. The scale stays, so
// "1200" with scale 4 becomes "12" with scale 4 and is still 1200. When nothing is left, scale and
// sign are cleared to keep the one form of zero that IsZero and the writers expect.
void StripTrailingZeros(Number& n, int count) {
    while (count > 0 && n.digits[count - 1] == '0')
        --count;
    n.digits[count] = '\0';
    if (count == 0) {
        n.scale = 0;
        n.negative = false;
    }
}

// Rounds half away from zero to `pos` digits. A result of zero loses its sign: zero is never printed signed.
void Round(Number& n, int pos) {
    int i = 0;
    // Stops early when there are fewer digits than asked for, and then nothing is rounded. A
    // negative `pos` leaves i at 0 without matching it, so the value becomes zero.
    while (i < pos && n.digits[i] != '\0')
        ++i;
    if (i == pos && n.digits[i] >= '5') {
        // Nines at the end carry into the digit before them and drop out: "1995" to three digits
        // becomes "2" with the same scale, which is 2000.
        while (i > 0 && n.digits[i - 1] == '9')
            --i;
        if (i > 0) {
            ++n.digits[i - 1];
        } else {
            // Every kept digit was a nine, or none was kept, so the value moves up to the next
            // power of ten: 9.96 to two digits becomes "1" with scale 2, which is 10. Likewise 0.7
            // to no decimals becomes 1.
            ++n.scale;
            n.digits[0] = '1';
            i = 1;
        }
    }
    StripTrailingZeros(n, i);
}

void FromUnsigned(std::uint64_t magnitude, bool negative, Number& n) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    int count = static_cast<int>(result.ptr - buffer);
    // to_chars writes "0" for zero, but a zero Number must have no digits.
    if (magnitude == 0)
        count = 0;
    std::memcpy(n.digits, buffer, static_cast<std::size_t>(count));
    // An integer has all its digits before the point, so the scale is the digit count taken before
    // trailing zeros go: 1200 has scale 4 and digits "12".
    n.scale = count;
    n.negative = negative;
    StripTrailingZeros(n, count);
}

// Reads "d.ddde+XX" (or "de+XX") from to_chars' scientific output into digit chars and the decimal exponent.
int SplitScientific(const char* first, const char* last, char* digits, int& exponent) {
    int count = 0;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    int e = 0;
    // from_chars does not accept a leading plus, so it is stepped over; a minus stays. "1.25e+03"
    // gives the digits "125" and the exponent 3.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), last, e);
    exponent = e;
    return count;
}

// The finite, non-negative value correctly rounded to `precision` significant digits, exact ties away from
// zero. to_chars gives one extra, correctly rounded digit; only when that digit is 5 can the value sit on or
// next to a tie, and then the exact expansion decides.
void FromDouble(double value, int precision, Number& n) {
    n.negative = std::signbit(value);
    double magnitude = std::fabs(value);
    // Negative zero has its sign bit set, so the sign is cleared here along with the rest.
    if (magnitude == 0.0) {
        n.digits[0] = '\0';
        n.scale = 0;
        n.negative = false;
        return;
    }
    char text[40];
    char digits[40];
    int exponent = 0;
    if (precision <= kDoublePrecision) {
        // Fast path: the shortest round-trip digits lie within half an ulp (< 1.2e-16 relative) of the value,
        // far inside half a step of a grid of 15 or fewer digits, so when they fit the grid they are its
        // correctly rounded point.
        auto shortest = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
        int count = SplitScientific(text, shortest.ptr, digits, exponent);
        if (count <= precision) {
            std::memcpy(n.digits, digits, static_cast<std::size_t>(count));
            // Scientific form has one digit before the point and Number has none, hence the added
            // one: 123.45 is 1.2345e+02, so its scale is 3.
            n.scale = exponent + 1;
            StripTrailingZeros(n, count);
            return;
        }
    }
    // The precision of to_chars counts digits after the point, so this yields precision + 1 digits
    // and digits[precision] is the extra one.
    auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, precision);
    SplitScientific(text, result.ptr, digits, exponent);
    bool roundUp = digits[precision] > '5';
    if (digits[precision] == '5') {
        // A double has at most 767 significant digits, so 780 digits are its exact value.
        char exact[800];
        char exactDigits[800];
        auto r = std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 780);
        SplitScientific(exact, r.ptr, exactDigits, exponent);
        std::memcpy(digits, exactDigits, static_cast<std::size_t>(precision));
        // The extra digit may itself have been rounded up to 5. For 1.2496 at two digits, to_chars
        // gives 1.25, but the exact third digit is 4, so the result stays 1.2. An exact 5 or more
        // is at or above the tie and goes up.
        roundUp = exactDigits[precision] >= '5';
    }
    int count = precision;
    if (roundUp) {
        // Carries through nines as Round does; if all were nines, the result is a single 1 and the
        // exponent grows by one.
        while (count > 0 && digits[count - 1] == '9')
            --count;
        if (count > 0) {
            ++digits[count - 1];
        } else {
            digits[0] = '1';
            count = 1;
            ++exponent;
        }
    }
    std::memcpy(n.digits, digits, static_cast<std::size_t>(count));
    n.scale = exponent + 1;
    StripTrailingZeros(n, count);
}

template <class T>
void FromShortest(T value, Number& n) {
    n.negative = std::signbit(value);
    T magnitude = std::fabs(value);
    if (magnitude == 0) {
        n.digits[0] = '\0';
        n.scale = 0;
        n.negative = false;
        return;
    }
    char text[40];
    char digits[40];
    int exponent = 0;
    auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    int count = SplitScientific(text, result.ptr, digits, exponent);
    std::memcpy(n.digits, digits, static_cast<std::size_t>(count));
    n.scale = exponent + 1;
    StripTrailingZeros(n, count);
}

// The parsed form of a format string. When `standard` is false the text is a custom pattern and
// the other fields are not used.
struct Specifier {
    bool standard = false;
    char letter = 'G'; // upper case
    bool lower = false;
    int precision = -1; // -1: none given
};

// A letter and at most two digits is standard; anything else is custom, as in the original runtime.
Specifier ParseSpecifier(std::string_view format) {
    Specifier s;
    // An empty format means G without a precision, which the defaults of Specifier already say.
    if (format.empty()) {
        s.standard = true;
        return s;
    }
    char c = format[0];
    bool isLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!isLetter || format.size() > 3)
        return s;
    int precision = -1;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (format[i] < '0' || format[i] > '9')
            return s;
        // The first digit replaces the -1 marker, later ones shift: "F12" goes from -1 to 1 to 12.
        // "F0" gives 0, which stays distinct from no precision.
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
    }
    s.standard = true;
    s.lower = c >= 'a';
    s.letter = s.lower ? static_cast<char>(c - 'a' + 'A') : c;
    s.precision = precision;
    // The text now has standard shape, so an unknown letter is an error and not a custom pattern:
    // "Q2" throws, while "QQ" has already returned as custom.
    switch (s.letter) {
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
    case 'N':
    case 'P':
    case 'R':
    case 'X':
        return s;
    default:
        throw FormatError(kBadSpecifier);
    }
}

// True when a group separator follows a digit with `right` integer digits to its right.
bool IsGroupBoundary(int right, const std::vector<int>& sizes) {
    if (right <= 0 || sizes.empty())
        return false;
    // A single size repeats: with 3, separators follow the digits that have 3, 6, 9 and so on to
    // their right. A size of 0 turns grouping off.
    if (sizes.size() == 1)
        return sizes[0] > 0 && right % sizes[0] == 0;
    int total = 0;
    for (std::size_t i = 0;;) {
        // A size of 0 ends grouping for the digits further left: sizes 3 and 0 give one separator,
        // three digits from the right.
        if (sizes[i] <= 0)
            return false;
        // Adds up group sizes from the right until they reach or pass `right`; the last size
        // repeats because i stops there. Sizes 3 and 2 give boundaries at 3, 5, 7 and so on, so
        // 123456789 becomes 12,34,56,789 with a comma as separator.
        total += sizes[i];
        if (total >= right)
            return total == right;
        if (i + 1 < sizes.size())
            ++i;
    }
}

// Writes the letter, the sign and the exponent padded with zeros to at least `minDigits`: 5 with
// three digits and a plus gives "E+005". A negative exponent gets its sign whatever `positiveSign`
// says.
void AppendExponent(std::string& out, int value, char letter, int minDigits, bool positiveSign,
                    const NumberFormatInfo& nfi) {
    out += letter;
    if (value < 0) {
        out += nfi.negativeSign;
        value = -value;
    } else if (positiveSign) {
        out += nfi.positiveSign;
    }
    char buffer[12];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    int count = static_cast<int>(result.ptr - buffer);
    out.append(static_cast<std::size_t>(std::max(0, minDigits - count)), '0');
    out.append(buffer, result.ptr);
}

// Writes the digits without a sign. The caller must have rounded to `decimals` first, as further
// digits are simply left out. 1234.5 with two decimals, grouping by 3, a comma and a point gives
// "1,234.50": the separator follows the 1, which has three digits to its right, and the last zero
// is supplied after the digits end.
void AppendFixed(std::string& out, const Number& n, int decimals, bool group, const NumberFormatInfo& nfi) {
    const char* dig = n.digits;
    int digPos = n.scale;
    if (digPos > 0) {
        for (int k = digPos; k > 0; --k) {
            out += *dig != '\0' ? *dig++ : '0';
            if (group && IsGroupBoundary(k - 1, nfi.groupSizes))
                out += nfi.groupSeparator;
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += nfi.decimalSeparator;
        if (digPos < 0) {
            // A negative scale means zeros between the point and the first digit, but no more than
            // the decimals asked for: 0.0012 has scale -2 and gets two.
            int zeros = std::min(-digPos, decimals);
            out.append(static_cast<std::size_t>(zeros), '0');
            decimals -= zeros;
        }
        for (; decimals > 0; --decimals)
            out += *dig != '\0' ? *dig++ : '0';
    }
}

// Here `digits` counts all significant digits, including the one before the point, and must be at
// least 1. The value must already be rounded to that count.
void AppendScientific(std::string& out, const Number& n, int digits, char letter, const NumberFormatInfo& nfi) {
    const char* dig = n.digits;
    out += *dig != '\0' ? *dig++ : '0';
    if (digits != 1)
        out += nfi.decimalSeparator; // "E0" has no point
    while (--digits > 0)
        out += *dig != '\0' ? *dig++ : '0';
    // The exponent is one less than the scale because one digit stands before the point. Zero has
    // scale 0 and would otherwise show an exponent of -1.
    AppendExponent(out, n.IsZero() ? 0 : n.scale - 1, letter, 3, true, nfi);
}

// Chooses fixed or scientific notation by the scale. 0.0001 has scale -3 and stays fixed, while
// 0.00001 has scale -4 and becomes "1E-05". `maxDigits` is the upper switching point and does not
// shorten the digits, so the caller rounds beforehand.
void AppendGeneral(std::string& out, const Number& n, int maxDigits, char letter, const NumberFormatInfo& nfi) {
    const char* dig = n.digits;
    int digPos = n.scale;
    bool scientific = false;
    if (digPos > maxDigits || digPos < -3) {
        // In scientific form one digit goes before the point, and the exponent at the end takes up
        // the rest of the scale.
        digPos = 1;
        scientific = true;
    }
    if (digPos > 0) {
        do {
            out += *dig != '\0' ? *dig++ : '0';
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    // The point appears only when digits remain after the integer part, so whole numbers end
    // without one.
    if (*dig != '\0' || digPos < 0) {
        out += nfi.decimalSeparator;
        for (; digPos < 0; ++digPos)
            out += '0';
        while (*dig != '\0')
            out += *dig++;
    }
    if (scientific)
        AppendExponent(out, n.scale - 1, letter, 2, true, nfi);
}

// The position in each table is the index that the pattern fields of NumberFormatInfo hold and
// FindNumberLayout returns. Reordering or inserting entries would change the meaning of those
// indexes.
constexpr const char* kPercentPositive[] = {"n %", "n%", "%n", "% n"};
constexpr const char* kPercentNegative[] = {"-n %", "-n%",  "-%n",  "%-n",  "%n-",  "n-%",
                                            "n%-",  "-% n", "n %-", "% n-", "% -n", "n- %"};
constexpr const char* kCurrencyPositive[] = {"$n", "n$", "$ n", "n $"};
constexpr const char* kCurrencyNegative[] = {"($n)", "-$n",  "$-n",  "$n-",  "(n$)", "-n$",   "n-$",   "n$-", "-n $",
                                             "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)", "$- n"};
constexpr const char* kNumberNegative[] = {"(n)", "-n", "- n", "n-", "n -"};

// Finds an exact match in one pattern table and gives its index, or -1 when there is none.
template <std::size_t N>
int IndexOf(const char* const (&patterns)[N], std::string_view layout) noexcept {
    for (std::size_t i = 0; i < N; ++i)
        if (layout == patterns[i])
            return static_cast<int>(i);
    return -1;
}

// Checks a culture's pattern index against the table size, which is deduced from the array, before
// using it. `name` puts the field at fault into the error.
template <std::size_t N>
const char* PickPattern(const char* const (&patterns)[N], int index, const char* name) {
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        throw ArgumentOutOfRangeError(name);
    return patterns[index];
}

// Lays out a pattern: 'n' is the number, '$' the currency symbol, '%' the percent symbol, '-' the negative sign.
void AppendPattern(std::string& out, const char* pattern, const Number& n, int decimals, const NumberFormatInfo& nfi) {
    for (const char* p = pattern; *p != '\0'; ++p) {
        switch (*p) {
        case 'n':
            // The number goes in grouped and unsigned, so a pattern must show the sign itself.
            // With "($n)", two decimals, "$" as symbol and the usual grouping by 3, -1234.5 comes
            // out as "($1,234.50)".
            AppendFixed(out, n, decimals, true, nfi);
            break;
        case '$':
            out += nfi.currencySymbol;
            break;
        case '%':
            out += nfi.percentSymbol;
            break;
        case '-':
            out += nfi.negativeSign;
            break;
        default:
            out += *p;
        }
    }
}

// Standard formats shared by integers and floating point (everything but D, X and R).
void AppendStandard(std::string& out, Number& n, const Specifier& s, int defaultPrecision,
                    const NumberFormatInfo& nfi) {
    int digits = s.precision;
    char expLetter = s.lower ? 'e' : 'E';
    switch (s.letter) {
    case 'C': {
        if (digits < 0)
            digits = nfi.currencyDecimalDigits;
        // Integer digits plus decimals is the position to round at: 1234.567 with two decimals
        // rounds at 4 + 2 digits to 1234.57. This comes before the pattern is picked, because
        // -0.001 rounds to an unsigned zero and must take the positive pattern.
        Round(n, n.scale + digits);
        const char* pattern =
            n.negative ? PickPattern(kCurrencyNegative, nfi.currencyNegativePattern, "currencyNegativePattern")
                       : PickPattern(kCurrencyPositive, nfi.currencyPositivePattern, "currencyPositivePattern");
        AppendPattern(out, pattern, n, digits, nfi);
        return;
    }
    case 'E': {
        if (digits < 0)
            digits = 6;
        // The precision of E counts decimals; the digit before the point makes one more.
        ++digits;
        Round(n, digits);
        if (n.negative)
            out += nfi.negativeSign;
        AppendScientific(out, n, digits, expLetter, nfi);
        return;
    }
    case 'F':
    case 'N': {
        if (digits < 0)
            digits = nfi.numberDecimalDigits;
        Round(n, n.scale + digits);
        // F writes a leading negative sign and no groups. N groups its digits and puts the sign
        // where the culture's negative pattern says.
        if (s.letter == 'F') {
            if (n.negative)
                out += nfi.negativeSign;
            AppendFixed(out, n, digits, false, nfi);
        } else if (n.negative) {
            AppendPattern(out, PickPattern(kNumberNegative, nfi.numberNegativePattern, "numberNegativePattern"), n,
                          digits, nfi);
        } else {
            AppendFixed(out, n, digits, true, nfi);
        }
        return;
    }
    case 'G': {
        // G0 counts as no precision given and takes the default.
        if (digits < 1)
            digits = defaultPrecision;
        Round(n, digits);
        if (n.negative)
            out += nfi.negativeSign;
        AppendGeneral(out, n, digits, s.lower ? 'e' : 'E', nfi);
        return;
    }
    case 'P': {
        // Raising the scale by two multiplies by 100 without touching the digits. It precedes
        // rounding so that the decimals count in percent: 0.12345 with one decimal becomes 12.3.
        // Zero is left out because its scale must stay 0.
        if (!n.IsZero())
            n.scale += 2;
        if (digits < 0)
            digits = nfi.percentDecimalDigits;
        Round(n, n.scale + digits);
        const char* pattern = n.negative
                                  ? PickPattern(kPercentNegative, nfi.percentNegativePattern, "percentNegativePattern")
                                  : PickPattern(kPercentPositive, nfi.percentPositivePattern, "percentPositivePattern");
        AppendPattern(out, pattern, n, digits, nfi);
        return;
    }
    default:
        // D, X and R do not get here: the callers handle or refuse them first.
        throw FormatError(kBadSpecifier);
    }
}

// Start of section `section` (0, 1, 2) of a custom format, or 0 when that section is missing or empty.
std::size_t FindSection(std::string_view format, int section) {
    if (section == 0)
        return 0;
    // Walks the format and counts semicolons outside quotes and escapes. In "0.0;(0.0);zero"
    // section 1 starts at 4 and section 2 at 10. In "0;;zero" section 1 is empty, so the result is
    // 0 and the first section serves instead.
    std::size_t src = 0;
    while (src < format.size()) {
        char ch = format[src++];
        switch (ch) {
        case '\'':
        case '"':
            while (src < format.size() && format[src++] != ch) {
            }
            break;
        case '\\':
            if (src < format.size())
                ++src;
            break;
        case ';':
            if (--section != 0)
                break;
            if (src < format.size() && format[src] != ';')
                return src;
            return 0;
        default:
            break;
        }
    }
    return 0;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Works in two passes over the chosen section. The first counts placeholders and finds the point,
// scaling and exponent, so that the value can be rounded. The second writes literals and digits.
// Both must treat quotes, escapes and exponents alike, or the counts would not match what is
// written.
void AppendCustom(std::string& out, Number& n, std::string_view format, const NumberFormatInfo& nfi) {
    const std::size_t size = format.size();
    // Zero asks for the third section and a negative value for the second. A section that is
    // missing or empty gives 0, the start of the first.
    std::size_t section = FindSection(format, n.IsZero() ? 2 : n.negative ? 1 : 0);
    int digitCount, decimalPos, firstDigit, lastDigit, scaleAdjust, thousandPos, thousandCount;
    bool thousandSeps, scientific;
    // Repeats when rounding turns the value into zero and the format has another section for that.
    // In "0.0;(0.0);none", -0.001 starts in the second section, rounds to zero and is scanned
    // again with "none". By then the value is zero, so the rounding block is skipped and the loop
    // ends.
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = INT_MAX;
        lastDigit = 0;
        scaleAdjust = 0;
        thousandPos = -1;
        thousandCount = 0;
        thousandSeps = false;
        scientific = false;
        std::size_t src = section;
        while (src < size) {
            char ch = format[src++];
            if (ch == ';')
                break;
            switch (ch) {
            case '#':
                ++digitCount;
                break;
            case '0':
                // Remembers how many placeholders precede the first 0, while lastDigit is the
                // count up to and including the last 0. Between them, zeros are shown even where
                // the value has no digit.
                if (firstDigit == INT_MAX)
                    firstDigit = digitCount;
                ++digitCount;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0)
                    decimalPos = digitCount;
                break;
            case ',':
                // Commas between digit placeholders group; commas right before the point divide by 1000 each.
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        // Another comma at the same spot is counted, as it may turn out to be a
                        // scaling comma. If placeholders came in between, the earlier comma was a
                        // grouping one.
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            break;
                        }
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < size && format[src++] != ch) {
                }
                break;
            case '\\':
                if (src < size)
                    ++src;
                break;
            case 'E':
            case 'e':
                // An E starts an exponent only before a 0, or before a sign and a 0; otherwise it
                // is literal text. The loop below first steps over the sign or the first zero and
                // then over the remaining zeros.
                if ((src < size && format[src] == '0') ||
                    (src + 1 < size && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0')) {
                    while (++src < size && format[src] == '0') {
                    }
                    scientific = true;
                }
                break;
            default:
                if (format.substr(src - 1, kPerMille.size()) == kPerMille) {
                    scaleAdjust += 3;
                    src += kPerMille.size() - 1;
                }
                break;
            }
        }
        // Without a point, the decimal position lies after the last placeholder.
        if (decimalPos < 0)
            decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Commas that end right at the point scale the value: "0,," has two, so the scale
            // drops by 6 and 1234567 shows as 1. Commas with placeholders between them and the
            // point, as in "0,0", turn on grouping.
            if (thousandPos == decimalPos)
                scaleAdjust -= thousandCount * 3;
            else
                thousandSeps = true;
        }
        if (!n.IsZero()) {
            n.scale += scaleAdjust;
            // Scientific form keeps as many significant digits as there are placeholders.
            // Otherwise the integer digits are kept plus one digit for each placeholder after the
            // point.
            Round(n, scientific ? digitCount : n.scale + digitCount - decimalPos);
            if (n.IsZero()) {
                std::size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        }
        break;
    }

    // Both bounds are now measured from the point, positive to its left and negative to its right.
    // "#0.0#" gives 1 and -1, so one integer digit and one decimal show even when they are zero.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos;
    int adjust;
    if (scientific) {
        // The placeholders take the leading digits as they come, and the exponent makes up the
        // difference.
        digPos = decimalPos;
        adjust = 0;
    } else {
        // digPos is the position of the next digit, counted down to 0 at the point. adjust is the
        // surplus of integer digits over placeholders, or negative for placeholders that have no
        // digit. 5 in "000" starts with digPos 3 and adjust -2 and gives "005"; 12345 in "0" has
        // adjust 4.
        digPos = std::max(n.scale, decimalPos);
        adjust = n.scale - decimalPos;
    }
    const char* dig = n.digits;
    // Must run before digPos is lowered, since digPos - 1 is the number of integer digits still to
    // the right.
    auto emitDigit = [&](char c) {
        out += c;
        if (thousandSeps && digPos > 1 && IsGroupBoundary(digPos - 1, nfi.groupSizes))
            out += nfi.groupSeparator;
    };

    // The second and third sections carry their own sign; the first gets the minus sign of a negative value.
    if (n.negative && section == 0)
        out += nfi.negativeSign;
    bool decimalWritten = false;
    std::size_t src = section;
    while (src < size) {
        char ch = format[src++];
        if (ch == ';')
            break;
        // The point is included so that ".0" writes the 12 of 12.5 before its decimals.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // The value has more integer digits than the format has placeholders: the first placeholder takes them.
            for (; adjust > 0; --adjust, --digPos)
                emitDigit(*dig != '\0' ? *dig++ : '0');
        }
        switch (ch) {
        case '#':
        case '0': {
            char c;
            // This placeholder lies left of the first significant digit. It gives a zero from the
            // first 0 of the format onwards and nothing for a # before that, so 0.5 in "#.##" is
            // ".5".
            if (adjust < 0) {
                ++adjust;
                c = digPos <= firstDigit ? '0' : '\0';
            } else {
                // After the digits end, zeros go on up to the last 0 of the format: in "0.0#", 1
                // gives "1.0" and 1.5 gives "1.5".
                c = *dig != '\0' ? *dig++ : (digPos > lastDigit ? '0' : '\0');
            }
            if (c != '\0')
                emitDigit(c);
            --digPos;
            break;
        }
        case '.':
            if (digPos != 0 || decimalWritten)
                break;
            // The point is left out when no decimal would follow: 3 in "0.##" is just "3".
            if (lastDigit < 0 || (decimalPos < digitCount && *dig != '\0')) {
                out += nfi.decimalSeparator;
                decimalWritten = true;
            }
            break;
        case ',':
            break;
        case '%':
            out += nfi.percentSymbol;
            break;
        case '\'':
        case '"': {
            // Quoted text is copied as it stands; without a closing quote it runs to the end of
            // the format.
            std::size_t end = format.find(ch, src);
            if (end == std::string_view::npos)
                end = size;
            out.append(format.substr(src, end - src));
            src = end < size ? end + 1 : size;
            break;
        }
        case '\\':
            if (src < size) {
                // Copies the whole escaped character, cut at the end of the format. The first pass
                // skips just its lead byte, which comes to the same because continuation bytes
                // match no placeholder.
                std::size_t length = std::min(Utf8Length(static_cast<unsigned char>(format[src])), size - src);
                out.append(format.substr(src, length));
                src += length;
            }
            break;
        case 'E':
        case 'e': {
            bool positiveSign = false;
            int zeros = 0;
            if (scientific) {
                // Here src is at the first 0, which the loop below steps over, so it is counted
                // now. With a sign, that loop steps over the sign and counts all the zeros.
                if (src < size && format[src] == '0') {
                    zeros = 1;
                } else if (src + 1 < size && format[src] == '+' && format[src + 1] == '0') {
                    positiveSign = true;
                } else if (src + 1 < size && format[src] == '-' && format[src + 1] == '0') {
                } else {
                    out += ch;
                    break;
                }
                while (++src < size && format[src] == '0')
                    ++zeros;
                zeros = std::min(zeros, 10);
                // The integer placeholders have taken decimalPos digits, so the exponent is the
                // rest of the scale. 1234.5 in "0.0E+00" rounds to "12" with scale 4, and 4 - 1
                // gives "1.2E+03".
                AppendExponent(out, n.IsZero() ? 0 : n.scale - decimalPos, ch, zeros, positiveSign, nfi);
                // The value has one exponent; a later E in the section is copied as text.
                scientific = false;
            } else {
                out += ch;
                // Sign and zeros are copied together with the literal E, so that the zeros are not
                // taken for digit placeholders, which the first pass did not count either.
                if (src < size && (format[src] == '+' || format[src] == '-'))
                    out += format[src++];
                while (src < size && format[src] == '0')
                    out += format[src++];
            }
            break;
        }
        default:
            if (format.substr(src - 1, kPerMille.size()) == kPerMille) {
                out += nfi.perMilleSymbol;
                src += kPerMille.size() - 1;
            } else {
                out += ch;
            }
            break;
        }
    }
}

void AppendSpecial(std::string& out, double value, const NumberFormatInfo& nfi) {
    // Tested first because a NaN fails every comparison and would come out as negative infinity.
    if (std::isnan(value))
        out += nfi.nanSymbol;
    else
        out += value > 0 ? nfi.positiveInfinitySymbol : nfi.negativeInfinitySymbol;
}

// Shared by double and float, which differ in the digits they can carry. The format is parsed
// before the value is looked at, so a wrong specifier throws for NaN and infinity too; otherwise
// those ignore the format.
template <class T>
void AppendFloating(std::string& out, T value, std::string_view format, const Culture& culture) {
    constexpr bool isFloat = std::is_same_v<T, float>;
    constexpr int precision = isFloat ? kFloatPrecision : kDoublePrecision;
    constexpr int widePrecision = isFloat ? kFloatWidePrecision : kDoubleWidePrecision;
    const NumberFormatInfo& nfi = culture.Number();
    Specifier s = ParseSpecifier(format);
    if (s.standard && (s.letter == 'D' || s.letter == 'X'))
        throw FormatError(kBadSpecifier);
    if (!std::isfinite(value)) {
        AppendSpecial(out, value, nfi);
        return;
    }
    Number n;
    if (!s.standard) {
        FromDouble(value, precision, n);
        AppendCustom(out, n, format, nfi);
        return;
    }
    if (s.letter == 'R') {
        FromShortest(value, n);
        if (n.negative)
            out += nfi.negativeSign;
        // `precision` only sets where scientific notation starts. All the shortest digits are
        // written, even 16 or 17 of them.
        AppendGeneral(out, n, precision, s.lower ? 'e' : 'E', nfi);
        return;
    }
    int digits = precision;
    // E counts decimals, one less than its significant digits, so its limit is one lower: a double
    // goes wide from G16 and from E15.
    if ((s.letter == 'G' && s.precision > precision) || (s.letter == 'E' && s.precision > precision - 1))
        digits = widePrecision;
    FromDouble(value, digits, n);
    AppendStandard(out, n, s, precision, nfi);
}

// Takes the value twice: as sign and magnitude for decimal output, and as a bit pattern for X.
// Plain decimal and hexadecimal output go straight to the string, as they need no rounding.
void AppendInteger(std::string& out, bool negative, std::uint64_t magnitude, std::uint64_t twosComplement,
                   std::string_view format, const Culture& culture) {
    const NumberFormatInfo& nfi = culture.Number();
    Specifier s = ParseSpecifier(format);
    if (s.standard) {
        if (s.letter == 'X') {
            char buffer[24];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, twosComplement, 16);
            int count = static_cast<int>(result.ptr - buffer);
            out.append(static_cast<std::size_t>(std::max(0, s.precision - count)), '0');
            // to_chars writes lower-case hexadecimal digits, so they are raised unless the format
            // letter was lower case.
            for (const char* p = buffer; p != result.ptr; ++p)
                out += (!s.lower && *p >= 'a') ? static_cast<char>(*p - 'a' + 'A') : *p;
            return;
        }
        if (s.letter == 'D' || s.letter == 'R' || (s.letter == 'G' && s.precision < 1)) {
            char buffer[24];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
            int count = static_cast<int>(result.ptr - buffer);
            if (negative)
                out += nfi.negativeSign;
            // The precision of D is a minimum number of digits and does not count the sign: -5
            // with "D3" is "-005".
            if (s.letter == 'D')
                out.append(static_cast<std::size_t>(std::max(0, s.precision - count)), '0');
            out.append(buffer, result.ptr);
            return;
        }
    }
    Number n;
    FromUnsigned(magnitude, negative, n);
    if (s.standard)
        AppendStandard(out, n, s, Number::kMaxDigits, nfi);
    else
        AppendCustom(out, n, format, nfi);
}

std::uint64_t Magnitude(std::int64_t value) {
    // Subtracting in unsigned arithmetic wraps instead of overflowing, so the lowest int64 gives 2
    // to the power of 63.
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

} // namespace

void AppendNumber(std::string& out, double value, std::string_view format, const Culture& culture) {
    AppendFloating(out, value, format, culture);
}

void AppendNumber(std::string& out, float value, std::string_view format, const Culture& culture) {
    AppendFloating(out, value, format, culture);
}

void AppendNumber(std::string& out, std::int64_t value, std::string_view format, const Culture& culture, int bits) {
    std::uint64_t raw = static_cast<std::uint64_t>(value);
    // Cuts the sign-extended value to the caller's width, so that -1 with 16 bits is FFFF in X. A
    // shift by 64 would be undefined, hence the test.
    if (bits < 64)
        raw &= (std::uint64_t{1} << bits) - 1;
    AppendInteger(out, value < 0, Magnitude(value), raw, format, culture);
}

void AppendNumber(std::string& out, std::uint64_t value, std::string_view format, const Culture& culture) {
    AppendInteger(out, false, value, value, format, culture);
}

std::string FormatNumber(double value, std::string_view format, const Culture& culture) {
    std::string out;
    AppendNumber(out, value, format, culture);
    return out;
}

std::string FormatNumber(float value, std::string_view format, const Culture& culture) {
    std::string out;
    AppendNumber(out, value, format, culture);
    return out;
}

std::string FormatNumber(std::int32_t value, std::string_view format, const Culture& culture) {
    std::string out;
    // The width 32 keeps X at eight digits for negative values; the other formats do not depend on
    // it.
    AppendNumber(out, std::int64_t{value}, format, culture, 32);
    return out;
}

std::string FormatNumber(std::int64_t value, std::string_view format, const Culture& culture) {
    std::string out;
    AppendNumber(out, value, format, culture);
    return out;
}

std::string FormatNumber(std::uint32_t value, std::string_view format, const Culture& culture) {
    std::string out;
    AppendNumber(out, std::uint64_t{value}, format, culture);
    return out;
}

std::string FormatNumber(std::uint64_t value, std::string_view format, const Culture& culture) {
    std::string out;
    AppendNumber(out, value, format, culture);
    return out;
}

std::string FormatNumber(std::int16_t value, std::string_view format, const Culture& culture) {
    std::string out;
    AppendNumber(out, std::int64_t{value}, format, culture, 16);
    return out;
}

// Looks a layout such as "n-" up in the table that the formatting code indexes, where it is entry
// 3 of the negative number layouts. The text must use the placeholders n, $, % and -, not a
// culture's own symbols. The result is -1 for an unknown layout.
int FindNumberLayout(NumberLayout kind, std::string_view layout) noexcept {
    switch (kind) {
    case NumberLayout::PercentPositive:
        return IndexOf(kPercentPositive, layout);
    case NumberLayout::PercentNegative:
        return IndexOf(kPercentNegative, layout);
    case NumberLayout::CurrencyPositive:
        return IndexOf(kCurrencyPositive, layout);
    case NumberLayout::CurrencyNegative:
        return IndexOf(kCurrencyNegative, layout);
    case NumberLayout::NumberNegative:
        return IndexOf(kNumberNegative, layout);
    }
    return -1;
}

} // namespace engine
