/*
 * Keeps a sphere's centre and radius and turns them into a shape record for the physics code.
 * Setters check first, then store, then call ShapeChanged, so a rejected value leaves the collider
 * as it was.
 */
#include "engine/physics3d/sphere_collider.h"

#include "engine/physics3d/collider_shape3d.h"
#include "engine/physics3d/shape_checks.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"

#include <algorithm>
#include <cmath>

namespace engine {

SphereCollider::SphereCollider() = default;
SphereCollider::~SphereCollider() = default;

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("_center", &SphereCollider::_center).Field("_radius", &SphereCollider::_radius);
}

void SphereCollider::SetCenter(const Vector3& value) {
    detail::CheckFinite(value, "value");
    _center = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    detail::CheckNonNegative(value, "value");
    _radius = value;
    ShapeChanged();
}

void SphereCollider::BuildShape(detail::ColliderShape3D& shape, const Vector3& scale) const {
    shape.kind = detail::ColliderShape3D::Kind::Sphere;
    shape.center = _center;
    // A sphere stays a sphere under uneven scale by taking the largest absolute factor: radius 0.5
    // with scale (1, -3, 2) gives 1.5.
    shape.radius = std::fabs(_radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

} // namespace engine
