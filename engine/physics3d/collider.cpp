/*
 * Ties a collider's lifetime to the physics world and computes its world bounds. Enabling
 * registers it and disabling unregisters it, with the destructor as a fallback for one that still
 * holds a record. Bounds are worked out afresh from BuildShape and the transform on each call,
 * without asking the world.
 */
#include "engine/physics3d/collider.h"

#include "engine/physics3d/collider_shape3d.h"
#include "engine/physics3d/physics3d_world.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace engine {

Collider::Collider() = default;

// The derived part is already destroyed here, so unregistering must not lead to BuildShape, which
// is pure virtual at this point. The world may be gone too, hence TryCurrent.
Collider::~Collider() {
    if (_record != nullptr) {
        if (detail::Physics3DWorld* world = detail::Physics3DWorld::TryCurrent())
            world->UnregisterCollider(*this);
    }
}

void Collider::Reflect(TypeBuilder<Collider>& type) {
    type.Base<Behaviour>().Field("_isTrigger", &Collider::_isTrigger);
}

void Collider::OnEnable() {
    detail::Physics3DWorld::Current().RegisterCollider(*this);
}

void Collider::OnDisable() {
    if (detail::Physics3DWorld* world = detail::Physics3DWorld::TryCurrent())
        world->UnregisterCollider(*this);
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    detail::ColliderShape3D shape;
    BuildShape(shape, t.lossyScale());
    const Vector3 center = t.TransformPoint(shape.center);
    const Quaternion rotation = t.rotation();
    // The world box of a box with these half extents along the transform's axes.
    const auto boxExtents = [&rotation](const Vector3& half) {
        // Each rotated half axis adds its absolute reach along every world axis. A unit cube
        // turned 45 degrees about z reaches 0.354 + 0.354 = 0.707 in x, so its bounds are about
        // 1.414 wide.
        const Vector3 x = rotation * Vector3(half.x, 0, 0);
        const Vector3 y = rotation * Vector3(0, half.y, 0);
        const Vector3 z = rotation * Vector3(0, 0, half.z);
        return Vector3(std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x),
                       std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
                       std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z));
    };
    switch (shape.kind) {
    case detail::ColliderShape3D::Kind::Box:
        return Bounds(center, boxExtents(shape.halfExtents) * 2.0f);
    case detail::ColliderShape3D::Kind::Sphere:
        return Bounds(center, Vector3::one * (2.0f * shape.radius));
    case detail::ColliderShape3D::Kind::Capsule: {
        // The segment between the caps' centres, grown by the radius.
        Vector3 half;
        // Height 2 and radius 0.5 leave a half segment of 0.5, and adding the diameter back gives
        // a length of 2. When the height equals the diameter the segment vanishes and the sphere's
        // bounds remain.
        half[shape.direction] = std::fmax(0.0f, shape.height * 0.5f - shape.radius);
        return Bounds(center, boxExtents(half) * 2.0f + Vector3::one * (2.0f * shape.radius));
    }
    }
    return Bounds(center, Vector3::zero);
}

} // namespace engine
