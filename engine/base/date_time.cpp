/*
 * Holds a date and time as a count of ticks from 0001-01-01 with a kind, and derives everything
 * else from that count. DateToTicks and ToCivil convert between calendar fields and ticks and are
 * each other's inverse; arithmetic works on ticks, except for months and years, which go through
 * the calendar. ToString turns a format into a pattern and FormatCustom writes it out, while all
 * parsing entry points end in ParseIso. Local time comes from the C library's zone rules, looked
 * up on every conversion, so results follow the process's time zone. Operations return new values
 * and leave the original unchanged.
 */
#include "engine/base/date_time.h"

#include "engine/base/clock.h"
#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "engine/base/numeric.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace engine {

namespace {

// Entry m - 1 holds the days before month m and entry m the days up to its end, so the difference
// is the month's length. The thirteenth entry makes this work for December too.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// The lengths do not divide evenly: four centuries of 36524 days are 146096, one short of the
// 400-year cycle, because the cycle's last year is a leap year. ToCivil has to correct for that
// extra day.
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;
// The length of the whole representable range in milliseconds. A shift of this size or more leaves
// the range from any starting date.
constexpr std::int64_t kMaxMillis = (DateTime::kMaxTicks + 1) / TimeSpan::TicksPerMillisecond;
constexpr const char* kUnrepresentable = "The added or subtracted value results in an un-representable DateTime.";

bool Leap(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

struct Civil {
    int year, month, day, dayOfYear; // dayOfYear from 1
};

// Peels off cycles of 400, 100 and 4 years and then single years from the day number, where day 0
// is 0001-01-01. For day 146096, y100 is 4 and is cut to 3, leaving 36524; y4 is 24, leaving 1460;
// y1 is 4 and is cut to 3, leaving 365. That gives year 300 + 96 + 3 + 1 = 400 and its 366th day,
// 31 December.
Civil ToCivil(std::int64_t ticks) {
    std::int64_t n = ticks / TimeSpan::TicksPerDay;
    const std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    if (y100 == 4)
        y100 = 3; // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / 365;
    if (y1 == 4)
        y1 = 3; // the last day of a leap year
    n -= y1 * 365;
    const int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int* days = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
    // No month is longer than 31 days, so dividing by 32 never overshoots and the loop only has to
    // move forward. For n = 59 in a common year the guess is month 2; since 59 >= days[2] it
    // becomes month 3, and the day is 59 - 59 + 1 = 1, the first of March.
    int month = static_cast<int>(n >> 5) + 1;
    while (n >= days[month])
        ++month;
    return {year, month, static_cast<int>(n - days[month - 1] + 1), static_cast<int>(n + 1)};
}

// Checked like the constructor, naming the part.
std::int64_t DateToTicks(int year, int month, int day) {
    // Year and month must be checked before the table lookup below, which uses the month as an
    // index.
    if (year < 1 || year > 9999)
        throw ArgumentOutOfRangeError("year", "Year, Month, and Day parameters describe an un-representable DateTime.");
    if (month < 1 || month > 12)
        throw ArgumentOutOfRangeError("month",
                                      "Year, Month, and Day parameters describe an un-representable DateTime.");
    const int* days = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1]) {
        throw ArgumentOutOfRangeError("day", "Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    // Counts the days of the completed years, then those of the current year. For 2024-01-15, y is
    // 2023 and the years give 738395 + 505 - 20 + 5 = 738885 days; January adds 0 and the day 14,
    // so n is 738899.
    const std::int64_t y = year - 1;
    const std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

// Gives the ticks since midnight. Second 60 is refused, so a leap second cannot be represented,
// and the result always stays below one day.
std::int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    constexpr const char* kMessage = "Hour, Minute, and Second parameters describe an un-representable DateTime.";
    if (hour < 0 || hour > 23)
        throw ArgumentOutOfRangeError("hour", kMessage);
    if (minute < 0 || minute > 59)
        throw ArgumentOutOfRangeError("minute", kMessage);
    if (second < 0 || second > 59)
        throw ArgumentOutOfRangeError("second", kMessage);
    if (millisecond < 0 || millisecond > 999) {
        throw ArgumentOutOfRangeError("millisecond", "Valid values are between 0 and 999, inclusive.");
    }
    return (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond +
           static_cast<std::int64_t>(millisecond) * TimeSpan::TicksPerMillisecond;
}

// An enum class can still hold a value outside its enumerators after a cast, so constructors pass
// the kind through here. It returns its argument to be usable in an initializer list.
DateTimeKind CheckKind(DateTimeKind kind) {
    if (kind != DateTimeKind::Unspecified && kind != DateTimeKind::Utc && kind != DateTimeKind::Local) {
        throw ArgumentError("Invalid DateTimeKind value.", "kind");
    }
    return kind;
}

// Used where a clock reading or a zone offset may push a value past either end of the range: the
// result stops at the limit and does not throw.
std::int64_t Clamp(std::int64_t ticks) {
    return std::clamp(ticks, DateTime::kMinTicks, DateTime::kMaxTicks);
}

// --- local time ---

struct ZoneAt {
    // What has to be added to UTC to get local time, so it is positive east of Greenwich.
    std::int64_t offset; // ticks
    bool dst;
};

// Asks the C library for the zone's offset and daylight saving state at a UTC instant. Ticks
// slightly outside the DateTime range are acceptable, which LocalOffsetForLocal needs when it
// looks a day to either side.
ZoneAt ZoneAtUtc(std::int64_t utcTicks) {
    const std::int64_t relative = utcTicks - Clock::kUnixEpochTicks;
    std::int64_t seconds = relative / TimeSpan::TicksPerSecond;
    // Integer division rounds towards zero, which is the wrong direction before 1970: one tick
    // before the epoch gives 0 with a negative remainder, and must count as second -1.
    if (relative % TimeSpan::TicksPerSecond < 0)
        --seconds; // floor: the offset of the second it lies in
    const std::time_t t = static_cast<std::time_t>(seconds);
    // localtime_r need not notice a changed TZ by itself.
    ::tzset();
    std::tm local{};
    // If the library cannot express the instant, the zone counts as UTC without daylight saving,
    // so callers have no error to handle.
    if (::localtime_r(&t, &local) == nullptr)
        return {0, false};
    return {static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond, local.tm_isdst > 0};
}

// --- formatting ---

void AppendOffset(std::string& out, std::int64_t offset, int length) {
    // Offset zero gets a plus sign. For an offset of minus five and a half hours, length 1 writes
    // "-5", length 2 "-05" and 3 or more "-05:30".
    out += offset < 0 ? '-' : '+';
    if (offset < 0)
        offset = -offset;
    detail::AppendPadded(out, offset / TimeSpan::TicksPerHour, length <= 1 ? 1 : 2);
    if (length >= 3) {
        out += ':';
        detail::AppendPadded(out, offset / TimeSpan::TicksPerMinute % 60, 2);
    }
}

// The ticks of a Utc value are an instant and can be looked up directly. Other kinds hold
// wall-clock time, so the offset has to be searched for; Unspecified counts as local here.
std::int64_t ZoneOffsetFor(const DateTime& value) {
    return value.Kind() == DateTimeKind::Utc ? detail::LocalOffsetAtUtc(value.Ticks())
                                             : detail::LocalOffsetForLocal(value.Ticks());
}

// Whether the month token at `at` has a day number ("d" or "dd", not a day name) before or after it, the
// runtime's test for the genitive month name. It looks at letters only, quoted text included, as the
// runtime does.
bool NextToDayNumber(std::string_view format, std::size_t at, std::size_t length) {
    // Walks back to the nearest "d" and measures its run. In "dddd, dd MMMM yyyy" that run is
    // "dd", so the month stands next to a day number.
    std::size_t i = at;
    while (i > 0 && format[i - 1] != 'd')
        --i;
    if (i > 0) {
        std::size_t run = 0;
        while (i > 0 && format[i - 1] == 'd') {
            --i;
            ++run;
        }
        if (run <= 2)
            return true;
    }
    // A run of three or more before the month is a day name and settles nothing, so the nearest
    // run after it decides. In "dddd, MMMM d, yyyy" the first run has four letters, but the one
    // behind the month has one, and the answer is yes.
    i = format.find('d', at + length);
    if (i == std::string_view::npos)
        return false;
    std::size_t run = 0;
    while (i < format.size() && format[i] == 'd') {
        ++i;
        ++run;
    }
    return run <= 2;
}

// Appends the value to out, one format token at a time. Each case sets length to the number of
// format characters it used up, and the loop moves on by that amount; a case that leaves it at 1
// handles a single character.
void FormatCustom(const DateTime& value, std::string_view format, const DateTimeFormatInfo& info, std::string& out) {
    const std::int64_t ticks = value.Ticks();
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        int length = 1;
        switch (c) {
        case 'g':
            length = detail::CountRepeat(format, i);
            out += "A.D.";
            break;
        case 'h': {
            length = detail::CountRepeat(format, i);
            // Midnight and noon both give 0 here and are written as 12.
            const int hour12 = value.Hour() % 12;
            detail::AppendPadded(out, hour12 == 0 ? 12 : hour12, std::min(length, 2));
            break;
        }
        case 'H':
        case 'm':
        case 's':
            length = detail::CountRepeat(format, i);
            detail::AppendPadded(out,
                                 c == 'H'   ? value.Hour()
                                 : c == 'm' ? value.Minute()
                                            : value.Second(),
                                 std::min(length, 2));
            break;
        case 'f':
        case 'F': {
            length = detail::CountRepeat(format, i);
            // A tick is a ten-millionth of a second, so there is no eighth digit to write.
            if (length > 7)
                detail::ThrowBadFormat();
            static constexpr std::int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
            // Keeps the leading digits and cuts off the rest without rounding. With 1200000 ticks
            // into the second, "fff" divides by 10000 and gives 120.
            std::int64_t fraction = ticks % TimeSpan::TicksPerSecond / kPow10[7 - length];
            int digits = length;
            // "F" drops trailing zeros but keeps count of the places left, so leading zeros
            // survive: 0.05 s with "FFF" is 50, becomes 5 with two places, and is written "05".
            if (c == 'F') {
                while (digits > 0 && fraction % 10 == 0) {
                    fraction /= 10;
                    --digits;
                }
            }
            if (digits > 0) {
                detail::AppendPadded(out, fraction, digits);
            } else if (!out.empty() && out.back() == '.') {
                out.pop_back(); // "ss.FFF" of a whole second reads "ss", as in the original
            }
            break;
        }
        case 't': {
            length = detail::CountRepeat(format, i);
            const std::string& designator = value.Hour() < 12 ? info.amDesignator : info.pmDesignator;
            if (length == 1) {
                if (!designator.empty())
                    out += designator.front();
            } else {
                out += designator;
            }
            break;
        }
        // One or two letters give the day number, three the short day name and four or more the
        // full one.
        case 'd': {
            length = detail::CountRepeat(format, i);
            if (length <= 2) {
                detail::AppendPadded(out, value.Day(), length);
            } else {
                const int weekDay = static_cast<int>(value.DayOfWeek());
                out += length == 3 ? info.abbreviatedDayNames[weekDay] : info.dayNames[weekDay];
            }
            break;
        }
        case 'M': {
            length = detail::CountRepeat(format, i);
            const int month = value.Month();
            if (length <= 2) {
                detail::AppendPadded(out, month, length);
            } else {
                const auto index = static_cast<std::size_t>(month - 1);
                const std::string& regular = length == 3 ? info.abbreviatedMonthNames[index] : info.monthNames[index];
                const std::string& genitive =
                    length == 3 ? info.abbreviatedMonthGenitiveNames[index] : info.monthGenitiveNames[index];
                // The genitive is used only when the language supplies one and a day number stands
                // nearby. The test needs the whole format and the token's position, since the
                // letters around the token decide it.
                out += !genitive.empty() && NextToDayNumber(format, i, static_cast<std::size_t>(length)) ? genitive
                                                                                                         : regular;
            }
            break;
        }
        case 'y':
            length = detail::CountRepeat(format, i);
            // One or two letters keep the last two digits of the year, so 2005 is "5" with "y" and
            // "05" with "yy". Longer runs write the whole year padded to the run's length: year 5
            // with "yyyy" is "0005".
            detail::AppendPadded(out, length <= 2 ? value.Year() % 100 : value.Year(), length);
            break;
        case 'z':
            length = detail::CountRepeat(format, i);
            AppendOffset(out, ZoneOffsetFor(value), length);
            break;
        // Writes what ParseIso reads back as the zone: "Z" for Utc, a signed offset for Local and
        // nothing for Unspecified.
        case 'K':
            if (value.Kind() == DateTimeKind::Utc) {
                out += 'Z';
            } else if (value.Kind() == DateTimeKind::Local) {
                AppendOffset(out, detail::LocalOffsetForLocal(ticks), 3);
            }
            break;
        // An unquoted colon or slash stands for the culture's separator; a pattern that needs the
        // character itself has to quote or escape it.
        case ':':
            out += info.timeSeparator;
            break;
        case '/':
            out += info.dateSeparator;
            break;
        case '\'':
        case '"':
            length = static_cast<int>(detail::AppendQuoted(format, i, out));
            break;
        // Formats the next character as a custom pattern of its own, which gives single letters a
        // way past the standard formats: "d" is the short date, but "%d" is the day number. As
        // "%%" is refused, the recursion goes one level deep at most.
        case '%':
            if (i + 1 >= format.size() || format[i + 1] == '%')
                detail::ThrowBadFormat();
            FormatCustom(value, format.substr(i + 1, 1), info, out);
            length = 2;
            break;
        // The next character is copied unchanged, whatever it would mean as a token; a backslash
        // at the end has nothing to escape and is an error.
        case '\\':
            if (i + 1 >= format.size())
                detail::ThrowBadFormat();
            out += format[i + 1];
            length = 2;
            break;
        // Bytes without a meaning are copied one by one. Bytes of multi-byte UTF-8 characters
        // match no case above, so text such as the Japanese year sign passes through intact.
        default:
            out += c;
            break;
        }
        i += static_cast<std::size_t>(length);
    }
}

// The separators are quoted so that no culture can replace them; ParseIso expects exactly these
// characters. The seven "f" write every tick, so no precision is lost in the text.
constexpr std::string_view kRoundTripPattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
constexpr std::string_view kSortablePattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";

// --- parsing ---

struct Scanner {
    std::string_view text;
    std::size_t pos = 0;
    bool AtEnd() const { return pos >= text.size(); }
    bool Take(char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Exactly `count` digits.
    std::optional<int> Digits(int count) {
        // The length is checked first, so the loop never reads past the end. Only ASCII digits
        // count; signs and spaces are refused.
        if (pos + static_cast<std::size_t>(count) > text.size())
            return std::nullopt;
        int value = 0;
        for (int k = 0; k < count; ++k) {
            const char c = text[pos + static_cast<std::size_t>(k)];
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        pos += static_cast<std::size_t>(count);
        return value;
    }
};

// RoundTrip needs "T", seconds and seven fraction digits, with an optional zone. Sortable needs
// "T" and seconds and allows neither fraction nor zone. Lenient also takes a date alone, a space
// in place of "T", a time without seconds and one to seven fraction digits.
enum class ParseMode { RoundTrip, Sortable, Lenient };

// Reads from left to right and gives no value on the first mismatch. The ranges of date and time
// are left to DateToTicks and TimeToTicks near the end, so the scan itself checks only the shape.
std::optional<DateTime> ParseIso(std::string_view text, ParseMode mode) {
    Scanner s{text};
    const auto year = s.Digits(4);
    if (!year || !s.Take('-'))
        return std::nullopt;
    const auto month = s.Digits(2);
    if (!month || !s.Take('-'))
        return std::nullopt;
    const auto day = s.Digits(2);
    if (!day)
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    const bool strict = mode != ParseMode::Lenient;
    const bool hasTime = strict ? s.Take('T') : (s.Take('T') || s.Take(' '));
    if (strict && !hasTime)
        return std::nullopt;
    if (hasTime) {
        const auto h = s.Digits(2);
        if (!h || !s.Take(':'))
            return std::nullopt;
        const auto m = s.Digits(2);
        if (!m)
            return std::nullopt;
        hour = *h;
        minute = *m;
        if (s.Take(':')) {
            const auto sec = s.Digits(2);
            if (!sec)
                return std::nullopt;
            second = *sec;
            if (mode == ParseMode::RoundTrip) {
                // Seven digits of a second are a number of ticks already and need no scaling.
                const auto f = s.Take('.') ? s.Digits(7) : std::nullopt;
                if (!f)
                    return std::nullopt;
                fraction = *f;
            } else if (mode == ParseMode::Lenient && s.Take('.')) {
                int digits = 0;
                std::int64_t scale = TimeSpan::TicksPerSecond;
                // Each digit is worth a tenth of the one before: ".25" adds 2 * 1000000 and 5 *
                // 100000, which is 2500000 ticks. The seventh digit is worth one tick, so an
                // eighth is refused and not rounded.
                while (!s.AtEnd() && s.text[s.pos] >= '0' && s.text[s.pos] <= '9') {
                    if (++digits > 7)
                        return std::nullopt;
                    scale /= 10;
                    fraction += (s.text[s.pos++] - '0') * scale;
                }
                if (digits == 0)
                    return std::nullopt;
            }
        } else if (strict) {
            // Only Lenient may stop after the minutes.
            return std::nullopt;
        }
    }
    enum class Zone { None, Utc, Offset } zone = Zone::None;
    std::int64_t offset = 0;
    // Sortable skips this block, so a zone after its seconds is left over and fails the check for
    // the end of the text.
    if (mode != ParseMode::Sortable && !s.AtEnd()) {
        if (s.Take('Z')) {
            zone = Zone::Utc;
        } else {
            // Reading this character is in bounds because the text is not at its end and the
            // failed Take('Z') did not move the cursor.
            const char sign = s.text[s.pos];
            if (sign != '+' && sign != '-')
                return std::nullopt;
            ++s.pos;
            const auto oh = s.Digits(2);
            if (!oh || !s.Take(':'))
                return std::nullopt;
            const auto om = s.Digits(2);
            if (!om || *oh > 14 || *om > 59)
                return std::nullopt;
            zone = Zone::Offset;
            offset = (static_cast<std::int64_t>(*oh) * 60 + *om) * TimeSpan::TicksPerMinute;
            // The sign covers hours and minutes together: "-05:30" is minus 330 minutes.
            if (sign == '-')
                offset = -offset;
        }
    }
    if (!s.AtEnd())
        return std::nullopt;
    std::int64_t ticks = 0;
    // Text of the right shape can still name an impossible date or time, such as 30 February or
    // 25:00. The helpers throw for those, and a parser that returns an optional has to turn that
    // into no value.
    try {
        ticks = DateToTicks(*year, *month, *day) + TimeToTicks(hour, minute, second, 0) + fraction;
    } catch (const ArgumentOutOfRangeError&) {
        return std::nullopt;
    }
    switch (zone) {
    case Zone::None:
        return DateTime(ticks, DateTimeKind::Unspecified);
    case Zone::Utc:
        return DateTime(ticks, DateTimeKind::Utc);
    case Zone::Offset:
        break;
    }
    // Only text with a numeric offset is converted: "09:05+02:00" is 07:05 UTC and comes back as
    // Local in this machine's zone. Near the ends of the calendar the subtraction can leave the
    // range, and without the check below the constructor would throw.
    const std::int64_t utc = ticks - offset;
    if (utc < DateTime::kMinTicks || utc > DateTime::kMaxTicks)
        return std::nullopt;
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

[[noreturn]] void ThrowNotDate(std::string_view text) {
    throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

} // namespace

namespace detail {

std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks) {
    return ZoneAtUtc(utcTicks).offset;
}

// Finds the offset for a wall-clock time, which may occur twice or not at all when clocks change.
// Take a zone that moves from +1 to +2 at 01:00 UTC: for 02:30, offset +1 gives 01:30 UTC, where
// +2 applies, and +2 gives 00:30 UTC, where +1 applies. Neither fits, so standard time, +1, is
// used.
std::int64_t LocalOffsetForLocal(std::int64_t localTicks) {
    // Transitions are far more than a day apart, so the offsets a day before and a day after are the
    // only candidates; a candidate fits when the UTC instant it gives has that very offset.
    const ZoneAt before = ZoneAtUtc(localTicks - TimeSpan::TicksPerDay);
    const ZoneAt after = ZoneAtUtc(localTicks + TimeSpan::TicksPerDay);
    const auto fits = [localTicks](const ZoneAt& zone) {
        return ZoneAtUtc(localTicks - zone.offset).offset == zone.offset;
    };
    // The usual case: no change nearby, so two lookups are enough.
    if (before.offset == after.offset)
        return before.offset;
    const bool beforeFits = fits(before);
    const bool afterFits = fits(after);
    // Picks the side without daylight saving. If both sides or neither have it, as when a zone
    // changes its base offset, the earlier side is taken.
    const ZoneAt& standard = before.dst && !after.dst ? after : before;
    if (beforeFits && afterFits)
        return standard.offset; // repeated hour
    if (beforeFits)
        return before.offset;
    if (afterFits)
        return after.offset;
    return standard.offset; // skipped hour
}

} // namespace detail

// Raw ticks can come from anywhere, so this constructor checks them. The calendar constructors
// below need no such check, since their parts are limited before they are combined.
DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(CheckKind(kind)) {
    if (ticks < kMinTicks || ticks > kMaxTicks) {
        throw ArgumentOutOfRangeError("ticks",
                                      "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    }
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(DateToTicks(year, month, day)), _kind(CheckKind(kind)) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : _ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), _kind(CheckKind(kind)) {}

DateTime DateTime::UtcNow() {
    // The third argument selects a constructor other than the checked two-argument one. Callers in
    // this code pass it ticks that are clamped, already checked or derived from an existing value,
    // and new ones have to do likewise.
    return DateTime(Clamp(Clock::UtcNowTicks()), DateTimeKind::Utc, 0);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::Today() {
    return Now().Date();
}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999)
        throw ArgumentOutOfRangeError("year", "Year must be between 1 and 9999.");
    return Leap(year);
}

int DateTime::DaysInMonth(int year, int month) {
    // Checked before the table is indexed; the year is checked by IsLeapYear.
    if (month < 1 || month > 12)
        throw ArgumentOutOfRangeError("month", "Month must be between one and twelve.");
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

// Changes only the label: the ticks stay as they are, and no zone conversion takes place.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) {
    return DateTime(value._ticks, CheckKind(kind), 0);
}

// The calendar parts are not stored, so each of these accessors runs the whole conversion. Code
// that needs several parts can call ToCivil once, as AddMonthsChecked does.
int DateTime::Year() const noexcept {
    return ToCivil(_ticks).year;
}
int DateTime::Month() const noexcept {
    return ToCivil(_ticks).month;
}
int DateTime::Day() const noexcept {
    return ToCivil(_ticks).day;
}
int DateTime::DayOfYear() const noexcept {
    return ToCivil(_ticks).dayOfYear;
}

// The remainder counts from Sunday as 0, hence the 1 added for the starting Monday. For 2024-01-15
// the day number is 738899, and 738900 % 7 is 1, a Monday.
engine::DayOfWeek DateTime::DayOfWeek() const noexcept {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const noexcept {
    return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind, 0);
}

DateTime DateTime::AddTicks(std::int64_t value) const {
    // Compares with the room left on either side and does not form the sum first, because _ticks +
    // value could overflow for a large value.
    if (value > kMaxTicks - _ticks || value < kMinTicks - _ticks)
        throw ArgumentOutOfRangeError("value", kUnrepresentable);
    return DateTime(_ticks + value, _kind, 0);
}

DateTime DateTime::Add(TimeSpan value) const {
    return AddTicks(value.Ticks());
}

DateTime DateTime::Subtract(TimeSpan value) const {
    // The smallest 64-bit integer has no positive counterpart, so negating it below would
    // overflow.
    if (value.Ticks() == INT64_MIN)
        throw ArgumentOutOfRangeError("value", kUnrepresentable);
    return AddTicks(-value.Ticks());
}

namespace {
DateTime AddScaled(const DateTime& date, double value, std::int64_t millisecondsPerUnit) {
    // NaN makes every comparison false and would slip through the range check below.
    if (std::isnan(value))
        throw ArgumentOutOfRangeError("value", "Value to add was out of range.");
    // Rounds to whole milliseconds, with halves away from zero: the conversion below drops the
    // fraction, so 1.5 becomes 2.0 and then 2, and -1.5 becomes -2. An amount under half a
    // millisecond, such as AddMilliseconds(0.4), changes nothing.
    const double millis = value * static_cast<double>(millisecondsPerUnit) + (value >= 0 ? 0.5 : -0.5);
    // Infinities stop here too. The bound also keeps the multiplication by ticks below within 64
    // bits; whether the resulting date exists is then decided by AddTicks.
    if (millis <= -static_cast<double>(kMaxMillis) || millis >= static_cast<double>(kMaxMillis)) {
        throw ArgumentOutOfRangeError("value", "Value to add was out of range.");
    }
    return date.AddTicks(SaturatingCast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}
} // namespace

DateTime DateTime::AddMilliseconds(double value) const {
    return AddScaled(*this, value, 1);
}
DateTime DateTime::AddSeconds(double value) const {
    return AddScaled(*this, value, 1000);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddScaled(*this, value, 60'000);
}
DateTime DateTime::AddHours(double value) const {
    return AddScaled(*this, value, 3'600'000);
}
DateTime DateTime::AddDays(double value) const {
    return AddScaled(*this, value, 86'400'000);
}

namespace {
// Moves a date by whole months and keeps its time of day and kind. The parameter name is passed in
// so that an error names the argument of the public method that was called.
DateTime AddMonthsChecked(const DateTime& date, int months, const char* paramName) {
    const Civil civil = ToCivil(date.Ticks());
    const int index = civil.month - 1 + months; // months are bounded, so this cannot overflow
    int year = civil.year;
    int month = 0;
    if (index >= 0) {
        // The index counts months from January of the starting year. November plus 3 gives 13, so
        // month 2 of the following year.
        month = index % 12 + 1;
        year += index / 12;
    } else {
        // Division and remainder round towards zero in C++, so negative indexes need their own
        // formulas. January minus 1 gives -1: month 12 + 0 and year -12 / 12 = -1. January minus
        // 12 gives -12: month 12 - 11 = 1, also one year back.
        month = 12 + (index + 1) % 12;
        year += (index - 11) / 12;
    }
    if (year < 1 || year > 9999)
        throw ArgumentOutOfRangeError(paramName, kUnrepresentable);
    // A day the target month lacks becomes its last day: 31 January 2024 plus one month is 29
    // February. Going back a month then gives 29 January, so the operation cannot always be
    // undone.
    const int day = std::min(civil.day, DateTime::DaysInMonth(year, month));
    return DateTime::SpecifyKind(
        DateTime(DateToTicks(year, month, day) + date.Ticks() % TimeSpan::TicksPerDay, DateTimeKind::Unspecified),
        date.Kind());
}
} // namespace

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000)
        throw ArgumentOutOfRangeError("months", "Months value must be between +/-120000.");
    return AddMonthsChecked(*this, months, "months");
}

DateTime DateTime::AddYears(int years) const {
    // This limit keeps years * 12 within the same bounds as AddMonths. Since years are added as
    // months, 29 February moves to 28 February in a common year.
    if (years < -10000 || years > 10000)
        throw ArgumentOutOfRangeError("years", "Years value must be between +/-10000.");
    return AddMonthsChecked(*this, years * 12, "years");
}

// A Local value is returned unchanged; an Unspecified one is taken to be UTC.
DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local)
        return *this;
    return DateTime(Clamp(_ticks + detail::LocalOffsetAtUtc(_ticks)), DateTimeKind::Local, 0);
}

// Here an Unspecified value is taken to be local, the opposite of ToLocalTime, so calling either
// one on it shifts the time by the zone's offset.
DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc)
        return *this;
    return DateTime(Clamp(_ticks - detail::LocalOffsetForLocal(_ticks)), DateTimeKind::Utc, 0);
}

std::string DateTime::ToString() const {
    return ToString("G", Culture::Current());
}

std::string DateTime::ToString(std::string_view format) const {
    return ToString(format, Culture::Current());
}

// A format of one character is a standard format and selects a whole pattern; a longer one is used
// as the pattern itself. An empty format means "G".
std::string DateTime::ToString(std::string_view format, const Culture& culture) const {
    const DateTimeFormatInfo& info = culture.DateTime();
    std::string pattern;
    // Names and separators come from this object. The fixed formats below switch it to the
    // invariant culture, so their output does not depend on the culture passed in.
    const DateTimeFormatInfo* patternInfo = &info;
    DateTime value = *this;
    if (format.empty())
        format = "G";
    if (format.size() == 1) {
        const DateTimeFormatInfo& invariant = Culture::Invariant().DateTime();
        switch (format[0]) {
        case 'd':
            pattern = info.shortDatePattern;
            break;
        case 'D':
            pattern = info.longDatePattern;
            break;
        case 'f':
            pattern = info.longDatePattern + " " + info.shortTimePattern;
            break;
        case 'F':
            pattern = info.longDatePattern + " " + info.longTimePattern;
            break;
        case 'g':
            pattern = info.shortDatePattern + " " + info.shortTimePattern;
            break;
        case 'G':
            pattern = info.shortDatePattern + " " + info.longTimePattern;
            break;
        // The order is the same in every culture and only the month name varies. As "dd" follows
        // the month, the genitive form is used where there is one.
        case 'm':
        case 'M':
            pattern = "MMMM dd";
            break;
        case 'y':
        case 'Y':
            pattern = "yyyy MMMM";
            break;
        case 't':
            pattern = info.shortTimePattern;
            break;
        case 'T':
            pattern = info.longTimePattern;
            break;
        case 'o':
        case 'O':
            pattern = kRoundTripPattern;
            patternInfo = &invariant;
            break;
        // "GMT" here, and "Z" in the "u" format, are literal text. Neither format converts the
        // value, so the caller passes one that is already in UTC.
        case 'r':
        case 'R':
            pattern = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
            patternInfo = &invariant;
            break;
        case 's':
            pattern = kSortablePattern;
            patternInfo = &invariant;
            break;
        case 'u':
            pattern = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
            patternInfo = &invariant;
            break;
        case 'U':
            pattern = info.longDatePattern + " " + info.longTimePattern;
            // The only standard format that converts; it works on a copy, and an Unspecified value
            // is treated as local.
            value = ToUniversalTime();
            break;
        default:
            // A single letter that means something only in custom patterns, such as "H", ends here
            // too and has to be written "%H".
            detail::ThrowBadFormat();
        }
    } else {
        pattern = format;
    }
    std::string out;
    FormatCustom(value, pattern, *patternInfo, out);
    return out;
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format) {
    ParseMode mode = ParseMode::RoundTrip;
    if (format == "O" || format == "o") {
        mode = ParseMode::RoundTrip;
    } else if (format == "s") {
        mode = ParseMode::Sortable;
    } else {
        // The format is settled before the text is looked at, so an unsupported one throws this
        // error even when the text is valid.
        throw NotSupportedError("DateTime::ParseExact supports only the formats \"O\", \"o\" and \"s\".");
    }
    if (std::optional<DateTime> value = ParseIso(text, mode))
        return *value;
    ThrowNotDate(text);
}

std::optional<DateTime> DateTime::TryParseRoundTrip(std::string_view text) {
    return ParseIso(text, ParseMode::RoundTrip);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    // Only spaces and tabs are trimmed; a trailing line break makes the parse fail. The strict
    // entry points do not trim at all.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return ParseIso(text, ParseMode::Lenient);
}

DateTime DateTime::Parse(std::string_view text) {
    if (std::optional<DateTime> value = TryParse(text))
        return *value;
    // TryParse trims its own copy of the view, so the message quotes the text as the caller gave
    // it.
    ThrowNotDate(text);
}

std::string FormatValue(const DateTime& value, std::string_view format, const Culture& culture) {
    return value.ToString(format, culture);
}

} // namespace engine
