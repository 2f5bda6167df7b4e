#pragma once
// Private to engine/physics3d: raising one side's contact callbacks, for the physics world's contacts
// and for the injected ones of Physics3D::Send…. The callbacks go to every implementing component of
// the collider's scene object, then of `body`'s scene object when that is another one (in component
// order, taken before the first call); an exception is logged with the receiver and the rest still run.
// They stop once the other collider is gone.

#include "engine/scene/ref.h"

namespace engine {
class Collider;
class Collision;
class Rigidbody;
} // namespace engine

namespace engine::detail {

enum class ContactPhase { Enter, Stay, Exit };

void RaiseTrigger(Collider& self, Rigidbody* body, ContactPhase phase, const Ref<Collider>& other);
void RaiseCollision(Collider& self, Rigidbody* body, ContactPhase phase, Collision& collision);

} // namespace engine::detail
