/*
 * Turns accumulated time into whole steps of a fixed length: time is added first, then divided by
 * the step, and a resetting count leaves just the remainder for the next call.
 */
#include "foundation/routines/fixed_updater.h"

#include "engine/base/numeric.h"

#include <cmath>

namespace Kestrov::Utilities {

namespace {

// A NaN fails the comparison and so becomes 0 as well.
float NonNegative(float value) {
    return value > 0.0f ? value : 0.0f;
}

} // namespace

FixedUpdater::FixedUpdater(float deltaTime) : _fixedDeltaTime(NonNegative(deltaTime)) {}

void FixedUpdater::SetFixedDeltaTime(float value) {
    _fixedDeltaTime = NonNegative(value);
}

void FixedUpdater::ProgressTime(float deltaTime) {
    _currentDeltaTime += deltaTime;
}

std::int32_t FixedUpdater::GetUpdateCount(bool resetTime) {
    if (_fixedDeltaTime <= 0.0f)
        return 0;
    // With 0.25 carried and a step of 0.1, steps is 2.5, count 2 and the remainder 0.05.
    const float steps = _currentDeltaTime / _fixedDeltaTime;
    const std::int32_t count = engine::SaturatingCast<std::int32_t>(steps);
    if (resetTime)
        _currentDeltaTime = std::fmod(_currentDeltaTime, _fixedDeltaTime);
    return count;
}

std::int32_t FixedUpdater::ProgressAndGetUpdateCount(float deltaTime, bool resetTime) {
    ProgressTime(deltaTime);
    return GetUpdateCount(resetTime);
}

} // namespace Kestrov::Utilities
