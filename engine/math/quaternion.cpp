/*
 * Builds, combines, interpolates and reads back rotations stored as float quaternions. Euler
 * conversion works in double and rounds once at the end, while interpolation and the basis
 * conversion stay in float. Most constructors normalize their direction inputs and fall back to
 * identity when a direction has no length. LookRotation goes through QuaternionFromBasis, or
 * through FromToRotation when its up vector is of no use, and RotateTowards builds on Angle and
 * SlerpUnclamped. Since q and -q are the same rotation, comparing and blending code handles the
 * sign explicitly.
 */
#include "engine/math/quaternion.h"

#include "engine/base/culture.h"
#include "engine/math/component_format.h"
#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

struct QuatD {
    double x, y, z, w;
};

// Hamilton product. The order matters: the result applies b first, then a.
QuatD Multiply(const QuatD& a, const QuatD& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Into [0, 360), checked after rounding to float so that a value just below 0 cannot come back as 360.
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    float result = static_cast<float>(wrapped);
    // For example, -1e-9 wraps to 359.999999999, which rounds to 360.0f and must come out as 0.
    if (result >= 360.0f) {
        result -= 360.0f;
    }
    return result;
}

Quaternion Scaled(const Quaternion& q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

// The same rotation at the opposite point of the 4D sphere, used to choose the shorter path.
Quaternion Negated(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

} // namespace

// The axes must be perpendicular unit vectors forming a rotation, not a mirror image. The final
// normalize only removes small rounding errors.
Quaternion detail::QuaternionFromBasis(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) {
    // Matrix entries m<row><col> with the axes as columns.
    const float m00 = xAxis.x, m10 = xAxis.y, m20 = xAxis.z;
    const float m01 = yAxis.x, m11 = yAxis.y, m21 = yAxis.z;
    const float m02 = zAxis.x, m12 = zAxis.y, m22 = zAxis.z;
    Quaternion q;
    const float trace = m00 + m11 + m22;
    // Take the square root of the largest of the four candidates, which keeps the division well conditioned.
    if (trace > 0.0f) {
        // Here s is 4w. For the identity the trace is 3, so s = 4 and w = 1.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4x. Half a turn about x has diagonal (1, -1, -1) and trace -1, so s = 4 and x
        // = 1, where dividing by w = 0 would fail.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        // Here s is 4z. The strict comparisons send ties between the diagonal entries on to a
        // later branch, which still divides by a nonzero s.
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const double hx = static_cast<double>(xDegrees) * kDegToRad * 0.5;
    const double hy = static_cast<double>(yDegrees) * kDegToRad * 0.5;
    const double hz = static_cast<double>(zDegrees) * kDegToRad * 0.5;
    const QuatD qx{std::sin(hx), 0.0, 0.0, std::cos(hx)};
    const QuatD qy{0.0, std::sin(hy), 0.0, std::cos(hy)};
    const QuatD qz{0.0, 0.0, std::sin(hz), std::cos(hz)};
    // Z first, then X, then Y.
    const QuatD q = Multiply(Multiply(qy, qx), qz);
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // A zero quaternion skips the division, and the formulas below then give angles of 0.
    if (norm > 0.0) {
        qx /= norm;
        qy /= norm;
        qz /= norm;
        qw /= norm;
    }
    // With R = Ry(b) * Rx(a) * Rz(c): m12 = -sin(a), m02 = sin(b)cos(a), m22 = cos(b)cos(a), m10 = cos(a)sin(c),
    // m11 = cos(a)cos(c); at the poles cos(a) = 0 and b, c merge, so c = 0 and b comes from m00 = cos(b),
    // m20 = -sin(b).
    const double m12 = 2.0 * (qy * qz - qw * qx);
    // Rounding can take the sine slightly past 1, where asin would return NaN.
    const double sinX = std::clamp(-m12, -1.0, 1.0);
    const double ax = std::asin(sinX);
    double by = 0.0;
    double cz = 0.0;
    // The limit lies about 0.026 degrees from the poles. Closer than that, both arguments of each
    // atan2 are almost zero and the angles would be mostly noise.
    if (std::fabs(sinX) < 0.9999999) {
        const double m02 = 2.0 * (qx * qz + qw * qy);
        const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
        const double m10 = 2.0 * (qx * qy + qw * qz);
        const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
        by = std::atan2(m02, m22);
        cz = std::atan2(m10, m11);
    } else {
        // Only the combined turn can be recovered: Euler(90, 30, 10) reads back as about (90, 20,
        // 0), which is the same rotation.
        const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        const double m20 = 2.0 * (qx * qz - qw * qy);
        by = std::atan2(-m20, m00);
    }
    // asin yields -90 to 90, so after wrapping x lies in 0 to 90 or 270 to 360. Angles set outside
    // that come back as an equivalent triple.
    return {WrapDegrees(ax * kRadToDeg), WrapDegrees(by * kRadToDeg), WrapDegrees(cz * kRadToDeg)};
}

void Quaternion::SetEulerAngles(const Vector3& euler) {
    *this = Euler(euler);
}

Quaternion Quaternion::normalized() const {
    const float mag = std::sqrt(Dot(*this, *this));
    // Avoids dividing by a vanishing length, so a zero quaternion becomes "no rotation".
    if (mag < Mathf::Epsilon) {
        return identity;
    }
    return {x / mag, y / mag, z / mag, w / mag};
}

void Quaternion::Normalize() {
    *this = normalized();
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = normalized();
    // Keeps acos and the square root below in their domain. The angle runs from 0 to 360, as w is
    // not forced to be positive.
    const double qw = std::clamp(static_cast<double>(q.w), -1.0, 1.0);
    angle = static_cast<float>(2.0 * std::acos(qw) * kRadToDeg);
    const double s = std::sqrt(1.0 - qw * qw);
    // s is the sine of the half angle. Near 0 or 360 degrees the axis is undefined, so a fixed
    // unit axis is returned instead of dividing by almost zero.
    if (s < 1e-6) {
        axis = Vector3::right;
        return;
    }
    axis = Vector3{static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
}

void Quaternion::SetLookRotation(const Vector3& view, const Vector3& up) {
    *this = LookRotation(view, up);
}

void Quaternion::SetFromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    *this = FromToRotation(fromDirection, toDirection);
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    // The axis may have any length, but one that normalizes to zero gives no direction to turn
    // about.
    if (n.sqrMagnitude() == 0.0f) {
        return identity;
    }
    const double half = static_cast<double>(angle) * kDegToRad * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 zAxis = forward.normalized();
    if (zAxis.sqrMagnitude() == 0.0f) {
        return identity;
    }
    Vector3 xAxis = Vector3::Cross(upwards, zAxis);
    // The cross product vanishes when upwards is zero or parallel to forward. Roll is then
    // undetermined, and the direct turn from +Z to forward is used.
    if (xAxis.sqrMagnitude() < 1e-12f) {
        return FromToRotation(Vector3::forward, zAxis);
    }
    xAxis = xAxis.normalized();
    // Both inputs are perpendicular unit vectors, so this one needs no normalizing. It is upwards
    // tilted to be perpendicular to forward, so upwards itself is met only as closely as possible.
    const Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
    return detail::QuaternionFromBasis(xAxis, yAxis, zAxis);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    const Vector3 from = fromDirection.normalized();
    const Vector3 to = toDirection.normalized();
    if (from.sqrMagnitude() == 0.0f || to.sqrMagnitude() == 0.0f) {
        return identity;
    }
    const float d = Vector3::Dot(from, to);
    // Directions closer than about 0.08 degrees count as equal.
    if (d >= 1.0f - 1e-6f) {
        return identity;
    }
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to from.
        Vector3 axis = Vector3::Cross(Vector3::right, from);
        // The first cross product vanishes when from lies along x, and up is certain to be
        // perpendicular to it then.
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::up, from);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(from, to);
    // (cross, 1 + dot) is the wanted quaternion times 2cos(half angle), so normalizing finishes it
    // without trigonometry. For x to y it is (0, 0, 1, 1), a quarter turn about z. Opposite
    // directions would give all zeros, hence the branch above.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& rotation) {
    const float sqrMag = Dot(rotation, rotation);
    const Quaternion conjugate{-rotation.x, -rotation.y, -rotation.z, rotation.w};
    if (sqrMag == 0.0f) {
        return conjugate;
    }
    // Dividing by the squared length also inverts non-unit input: (0, 0, 0, 2) gives (0, 0, 0,
    // 0.5). For unit quaternions the conjugate alone would do.
    return Scaled(conjugate, 1.0f / sqrMag);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal, and the cap keeps acos in its domain. Both
    // inputs should be unit length, since the dot product is not normalized.
    const float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Rotations within about 0.16 degrees report exactly 0, which RotateTowards relies on to
    // finish at its target.
    if (dot > 1.0f - 1e-6f) {
        return 0.0f;
    }
    return std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosTheta = Dot(a, b);
    Quaternion end = b;
    // A negative dot product means b is on the far side, and its negation gives the same rotation
    // by the shorter way.
    if (cosTheta < 0.0f) {
        end = Negated(b);
        cosTheta = -cosTheta;
    }
    // Nearly equal: sin(theta) is too small to divide by, and the arc is a straight line anyway.
    if (cosTheta > 0.9995f) {
        return LerpUnclamped(a, end, t);
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    // These weights give constant angular speed. With theta = 60 degrees and t = 0.5 both are 0.5
    // / 0.866, about 0.577. Values of t outside 0 to 1 continue along the arc.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    const Quaternion r{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb};
    return r.normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion end = Dot(a, b) < 0.0f ? Negated(b) : b;
    const Quaternion r{a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t, a.z + (end.z - a.z) * t,
                       a.w + (end.w - a.w) * t};
    // The straight blend cuts inside the unit sphere, so it is scaled back out. The path matches
    // Slerp's, but the speed varies along it.
    return r.normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Returns the target itself and avoids dividing by zero below.
    if (angle == 0.0f) {
        return to;
    }
    // With 90 degrees to go and a limit of 30, t is 1/3. The cap prevents overshoot, while a
    // negative limit gives a negative t and turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

std::string Quaternion::ToString() const {
    return FormatValue(*this, {}, Culture::Invariant());
}

std::string Quaternion::ToString(std::string_view format) const {
    return FormatValue(*this, format, Culture::Invariant());
}

// Both ToString overloads end here with the invariant culture, so their text does not follow a
// caller's culture. Components are written in x, y, z, w order.
std::string FormatValue(const Quaternion& value, std::string_view format, const Culture& culture) {
    return detail::FormatComponents("(", {value.x, value.y, value.z, value.w}, ")", format, "F5", culture);
}

} // namespace engine
