/*
 * Holds a box's centre and size and turns them into the shape description that the base collider
 * and the physics world work from. The setters validate, store, then call ShapeChanged to bump the
 * base's version counter.
 */
#include "engine/physics3d/box_collider.h"

#include "engine/physics3d/collider_shape3d.h"
#include "engine/physics3d/shape_checks.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"

#include <cmath>

namespace engine {

BoxCollider::BoxCollider() = default;
BoxCollider::~BoxCollider() = default;

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field("_center", &BoxCollider::_center).Field("_size", &BoxCollider::_size);
}

void BoxCollider::SetCenter(const Vector3& value) {
    detail::CheckFinite(value, "value");
    _center = value;
    ShapeChanged();
}

// The check comes before the store, so a rejected size leaves the old one and its version
// untouched. Zero is accepted and gives a flat box.
void BoxCollider::SetSize(const Vector3& value) {
    detail::CheckNonNegative(value, "value");
    _size = value;
    ShapeChanged();
}

// Only the size takes the scale; the centre stays in local units. Size (2, 1, 1) under scale (-3,
// 1, 1) gives half extents (3, 0.5, 0.5).
void BoxCollider::BuildShape(detail::ColliderShape3D& shape, const Vector3& scale) const {
    shape.kind = detail::ColliderShape3D::Kind::Box;
    shape.center = _center;
    // Stored fields may come from scene data unchecked: a negative size counts as its magnitude.
    shape.halfExtents =
        Vector3(std::fabs(_size.x * scale.x), std::fabs(_size.y * scale.y), std::fabs(_size.z * scale.z)) * 0.5f;
}

} // namespace engine
