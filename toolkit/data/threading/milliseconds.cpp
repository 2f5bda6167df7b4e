/*
 * Hands out a time stamp in milliseconds, from a replaceable function when one is set and
 * otherwise from a steady clock anchored once to the current date and time.
 */
#include "toolkit/data/threading/milliseconds.h"

#include "engine/base/date_time.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace Kestrov::Utilities::Threading::detail {

namespace {
struct Source {
    std::mutex mutex;
    std::function<double()> testing;
    std::atomic<bool> hasTesting{false}; // spares the lock on the common path
};

Source& TheSource() {
    static Source source;
    return source;
}

double RealMillisecond() {
    using Clock = std::chrono::steady_clock;
    // The division makes a tick 1/10 000 ms, so 25 000 ticks read as 2.5 ms. Both anchors are set
    // by the first call and shared by all threads.
    static const double anchorMs = static_cast<double>(engine::DateTime::Now().Ticks()) / 10000.0;
    static const Clock::time_point anchor = Clock::now();
    const std::chrono::duration<double, std::milli> since = Clock::now() - anchor;
    return anchorMs + since.count();
}
} // namespace

double CurrentMillisecond() {
    Source& source = TheSource();
    if (source.hasTesting.load(std::memory_order_acquire)) {
        // The replaced function runs under this non-recursive lock, so it must not read the stamp
        // or replace the source itself.
        std::lock_guard lock(source.mutex);
        if (source.testing)
            return source.testing();
    }
    return RealMillisecond();
}

void SetMillisecondSourceForTesting(std::function<double()> source) {
    std::lock_guard lock(TheSource().mutex);
    TheSource().hasTesting.store(static_cast<bool>(source), std::memory_order_release);
    TheSource().testing = std::move(source);
}

} // namespace Kestrov::Utilities::Threading::detail
