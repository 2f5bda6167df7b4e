#pragma once
// Vector2: a 2D vector of 32-bit floats. See fwd.h for the module-wide choices (inline arithmetic, approximate ==,
// constants as static members, text forms).

#include "engine/math/index_error.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

class Culture;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;
    static const Vector2 positiveInfinity;
    static const Vector2 negativeInfinity;

    // 0 is x, 1 is y; any other index throws IndexOutOfRangeError("Invalid Vector2 index!").
    constexpr float& operator[](int index) {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            detail::ThrowIndexOutOfRange("Invalid Vector2 index!");
        }
    }
    constexpr float operator[](int index) const {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            detail::ThrowIndexOutOfRange("Invalid Vector2 index!");
        }
    }

    constexpr void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // The unit vector; a vector of magnitude 1e-5 or less gives zero.
    Vector2 normalized() const;
    void Normalize();
    // Component-wise product with scale, in place.
    constexpr void Scale(const Vector2& scale) {
        x *= scale.x;
        y *= scale.y;
    }
    constexpr bool ExactlyEquals(const Vector2& other) const { return x == other.x && y == other.y; }

    // "(x, y)" with each component in "F2", invariant culture.
    std::string ToString() const;
    // Each component in the given numeric format, invariant culture; an empty format gives ToString().
    std::string ToString(std::string_view format) const;

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static constexpr float SqrMagnitude(const Vector2& v) { return v.x * v.x + v.y * v.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle with the sign of the 2D cross product (counter-clockwise positive).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    // The vector rotated 90 degrees counter-clockwise: (-y, x).
    static constexpr Vector2 Perpendicular(const Vector2& inDirection) { return {-inDirection.y, inDirection.x}; }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    // deltaTime is the caller's (scaled) frame time; pass Mathf::Infinity as maxSpeed for no limit.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::infinity()};
inline constexpr Vector2 Vector2::negativeInfinity{-std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity()};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
// Component-wise, as the original's Vector2 (not Vector3) offers.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
    return {a.x / b.x, a.y / b.y};
}
constexpr Vector2 operator-(const Vector2& a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(const Vector2& a, float d) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator*(float d, const Vector2& a) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator/(const Vector2& a, float d) {
    return {a.x / d, a.y / d};
}
constexpr Vector2& operator+=(Vector2& a, const Vector2& b) {
    return a = a + b;
}
constexpr Vector2& operator-=(Vector2& a, const Vector2& b) {
    return a = a - b;
}
constexpr Vector2& operator*=(Vector2& a, float d) {
    return a = a * d;
}
constexpr Vector2& operator/=(Vector2& a, float d) {
    return a = a / d;
}

// Approximate: the squared length of the difference is below 1e-10.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy < 1e-5f * 1e-5f;
}

// Each component in the numeric format (empty: the default text form), with the culture's separators.
std::string FormatValue(const Vector2& value, std::string_view format, const Culture& culture);

} // namespace engine
