#pragma once
// Collider2D: the base of the 2D colliders (box, circle, polygon, edge). A collider takes part while
// it is enabled and active in the hierarchy; it belongs to the nearest Rigidbody2D on its scene object
// or its ancestors that takes part (attachedRigidbody), else it stands alone as a static collider.
//
// Choices:
// - The shape follows the transform's world placement: offsets and sizes scale with the lossy scale
//   (a circle by the larger of |x| and |y|); rotation about z only. Changes are picked up before the
//   next physics step or query; a shape too small for Box2D (a side below 0.005) takes no part.
// - Overlaps (triggers, queries, OverlapPoint) use the exact outline; a point or shape on the outline
//   overlaps. Solid contacts come from Box2D, whose polygons carry a 0.01 skin.
// - Contact callbacks (Behaviour::OnTriggerEnter2D and the rest) follow each physics step, pair by
//   pair in the order of the colliders' instance ids: exits, then enters, then stays; the lower id's
//   side first. Each side goes to every awoken behaviour, enabled or not, of the collider's scene
//   object, then of its body's scene object when that is another one. A trigger contact needs a
//   trigger on either side and a body that is not static on at least one; solid contacts need a
//   dynamic body. Colliders of one body never touch each other.
// - Disabling or destroying a collider ends its contacts at once: exit callbacks run before OnDisable
//   returns, on both sides (a side that never saw the enter gets no exit).
// - bounds() is the world box of the outline (z from the transform, no depth); a zero box at the
//   transform while the collider takes no part.

#include "engine/math/bounds.h"
#include "engine/math/vector2.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>

namespace engine {

class Rigidbody2D;

namespace detail {
struct ColliderRecord2D;
struct ColliderShape2D;
class Physics2DWorld;
} // namespace detail

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool isTrigger() const noexcept { return _isTrigger; }
    void SetIsTrigger(bool value) {
        _isTrigger = value;
        ShapeChanged();
    }
    const Vector2& offset() const noexcept { return _offset; }
    // ArgumentOutOfRangeError("value") when not finite.
    void SetOffset(const Vector2& value);

    // The body this collider moves with; unset when it stands alone (or takes no part).
    Ref<Rigidbody2D> attachedRigidbody() const;
    Bounds bounds() const;
    bool OverlapPoint(const Vector2& point) const;

    static void Reflect(TypeBuilder<Collider2D>& type);
    // Stored fields were set directly (scene data, a record overlay).
    void OnAfterDeserialize() noexcept { ShapeChanged(); }

protected:
    Collider2D();

    // Every change of what BuildShape reads (or of the trigger flag) calls this, so the physics world
    // rebuilds the outline only then.
    void ShapeChanged() noexcept { ++_shapeVersion; }

    // The outline in the collider's own local space, offset applied, before the transform's scale.
    virtual void BuildShape(detail::ColliderShape2D& shape) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::Physics2DWorld;

    bool _isTrigger = false;
    Vector2 _offset;
    std::uint32_t _shapeVersion = 0;
    detail::ColliderRecord2D* _record = nullptr; // owned by the physics world
};

} // namespace engine
