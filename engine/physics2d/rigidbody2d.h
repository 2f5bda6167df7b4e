#pragma once
// Rigidbody2D: a 2D rigid body (Box2D underneath). Colliders on its scene object and on descendants
// without a nearer body move with it.
//
// Choices:
// - A body takes part while its scene object is active in the hierarchy and `simulated` is true; a
//   body that stops taking part ends its colliders' contacts at once (exit callbacks).
// - Transforms are authoritative when they change: before each physics step (and each query) a body
//   whose transform no longer sits where the last step left it is teleported there. After a step the
//   poses of dynamic and kinematic bodies are written back (position x, y; rotation about z only when
//   the body turned), so the transform's z stays.
// - Angles are degrees, counterclockwise (x towards y); angular velocity is degrees per second.
// - `mass` is set by hand (default 1) whatever the colliders' areas; the colliders give the centre of
//   mass and the inertia, scaled to that mass.
// - MovePosition / MoveRotation move the body to the target through the next step by a velocity for
//   that step alone; the body's own velocity is restored afterwards.
// - Setters check their value (ArgumentOutOfRangeError("value") for a non-finite number, a negative
//   drag, a mass not above zero or an undefined body type).

#include "engine/math/vector2.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/component.h"

#include <optional>

namespace engine {

namespace detail {
struct BodyRecord2D;
class Physics2DWorld;
} // namespace detail

ENGINE_ENUM(RigidbodyType2D, Dynamic = 0, Kinematic = 1, Static = 2)
ENGINE_ENUM(ForceMode2D, Force = 0, Impulse = 1)

class Rigidbody2D : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const noexcept { return _bodyType; }
    void SetBodyType(RigidbodyType2D value);
    bool isKinematic() const noexcept { return _bodyType == RigidbodyType2D::Kinematic; }
    // True makes the body kinematic, false dynamic.
    void SetIsKinematic(bool value) { SetBodyType(value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    bool simulated() const noexcept { return _simulated; }
    void SetSimulated(bool value);
    float gravityScale() const noexcept { return _gravityScale; }
    void SetGravityScale(float value);
    float mass() const noexcept { return _mass; }
    void SetMass(float value);
    float drag() const noexcept { return _linearDrag; }
    void SetDrag(float value);
    float angularDrag() const noexcept { return _angularDrag; }
    void SetAngularDrag(float value);
    bool freezeRotation() const noexcept { return _freezeRotation; }
    void SetFreezeRotation(bool value);

    Vector2 velocity() const;
    void SetVelocity(const Vector2& value);
    float angularVelocity() const;
    void SetAngularVelocity(float value);

    // The body's pose; setting one teleports the body and its transform at once.
    Vector2 position() const;
    void SetPosition(const Vector2& value);
    float rotation() const;
    void SetRotation(float value);
    void MovePosition(const Vector2& position);
    void MoveRotation(float angle);

    // Forces act over the next step; impulses change the velocity at once. Static bodies ignore both.
    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(const Vector2& force, const Vector2& position, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();

    static void Reflect(TypeBuilder<Rigidbody2D>& type);
    // Scene data and clones set the stored fields directly; the next step applies them anyway.
    void OnAfterDeserialize();

protected:
    void OnHierarchyActiveChanged(bool active) override;
    void OnComponentDestroying() override;

private:
    friend class detail::Physics2DWorld;

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    bool _simulated = true;
    float _mass = 1.0f;
    float _linearDrag = 0.0f;
    float _angularDrag = 0.05f;
    float _gravityScale = 1.0f;
    bool _freezeRotation = false;

    // Kept while there is no Box2D body (before the first step, or while not taking part).
    Vector2 _velocity;
    float _angularVelocity = 0.0f;
    detail::BodyRecord2D* _record = nullptr; // owned by the physics world
};

} // namespace engine
