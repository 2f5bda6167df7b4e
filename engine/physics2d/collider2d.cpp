/*
 * Ties a collider to the physics world for as long as it is enabled, and answers questions about
 * its placed outline. Enabling registers it, and disabling or destruction unregisters it; in
 * between, _record is the world's handle to it. The queries first let the world catch up through
 * Sync, then read through that record, and fall back to an empty answer without one.
 */
#include "engine/physics2d/collider2d.h"

#include "engine/base/error.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace engine {

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
    // A record still held here means the collider is still registered, and the world must drop it
    // before this memory goes. TryCurrent allows for a world that is already gone.
    if (_record != nullptr) {
        if (detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent())
            world->UnregisterCollider(*this);
    }
}

void Collider2D::Reflect(TypeBuilder<Collider2D>& type) {
    type.Base<Behaviour>().Field("_isTrigger", &Collider2D::_isTrigger).Field("_offset", &Collider2D::_offset);
}

void Collider2D::SetOffset(const Vector2& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        throw ArgumentOutOfRangeError("value");
    _offset = value;
    ShapeChanged();
}

void Collider2D::OnEnable() {
    detail::Physics2DWorld::Current().RegisterCollider(*this);
}

void Collider2D::OnDisable() {
    if (detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent())
        world->UnregisterCollider(*this);
}

Ref<Rigidbody2D> Collider2D::attachedRigidbody() const {
    const detail::BodyRecord2D* owner = detail::Physics2DWorld::FindOwner(*this);
    return owner != nullptr ? Ref<Rigidbody2D>(owner->component) : Ref<Rigidbody2D>();
}

Bounds Collider2D::bounds() const {
    const Vector3 position = transform().position();
    detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent();
    if (world == nullptr || _record == nullptr)
        return Bounds(position, Vector3::zero);
    world->Sync();
    b2AABB box;
    // Sync ran since the first check, so the record is tested again before it is dereferenced.
    if (_record == nullptr || !world->ColliderBounds(*_record, box))
        return Bounds(position, Vector3::zero);
    const b2Vec2 center = box.GetCenter();
    const b2Vec2 size = box.upperBound - box.lowerBound;
    // A box from (1, 2) to (4, 3) gives centre (2.5, 2.5) and full size (3, 1, 0).
    return Bounds(Vector3(center.x, center.y, position.z), Vector3(size.x, size.y, 0.0f));
}

bool Collider2D::OverlapPoint(const Vector2& point) const {
    // Checked before the world is looked up, so a bad point throws even when the collider has no
    // record.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        throw ArgumentOutOfRangeError("point");
    detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent();
    if (world == nullptr || _record == nullptr)
        return false;
    world->Sync();
    return _record != nullptr && world->ColliderOverlapsPoint(*_record, b2Vec2(point.x, point.y));
}

} // namespace engine
