/*
 * Gives a two-dimensional integer coordinate its value semantics: conversion from and to the
 * engine's vectors, arithmetic, comparison, length and hashing. The arithmetic operators and the
 * squared length go through the detail::Wrap helpers, so the overflow rule lives in one place.
 * Equality and the std::hash specialisation at the end both depend on x and y alone, which lets
 * the type serve as a key in unordered containers.
 */
#pragma once
// A pair of signed 32-bit cell indices. Arithmetic wraps as 32-bit two's complement (computed in
// unsigned arithmetic, so it is defined for every input); division truncates toward zero and a
// divisor of 0 gives (0, 0).

#include "engine/math/vector2.h"
#include "engine/math/vector_int.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Kestrov::CoreExtension::ExpandableCollection {

namespace detail {
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) noexcept {
    // Signed overflow would be undefined, while unsigned addition is modulo 2^32: INT_MAX + 1
    // becomes 0x80000000, which converts back to INT_MIN.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapDiv(std::int32_t a, std::int32_t b) noexcept {
    // This test has to come before the division, since dividing an integer by zero is undefined.
    if (b == 0)
        return 0;
    // Negation by subtraction gives the same result as dividing by -1 for every a, and avoids the
    // one quotient that does not fit, 2^31.
    if (b == -1)
        return WrapSub(0, a); // INT_MIN / -1 wraps to INT_MIN
    return a / b;
}
} // namespace detail

struct Indices2D {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Indices2D() = default;
    constexpr Indices2D(std::int32_t xValue, std::int32_t yValue) : x(xValue), y(yValue) {}
    constexpr Indices2D(const engine::Vector2Int& v) : x(v.x), y(v.y) {} // NOLINT: implicit, as the original
    constexpr operator engine::Vector2Int() const { return {x, y}; }     // NOLINT
    // A float holds every integer exactly only up to 2^24 in magnitude; larger indices may be
    // rounded.
    constexpr operator engine::Vector2() const {                         // NOLINT
        return {static_cast<float>(x), static_cast<float>(y)};
    }

    // The class is still incomplete here, so these can only be declared; their definitions follow
    // the class.
    static const Indices2D up;
    static const Indices2D down;
    static const Indices2D left;
    static const Indices2D right;
    static const Indices2D zero;

    // 0 is x, 1 is y; IndexOutOfRangeError("Index is out of bound (0, 1): {index}") otherwise.
    std::int32_t operator[](std::int32_t index) const;
    std::int32_t& operator[](std::int32_t index);

    friend constexpr Indices2D operator+(Indices2D a, Indices2D b) noexcept {
        return {detail::WrapAdd(a.x, b.x), detail::WrapAdd(a.y, b.y)};
    }
    friend constexpr Indices2D operator-(Indices2D a, Indices2D b) noexcept {
        return {detail::WrapSub(a.x, b.x), detail::WrapSub(a.y, b.y)};
    }
    // The mixed forms convert the vector explicitly and so reach the wrapping operators above.
    friend constexpr Indices2D operator+(Indices2D a, engine::Vector2Int b) noexcept { return a + Indices2D(b); }
    friend constexpr Indices2D operator+(engine::Vector2Int a, Indices2D b) noexcept { return Indices2D(a) + b; }
    friend constexpr Indices2D operator-(Indices2D a, engine::Vector2Int b) noexcept { return a - Indices2D(b); }
    friend constexpr Indices2D operator-(engine::Vector2Int a, Indices2D b) noexcept { return Indices2D(a) - b; }
    friend constexpr Indices2D operator*(Indices2D a, std::int32_t k) noexcept {
        return {detail::WrapMul(a.x, k), detail::WrapMul(a.y, k)};
    }
    friend constexpr Indices2D operator/(Indices2D a, std::int32_t k) noexcept {
        return {detail::WrapDiv(a.x, k), detail::WrapDiv(a.y, k)};
    }
    // Compares x and y; the language derives != from it.
    friend constexpr bool operator==(Indices2D a, Indices2D b) noexcept = default;

    // Works per axis, so the result can be neither argument: (1, 5) and (3, -2) give (3, 5).
    // Folding cells through Max and Min yields the corners of their bounding box.
    static constexpr Indices2D Max(Indices2D a, Indices2D b) noexcept {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static constexpr Indices2D Min(Indices2D a, Indices2D b) noexcept {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    // Squares and sum in wrapping 32-bit arithmetic, as a double.
    static double SquareDistance(Indices2D a, Indices2D b) noexcept { return (a - b).sqrMagnitude(); }
    static double Distance(Indices2D a, Indices2D b) noexcept { return (a - b).magnitude(); }
    double sqrMagnitude() const noexcept {
        // The wrap happens before the conversion to double, so the result is the true square only
        // while the sum stays within INT_MAX.
        return static_cast<double>(detail::WrapAdd(detail::WrapMul(x, x), detail::WrapMul(y, y)));
    }
    double magnitude() const noexcept;

    bool Equals(const Indices2D& other) const noexcept { return *this == other; }
    // Independent of the std::hash below, which is the one standard containers use. Its fixed
    // 32-bit wrapping makes the value the same on every target.
    std::int32_t GetHashCode() const noexcept {
        return detail::WrapAdd(detail::WrapAdd(detail::WrapMul(x, -1521134295), y), 1809320515);
    }
    std::string ToString() const;
};

// Being inline lets each source file that includes this header share one definition.
inline const Indices2D Indices2D::up{0, 1};
inline const Indices2D Indices2D::down{0, -1};
inline const Indices2D Indices2D::left{-1, 0};
inline const Indices2D Indices2D::right{1, 0};
inline const Indices2D Indices2D::zero{0, 0};

} // namespace Kestrov::CoreExtension::ExpandableCollection

template <>
struct std::hash<Kestrov::CoreExtension::ExpandableCollection::Indices2D> {
    // x fills the high half of the key and y the low half. The cast to 32-bit unsigned stops a
    // negative y from sign-extending over x: (0, -1) packs to 0x00000000FFFFFFFF.
    std::size_t operator()(const Kestrov::CoreExtension::ExpandableCollection::Indices2D& v) const noexcept {
        // The murmur3 finaliser: every input bit reaches the low bits that a power-of-two table uses.
        std::uint64_t key =
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32) | static_cast<std::uint32_t>(v.y);
        // Multiplication carries bits only upwards, so each shift brings the high half, where x
        // starts, back down. Every step is reversible, hence distinct pairs keep distinct 64-bit
        // keys.
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDull;
        key ^= key >> 33;
        key *= 0xC4CEB9FE1A85EC53ull;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }
};
