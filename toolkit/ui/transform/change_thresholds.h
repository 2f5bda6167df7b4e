#pragma once
// When the toolkit writes a copied position, rotation or scale: only when it differs beyond these
// thresholds, so that an unchanged value never dirties the transform.

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace Kestrov::Utilities::detail {

// Below this squared distance two positions or scales count as equal.
inline constexpr float kSamePosition = 9.9999994e-11f;
// Above this four-component dot product two rotations count as equal.
inline constexpr float kSameRotation = 0.999999f;

inline bool Differ(const engine::Vector3& a, const engine::Vector3& b) {
    return (a - b).sqrMagnitude() >= kSamePosition;
}
inline bool Differ(const engine::Quaternion& a, const engine::Quaternion& b) {
    return engine::Quaternion::Dot(a, b) <= kSameRotation;
}

} // namespace Kestrov::Utilities::detail
