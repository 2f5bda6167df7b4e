#pragma once
// Collision2D: what a solid 2D contact tells each side. Seen from the behaviour that receives it,
// `collider` / `rigidbody` are the incoming side and `otherCollider` / `otherRigidbody` its own.
//
// Choices: contact normals point from the incoming collider towards the receiver's; separation is
// negative when the shapes overlap. An exit carries no contact points.

#include "engine/math/vector2.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    float separation = 0.0f;
};

class Collision2D {
public:
    Collision2D() = default;
    Collision2D(Ref<Collider2D> collider, Ref<Collider2D> otherCollider, Ref<Rigidbody2D> rigidbody,
                Ref<Rigidbody2D> otherRigidbody, std::vector<ContactPoint2D> contacts = {});

    const Ref<Collider2D>& collider() const noexcept { return _collider; }
    const Ref<Collider2D>& otherCollider() const noexcept { return _otherCollider; }
    const Ref<Rigidbody2D>& rigidbody() const noexcept { return _rigidbody; }
    const Ref<Rigidbody2D>& otherRigidbody() const noexcept { return _otherRigidbody; }
    // The incoming body's scene object when it has a body, else the incoming collider's; unset when
    // that is gone.
    Ref<SceneObject> sceneObject() const;
    Ref<Transform> transform() const;

    const std::vector<ContactPoint2D>& contacts() const noexcept { return _contacts; }
    int contactCount() const noexcept { return static_cast<int>(_contacts.size()); }
    // ArgumentOutOfRangeError("index") outside 0..contactCount()-1.
    const ContactPoint2D& GetContact(int index) const;

private:
    Ref<Collider2D> _collider;
    Ref<Collider2D> _otherCollider;
    Ref<Rigidbody2D> _rigidbody;
    Ref<Rigidbody2D> _otherRigidbody;
    std::vector<ContactPoint2D> _contacts;
};

} // namespace engine
