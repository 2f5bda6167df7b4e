/*
 * Reads decimal text under a culture's symbols and turns it into doubles, floats and signed 32-
 * and 64-bit integers. The public functions are thin: each hands its text to ParseSigned or
 * ParseFloating, gets a Status back, and either folds it to a bool or lets OrThrow turn it into a
 * value or an exception. Both parsers trim first and take the sign next. The integer path then
 * accumulates digits in an unsigned 64-bit magnitude, while the floating path rewrites the text to
 * plain ASCII for std::from_chars. No state is kept between calls.
 */
#include "engine/base/number_parse.h"

#include "engine/base/error.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace engine {

namespace {

// The parsers report failure through this value and do not throw themselves; OrThrow maps the two
// failures to exceptions.
enum class Status { Ok, BadFormat, Overflow };

constexpr int kExponentClamp = 100000; // far beyond any double; keeps the exponent arithmetic in range

// '\t' to '\r' is the contiguous ASCII run 9 to 13. Bytes of multi-byte UTF-8 characters fall
// outside it, so a no-break space at either end is not trimmed.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

// An empty prefix counts as no match; otherwise a culture with an empty negative sign would make
// every number negative. When the text is shorter than the prefix, substr clips and the comparison
// simply fails.
bool Consume(std::string_view& text, std::string_view prefix) {
    if (prefix.empty() || text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Whether a typed hyphen stands for the culture's minus sign: the sign is a dash other than the hyphen
// (U+2212 in Swedish, say), or the hyphen behind a direction mark, which nobody types.
bool HyphenMeansMinus(std::string_view sign) {
    for (std::string_view mark : {"\xE2\x80\x8E", "\xE2\x80\x8F", "\xD8\x9C"}) // U+200E, U+200F, U+061C
        while (sign.substr(0, mark.size()) == mark)
            sign.remove_prefix(mark.size());
    for (std::string_view dash : {"-", "\xE2\x80\x92", "\xE2\x81\xBB", "\xE2\x82\x8B", "\xE2\x88\x92", "\xEF\xB9\xA3",
                                  "\xEF\xBC\x8D"}) // U+2012 U+207B U+208B U+2212 U+FE63 U+FF0D
        if (sign == dash)
            return true;
    return false;
}

// Reads an optional culture sign; true when negative.
bool ConsumeSign(std::string_view& text, const NumberFormatInfo& nfi) {
    // At most one sign is taken: with "-" as the negative sign, "--5" leaves "-5", and the callers
    // reject the second hyphen.
    if (Consume(text, nfi.negativeSign))
        return true;
    if (nfi.negativeSign != "-" && HyphenMeansMinus(nfi.negativeSign) && Consume(text, "-"))
        return true;
    Consume(text, nfi.positiveSign);
    return false;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Two empty strings are not equal here, so an empty culture symbol cannot make blank text parse as
// NaN or infinity. Only A to Z are folded; the bytes of a non-ASCII symbol must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size() || a.empty())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

constexpr std::string_view kSpace = " ";
constexpr std::string_view kNbsp = "\xC2\xA0";
constexpr std::string_view kNarrowNbsp = "\xE2\x80\xAF";

// Length of the group separator at the start of `text`, or 0.
std::size_t MatchGroup(std::string_view text, const NumberFormatInfo& nfi) {
    const std::string& group = nfi.groupSeparator;
    if (!group.empty() && text.substr(0, group.size()) == group)
        return group.size();
    // The candidates differ in UTF-8 length (1, 2 and 3 bytes), so the caller has to skip by the
    // returned length, not by the size of the culture's separator.
    if (group == kNbsp || group == kNarrowNbsp) {
        for (std::string_view alternative : {kSpace, kNbsp, kNarrowNbsp})
            if (text.substr(0, alternative.size()) == alternative)
                return alternative.size();
    }
    return 0;
}

Status ParseInteger(std::string_view text, const NumberFormatInfo& nfi, bool& negative, std::uint64_t& magnitude) {
    text = Trim(text);
    negative = ConsumeSign(text, nfi);
    if (text.empty())
        return Status::BadFormat;
    bool overflow = false;
    magnitude = 0;
    // The scan goes on after an overflow so that a bad character further along still wins: twenty
    // nines followed by "x" is BadFormat, not Overflow.
    for (char c : text) {
        if (!IsDigit(c))
            return Status::BadFormat;
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests magnitude * 10 + digit against the maximum without computing it, since the
        // unsigned product would wrap silently. With magnitude 1844674407370955161, digit 5 just
        // fits and digit 6 overflows.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    return overflow ? Status::Overflow : Status::Ok;
}

template <class T>
Status ParseSigned(std::string_view text, const Culture& culture, T& out) {
    out = 0;
    bool negative = false;
    std::uint64_t magnitude = 0;
    Status status = ParseInteger(text, culture.Number(), negative, magnitude);
    if (status != Status::Ok)
        return status;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    // The negative side reaches one further: for int32 the limit is 2147483647, or 2147483648
    // after a minus sign. On failure `out` keeps the 0 set at the top, which TryParseInt32 and
    // TryParseInt64 rely on.
    if (magnitude > kMax + (negative ? 1 : 0))
        return Status::Overflow;
    // Two's complement negation in unsigned arithmetic: exact for the minimum as well.
    out = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
    return Status::Ok;
}

template <class T>
Status ParseFloating(std::string_view text, const Culture& culture, T& out) {
    out = 0;
    const NumberFormatInfo& nfi = culture.Number();
    text = Trim(text);

    // The whole text is compared with the symbols before any sign is consumed, because a culture's
    // negative infinity symbol need not be its minus sign followed by the positive one. The signed
    // forms are tried again further down.
    if (EqualsIgnoringCase(text, nfi.nanSymbol)) {
        out = std::numeric_limits<T>::quiet_NaN();
        return Status::Ok;
    }
    if (EqualsIgnoringCase(text, nfi.positiveInfinitySymbol)) {
        out = std::numeric_limits<T>::infinity();
        return Status::Ok;
    }
    if (EqualsIgnoringCase(text, nfi.negativeInfinitySymbol)) {
        out = -std::numeric_limits<T>::infinity();
        return Status::Ok;
    }

    bool negative = ConsumeSign(text, nfi);
    if (EqualsIgnoringCase(text, nfi.nanSymbol)) {
        out = std::numeric_limits<T>::quiet_NaN();
        return Status::Ok;
    }
    if (EqualsIgnoringCase(text, nfi.positiveInfinitySymbol)) {
        out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return Status::Ok;
    }

    // Only the sign, digits, point and exponent are copied: "-1.234,50" in de-DE becomes
    // "-1234.50".
    std::string ascii;
    ascii.reserve(text.size() + 8);
    if (negative)
        ascii += '-';
    int integerDigits = 0; // significant integer digits (leading zeros dropped)
    int leadingFractionZeros = 0;
    bool anyDigit = false;
    bool nonZero = false;
    while (!text.empty()) {
        char c = text.front();
        if (IsDigit(c)) {
            anyDigit = true;
            if (c != '0' || nonZero) {
                nonZero = true;
                ascii += c;
                ++integerDigits;
            }
            text.remove_prefix(1);
        } else if (std::size_t length = anyDigit ? MatchGroup(text, nfi) : 0; length > 0) {
            text.remove_prefix(length);
        } else {
            break;
        }
    }
    // Gives the number an integer digit when there was none or only zeros: ".5" becomes "0.5" and
    // "000.000" becomes "0.000".
    if (!nonZero)
        ascii += '0';
    if (Consume(text, nfi.decimalSeparator)) {
        ascii += '.';
        while (!text.empty() && IsDigit(text.front())) {
            char c = text.front();
            anyDigit = true;
            // Zeros count as leading only while no nonzero digit has been seen in either part, so
            // "1.002" counts none and "0.002" counts two.
            if (!nonZero) {
                if (c == '0')
                    ++leadingFractionZeros;
                else
                    nonZero = true;
            }
            ascii += c;
            text.remove_prefix(1);
        }
    }
    if (!anyDigit)
        return Status::BadFormat;

    int exponent = 0;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        bool negativeExponent = ConsumeSign(text, nfi);
        if (text.empty() || !IsDigit(text.front()))
            return Status::BadFormat;
        while (!text.empty() && IsDigit(text.front())) {
            // Digits past the clamp are consumed but not added, so "1e99999999999" stops at 999999
            // and the rest is not mistaken for trailing text.
            if (exponent < kExponentClamp)
                exponent = exponent * 10 + (text.front() - '0');
            text.remove_prefix(1);
        }
        if (negativeExponent)
            exponent = -exponent;
        ascii += 'e';
        ascii += std::to_string(exponent);
    }
    // Whatever the grammar did not consume makes the text bad, such as a second decimal separator
    // or inner white space.
    if (!text.empty())
        return Status::BadFormat;

    T value = 0;
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    // For "1e-400" the leading digit's exponent is 0 - 400, so the value is too small; for
    // "0.001e400" it is -(2 + 1) + 400 = 397, so it is too large.
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range is either side: the decimal exponent of the leading digit tells which.
        int leading = (integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1)) + exponent;
        if (leading >= 0)
            return Status::Overflow;
        // Underflow keeps the sign: "-1e-400" yields negative zero.
        out = negative ? -T(0) : T(0);
        return Status::Ok;
    }
    if (result.ec != std::errc() || result.ptr != last)
        return Status::BadFormat;
    out = value;
    return Status::Ok;
}

template <class T>
T OrThrow(Status status, T value, const char* typeName) {
    if (status == Status::BadFormat)
        throw FormatError();
    if (status == Status::Overflow)
        throw OverflowError(std::string("Value was either too large or too small for ") + typeName + ".");
    return value;
}

} // namespace

bool TryParseDouble(std::string_view text, const Culture& culture, double& out) {
    if (ParseFloating(text, culture, out) == Status::Ok)
        return true;
    out = 0;
    return false;
}

bool TryParseFloat(std::string_view text, const Culture& culture, float& out) {
    if (ParseFloating(text, culture, out) == Status::Ok)
        return true;
    out = 0;
    return false;
}

bool TryParseInt32(std::string_view text, const Culture& culture, std::int32_t& out) {
    return ParseSigned(text, culture, out) == Status::Ok;
}

bool TryParseInt64(std::string_view text, const Culture& culture, std::int64_t& out) {
    return ParseSigned(text, culture, out) == Status::Ok;
}

double ParseDouble(std::string_view text, const Culture& culture) {
    double value = 0;
    // Parsing is its own statement because the evaluation order of function arguments is
    // unspecified: nested in the OrThrow call, `value` could be copied before it was filled in.
    Status status = ParseFloating(text, culture, value);
    return OrThrow(status, value, "a Double");
}

float ParseFloat(std::string_view text, const Culture& culture) {
    float value = 0;
    Status status = ParseFloating(text, culture, value);
    return OrThrow(status, value, "a Single");
}

std::int32_t ParseInt32(std::string_view text, const Culture& culture) {
    std::int32_t value = 0;
    Status status = ParseSigned(text, culture, value);
    return OrThrow(status, value, "an Int32");
}

std::int64_t ParseInt64(std::string_view text, const Culture& culture) {
    std::int64_t value = 0;
    Status status = ParseSigned(text, culture, value);
    return OrThrow(status, value, "an Int64");
}

} // namespace engine
