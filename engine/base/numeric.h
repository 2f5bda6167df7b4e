#pragma once
// Guarded numeric conversions. A raw float-to-integer cast of a value out of the target's range (or
// NaN) is undefined behaviour, so every such conversion goes through SaturatingCast.
// RoundHalfEven relies on the default rounding mode (to nearest), which the engine never changes.

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>

namespace engine {

namespace detail {
template <class Int>
concept GuardedInteger = std::is_integral_v<Int> && !std::is_same_v<Int, bool>;

// 2^digits: the first value above Int's maximum, exact as a double for every integer type.
template <class Int>
constexpr double IntegerUpperBoundExclusive() noexcept {
    double bound = 1.0;
    for (int i = 0; i < std::numeric_limits<Int>::digits; ++i)
        bound *= 2.0;
    return bound;
}
} // namespace detail

// NaN gives 0, values beyond the type's range give its min or max, others truncate toward zero.
template <detail::GuardedInteger Int>
constexpr Int SaturatingCast(double v) noexcept {
    if (v != v)
        return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min()); // exact: 0 or -2^digits
    if (v <= lowest)
        return std::numeric_limits<Int>::min();
    if (v >= detail::IntegerUpperBoundExclusive<Int>())
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

// The value as Int when it is a whole number within Int's range, else none (for readers that must
// reject out-of-range data instead of clamping it).
template <detail::GuardedInteger Int>
constexpr std::optional<Int> ExactIntegerCast(double v) noexcept {
    if (v != v)
        return std::nullopt;
    if (v < static_cast<double>(std::numeric_limits<Int>::min()))
        return std::nullopt;
    if (v >= detail::IntegerUpperBoundExclusive<Int>())
        return std::nullopt;
    const Int result = static_cast<Int>(v);
    if (static_cast<double>(result) != v)
        return std::nullopt;
    return result;
}

inline double RoundHalfEven(double v) noexcept {
    return std::nearbyint(v);
}
inline float RoundHalfEven(float v) noexcept {
    return std::nearbyint(v);
}
inline double RoundHalfAwayFromZero(double v) noexcept {
    return std::round(v);
}
inline float RoundHalfAwayFromZero(float v) noexcept {
    return std::round(v);
}
// The managed '%' on floating-point values: the sign follows the dividend.
inline double FloatMod(double a, double b) noexcept {
    return std::fmod(a, b);
}
inline float FloatMod(float a, float b) noexcept {
    return std::fmod(a, b);
}

} // namespace engine
