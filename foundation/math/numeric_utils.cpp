/*
 * Small stateless helpers that clamp, replace special float values, map one range onto another and
 * cut decimals. The Vector2 overloads unpack their bounds and forward to the versions taking
 * separate floats, and RangeRemap clamps what RangeRemapUnclamped returns.
 */
#include "foundation/math/numeric_utils.h"

#include <cmath>
#include <utility>

namespace Kestrov::CoreExtension::NumericUtils {

void SwapNumber(float& a, float& b) noexcept {
    std::swap(a, b);
}

float Clamp(float value, float min, float max) noexcept {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max) noexcept {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Clamp01(float value) noexcept {
    return Clamp(value, 0.0f, 1.0f);
}

float ReplaceInfinity(float value, float replacement) noexcept {
    // Infinity of either sign is replaced, while NaN passes through.
    return std::isinf(value) ? replacement : value;
}

float ReplaceNaN(float value, float replacement) noexcept {
    return std::isnan(value) ? replacement : value;
}

float ReplaceInfinityAndNaN(float value, float replacement) noexcept {
    return std::isinf(value) || std::isnan(value) ? replacement : value;
}

float RangeRemapUnclamped(float value, float range1Min, float range1Max, float range2Min, float range2Max) noexcept {
    // Sorting each range on its own drops its direction: mapping 2.5 from (0, 10) to (1, 0) gives
    // 0.25, not 0.75.
    const float lo1 = range1Min < range1Max ? range1Min : range1Max;
    const float hi1 = range1Min > range1Max ? range1Min : range1Max;
    const float lo2 = range2Min < range2Max ? range2Min : range2Max;
    const float hi2 = range2Min > range2Max ? range2Min : range2Max;
    // Mapping 20 from (0, 10) to (100, 200) gives 100 + 2 * 100 = 300. If the first range is empty
    // this divides by zero: over (5, 5), 6 gives infinity and 5 gives NaN.
    return lo2 + (value - lo1) / (hi1 - lo1) * (hi2 - lo2);
}

float RangeRemapUnclamped(float value, engine::Vector2 range1, engine::Vector2 range2) noexcept {
    return RangeRemapUnclamped(value, range1.x, range1.y, range2.x, range2.y);
}

float RangeRemap(float value, float range1Min, float range1Max, float range2Min, float range2Max) noexcept {
    // The clamp needs sorted bounds; with a second range of (200, 100), the unsorted pair would
    // push 150 to 200.
    const float lo2 = range2Min < range2Max ? range2Min : range2Max;
    const float hi2 = range2Min > range2Max ? range2Min : range2Max;
    const float result = RangeRemapUnclamped(value, range1Min, range1Max, range2Min, range2Max);
    if (result < lo2)
        return lo2;
    if (result > hi2)
        return hi2;
    return result;
}

float RangeRemap(float value, engine::Vector2 range1, engine::Vector2 range2) noexcept {
    return RangeRemap(value, range1.x, range1.y, range2.x, range2.y);
}

double RoundToFractionDigit(double value, std::int32_t digits) noexcept {
    const std::int32_t d = digits > 0 ? digits : 0;
    // With no digits to keep, the value is returned with its fraction, not floored to a whole
    // number.
    if (value == 0.0 || d == 0)
        return value;
    const double p = std::pow(10.0, d);
    // For -2.761 and 2 digits, p is 100 and -276.1 is floored to -277, giving -2.77.
    return std::floor(value * p) / p;
}

float RoundToFractionDigit(float value, std::int32_t digits) noexcept {
    // The cast to double selects the other overload; without it this function would call itself
    // without end.
    return static_cast<float>(RoundToFractionDigit(static_cast<double>(value), digits));
}

} // namespace Kestrov::CoreExtension::NumericUtils
