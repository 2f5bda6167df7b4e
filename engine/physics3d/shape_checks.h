/*
 * Throws ArgumentOutOfRangeError with the given parameter name when a number, or a component of a
 * vector, breaks the condition, and otherwise does nothing, so setters can call these checks
 * before they store a value.
 */
#pragma once
// Private to engine/physics3d: the argument checks of the colliders' and bodies' setters.

#include "engine/base/error.h"
#include "engine/math/vector3.h"

#include <cmath>

namespace engine::detail {

inline void CheckFinite(float value, const char* name) {
    if (!std::isfinite(value))
        throw ArgumentOutOfRangeError(name);
}

inline void CheckFinite(const Vector3& value, const char* name) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z))
        throw ArgumentOutOfRangeError(name);
}

inline void CheckNonNegative(float value, const char* name) {
    // NaN < 0 is false, so the sign test alone would let NaN through; zero passes.
    if (!std::isfinite(value) || value < 0.0f)
        throw ArgumentOutOfRangeError(name);
}

inline void CheckNonNegative(const Vector3& value, const char* name) {
    CheckFinite(value, name);
    if (value.x < 0.0f || value.y < 0.0f || value.z < 0.0f)
        throw ArgumentOutOfRangeError(name);
}

} // namespace engine::detail
