#pragma once
// Rigidbody: a 3D rigid body (Bullet underneath). Colliders on its scene object and on descendants
// without a nearer body move with it.
//
// Choices:
// - A body takes part while its scene object is active in the hierarchy; one that stops taking part
//   (deactivated, destroyed) ends its colliders' contacts at once (exit callbacks).
// - Transforms are authoritative when they change: before each physics step (and each query) a
//   dynamic body whose transform no longer sits where the last step left it is teleported there; a
//   kinematic body is driven to its transform's pose through the step, so it pushes dynamic bodies on
//   its way. After a step the poses of moving bodies are written back to their transforms.
// - Forces gather until the next physics step and act through it: Force adds force / mass x step to
//   the velocity, Acceleration force x step, Impulse force / mass, VelocityChange force. Kinematic
//   bodies ignore them.
// - `mass` is set by hand (default 1); the solid colliders give the inertia, scaled to that mass.
//   Triggers add none.
// - drag slows the velocity by 1 / (1 + drag x step) each step, angularDrag the angular velocity
//   likewise; angular velocity is radians per second in world axes.
// - MovePosition / MoveRotation move the body to the target through the next step: a kinematic body
//   as its transform would; a dynamic one by a velocity for that step alone (its own is restored).
// - Setters check their value (ArgumentOutOfRangeError("value") for a non-finite number, a negative
//   drag, a mass not above zero).

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/component.h"

namespace engine {

namespace detail {
struct BodyRecord3D;
class Physics3DWorld;
} // namespace detail

ENGINE_ENUM(ForceMode, Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5)

class Rigidbody : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

    Rigidbody();
    ~Rigidbody() override;

    float mass() const noexcept { return _mass; }
    void SetMass(float value);
    bool isKinematic() const noexcept { return _isKinematic; }
    void SetIsKinematic(bool value);
    bool useGravity() const noexcept { return _useGravity; }
    void SetUseGravity(bool value);
    float drag() const noexcept { return _drag; }
    void SetDrag(float value);
    float angularDrag() const noexcept { return _angularDrag; }
    void SetAngularDrag(float value);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    // The body's pose; setting one teleports the body and its transform at once.
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // In world space.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // In the body's own space.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    static void Reflect(TypeBuilder<Rigidbody>& type);
    // Scene data and clones set the stored fields directly; the next step applies them anyway.
    void OnAfterDeserialize();

protected:
    void OnHierarchyActiveChanged(bool active) override;
    void OnComponentDestroying() override;

private:
    friend class detail::Physics3DWorld;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;

    // Kept while there is no Bullet body (before the first step, or while not taking part).
    Vector3 _velocity;
    Vector3 _angularVelocity;
    detail::BodyRecord3D* _record = nullptr; // owned by the physics world
};

} // namespace engine
