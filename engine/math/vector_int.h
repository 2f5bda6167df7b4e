#pragma once
// Vector2Int and Vector3Int: integer vectors (grid cells, pixel sizes). See fwd.h for the module-wide choices.
//
// Choices:
// - +, - and * wrap on overflow (two's complement), as the managed runtime's unchecked arithmetic does; C++'s signed
//   overflow would be undefined. / truncates toward zero; a divisor of 0 throws ArgumentOutOfRangeError("divisor")
//   and the minimum int divided by -1 throws OverflowError, the managed runtime's two failures of integer division.
// - Conversions: to Vector2/Vector3 implicit; Vector2Int to Vector3Int implicit (z = 0); Vector3Int to Vector2Int
//   explicit (drops z). Float vectors become integer vectors only through RoundToInt, FloorToInt and CeilToInt
//   (halves to even; NaN gives 0, out-of-range saturates).
// - == is exact; std::hash is specialised for both, so they can key unordered containers.

#include "engine/math/index_error.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Culture;

namespace detail {
constexpr int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// Integer division as the managed runtime does it: truncating, with its two failures thrown (see the file comment).
int CheckedDivide(int a, int b);
} // namespace detail

struct Vector3Int;

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int xValue, int yValue) : x(xValue), y(yValue) {}
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; } // NOLINT
    constexpr operator Vector3Int() const;                                                        // NOLINT

    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    // 0 is x, 1 is y; any other index throws IndexOutOfRangeError("Invalid Vector2Int index!").
    constexpr int& operator[](int index) {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            detail::ThrowIndexOutOfRange("Invalid Vector2Int index!");
        }
    }
    constexpr int operator[](int index) const {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            detail::ThrowIndexOutOfRange("Invalid Vector2Int index!");
        }
    }

    constexpr void Set(int newX, int newY) {
        x = newX;
        y = newY;
    }
    // x * x + y * y in wrapping 32-bit arithmetic.
    constexpr int sqrMagnitude() const { return detail::WrapAdd(detail::WrapMul(x, x), detail::WrapMul(y, y)); }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    constexpr void Scale(const Vector2Int& scale) {
        x = detail::WrapMul(x, scale.x);
        y = detail::WrapMul(y, scale.y);
    }
    // Each component raised to min, then lowered to max (so max wins where min > max).
    constexpr void Clamp(const Vector2Int& min, const Vector2Int& max) {
        x = x < min.x ? min.x : x;
        x = x > max.x ? max.x : x;
        y = y < min.y ? min.y : y;
        y = y > max.y ? max.y : y;
    }

    // "(x, y)".
    std::string ToString() const;
    // Each component in the given numeric format, invariant culture; an empty format gives ToString().
    std::string ToString(std::string_view format) const;

    static float Distance(const Vector2Int& a, const Vector2Int& b);
    static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) {
        return {detail::WrapMul(a.x, b.x), detail::WrapMul(a.y, b.y)};
    }
    static Vector2Int RoundToInt(const Vector2& v);
    static Vector2Int FloorToInt(const Vector2& v);
    static Vector2Int CeilToInt(const Vector2& v);
};

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int xValue, int yValue, int zValue) : x(xValue), y(yValue), z(zValue) {}
    constexpr Vector3Int(int xValue, int yValue) : x(xValue), y(yValue) {}
    constexpr operator Vector3() const { // NOLINT: implicit as in the original
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    constexpr explicit operator Vector2Int() const { return {x, y}; }

    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    static const Vector3Int forward;
    static const Vector3Int back;

    // 0 is x, 1 is y, 2 is z; any other index throws IndexOutOfRangeError("Invalid Vector3Int index!").
    constexpr int& operator[](int index) {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            detail::ThrowIndexOutOfRange("Invalid Vector3Int index!");
        }
    }
    constexpr int operator[](int index) const {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            detail::ThrowIndexOutOfRange("Invalid Vector3Int index!");
        }
    }

    constexpr void Set(int newX, int newY, int newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    // x * x + y * y + z * z in wrapping 32-bit arithmetic.
    constexpr int sqrMagnitude() const {
        return detail::WrapAdd(detail::WrapAdd(detail::WrapMul(x, x), detail::WrapMul(y, y)), detail::WrapMul(z, z));
    }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    constexpr void Scale(const Vector3Int& scale) {
        x = detail::WrapMul(x, scale.x);
        y = detail::WrapMul(y, scale.y);
        z = detail::WrapMul(z, scale.z);
    }
    // Each component raised to min, then lowered to max (so max wins where min > max).
    constexpr void Clamp(const Vector3Int& min, const Vector3Int& max) {
        x = x < min.x ? min.x : x;
        x = x > max.x ? max.x : x;
        y = y < min.y ? min.y : y;
        y = y > max.y ? max.y : y;
        z = z < min.z ? min.z : z;
        z = z > max.z ? max.z : z;
    }

    // "(x, y, z)".
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    static float Distance(const Vector3Int& a, const Vector3Int& b);
    static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
        return {detail::WrapMul(a.x, b.x), detail::WrapMul(a.y, b.y), detail::WrapMul(a.z, b.z)};
    }
    static Vector3Int RoundToInt(const Vector3& v);
    static Vector3Int FloorToInt(const Vector3& v);
    static Vector3Int CeilToInt(const Vector3& v);
};

constexpr Vector2Int::operator Vector3Int() const {
    return {x, y, 0};
}

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) {
    return {detail::WrapAdd(a.x, b.x), detail::WrapAdd(a.y, b.y)};
}
constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) {
    return {detail::WrapSub(a.x, b.x), detail::WrapSub(a.y, b.y)};
}
constexpr Vector2Int operator-(const Vector2Int& a) {
    return {detail::WrapSub(0, a.x), detail::WrapSub(0, a.y)};
}
constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) {
    return Vector2Int::Scale(a, b);
}
constexpr Vector2Int operator*(const Vector2Int& a, int b) {
    return {detail::WrapMul(a.x, b), detail::WrapMul(a.y, b)};
}
constexpr Vector2Int operator*(int a, const Vector2Int& b) {
    return b * a;
}
Vector2Int operator/(const Vector2Int& a, int b);
constexpr Vector2Int& operator+=(Vector2Int& a, const Vector2Int& b) {
    return a = a + b;
}
constexpr Vector2Int& operator-=(Vector2Int& a, const Vector2Int& b) {
    return a = a - b;
}
constexpr Vector2Int& operator*=(Vector2Int& a, int b) {
    return a = a * b;
}
constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) {
    return a.x == b.x && a.y == b.y;
}

constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
    return {detail::WrapAdd(a.x, b.x), detail::WrapAdd(a.y, b.y), detail::WrapAdd(a.z, b.z)};
}
constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
    return {detail::WrapSub(a.x, b.x), detail::WrapSub(a.y, b.y), detail::WrapSub(a.z, b.z)};
}
constexpr Vector3Int operator-(const Vector3Int& a) {
    return {detail::WrapSub(0, a.x), detail::WrapSub(0, a.y), detail::WrapSub(0, a.z)};
}
constexpr Vector3Int operator*(const Vector3Int& a, const Vector3Int& b) {
    return Vector3Int::Scale(a, b);
}
constexpr Vector3Int operator*(const Vector3Int& a, int b) {
    return {detail::WrapMul(a.x, b), detail::WrapMul(a.y, b), detail::WrapMul(a.z, b)};
}
constexpr Vector3Int operator*(int a, const Vector3Int& b) {
    return b * a;
}
Vector3Int operator/(const Vector3Int& a, int b);
constexpr Vector3Int& operator+=(Vector3Int& a, const Vector3Int& b) {
    return a = a + b;
}
constexpr Vector3Int& operator-=(Vector3Int& a, const Vector3Int& b) {
    return a = a - b;
}
constexpr Vector3Int& operator*=(Vector3Int& a, int b) {
    return a = a * b;
}
constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

std::string FormatValue(const Vector2Int& value, std::string_view format, const Culture& culture);
std::string FormatValue(const Vector3Int& value, std::string_view format, const Culture& culture);

} // namespace engine

template <>
struct std::hash<engine::Vector2Int> {
    std::size_t operator()(const engine::Vector2Int& v) const noexcept {
        const std::uint64_t packed =
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32) | static_cast<std::uint32_t>(v.y);
        return std::hash<std::uint64_t>{}(packed * 0x9E3779B97F4A7C15ull);
    }
};

template <>
struct std::hash<engine::Vector3Int> {
    std::size_t operator()(const engine::Vector3Int& v) const noexcept {
        std::uint64_t h = static_cast<std::uint32_t>(v.x);
        h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(v.y);
        h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(v.z);
        return std::hash<std::uint64_t>{}(h ^ (h >> 29));
    }
};
