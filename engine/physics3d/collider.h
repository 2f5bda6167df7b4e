#pragma once
// Collider: the base of the 3D colliders (box, sphere, capsule). A collider takes part while it is
// enabled and active in the hierarchy; it belongs to the nearest Rigidbody on its scene object or its
// ancestors that takes part (attachedRigidbody), else it stands alone as a static collider. Its layer
// is its scene object's.
//
// Choices:
// - The shape follows the transform's world placement: centres and sizes scale with the lossy scale
//   (a sphere's radius by the largest |axis|, a capsule's radius by the larger of its two cross axes).
//   Changes are picked up before the next physics step or query.
// - Contact callbacks (ITriggerHandler3D, ICollisionHandler3D) follow each physics step, pair by pair
//   in the order of the colliders' instance ids: exits, then enters, then stays; the lower id's side
//   first. Each side goes to every implementing component of the collider's scene object, then of its
//   body's scene object when that is another one. A trigger contact needs a trigger on either side,
//   overlapping shapes and a body on at least one side; solid contacts are Bullet's. Colliders of one
//   body never touch each other.
// - Disabling or destroying a collider (or its body, or deactivating its scene object) ends its
//   contacts at once: exit callbacks run before OnDisable returns, on both sides.
// - bounds() is the world box of the shape, worked out from the transform alone.

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>

namespace engine {

class Rigidbody;

namespace detail {
struct ColliderRecord3D;
struct ColliderShape3D;
class Physics3DWorld;
} // namespace detail

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const noexcept { return _isTrigger; }
    void SetIsTrigger(bool value) {
        _isTrigger = value;
        ShapeChanged();
    }
    // The nearest Rigidbody on the scene object or its ancestors; unset when standing alone.
    Ref<Rigidbody> attachedRigidbody() const;
    Bounds bounds() const;

    static void Reflect(TypeBuilder<Collider>& type);
    // Stored fields were set directly (scene data, a record overlay).
    void OnAfterDeserialize() noexcept { ShapeChanged(); }

protected:
    Collider();

    void ShapeChanged() noexcept { ++_shapeVersion; }
    // The shape with `scale` (the lossy scale) applied, centred in the collider's local space.
    virtual void BuildShape(detail::ColliderShape3D& shape, const Vector3& scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::Physics3DWorld;

    bool _isTrigger = false;
    std::uint32_t _shapeVersion = 0;
    detail::ColliderRecord3D* _record = nullptr; // owned by the physics world
};

} // namespace engine
