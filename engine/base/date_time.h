#pragma once
// Dates and times as the managed runtime has them: 100 ns ticks since 0001-01-01 00:00 in the
// proleptic Gregorian calendar, plus a kind (unspecified, UTC, local).
//
// Choices:
// - Comparisons and equality look at the ticks only; the kind is ignored, as in the original.
// - AddMilliseconds/Seconds/Minutes/Hours/Days round to the nearest millisecond (halves away from
//   zero), like TimeSpan::FromX; AddTicks and Add(TimeSpan) are exact. A result outside
//   MinValue..MaxValue (or a NaN) gives ArgumentOutOfRangeError("value"); AddMonths clamps the day to
//   the end of the month.
// - Local time comes from the C library (localtime_r under the process's TZ). The offset used for a
//   UTC instant is the one in effect at that instant. A local time that occurs twice (clocks turned
//   back) is read as standard time; one that does not occur (clocks turned forward) uses the standard
//   offset. ToLocalTime treats Unspecified as UTC, ToUniversalTime treats it as local, and both clamp
//   to MinValue/MaxValue.
// - ToString(format, culture): the standard formats d D f F g G m M o O r R s t T u U y Y ("m" is
//   "MMMM dd", "y" is "yyyy MMMM"; o, r, s, u always use the invariant culture; "U" converts to UTC
//   first) and custom formats: yyyy.. yy y, MMMM MMM MM M, dddd ddd dd d, HH H hh h, mm m, ss s,
//   f..fffffff, F..FFFFFFF (an F run that prints nothing also drops a '.' just before it), tt t, g
//   (era), K (Z for UTC, +hh:mm for local, nothing for unspecified), z zz zzz (the local zone's
//   offset, whatever the kind), ':' and '/' (the culture's separators), quoted literals, \x, %x. Other
//   characters are copied. FormatError for an unknown one-character format, an unclosed quote, a
//   trailing \ or %, or more than seven f/F.
// - The round-trip form "O" is yyyy-MM-ddTHH:mm:ss.fffffffK. Reading it back (ParseExact with "O",
//   TryParseRoundTrip) gives Utc for "Z", converts a text with an offset to local time (kind Local),
//   and gives Unspecified without a suffix. TryParse/Parse take the lenient ISO form
//   yyyy-MM-dd[(T| )HH:mm[:ss[.f..fffffff]]][Z|(+|-)hh:mm] with the same kind rules.

#include "engine/base/time_span.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Culture;

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t kMinTicks = 0;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    constexpr DateTime() noexcept = default;
    // ArgumentOutOfRangeError("ticks") outside MinValue..MaxValue; ArgumentError("kind") for an unknown kind.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // ArgumentOutOfRangeError naming the part ("year", "month", "day", "hour", ...) that is invalid.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() noexcept { return DateTime(kMinTicks, DateTimeKind::Unspecified, 0); }
    static constexpr DateTime MaxValue() noexcept { return DateTime(kMaxTicks, DateTimeKind::Unspecified, 0); }
    // Through Clock.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind);

    constexpr std::int64_t Ticks() const noexcept { return _ticks; }
    constexpr DateTimeKind Kind() const noexcept { return _kind; }
    int Year() const noexcept;
    int Month() const noexcept;
    int Day() const noexcept;
    int Hour() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    engine::DayOfWeek DayOfWeek() const noexcept;
    int DayOfYear() const noexcept;
    // Midnight of the same day, same kind.
    DateTime Date() const noexcept;
    TimeSpan TimeOfDay() const noexcept { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    DateTime Add(TimeSpan value) const;
    DateTime AddTicks(std::int64_t value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // ArgumentOutOfRangeError("months") beyond +-120000 or when the result leaves the range.
    DateTime AddMonths(int months) const;
    // ArgumentOutOfRangeError("years") likewise.
    DateTime AddYears(int years) const;
    DateTime Subtract(TimeSpan value) const;
    TimeSpan Subtract(DateTime value) const { return TimeSpan(_ticks - value._ticks); }

    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // The general form "G" in the current culture.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    std::string ToString(std::string_view format, const Culture& culture) const;

    // Only "O"/"o" and "s" are supported (NotSupportedError otherwise); FormatError when the text
    // does not match.
    static DateTime ParseExact(std::string_view text, std::string_view format);
    static std::optional<DateTime> TryParseRoundTrip(std::string_view text);
    static std::optional<DateTime> TryParse(std::string_view text);
    static DateTime Parse(std::string_view text);

    friend constexpr bool operator==(const DateTime& a, const DateTime& b) noexcept { return a._ticks == b._ticks; }
    friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) noexcept {
        return a._ticks <=> b._ticks;
    }

private:
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind, int /*unchecked*/) noexcept
        : _ticks(ticks), _kind(kind) {}

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

inline DateTime operator+(const DateTime& d, TimeSpan t) {
    return d.Add(t);
}
inline DateTime operator-(const DateTime& d, TimeSpan t) {
    return d.Subtract(t);
}
inline TimeSpan operator-(const DateTime& a, const DateTime& b) {
    return a.Subtract(b);
}
inline DateTime& operator+=(DateTime& d, TimeSpan t) {
    return d = d.Add(t);
}
inline DateTime& operator-=(DateTime& d, TimeSpan t) {
    return d = d.Subtract(t);
}

// The boxing hook of the composite formatter.
std::string FormatValue(const DateTime& value, std::string_view format, const Culture& culture);

namespace detail {
// Offset of local time from UTC (in ticks) at a UTC instant, and for a local wall time (rules above).
std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks);
std::int64_t LocalOffsetForLocal(std::int64_t localTicks);
} // namespace detail

} // namespace engine

template <>
struct std::hash<engine::DateTime> {
    std::size_t operator()(const engine::DateTime& value) const noexcept {
        return std::hash<std::int64_t>()(value.Ticks());
    }
};
