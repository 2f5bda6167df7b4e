#pragma once
// Collision: what a solid 3D contact tells each side. Seen from the receiver, `collider` and
// `rigidbody` are the incoming side, `otherCollider` / `otherRigidbody` its own.
//
// Choices: contact normals point from the incoming collider towards the receiver's; separation is
// negative while the shapes overlap. relativeVelocity is the incoming body's velocity minus the
// receiver's, as they were before the step that found the contact (a missing body counts as still).
// An exit carries no contact points.

#include "engine/math/vector3.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;
};

class Collision {
public:
    Collision() = default;
    Collision(Ref<Collider> collider, Ref<Collider> otherCollider, Ref<Rigidbody> rigidbody,
              Ref<Rigidbody> otherRigidbody, std::vector<ContactPoint> contacts, const Vector3& relativeVelocity);

    const Ref<Collider>& collider() const noexcept { return _collider; }
    const Ref<Collider>& otherCollider() const noexcept { return _otherCollider; }
    const Ref<Rigidbody>& rigidbody() const noexcept { return _rigidbody; }
    const Ref<Rigidbody>& otherRigidbody() const noexcept { return _otherRigidbody; }
    const Vector3& relativeVelocity() const noexcept { return _relativeVelocity; }
    // The incoming body's scene object when it has a body, else the incoming collider's; unset when
    // that is gone.
    Ref<SceneObject> sceneObject() const;
    Ref<Transform> transform() const;

    const std::vector<ContactPoint>& contacts() const noexcept { return _contacts; }
    int contactCount() const noexcept { return static_cast<int>(_contacts.size()); }
    // ArgumentOutOfRangeError("index") outside 0..contactCount()-1.
    const ContactPoint& GetContact(int index) const;

private:
    Ref<Collider> _collider;
    Ref<Collider> _otherCollider;
    Ref<Rigidbody> _rigidbody;
    Ref<Rigidbody> _otherRigidbody;
    std::vector<ContactPoint> _contacts;
    Vector3 _relativeVelocity;
};

} // namespace engine
