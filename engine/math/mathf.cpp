/*
 * Implements scalar helpers for converting, wrapping, easing, damping and comparing numbers. The
 * angle functions work in degrees and rest on Repeat, which brings a difference into one turn
 * before the short way round is picked. No state is kept between calls; the damping velocity lives
 * in the caller's variable and must be passed again each frame.
 */
#include "engine/math/mathf.h"

#include "engine/base/error.h"
#include "engine/base/numeric.h"
#include "engine/math/noise.h"

#include <algorithm>

namespace engine {

int Mathf::Abs(int value) {
    // The positive counterpart does not fit in an int, and negating the value would be signed
    // overflow, which is undefined.
    if (value == std::numeric_limits<int>::min()) {
        throw OverflowError("Negating the minimum value of a twos complement number is invalid.");
    }
    return value < 0 ? -value : value;
}

int Mathf::FloorToInt(float f) {
    return SaturatingCast<int>(std::floor(f));
}

int Mathf::CeilToInt(float f) {
    return SaturatingCast<int>(std::ceil(f));
}

int Mathf::RoundToInt(float f) {
    return SaturatingCast<int>(std::nearbyint(f));
}

float Mathf::Min(std::initializer_list<float> values) {
    if (values.size() == 0) {
        return 0.0f;
    }
    // Comparisons with NaN are false, so a NaN in first place stays the result, while a later one
    // is skipped.
    float result = *values.begin();
    for (float v : values) {
        if (v < result) {
            result = v;
        }
    }
    return result;
}

float Mathf::Max(std::initializer_list<float> values) {
    if (values.size() == 0) {
        return 0.0f;
    }
    float result = *values.begin();
    for (float v : values) {
        if (v > result) {
            result = v;
        }
    }
    return result;
}

int Mathf::Min(std::initializer_list<int> values) {
    // std::min on an empty list is undefined, hence the size test.
    return values.size() == 0 ? 0 : std::min(values);
}

int Mathf::Max(std::initializer_list<int> values) {
    return values.size() == 0 ? 0 : std::max(values);
}

float Mathf::InverseLerp(float a, float b, float value) {
    if (a != b) {
        return Clamp01((value - a) / (b - a));
    }
    return 0.0f;
}

float Mathf::Repeat(float t, float length) {
    // floor makes a negative t wrap upward: -0.5 with length 3 gives -0.5 + 3 = 2.5. The clamp
    // catches results that rounding pushes out of range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    // One lap up and down is 2 * length: for t = 4 and length 3 the result is 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        // Returns target as given, so arriving can jump by whole turns: 350 toward 10 ends on 10,
        // not 370.
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // A critically damped spring, integrated with the usual rational approximation of exp(-omega * dt).
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // The speed limit pulls the working target to within maxChange of current; originalTo keeps
    // the real one for the overshoot test.
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target: stop on it (with zero velocity) instead.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Moves target to the equivalent angle nearest current: 10 becomes 370 when current is 350.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool Mathf::Approximately(float a, float b) {
    // Near zero the relative part vanishes, so the Epsilon floor decides; the comparison is false
    // for NaN.
    return std::fabs(b - a) < Max(0.000001f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::PerlinNoise(float x, float y) {
    return engine::PerlinNoise(x, y);
}

} // namespace engine
