/*
 * Implements the out-of-line half of the 2D vector: unit vectors, angles in degrees, stepping
 * towards a target, damped following and text. Functions hand back new values, except that
 * Normalize overwrites its own object and SmoothDamp also rewrites the velocity passed to it. That
 * velocity is the sole state carried between calls, so a caller must pass the same variable every
 * frame. Both ToString forms go through FormatValue.
 */
#include "engine/math/vector2.h"

#include "engine/base/culture.h"
#include "engine/math/component_format.h"
#include "engine/math/mathf.h"

#include <cmath>

namespace engine {

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    // The cutoff keeps a tiny length from blowing up rounding noise. A NaN magnitude fails the
    // comparison too and gives zero.
    if (mag > 1e-5f) {
        return *this / mag;
    }
    return zero;
}

void Vector2::Normalize() {
    *this = normalized();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).magnitude();
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    // Product of both lengths from a single root: (3, 0) and (0, 4) give sqrt(9 * 16) = 12.
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient of parallel vectors just past 1, where acos returns NaN.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    const float unsignedAngle = Angle(from, to);
    // From (1, 0) to (0, 1) the cross product is 1, giving +90; swapping the arguments gives -90.
    const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return unsignedAngle * sign;
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 toVector = target - current;
    const float sqDist = toVector.sqrMagnitude();
    // The zero test prevents a division by zero below. A negative delta must skip the squared
    // comparison, because squaring would lose its sign.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    const float dist = std::sqrt(sqDist);
    return current + toVector / dist * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
    const float sqrMag = vector.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) {
        const float mag = std::sqrt(sqrMag);
        return vector / mag * maxLength;
    }
    return vector;
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    // Expects a unit normal: (1, -1) against (0, 1) has dot -1, so factor is 2 and the result is
    // (1, 1).
    const float factor = -2.0f * Dot(inNormal, inDirection);
    return factor * inNormal + inDirection;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The scalar Mathf::SmoothDamp spring, with the change limited by length instead of per component.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector2 change = current - target;
    const Vector2 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrMag = change.sqrMagnitude();
    if (sqrMag > maxChange * maxChange) {
        change = change / std::sqrt(sqrMag) * maxChange;
    }
    const Vector2 newTarget = current - change;
    const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector2 output = newTarget + (change + temp) * exp;
    // A positive dot means the step passed the real target, so it lands there and drops the
    // velocity.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = zero;
    }
    return output;
}

std::string Vector2::ToString() const {
    return FormatValue(*this, {}, Culture::Invariant());
}

std::string Vector2::ToString(std::string_view format) const {
    return FormatValue(*this, format, Culture::Invariant());
}

std::string FormatValue(const Vector2& value, std::string_view format, const Culture& culture) {
    return detail::FormatComponents("(", {value.x, value.y}, ")", format, "F2", culture);
}

} // namespace engine
