#pragma once
// 3D physics, as far as the toolkit needs it so far: colliders with world bounds and a trigger flag,
// rigid bodies that take forces in the four force modes, and the trigger and collision callbacks.
//
// Choices:
// - There is no 3D simulation step yet (no Bullet world): bodies do not move by themselves and no
//   contact is detected. Contacts are delivered through Physics3D::Send… (tests and future stepping
//   code), to every component of the collider's scene object, then of its body's scene object when
//   that is another one, that implements the handler interface.
// - AddForce changes the velocity at once: Force by force / mass x the fixed step, Acceleration by
//   force x the fixed step, Impulse by force / mass, VelocityChange by force.
// - A collider takes part while it is enabled and active in the hierarchy; attachedRigidbody is the
//   nearest Rigidbody on its scene object or an ancestor.

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class Rigidbody;

ENGINE_ENUM(ForceMode, Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5)

class Collider : public Behaviour {
public:
    static void Reflect(TypeBuilder<Collider>& type);

    bool isTrigger() const noexcept { return _isTrigger; }
    void SetIsTrigger(bool value) { _isTrigger = value; }
    // The world box of the shape.
    virtual Bounds bounds() const = 0;
    Ref<Rigidbody> attachedRigidbody() const;

private:
    bool _isTrigger = false;
};

class BoxCollider : public Collider {
public:
    static void Reflect(TypeBuilder<BoxCollider>& type);

    Vector3 center;
    Vector3 size = Vector3::one;

    Bounds bounds() const override;
};

class SphereCollider : public Collider {
public:
    static void Reflect(TypeBuilder<SphereCollider>& type);

    Vector3 center;
    float radius = 0.5f;

    Bounds bounds() const override;
};

class Rigidbody : public Component {
public:
    static void Reflect(TypeBuilder<Rigidbody>& type);

    Vector3 velocity;
    float mass = 1.0f;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
};

// The other side of a solid contact.
class Collision {
public:
    explicit Collision(Ref<Collider> other) : _collider(std::move(other)) {}
    const Ref<Collider>& collider() const noexcept { return _collider; }
    Ref<Rigidbody> rigidbody() const { return _collider.IsAlive() ? _collider->attachedRigidbody() : Ref<Rigidbody>(); }

private:
    Ref<Collider> _collider;
};

class ITriggerHandler3D {
public:
    virtual ~ITriggerHandler3D() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
    virtual void OnTriggerExit(Collider& other) = 0;
};

class ICollisionHandler3D {
public:
    virtual ~ICollisionHandler3D() = default;
    virtual void OnCollisionEnter(Collision& collision) = 0;
    virtual void OnCollisionExit(Collision& collision) = 0;
};

class Physics3D {
public:
    // `self` gets the callback about `other`.
    static void SendTriggerEnter(Collider& self, Collider& other);
    static void SendTriggerExit(Collider& self, Collider& other);
    static void SendCollisionEnter(Collider& self, Collider& other);
    static void SendCollisionExit(Collider& self, Collider& other);
};

void RegisterPhysics3DTypes(TypeRegistry& registry);

} // namespace engine
