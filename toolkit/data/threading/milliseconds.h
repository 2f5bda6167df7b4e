#pragma once
// Millisecond time stamps of the threading services. A stamp reads like the local wall clock (local
// date-time ticks / 10 000) but advances on the monotonic clock from the first reading on, so the
// durations made from stamps never jump with a clock change. Tests may replace the source.

#include <functional>

namespace Kestrov::Utilities::Threading::detail {

double CurrentMillisecond();
// Replaces the stamp source (none restores the real one).
void SetMillisecondSourceForTesting(std::function<double()> source);

} // namespace Kestrov::Utilities::Threading::detail
