/*
 * Gives the current UTC time as a source's ticks plus an offset, both kept in one mutex-guarded
 * state. The source is the system clock until a test installs another, which also clears the
 * offset. A separate scope object swaps the process's TZ variable and puts it back when destroyed.
 */
#include "engine/base/clock.h"

#include "engine/base/error.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace engine {

namespace {

struct ClockState {
    std::mutex mutex;
    std::function<std::int64_t()> source; // empty: the system clock
    std::int64_t offset = 0;
};

ClockState& State() {
    static ClockState* state = new ClockState(); // never destroyed: logging may read it at exit
    return *state;
}

std::int64_t SystemUtcTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // One second after the Unix epoch is 10,000,000 ticks of 100 ns, to which kUnixEpochTicks is
    // added.
    const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return sinceEpoch.count() + Clock::kUnixEpochTicks;
}

} // namespace

std::int64_t Clock::UtcNowTicks() {
    std::function<std::int64_t()> source;
    std::int64_t offset = 0;
    {
        ClockState& state = State();
        std::lock_guard lock(state.mutex);
        source = state.source;
        offset = state.offset;
    }
    // The source runs outside the lock: a test's source may itself read the clock state.
    return (source ? source() : SystemUtcTicks()) + offset;
}

void Clock::SetForTesting(std::function<std::int64_t()> utcTicks) {
    // An empty function would mean the system clock in ClockState, so it is refused before any
    // state changes.
    if (!utcTicks)
        throw ArgumentNullError("utcTicks");
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.source = std::move(utcTicks);
    state.offset = 0;
}

void Clock::SetForTesting(std::int64_t utcTicks) {
    SetForTesting(std::function<std::int64_t()>([utcTicks] { return utcTicks; }));
}

void Clock::AdvanceForTesting(TimeSpan by) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // Advances add up: two of 5 s move the clock by 10 s.
    state.offset += by.Ticks();
}

void Clock::ResetForTesting() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.source = nullptr;
    state.offset = 0;
}

ScopedTimeZoneForTesting::ScopedTimeZoneForTesting(const std::string& tz) {
    // The value is copied because setenv may invalidate getenv's pointer. An empty optional
    // records that TZ was not set, which differs from an empty value.
    if (const char* previous = std::getenv("TZ"))
        _previous = previous;
    ::setenv("TZ", tz.c_str(), 1);
    ::tzset();
}

ScopedTimeZoneForTesting::~ScopedTimeZoneForTesting() {
    if (_previous) {
        ::setenv("TZ", _previous->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

} // namespace engine
