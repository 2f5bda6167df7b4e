/*
 * Implements the out-of-line half of the 3D vector: unit vectors, angles, projection, reflection,
 * stepping towards a target and text. Larger operations build on smaller ones: SignedAngle adds a
 * sign to Angle, and ProjectOnPlane subtracts the result of Project. No state is kept here;
 * SmoothDamp reads and rewrites the caller's velocity, which has to survive from one frame to the
 * next.
 */
#include "engine/math/vector3.h"

#include "engine/base/culture.h"
#include "engine/math/component_format.h"
#include "engine/math/mathf.h"

#include <cmath>

namespace engine {

Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    if (mag > 1e-5f) {
        return *this / mag;
    }
    return zero;
}

void Vector3::Normalize() {
    *this = normalized();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude();
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Without the clamp, a quotient rounded slightly outside -1..1 would make acos return NaN.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    const Vector3 cross = Cross(from, to);
    // The axis picks the sign and does not change the size of the angle, which stays the full
    // angle between the vectors. With axis up, forward to right gives +90 and right to forward
    // gives -90.
    const float sign = Mathf::Sign(axis.x * cross.x + axis.y * cross.y + axis.z * cross.z);
    return unsignedAngle * sign;
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toVector = target - current;
    const float sqDist = toVector.sqrMagnitude();
    // Returning target itself makes repeated steps end exactly on it instead of hovering around it
    // through rounding.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    const float dist = std::sqrt(sqDist);
    return current + toVector / dist * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    const float sqrMag = vector.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) {
        const float mag = std::sqrt(sqrMag);
        return vector / mag * maxLength;
    }
    return vector;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) {
        return zero;
    }
    const float dot = Dot(vector, onNormal);
    // Dividing by the squared length lets onNormal have a length other than 1: (2, 3, 0) onto (0,
    // 2, 0) is (0, 2, 0) * 6 / 4 = (0, 3, 0).
    return onNormal * dot / sqrMag;
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    // For a near-zero normal Project gives zero, so the vector comes back unchanged.
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // The normal must have unit length, since its length enters the result squared.
    const float factor = -2.0f * Dot(inNormal, inDirection);
    return factor * inNormal + inDirection;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The scalar Mathf::SmoothDamp spring, with the change limited by length instead of per component.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTo = target;
    // Limits how far the spring may lag. With maxSpeed 2 and smoothTime 0.5 the limit is 1, so a
    // target at (3, 4, 0) seen from the origin is chased as (0.6, 0.8, 0). An infinite maxSpeed
    // makes the test below false.
    const float maxChange = maxSpeed * smoothTime;
    const float sqrMag = change.sqrMagnitude();
    if (sqrMag > maxChange * maxChange) {
        change = change / std::sqrt(sqrMag) * maxChange;
    }
    const Vector3 newTarget = current - change;
    // Must be computed before currentVelocity is overwritten, because the position below needs the
    // step from the old velocity.
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = newTarget + (change + temp) * exp;
    // Tested against the real target, not the limited newTarget, so a capped step is not mistaken
    // for an arrival.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = zero;
    }
    return output;
}

std::string Vector3::ToString() const {
    return FormatValue(*this, {}, Culture::Invariant());
}

std::string Vector3::ToString(std::string_view format) const {
    return FormatValue(*this, format, Culture::Invariant());
}

std::string FormatValue(const Vector3& value, std::string_view format, const Culture& culture) {
    return detail::FormatComponents("(", {value.x, value.y, value.z}, ")", format, "F2", culture);
}

} // namespace engine
