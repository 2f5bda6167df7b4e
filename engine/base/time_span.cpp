/*
 * Converts durations between a 64-bit tick count and components, doubles and text. Text output
 * first goes through Split, which yields unsigned parts that the constant, general and custom
 * formatters write out. Text input goes through ParseConstant, which reports failure as a value,
 * so Parse can throw where TryParse returns nullopt. Results from doubles are range-checked before
 * they become ticks, and integer arithmetic is checked for overflow, so a span never wraps
 * silently.
 */
#include "engine/base/time_span.h"

#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "engine/base/numeric.h"

#include <cmath>

namespace engine {

namespace {

constexpr const char* kTooLong = "TimeSpan overflowed because the duration is too long.";
// Integer division truncates toward zero, so both limits are 922337203685477 in magnitude and can
// be multiplied back into ticks without overflow.
constexpr std::int64_t kMaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;
constexpr std::int64_t kMinMilliseconds = INT64_MIN / TimeSpan::TicksPerMillisecond;

// Rounds to whole milliseconds by adding half a unit away from zero and letting the cast drop the
// rest: 1.0006 s becomes 1000.6 + 0.5 = 1001.1, hence 1001 ms. NaN has to be rejected first,
// because its comparisons are false and it would slip through the range check.
TimeSpan Interval(double value, double millisecondsPerUnit) {
    if (std::isnan(value))
        throw ArgumentError("TimeSpan does not accept floating point Not-a-Number values.");
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // The limit applies after the half has been added, so 922337203685476 is the largest whole
    // number of milliseconds accepted. Infinities end here too.
    if (millis > static_cast<double>(kMaxMilliseconds) || millis < static_cast<double>(kMinMilliseconds)) {
        throw OverflowError(kTooLong);
    }
    return TimeSpan(SaturatingCast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// Takes ticks that are already rounded. NaN is tested again although the operators reject a NaN
// argument, since zero ticks divided by 0.0 or multiplied by infinity also produce one.
TimeSpan FromDoubleTicks(double ticks) {
    // 2^63 is the first double above INT64_MAX; it still maps to the maximum.
    if (std::isnan(ticks) || ticks > 9223372036854775808.0 || ticks < -9223372036854775808.0) {
        throw OverflowError(kTooLong);
    }
    return TimeSpan(SaturatingCast<std::int64_t>(ticks));
}

// The parts of a span, without its sign.
struct Parts {
    bool negative;
    std::int64_t days;
    int hours, minutes, seconds;
    std::int64_t fraction; // ticks below one second
};

// Quotient and remainder are negated separately because negating the ticks themselves would
// overflow for INT64_MIN. For -26 hours the division gives -1 day and -2 hours, returned as 1 and
// 2 with negative set.
Parts Split(std::int64_t ticks) {
    std::int64_t days = ticks / TimeSpan::TicksPerDay;
    std::int64_t time = ticks % TimeSpan::TicksPerDay;
    if (ticks < 0) {
        days = -days;
        time = -time;
    }
    return {ticks < 0,
            days,
            static_cast<int>(time / TimeSpan::TicksPerHour % 24),
            static_cast<int>(time / TimeSpan::TicksPerMinute % 60),
            static_cast<int>(time / TimeSpan::TicksPerSecond % 60),
            time % TimeSpan::TicksPerSecond};
}

// A tick is the seventh decimal of a second, so entry 7 - n converts between ticks and a fraction
// of n digits.
constexpr std::int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// Appends the first `digits` fraction digits; with `trim`, trailing zeros go (all of them when zero).
void AppendFraction(std::string& out, std::int64_t fraction, int digits, bool trim) {
    // Division cuts, it does not round: 1234567 ticks at two digits give 12.
    std::int64_t value = fraction / kPow10[7 - digits];
    if (trim) {
        // Value and digit count shrink together, which keeps the leading zeros right: 50000 at
        // seven digits becomes 5 at three digits, written as 005. A zero runs down to no digits,
        // so nothing is appended and any separator written earlier stays.
        while (digits > 0 && value % 10 == 0) {
            value /= 10;
            --digits;
        }
        if (digits == 0)
            return;
    }
    detail::AppendPadded(out, value, digits);
}

// The form ParseConstant reads back. Days appear when nonzero and the fraction is either absent or
// seven digits long, so 26 hours give 1.02:00:00. Its separators are fixed, as no culture is
// passed in.
std::string FormatConstant(std::int64_t ticks) {
    const Parts p = Split(ticks);
    std::string out;
    if (p.negative)
        out += '-';
    if (p.days != 0) {
        detail::AppendPadded(out, p.days, 1);
        out += '.';
    }
    detail::AppendPadded(out, p.hours, 2);
    out += ':';
    detail::AppendPadded(out, p.minutes, 2);
    out += ':';
    detail::AppendPadded(out, p.seconds, 2);
    if (p.fraction != 0) {
        out += '.';
        detail::AppendPadded(out, p.fraction, 7);
    }
    return out;
}

std::string FormatGeneral(std::int64_t ticks, bool longForm, const Culture& culture) {
    const Parts p = Split(ticks);
    std::string out;
    if (p.negative)
        out += '-';
    if (longForm || p.days != 0) {
        detail::AppendPadded(out, p.days, 1);
        out += ':';
    }
    detail::AppendPadded(out, p.hours, longForm ? 2 : 1);
    out += ':';
    detail::AppendPadded(out, p.minutes, 2);
    out += ':';
    detail::AppendPadded(out, p.seconds, 2);
    // The short form trims the fraction, but writes the separator just for a nonzero one, so at
    // least one digit follows it.
    if (longForm || p.fraction != 0) {
        out += culture.Number().decimalSeparator;
        AppendFraction(out, p.fraction, 7, !longForm);
    }
    return out;
}

// Each case appends its output and sets length to the number of format characters it used, which
// moves i forward. The parts carry a sign flag, but no specifier prints it. On a bad format out
// may already hold some text, so callers must drop it.
void FormatCustom(const Parts& p, std::string_view format, std::string& out) {
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        int length = 1;
        switch (c) {
        case 'h':
        case 'm':
        case 's':
            length = detail::CountRepeat(format, i);
            if (length > 2)
                detail::ThrowBadFormat();
            // The repeat count is a minimum width, not a limit: with 12 hours, both h and hh give
            // 12.
            detail::AppendPadded(out, c == 'h' ? p.hours : c == 'm' ? p.minutes : p.seconds, length);
            break;
        case 'd':
            length = detail::CountRepeat(format, i);
            if (length > 8)
                detail::ThrowBadFormat();
            detail::AppendPadded(out, p.days, length);
            break;
        case 'f':
        case 'F':
            length = detail::CountRepeat(format, i);
            if (length > 7)
                detail::ThrowBadFormat();
            AppendFraction(out, p.fraction, length, c == 'F');
            break;
        case '\'':
        case '"':
            // The count returned includes both quotes, so the scan resumes after the closing one.
            length = static_cast<int>(detail::AppendQuoted(format, i, out));
            break;
        case '%':
            // One specifier standing alone, which a one-character format cannot express.
            if (i + 1 >= format.size() || format[i + 1] == '%')
                detail::ThrowBadFormat();
            // The recursion sees a single character and goes one level deep, since a second % was
            // rejected above. A quote or backslash after % finds nothing behind it there and
            // throws.
            FormatCustom(p, format.substr(i + 1, 1), out);
            length = 2;
            break;
        case '\\':
            if (i + 1 >= format.size())
                detail::ThrowBadFormat();
            out += format[i + 1];
            length = 2;
            break;
        // Separators land here as well, so a bare colon is an error and must be quoted or escaped.
        default:
            detail::ThrowBadFormat();
        }
        i += static_cast<std::size_t>(length);
    }
}

// --- parsing ---

struct Reader {
    // A view into the caller's text, which must outlive the reader. Only Take and Number move pos,
    // and always forward.
    std::string_view text;
    std::size_t pos = 0;
    bool AtEnd() const { return pos >= text.size(); }
    bool Peek(char c) const { return pos < text.size() && text[pos] == c; }
    bool Take(char c) {
        if (!Peek(c))
            return false;
        ++pos;
        return true;
    }
    // Up to maxDigits decimal digits; none read gives nullopt.
    std::optional<std::int64_t> Number(int maxDigits, int* digitsRead = nullptr) {
        std::int64_t value = 0;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // One digit too many fails the whole read instead of stopping early, so the caller
            // reports a syntax error. The limits passed in, at most ten digits, also keep value
            // well inside 64 bits.
            if (digits == maxDigits)
                return std::nullopt;
            value = value * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        // The count includes leading zeros, which the value alone loses: 5 and 005 are different
        // fractions.
        if (digitsRead != nullptr)
            *digitsRead = digits;
        if (digits == 0)
            return std::nullopt;
        return value;
    }
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Keeps bad syntax apart from well-formed text with a value out of range, because Parse throws a
// different error for each.
enum class ParseFailure { None, Format, Overflow };

// Reads the text left to right and writes result on success alone. Syntax is settled before any
// range is checked, so 24:00 is an overflow but 24:00x is a format error.
ParseFailure ParseConstant(std::string_view text, std::int64_t& result) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    Reader r{text};
    // The sign must touch the first digit, and there is no plus sign.
    const bool negative = r.Take('-');
    // What this number means depends on what follows: at the end of the text or before a dot it is
    // days, before a colon hours. So 5 is five days and 5:00 five hours.
    const std::optional<std::int64_t> first = r.Number(10);
    if (!first)
        return ParseFailure::Format;
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (r.AtEnd()) {
        days = *first;
    } else {
        if (r.Take('.')) {
            days = *first;
            const std::optional<std::int64_t> h = r.Number(10);
            if (!h)
                return ParseFailure::Format;
            hours = *h;
        } else {
            hours = *first;
        }
        // After days and a dot, at least hours and minutes are required, which makes 1.5 a syntax
        // error.
        if (!r.Take(':'))
            return ParseFailure::Format;
        const std::optional<std::int64_t> m = r.Number(10);
        if (!m)
            return ParseFailure::Format;
        minutes = *m;
        if (r.Take(':')) {
            const std::optional<std::int64_t> s = r.Number(10);
            if (!s)
                return ParseFailure::Format;
            seconds = *s;
            if (r.Take('.')) {
                int digits = 0;
                const std::optional<std::int64_t> f = r.Number(7, &digits);
                if (!f)
                    return ParseFailure::Format;
                // Scales by the digits read: .5 is 5 with one digit, times 10^6, or 5000000 ticks.
                fraction = *f * kPow10[7 - digits];
            }
        }
        if (!r.AtEnd())
            return ParseFailure::Format;
    }
    if (hours > 23 || minutes > 59 || seconds > 59)
        return ParseFailure::Overflow;
    // Magnitudes in unsigned arithmetic: the minimum's magnitude is one above INT64_MAX.
    constexpr std::uint64_t kMaxDays = static_cast<std::uint64_t>(INT64_MAX / TimeSpan::TicksPerDay) + 1;
    // Ten digits of days times the ticks per day could wrap even unsigned arithmetic and then look
    // valid. Capped at 10675200 days, the sum below fits, and the exact limit is tested
    // afterwards.
    if (static_cast<std::uint64_t>(days) > kMaxDays)
        return ParseFailure::Overflow;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(days) * TimeSpan::TicksPerDay +
                                    static_cast<std::uint64_t>(hours) * TimeSpan::TicksPerHour +
                                    static_cast<std::uint64_t>(minutes) * TimeSpan::TicksPerMinute +
                                    static_cast<std::uint64_t>(seconds) * TimeSpan::TicksPerSecond +
                                    static_cast<std::uint64_t>(fraction);
    // The negative range reaches one tick further, so 10675199.02:48:05.4775808 is accepted with a
    // minus sign and rejected without.
    const std::uint64_t limit =
        negative ? static_cast<std::uint64_t>(INT64_MAX) + 1 : static_cast<std::uint64_t>(INT64_MAX);
    if (magnitude > limit)
        return ParseFailure::Overflow;
    // Unsigned negation then conversion: well defined, and right for the minimum too.
    result = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return ParseFailure::None;
}

} // namespace

namespace detail {

// With pos inside the format the result is at least 1, which callers rely on to advance.
int CountRepeat(std::string_view format, std::size_t pos) noexcept {
    std::size_t end = pos;
    while (end < format.size() && format[end] == format[pos])
        ++end;
    return static_cast<int>(end - pos);
}

// The other kind of quote is plain text inside the literal. For 'abc' the result is 5, both quotes
// counted.
std::size_t AppendQuoted(std::string_view format, std::size_t pos, std::string& out) {
    const char quote = format[pos];
    std::size_t i = pos + 1;
    while (i < format.size()) {
        const char c = format[i++];
        // Only an unescaped quote gets here, as the escape branch consumes the character after its
        // backslash.
        if (c == quote)
            return i - pos;
        if (c == '\\') {
            if (i >= format.size())
                ThrowBadFormat();
            out += format[i++];
        } else {
            out += c;
        }
    }
    throw FormatError("Cannot find a matching quote character for the character '" + std::string(1, quote) + "'.");
}

// A minus sign would count toward the width, so the formatters here pass magnitudes from Split and
// write the sign themselves.
void AppendPadded(std::string& out, std::int64_t value, int minDigits) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

void ThrowBadFormat() {
    throw FormatError("Input string was not in a correct format.");
}

} // namespace detail

// Components may be negative or exceed their usual range; 90 minutes simply add up. They are
// widened before multiplying because an int number of hours times 3600 can overflow int.
TimeSpan::TimeSpan(int hours, int minutes, int seconds) {
    const std::int64_t total =
        static_cast<std::int64_t>(hours) * 3600 + static_cast<std::int64_t>(minutes) * 60 + seconds;
    if (total > INT64_MAX / TicksPerSecond || total < INT64_MIN / TicksPerSecond) {
        throw ArgumentOutOfRangeError("", kTooLong);
    }
    _ticks = total * TicksPerSecond;
}

// Even INT32_MAX days are about 1.86e17 ms, so the total cannot overflow 64 bits before it is
// checked.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    const std::int64_t totalMs = ((static_cast<std::int64_t>(days) * 86400 + static_cast<std::int64_t>(hours) * 3600 +
                                   static_cast<std::int64_t>(minutes) * 60 + seconds) *
                                  1000) +
                                 milliseconds;
    if (totalMs > kMaxMilliseconds || totalMs < kMinMilliseconds)
        throw ArgumentOutOfRangeError("", kTooLong);
    _ticks = totalMs * TicksPerMillisecond;
}

// The factories differ in the milliseconds per unit they pass. Rounding applies here too, so
// 0.0001 ms gives zero.
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, 1);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, 1000);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, 60'000);
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, 3'600'000);
}
TimeSpan TimeSpan::FromDays(double value) {
    return Interval(value, 86'400'000);
}

// Signed overflow is undefined in C++, so the builtin detects it instead of a test on the sum.
TimeSpan TimeSpan::Add(TimeSpan other) const {
    std::int64_t result = 0;
    if (__builtin_add_overflow(_ticks, other._ticks, &result))
        throw OverflowError(kTooLong);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(_ticks, other._ticks, &result))
        throw OverflowError(kTooLong);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Negate() const {
    // INT64_MIN has no positive counterpart in 64 bits.
    if (_ticks == INT64_MIN)
        throw OverflowError("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-_ticks);
}

TimeSpan TimeSpan::Duration() const {
    if (_ticks == INT64_MIN) {
        throw OverflowError("The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
                            "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    }
    return TimeSpan(_ticks < 0 ? -_ticks : _ticks);
}

std::string TimeSpan::ToString() const {
    return FormatConstant(_ticks);
}

std::string TimeSpan::ToString(std::string_view format) const {
    return ToString(format, Culture::Invariant());
}

// The length of the format decides: none gives the constant form, one character names a standard
// format, more are a custom pattern. ThrowBadFormat does not return, so an unknown single letter
// never reaches FormatCustom.
std::string TimeSpan::ToString(std::string_view format, const Culture& culture) const {
    if (format.empty())
        return FormatConstant(_ticks);
    if (format.size() == 1) {
        switch (format[0]) {
        case 'c':
        case 't':
        case 'T':
            return FormatConstant(_ticks);
        case 'g':
            return FormatGeneral(_ticks, false, culture);
        case 'G':
            return FormatGeneral(_ticks, true, culture);
        default:
            detail::ThrowBadFormat();
        }
    }
    std::string out;
    FormatCustom(Split(_ticks), format, out);
    return out;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    std::int64_t ticks = 0;
    switch (ParseConstant(text, ticks)) {
    case ParseFailure::None:
        return TimeSpan(ticks);
    case ParseFailure::Overflow:
        throw OverflowError("The TimeSpan string '" + std::string(text) +
                            "' could not be parsed because at least one of the numeric components is out of range or "
                            "contains too many digits.");
    case ParseFailure::Format:
        break;
    }
    throw FormatError("String '" + std::string(text) + "' was not recognized as a valid TimeSpan.");
}

// Shares ParseConstant with Parse, so both accept the same texts.
std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    std::int64_t ticks = 0;
    if (ParseConstant(text, ticks) != ParseFailure::None)
        return std::nullopt;
    return TimeSpan(ticks);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    return a.Add(b);
}
TimeSpan operator-(TimeSpan a, TimeSpan b) {
    return a.Subtract(b);
}
TimeSpan operator-(TimeSpan a) {
    return a.Negate();
}

// The ticks pass through double, which is exact up to 2^53; a larger count is first rounded to a
// nearby double. MaxValue * 1.0 thus becomes 2^63, which FromDoubleTicks maps back to the maximum.
TimeSpan operator*(TimeSpan span, double factor) {
    if (std::isnan(factor))
        throw ArgumentError("TimeSpan does not accept floating point Not-a-Number values.", "factor");
    return FromDoubleTicks(RoundHalfEven(static_cast<double>(span.Ticks()) * factor));
}

TimeSpan operator*(double factor, TimeSpan span) {
    return span * factor;
}

// A zero divisor is not tested here: it yields an infinity or NaN, and FromDoubleTicks turns
// either into OverflowError.
TimeSpan operator/(TimeSpan span, double divisor) {
    if (std::isnan(divisor))
        throw ArgumentError("TimeSpan does not accept floating point Not-a-Number values.", "divisor");
    return FromDoubleTicks(RoundHalfEven(static_cast<double>(span.Ticks()) / divisor));
}

// A plain ratio with no checks, so a zero b gives an infinity or NaN rather than an exception.
double operator/(TimeSpan a, TimeSpan b) {
    return static_cast<double>(a.Ticks()) / static_cast<double>(b.Ticks());
}

std::string FormatValue(const TimeSpan& value, std::string_view format, const Culture& culture) {
    return value.ToString(format, culture);
}

} // namespace engine
