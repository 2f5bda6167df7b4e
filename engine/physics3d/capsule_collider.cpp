/*
 * Keeps a capsule's dimensions and axis and reduces them to a scaled shape description. Setters
 * refuse bad values before storing and then bump the shape version, while BuildShape also copes
 * with fields filled in through reflection, which bypass those setters.
 */
#include "engine/physics3d/capsule_collider.h"

#include "engine/base/error.h"
#include "engine/physics3d/collider_shape3d.h"
#include "engine/physics3d/shape_checks.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"

#include <algorithm>
#include <cmath>

namespace engine {

CapsuleCollider::CapsuleCollider() = default;
CapsuleCollider::~CapsuleCollider() = default;

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Field("_center", &CapsuleCollider::_center)
        .Field("_radius", &CapsuleCollider::_radius)
        .Field("_height", &CapsuleCollider::_height)
        .Field("_direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetCenter(const Vector3& value) {
    detail::CheckFinite(value, "value");
    _center = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    detail::CheckNonNegative(value, "value");
    _radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    detail::CheckNonNegative(value, "value");
    _height = value;
    ShapeChanged();
}

// The value later indexes the scale's components, so just 0, 1 and 2 are accepted.
void CapsuleCollider::SetDirection(int value) {
    if (value < 0 || value > 2)
        throw ArgumentOutOfRangeError("value");
    _direction = value;
    ShapeChanged();
}

void CapsuleCollider::BuildShape(detail::ColliderShape3D& shape, const Vector3& scale) const {
    // Scene data may hold any direction: out of range counts as y.
    const int axis = _direction >= 0 && _direction <= 2 ? _direction : 1;
    // The modulo picks the two axes other than the capsule's own: for axis 1 they are 2 and 0.
    // Taking the larger keeps the cross-section round under uneven scale.
    const float across = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    shape.kind = detail::ColliderShape3D::Kind::Capsule;
    shape.center = _center;
    shape.direction = axis;
    shape.radius = std::fabs(_radius) * across;
    // Clamping to the diameter keeps the caps from overlapping. With radius 0.5, height 2,
    // direction 1 and scale (2, 3, -4), the radius becomes 2 and the height max(6, 4) = 6.
    shape.height = std::max(std::fabs(_height) * std::fabs(scale[axis]), 2.0f * shape.radius);
}

} // namespace engine
