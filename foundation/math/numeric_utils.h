#pragma once
// Clamping, range mapping, truncation and float replacement helpers (32-bit floats unless stated).
// Infinities and values that are not numbers follow the floating-point rules; nothing here throws.

#include "engine/math/vector2.h"

#include <cstdint>

namespace Kestrov::CoreExtension::NumericUtils {

void SwapNumber(float& a, float& b) noexcept;

// The bounds are not reordered: min is tested first, so Clamp(5, 10, 0) is 10. NaN passes unchanged.
float Clamp(float value, float min, float max) noexcept;
std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max) noexcept;
float Clamp01(float value) noexcept;

float ReplaceInfinity(float value, float replacement) noexcept;
float ReplaceNaN(float value, float replacement) noexcept;
float ReplaceInfinityAndNaN(float value, float replacement) noexcept;

// Either range may be given in either order; the ranges as vectors are (x = first bound, y = second).
float RangeRemapUnclamped(float value, float range1Min, float range1Max, float range2Min, float range2Max) noexcept;
float RangeRemapUnclamped(float value, engine::Vector2 range1, engine::Vector2 range2) noexcept;
// As RangeRemapUnclamped, clamped to the second range (a NaN result passes the clamp).
float RangeRemap(float value, float range1Min, float range1Max, float range2Min, float range2Max) noexcept;
float RangeRemap(float value, engine::Vector2 range1, engine::Vector2 range2) noexcept;

// Truncates towards negative infinity to `digits` decimals; 0 or fewer digits leave the value unchanged.
double RoundToFractionDigit(double value, std::int32_t digits) noexcept;
float RoundToFractionDigit(float value, std::int32_t digits) noexcept;

} // namespace Kestrov::CoreExtension::NumericUtils
