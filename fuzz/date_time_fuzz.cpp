// Date and time parsing (engine/base DateTime, TimeSpan) of any text. What parses must write back in
// the round-trip form and read again to the same instant, and every reader may only fail with its
// own error.

#include "engine/base/date_time.h"
#include "engine/base/error.h"
#include "engine/base/time_span.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_cultures.h"

namespace {

// The calendar fields and the sortable form against the standard library's civil calendar.
void CheckCalendar(const engine::DateTime& value) {
    using namespace std::chrono;
    constexpr std::int64_t kTicksPerDay = engine::TimeSpan::TicksPerDay;
    // 0001-01-01 is 719162 days before 1970-01-01 in the proleptic Gregorian calendar.
    const sys_days day{days{value.Ticks() / kTicksPerDay - 719'162}};
    const year_month_day date{day};
    if (static_cast<int>(date.year()) != value.Year() ||
        static_cast<unsigned>(date.month()) != static_cast<unsigned>(value.Month()) ||
        static_cast<unsigned>(date.day()) != static_cast<unsigned>(value.Day()))
        std::abort();
    if (static_cast<int>(weekday{day}.c_encoding()) != static_cast<int>(value.DayOfWeek()))
        std::abort();
    const std::int64_t seconds = value.Ticks() % kTicksPerDay / engine::TimeSpan::TicksPerSecond;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    if (value.ToString("s") != expected)
        std::abort();
}

void CheckRoundTrip(const engine::DateTime& value) {
    CheckCalendar(value);
    const std::string written = value.ToString("O");
    const std::optional<engine::DateTime> back = engine::DateTime::TryParseRoundTrip(written);
    if (!back.has_value())
        std::abort();
    // A local time reads back converted to local time again, so only the instant is compared.
    if (value.Kind() != engine::DateTimeKind::Local && back->Ticks() != value.Ticks())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tillstorm_fuzz::UseZoneWithDaylightSaving();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<engine::DateTime> parsed = engine::DateTime::TryParse(text))
        CheckRoundTrip(*parsed);
    if (const std::optional<engine::DateTime> parsed = engine::DateTime::TryParseRoundTrip(text))
        CheckRoundTrip(*parsed);
    for (const char* format : {"O", "s"}) {
        try {
            CheckRoundTrip(engine::DateTime::ParseExact(text, format));
        } catch (const engine::FormatError&) {
        }
    }
    if (const std::optional<engine::TimeSpan> span = engine::TimeSpan::TryParse(text)) {
        const std::optional<engine::TimeSpan> back = engine::TimeSpan::TryParse(span->ToString());
        if (!back.has_value() || back->Ticks() != span->Ticks())
            std::abort();
    }
    if (size >= 8) {
        // Any instant, not only those that parse.
        std::int64_t ticks = 0;
        std::memcpy(&ticks, data, sizeof ticks);
        const std::uint64_t range = static_cast<std::uint64_t>(engine::DateTime::kMaxTicks) + 1;
        CheckRoundTrip(engine::DateTime(static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) % range),
                                        engine::DateTimeKind::Utc));
    }
    try {
        (void)engine::TimeSpan::Parse(text);
    } catch (const engine::Error&) {
    }
    return 0;
}
