#pragma once
// The injectable wall clock behind DateTime::Now/UtcNow/Today. Tests replace it so that no test
// depends on the real time; AdvanceForTesting moves whichever source is active forward by an offset.
// Thread-safe.

#include "engine/base/time_span.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Clock {
public:
    // Ticks since 0001-01-01 00:00 UTC.
    static std::int64_t UtcNowTicks();

    static void SetForTesting(std::function<std::int64_t()> utcTicks);
    // A clock standing still at utcTicks until advanced.
    static void SetForTesting(std::int64_t utcTicks);
    static void AdvanceForTesting(TimeSpan by);
    // Back to the system clock, with no offset.
    static void ResetForTesting();

    // Ticks of 1970-01-01 00:00 UTC.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
};

// Sets the process's time zone (the TZ variable, then tzset) for the scope and restores the previous
// one afterwards. Use POSIX zone strings such as "CET-1CEST,M3.5.0,M10.5.0/3", which need no zone
// database. Not for use while other threads read local time.
class ScopedTimeZoneForTesting {
public:
    explicit ScopedTimeZoneForTesting(const std::string& tz);
    ~ScopedTimeZoneForTesting();
    ScopedTimeZoneForTesting(const ScopedTimeZoneForTesting&) = delete;
    ScopedTimeZoneForTesting& operator=(const ScopedTimeZoneForTesting&) = delete;

private:
    std::optional<std::string> _previous;
};

} // namespace engine
