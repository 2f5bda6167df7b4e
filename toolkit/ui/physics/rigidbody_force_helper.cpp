/*
 * Reduces every push operation to a single force call on the held body, and registers those
 * operations by name so that scene events can find them. The body comes from SetActiveRigidbody
 * or, while editing, from the component's own object.
 */
#include "toolkit/ui/physics/rigidbody_force_helper.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Kestrov::Utilities::Physics {

using engine::Vector3;

void RigidbodyForceHelper::Reflect(engine::TypeBuilder<RigidbodyForceHelper>& type) {
    using Self = RigidbodyForceHelper;
    type.Base<engine::Behaviour>().Field("_activeRigidbody", &Self::_activeRigidbody);
// Word is both turned into text and pasted into the member name: Force gives "AddForceOnXGlobal"
// bound to AddForceOnXGlobal. The velocity methods are listed by hand because their X names are
// spelled differently from Y and Z.
#define KESTROV_FORCE_METHODS(Word)                                                                                    \
    type.Method("Add" #Word "OnXGlobal", &Self::Add##Word##OnXGlobal)                                                  \
        .Method("Add" #Word "OnYGlobal", &Self::Add##Word##OnYGlobal)                                                  \
        .Method("Add" #Word "OnZGlobal", &Self::Add##Word##OnZGlobal)                                                  \
        .Method("Add" #Word "OnXLocal", &Self::Add##Word##OnXLocal)                                                    \
        .Method("Add" #Word "OnYLocal", &Self::Add##Word##OnYLocal)                                                    \
        .Method("Add" #Word "OnZLocal", &Self::Add##Word##OnZLocal);
    KESTROV_FORCE_METHODS(Force)
    KESTROV_FORCE_METHODS(Impulse)
    KESTROV_FORCE_METHODS(Acceleration)
#undef KESTROV_FORCE_METHODS
    type.Method("AddVelocitynOnXGlobal", &Self::AddVelocitynOnXGlobal)
        .Method("AddVelocityOnYGlobal", &Self::AddVelocityOnYGlobal)
        .Method("AddVelocityOnZGlobal", &Self::AddVelocityOnZGlobal)
        .Method("AddVelocitynOnXLocal", &Self::AddVelocitynOnXLocal)
        .Method("AddVelocityOnYLocal", &Self::AddVelocityOnYLocal)
        .Method("AddVelocityOnZLocal", &Self::AddVelocityOnZLocal);
}

void RigidbodyForceHelper::Push(engine::ForceMode mode, int axis, bool local, float force) {
    // Looked up anew for each push, since the body may be destroyed while it is still referenced.
    engine::Rigidbody* body = _activeRigidbody.TryGet();
    if (body == nullptr)
        return;
    Vector3 direction;
    // Local axes are read at the moment of the push and belong to this component's transform, not
    // to the body's, so turning the helper aims later pushes.
    if (local) {
        const engine::Transform& t = transform();
        direction = axis == 0 ? t.right() : axis == 1 ? t.up() : t.forward();
    } else {
        direction = axis == 0 ? Vector3::right : axis == 1 ? Vector3::up : Vector3::forward;
    }
    // The axes have unit length, so `force` alone sets the strength, and a negative value pushes
    // the opposite way.
    body->AddForce(direction * force, mode);
}

// Picks up a body on the same object as a default while editing. A reference already set is kept,
// and play mode never changes the choice here.
void RigidbodyForceHelper::OnValidate() {
    if (!engine::PlayMode::IsPlaying() && !_activeRigidbody.IsSet())
        _activeRigidbody = GetComponent<engine::Rigidbody>();
}

} // namespace Kestrov::Utilities::Physics
