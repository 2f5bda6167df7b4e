/*
 * Carries one side's view of a contact as references that may outlive the objects they name. The
 * lookups therefore test for life on each call and answer with an unset reference once the object
 * is gone.
 */
#include "engine/physics3d/collision.h"

#include "engine/base/error.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <utility>

namespace engine {

Collision::Collision(Ref<Collider> collider, Ref<Collider> otherCollider, Ref<Rigidbody> rigidbody,
                     Ref<Rigidbody> otherRigidbody, std::vector<ContactPoint> contacts, const Vector3& relativeVelocity)
    : _collider(std::move(collider)), _otherCollider(std::move(otherCollider)), _rigidbody(std::move(rigidbody)),
      _otherRigidbody(std::move(otherRigidbody)), _contacts(std::move(contacts)), _relativeVelocity(relativeVelocity) {}

Ref<SceneObject> Collision::sceneObject() const {
    // Set and alive are separate questions. A body that existed but has been destroyed yields an
    // unset result and does not fall back to the collider, which could name a different scene
    // object.
    if (_rigidbody.IsSet())
        return _rigidbody.IsAlive() ? Ref<SceneObject>(&_rigidbody->sceneObject()) : Ref<SceneObject>();
    return _collider.IsAlive() ? Ref<SceneObject>(&_collider->sceneObject()) : Ref<SceneObject>();
}

Ref<Transform> Collision::transform() const {
    const Ref<SceneObject> object = sceneObject();
    return object.IsAlive() ? Ref<Transform>(&object->transform()) : Ref<Transform>();
}

const ContactPoint& Collision::GetContact(int index) const {
    // Negative values are refused before the cast to an unsigned index. With no contact points,
    // every index throws.
    if (index < 0 || index >= contactCount())
        throw ArgumentOutOfRangeError("index");
    return _contacts[static_cast<std::size_t>(index)];
}

} // namespace engine
