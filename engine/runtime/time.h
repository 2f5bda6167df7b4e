#pragma once
// The frame clock of a world and the static `Time` access that components read.
//
// Choices where engine.md is silent:
// - Clocks accumulate in double and are read as float, as the original's properties are; the waits
//   of routines compare the double values, so long runs do not lose frames to float rounding.
// - `realtimeSinceStartup` is the world's real clock: the sum of the real frame times given to
//   World::Step (there is no wall clock in a headless, deterministic world). `unscaledTime` is the
//   same sum read at frame start.
// - `deltaTime` = min(real frame time, maximumDeltaTime) x timeScale; `unscaledDeltaTime` is the real
//   frame time, not clamped. maximumDeltaTime (default 1/3 s) also bounds the physics catch-up, so
//   a long frame runs at most maximumDeltaTime / fixedDeltaTime physics steps.
// - Inside a physics step (FixedUpdate, the physics hooks and the routines waiting for the physics
//   step) `deltaTime` reads fixedDeltaTime and `time` reads fixedTime, as in the original.
// - `frameCount` is 0 before the first frame and 1 during it; `renderedFrameCount` counts the frames
//   that reached the drawing phase.
// - Without a current world the static access reads a default clock (all zero, timeScale 1,
//   fixedDeltaTime 0.02), so code that reads the time outside a frame gets sane values.

#include <cstdint>

namespace engine {

class FrameClock {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;

    // Starts a frame of `realDt` real seconds: advances frame count and every clock.
    void BeginFrame(double realDt);
    // True while the scaled time holds another whole physics step.
    bool HasPendingFixedStep() const noexcept;
    void BeginFixedStep() noexcept;
    void EndFixedStep() noexcept;
    void CountRenderedFrame() noexcept { ++_renderedFrameCount; }

    float deltaTime() const noexcept { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float unscaledDeltaTime() const noexcept { return _unscaledDeltaTime; }
    float time() const noexcept { return static_cast<float>(timeAsDouble()); }
    double timeAsDouble() const noexcept { return _inFixedStep ? _fixedTime : _time; }
    float unscaledTime() const noexcept { return static_cast<float>(_unscaledTime); }
    double unscaledTimeAsDouble() const noexcept { return _unscaledTime; }
    float realtimeSinceStartup() const noexcept { return static_cast<float>(_realtime); }
    double realtimeSinceStartupAsDouble() const noexcept { return _realtime; }
    float fixedTime() const noexcept { return static_cast<float>(_fixedTime); }
    double fixedTimeAsDouble() const noexcept { return _fixedTime; }
    float fixedUnscaledTime() const noexcept { return static_cast<float>(_fixedUnscaledTime); }
    float fixedDeltaTime() const noexcept { return _fixedDeltaTime; }
    float fixedUnscaledDeltaTime() const noexcept;
    float timeScale() const noexcept { return _timeScale; }
    float maximumDeltaTime() const noexcept { return _maximumDeltaTime; }
    std::int32_t frameCount() const noexcept { return _frameCount; }
    std::int32_t renderedFrameCount() const noexcept { return _renderedFrameCount; }
    bool inFixedTimeStep() const noexcept { return _inFixedStep; }
    // The frame number as a 64-bit count (routines compare it).
    std::uint64_t Frame() const noexcept { return _frame; }

    // ArgumentOutOfRangeError("value") for a negative or non-finite scale.
    void SetTimeScale(float value);
    // ArgumentOutOfRangeError("value") unless positive and finite.
    void SetFixedDeltaTime(float value);
    void SetMaximumDeltaTime(float value);

    // The clock of the current world, or the default clock when there is none.
    static FrameClock& Current() noexcept;
    static void SetCurrent(FrameClock* clock) noexcept;

private:
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _realtime = 0.0;
    double _fixedTime = 0.0;
    double _fixedUnscaledTime = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _timeScale = 1.0f;
    float _fixedDeltaTime = kDefaultFixedDeltaTime;
    float _maximumDeltaTime = kDefaultMaximumDeltaTime;
    std::int32_t _frameCount = 0;
    std::int32_t _renderedFrameCount = 0;
    std::uint64_t _frame = 0;
    bool _inFixedStep = false;
};

// Static access to the current world's clock, with the original's property names.
class Time {
public:
    static float deltaTime() noexcept { return FrameClock::Current().deltaTime(); }
    static float unscaledDeltaTime() noexcept { return FrameClock::Current().unscaledDeltaTime(); }
    static float time() noexcept { return FrameClock::Current().time(); }
    static double timeAsDouble() noexcept { return FrameClock::Current().timeAsDouble(); }
    static float unscaledTime() noexcept { return FrameClock::Current().unscaledTime(); }
    static double unscaledTimeAsDouble() noexcept { return FrameClock::Current().unscaledTimeAsDouble(); }
    static float realtimeSinceStartup() noexcept { return FrameClock::Current().realtimeSinceStartup(); }
    static double realtimeSinceStartupAsDouble() noexcept {
        return FrameClock::Current().realtimeSinceStartupAsDouble();
    }
    static float fixedTime() noexcept { return FrameClock::Current().fixedTime(); }
    static float fixedUnscaledTime() noexcept { return FrameClock::Current().fixedUnscaledTime(); }
    static float fixedDeltaTime() noexcept { return FrameClock::Current().fixedDeltaTime(); }
    static float fixedUnscaledDeltaTime() noexcept { return FrameClock::Current().fixedUnscaledDeltaTime(); }
    static float timeScale() noexcept { return FrameClock::Current().timeScale(); }
    static float maximumDeltaTime() noexcept { return FrameClock::Current().maximumDeltaTime(); }
    static std::int32_t frameCount() noexcept { return FrameClock::Current().frameCount(); }
    static std::int32_t renderedFrameCount() noexcept { return FrameClock::Current().renderedFrameCount(); }
    static bool inFixedTimeStep() noexcept { return FrameClock::Current().inFixedTimeStep(); }

    static void SetTimeScale(float value) { FrameClock::Current().SetTimeScale(value); }
    static void SetFixedDeltaTime(float value) { FrameClock::Current().SetFixedDeltaTime(value); }
    static void SetMaximumDeltaTime(float value) { FrameClock::Current().SetMaximumDeltaTime(value); }
};

} // namespace engine
