/*
 * Remaps numbers between ranges and computes a vector's length and unit vector on first read. The
 * const getters fill mutable caches that SetVector empties. Any new way of changing _vector must
 * empty them too, or the getters return results for the old vector.
 */
#include "toolkit/scene/values/math_helpers.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities::Maths {

float MathUtils::RangeRemap(float oldValue, float oldMin, float oldMax, float newMin, float newMax) {
    const float oldLo = std::min(oldMin, oldMax), oldHi = std::max(oldMin, oldMax);
    const float newLo = std::min(newMin, newMax), newHi = std::max(newMin, newMax);
    // The negated test also catches NaN bounds, which return 0 just as equal bounds do.
    if (!(oldHi - oldLo > 0.0f))
        return 0.0f;
    return newLo + (newHi - newLo) * (std::clamp(oldValue, oldLo, oldHi) - oldLo) / (oldHi - oldLo);
}

float MathUtils::RangeRemap(float oldValue, engine::Vector2 oldRange, engine::Vector2 newRange) {
    return RangeRemap(oldValue, oldRange.x, oldRange.y, newRange.x, newRange.y);
}

void CachedVector3::Reflect(engine::TypeBuilder<CachedVector3>& type) {
    type.Field("_vector", &CachedVector3::_vector);
}

float CachedVector3::magnitude() const {
    if (!_magnitude)
        _magnitude = std::sqrt(_vector.x * _vector.x + _vector.y * _vector.y + _vector.z * _vector.z);
    return *_magnitude;
}

engine::Vector3 CachedVector3::normalized() const {
    if (!_normalized) {
        const float length = std::sqrt(_vector.x * _vector.x + _vector.y * _vector.y + _vector.z * _vector.z);
        // Lengths up to 1e-5 give the zero vector, which avoids dividing by almost nothing.
        _normalized = length > 1e-5f ? _vector / length : engine::Vector3(0.0f, 0.0f, 0.0f);
    }
    return *_normalized;
}

} // namespace Kestrov::Utilities::Maths
