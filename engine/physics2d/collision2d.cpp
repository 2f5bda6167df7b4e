/*
 * Carries one side's view of a solid contact: both colliders, their bodies and the contact points.
 * The scene object and transform are looked up through the references on each call, so the answers
 * change once an object is destroyed.
 */
#include "engine/physics2d/collision2d.h"

#include "engine/base/error.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <utility>

namespace engine {

Collision2D::Collision2D(Ref<Collider2D> collider, Ref<Collider2D> otherCollider, Ref<Rigidbody2D> rigidbody,
                         Ref<Rigidbody2D> otherRigidbody, std::vector<ContactPoint2D> contacts)
    : _collider(std::move(collider)), _otherCollider(std::move(otherCollider)), _rigidbody(std::move(rigidbody)),
      _otherRigidbody(std::move(otherRigidbody)), _contacts(std::move(contacts)) {}

Ref<SceneObject> Collision2D::sceneObject() const {
    // IsSet, not IsAlive, picks the branch: a body that was there but has since died gives an
    // unset result instead of falling back to the collider's object.
    if (_rigidbody.IsSet())
        return _rigidbody.IsAlive() ? Ref<SceneObject>(&_rigidbody->sceneObject()) : Ref<SceneObject>();
    return _collider.IsAlive() ? Ref<SceneObject>(&_collider->sceneObject()) : Ref<SceneObject>();
}

Ref<Transform> Collision2D::transform() const {
    const Ref<SceneObject> object = sceneObject();
    return object.IsAlive() ? Ref<Transform>(&object->transform()) : Ref<Transform>();
}

const ContactPoint2D& Collision2D::GetContact(int index) const {
    // With no contacts the count is 0, so even index 0 throws.
    if (index < 0 || index >= contactCount())
        throw ArgumentOutOfRangeError("index");
    return _contacts[static_cast<std::size_t>(index)];
}

} // namespace engine
