#pragma once
// Quaternion: rotations as unit quaternions (x, y, z vector part, w scalar part), in the engine's left-handed, Y-up
// space. See fwd.h for the module-wide choices.
//
// Choices:
// - Euler angles are in degrees and applied Z, then X, then Y: Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x,
//   right) * AngleAxis(z, forward). eulerAngles() inverts that, each angle in [0, 360); at the poles (x = +-90) the
//   z angle is 0 and y carries the whole turn.
// - A positive angle about an axis turns clockwise when seen looking along the axis (left-handed), so Euler(90, 0, 0)
//   sends forward to down and Euler(0, 90, 0) sends forward to right.
// - Quaternion{} is (0, 0, 0, 0) as the original's default; use Quaternion::identity.
// - == is approximate (dot product above 1 - 1e-6; q and -q are not equal); ExactlyEquals compares exactly.
// - LookRotation of a zero forward gives the identity; when up is parallel to forward it gives the shortest turn
//   from Vector3::forward to forward. ToAngleAxis of the identity gives angle 0 and axis (1, 0, 0).
// - Euler angles, eulerAngles() and ToAngleAxis are computed in double and rounded once, so round trips are tight.

#include "engine/math/index_error.h"
#include "engine/math/vector3.h"

#include <string>
#include <string_view>

namespace engine {

class Culture;

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static const Quaternion identity;

    // 0..3 are x, y, z, w; any other index throws IndexOutOfRangeError("Invalid Quaternion index!").
    constexpr float& operator[](int index) {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            detail::ThrowIndexOutOfRange("Invalid Quaternion index!");
        }
    }
    constexpr float operator[](int index) const {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            detail::ThrowIndexOutOfRange("Invalid Quaternion index!");
        }
    }

    constexpr void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    // The Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler);
    // Unit length; a quaternion of (nearly) zero length gives the identity.
    Quaternion normalized() const;
    void Normalize();
    void ToAngleAxis(float& angle, Vector3& axis) const;
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up);
    void SetFromToRotation(const Vector3& fromDirection, const Vector3& toDirection);
    constexpr bool ExactlyEquals(const Quaternion& other) const {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }

    // "(x, y, z, w)" with each component in "F5", invariant culture.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
    static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);
    static Quaternion Inverse(const Quaternion& rotation);
    static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The angle in degrees between two rotations; 0 when they are equal by ==.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shorter arc; Slerp clamps t to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; Lerp clamps t to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from toward to by at most maxDegreesDelta (a negative delta turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// The rotation a applied after b.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The point turned by the rotation (q assumed unit length).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// Approximate: Dot(a, b) > 1 - 1e-6.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 1.0f - 1e-6f;
}

std::string FormatValue(const Quaternion& value, std::string_view format, const Culture& culture);

namespace detail {
// The rotation whose matrix has the given orthonormal columns (right, up, forward).
Quaternion QuaternionFromBasis(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis);
} // namespace detail

} // namespace engine
