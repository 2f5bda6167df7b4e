#pragma once
// A signed duration in 100 ns ticks, as the managed runtime's time span.
//
// Choices:
// - FromMilliseconds/Seconds/Minutes/Hours/Days round to the nearest whole millisecond, halves away
//   from zero, as the managed runtime's classic framework does; FromTicks is exact. NaN gives
//   ArgumentError, a result beyond the range OverflowError.
// - Multiplying or dividing by a double rounds to the nearest tick (halves to even).
// - Total*() are ticks divided by the unit in double, so whole units read back exactly.
// - ToString() is the constant form "c": [-][d.]hh:mm:ss[.fffffff]. ToString(format, culture) also
//   takes "g" ([-][d:]h:mm:ss[.FFFFFFF]) and "G" ([-]d:hh:mm:ss.fffffff), whose decimal separator is
//   the culture's, and custom formats (d..dddddddd, h, hh, m, mm, s, ss, f..fffffff, F..FFFFFFF,
//   'quoted' and "quoted" literals, \x escapes, %x for one specifier). As in the original, every
//   other character of a custom format must be quoted or escaped (FormatError otherwise), custom
//   formats show no sign, and a one-character format must be a standard one ("%d" for days alone).
// - Parse/TryParse read [ws][-]{ d | [d.]h:m[:s[.f]] }[ws] with hours 0-23, minutes and seconds 0-59
//   and up to 7 fraction digits: FormatError for bad syntax, OverflowError for a part out of range.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Culture;

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() noexcept = default;
    constexpr explicit TimeSpan(std::int64_t ticks) noexcept : _ticks(ticks) {}
    // ArgumentOutOfRangeError when the total is beyond the range.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() noexcept { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() noexcept { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() noexcept { return TimeSpan(INT64_MIN); }

    static constexpr TimeSpan FromTicks(std::int64_t ticks) noexcept { return TimeSpan(ticks); }
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr std::int64_t Ticks() const noexcept { return _ticks; }
    // Components of the span, each with the span's sign (truncated toward zero).
    int Days() const noexcept { return static_cast<int>(_ticks / TicksPerDay); }
    int Hours() const noexcept { return static_cast<int>(_ticks / TicksPerHour % 24); }
    int Minutes() const noexcept { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    int Seconds() const noexcept { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    int Milliseconds() const noexcept { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }
    double TotalDays() const noexcept { return static_cast<double>(_ticks) / TicksPerDay; }
    double TotalHours() const noexcept { return static_cast<double>(_ticks) / TicksPerHour; }
    double TotalMinutes() const noexcept { return static_cast<double>(_ticks) / TicksPerMinute; }
    double TotalSeconds() const noexcept { return static_cast<double>(_ticks) / TicksPerSecond; }
    double TotalMilliseconds() const noexcept { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    // OverflowError when the result is beyond the range.
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    // The absolute value.
    TimeSpan Duration() const;

    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    std::string ToString(std::string_view format, const Culture& culture) const;

    static TimeSpan Parse(std::string_view text);
    static std::optional<TimeSpan> TryParse(std::string_view text);

    friend constexpr bool operator==(TimeSpan, TimeSpan) noexcept = default;
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) noexcept = default;

private:
    std::int64_t _ticks = 0;
};

TimeSpan operator+(TimeSpan a, TimeSpan b);
TimeSpan operator-(TimeSpan a, TimeSpan b);
TimeSpan operator-(TimeSpan a);
constexpr TimeSpan operator+(TimeSpan a) noexcept {
    return a;
}
inline TimeSpan& operator+=(TimeSpan& a, TimeSpan b) {
    return a = a + b;
}
inline TimeSpan& operator-=(TimeSpan& a, TimeSpan b) {
    return a = a - b;
}
// ArgumentError for a NaN factor or divisor; OverflowError beyond the range.
TimeSpan operator*(TimeSpan span, double factor);
TimeSpan operator*(double factor, TimeSpan span);
TimeSpan operator/(TimeSpan span, double divisor);
double operator/(TimeSpan a, TimeSpan b);

// The boxing hook of the composite formatter.
std::string FormatValue(const TimeSpan& value, std::string_view format, const Culture& culture);

namespace detail {
// Shared by the time-span and date formatters: how often format[pos] repeats from pos.
int CountRepeat(std::string_view format, std::size_t pos) noexcept;
// Appends the quoted literal starting at format[pos] (a ' or "), honouring \ escapes inside;
// returns the number of characters consumed. FormatError when the quote is not closed.
std::size_t AppendQuoted(std::string_view format, std::size_t pos, std::string& out);
// Appends value in decimal with at least minDigits digits.
void AppendPadded(std::string& out, std::int64_t value, int minDigits);
[[noreturn]] void ThrowBadFormat();
} // namespace detail

} // namespace engine
