#pragma once
// A fixed-rate gate: each frame's time is added up and turned into a count of whole steps, the
// remainder kept, so a component can refresh at its own rate from its per-frame callback (callers
// refresh once when the count is above 0). Created in code by its owner; not stored with the scene.
//
// Choices:
// - 32-bit floats throughout, in this order: accumulated += delta; count = accumulated / step
//   truncated; remainder = std::fmod(accumulated, step), which keeps the accumulated time's sign.
// - Counts beyond the 32-bit range saturate (engine::SaturatingCast), never wrap.
// - A step of 0 or less never fires. Writing the step stores max(value, 0), a NaN step as 0, so the
//   gate cannot turn its accumulated time into NaN.
// - Main thread only; no locks.

#include <cstdint>

namespace Kestrov::Utilities {

class FixedUpdater {
public:
    explicit FixedUpdater(float deltaTime = 0.0f);

    float fixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float value);
    float currentDeltaTime() const { return _currentDeltaTime; }
    void SetCurrentDeltaTime(float value) { _currentDeltaTime = value; }

    void ProgressTime(float deltaTime);
    // Whole steps in the accumulated time, without adding time. With resetTime the whole steps are
    // taken off; without, the same steps count again next time.
    std::int32_t GetUpdateCount(bool resetTime = true);
    // Adds deltaTime (also when the step is 0), then counts as GetUpdateCount does.
    std::int32_t ProgressAndGetUpdateCount(float deltaTime, bool resetTime = true);

private:
    float _fixedDeltaTime = 0.0f;
    float _currentDeltaTime = 0.0f;
};

} // namespace Kestrov::Utilities
