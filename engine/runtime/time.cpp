/*
 * Turns real frame times into the clocks a world runs on and meters out its physics steps.
 * BeginFrame adds the raw time to the real clocks and the clamped, scaled time to the game clock;
 * the caller then repeats HasPendingFixedStep, BeginFixedStep and EndFixedStep until the fixed
 * clock has caught up. A file-level pointer picks the clock behind static access, with a
 * function-local one when it is null.
 */
#include "engine/runtime/time.h"

#include "engine/base/error.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
FrameClock* g_current = nullptr;

FrameClock& DefaultClock() noexcept {
    static FrameClock clock;
    return clock;
}
} // namespace

void FrameClock::BeginFrame(double realDt) {
    // Negating >= also rejects NaN, and the check comes before any change, so a refused frame
    // leaves every clock as it was.
    if (!(realDt >= 0.0) || !std::isfinite(realDt))
        throw ArgumentOutOfRangeError("realDt");
    ++_frame;
    if (_frameCount < INT32_MAX)
        ++_frameCount;
    _unscaledDeltaTime = static_cast<float>(realDt);
    _realtime += realDt;
    _unscaledTime = _realtime;
    const double clamped = std::min(realDt, static_cast<double>(_maximumDeltaTime));
    const double scaled = clamped * static_cast<double>(_timeScale);
    _deltaTime = static_cast<float>(scaled);
    _time += scaled;
}

bool FrameClock::HasPendingFixedStep() const noexcept {
    // What is left over carries into the next frame: at 0.3125 with steps of 0.125, two steps run
    // and 0.0625 remains.
    return _fixedTime + static_cast<double>(_fixedDeltaTime) <= _time;
}

void FrameClock::BeginFixedStep() noexcept {
    _fixedTime += static_cast<double>(_fixedDeltaTime);
    _fixedUnscaledTime += static_cast<double>(fixedUnscaledDeltaTime());
    _inFixedStep = true;
}

void FrameClock::EndFixedStep() noexcept {
    _inFixedStep = false;
}

float FrameClock::fixedUnscaledDeltaTime() const noexcept {
    // No physics step runs at time scale 0, so the quotient is only read as a property then.
    return _timeScale > 0.0f ? _fixedDeltaTime / _timeScale : _fixedDeltaTime;
}

void FrameClock::SetTimeScale(float value) {
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeError("value");
    _timeScale = value;
}

void FrameClock::SetFixedDeltaTime(float value) {
    if (!(value > 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeError("value");
    _fixedDeltaTime = value;
}

void FrameClock::SetMaximumDeltaTime(float value) {
    if (!(value > 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeError("value");
    _maximumDeltaTime = value;
}

FrameClock& FrameClock::Current() noexcept {
    return g_current != nullptr ? *g_current : DefaultClock();
}

void FrameClock::SetCurrent(FrameClock* clock) noexcept {
    g_current = clock;
    // Starts the fallback clock afresh, so settings made on it earlier do not linger.
    if (clock == nullptr)
        DefaultClock() = FrameClock();
}

} // namespace engine
