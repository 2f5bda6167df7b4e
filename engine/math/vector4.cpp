/*
 * Implements the out-of-line half of the 4D vector: unit vectors, distance, interpolation,
 * stepping, projection and text. w counts like the other components throughout, so lengths and
 * distances include it and nothing is divided by it.
 */
#include "engine/math/vector4.h"

#include "engine/base/culture.h"
#include "engine/math/component_format.h"
#include "engine/math/mathf.h"

#include <cmath>

namespace engine {

Vector4 Vector4::normalized() const {
    const float mag = magnitude();
    if (mag > 1e-5f) {
        return *this / mag;
    }
    return zero;
}

void Vector4::Normalize() {
    *this = normalized();
}

float Vector4::Distance(const Vector4& a, const Vector4& b) {
    return (a - b).magnitude();
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    // A t outside 0..1 acts as the nearer end; LerpUnclamped extrapolates instead.
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 toVector = target - current;
    const float sqDist = toVector.sqrMagnitude();
    // Also covers current equal to target, where the division by dist below would yield NaN.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    const float dist = std::sqrt(sqDist);
    return current + toVector / dist * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    const float sqrMag = Dot(b, b);
    if (sqrMag < Mathf::Epsilon) {
        return zero;
    }
    // Projecting (1, 2, 3, 4) onto (0, 0, 0, 2) scales b by 8 / 4, giving (0, 0, 0, 4).
    return b * (Dot(a, b) / sqrMag);
}

std::string Vector4::ToString() const {
    return FormatValue(*this, {}, Culture::Invariant());
}

std::string Vector4::ToString(std::string_view format) const {
    return FormatValue(*this, format, Culture::Invariant());
}

std::string FormatValue(const Vector4& value, std::string_view format, const Culture& culture) {
    return detail::FormatComponents("(", {value.x, value.y, value.z, value.w}, ")", format, "F2", culture);
}

} // namespace engine
