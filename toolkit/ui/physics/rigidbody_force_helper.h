/*
 * Offers one method per force mode, axis and frame, each taking just a strength, so that an event
 * carrying a single float can drive it. All of them end in Push, which applies the chosen mode to
 * the body held in _activeRigidbody. Three modes are generated by a macro and the velocity mode is
 * written out, because its X methods keep an irregular name.
 */
#pragma once
// RigidbodyForceHelper: pushes a 3D rigid body from bound events, along a world axis (Global) or an
// axis of the component's own transform (Local), in the four force modes. Nothing happens while no
// live body is set.

#include "engine/physics3d/rigidbody.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace Kestrov::Utilities::Physics {

class RigidbodyForceHelper : public engine::Behaviour {
public:
    // Any operation added to this class must also be registered here before it can be bound by
    // name; the macro below does not do that.
    static void Reflect(engine::TypeBuilder<RigidbodyForceHelper>& type);

    const engine::Ref<engine::Rigidbody>& ActiveRigidbody() const noexcept { return _activeRigidbody; }
    // An empty reference is allowed and turns the pushes off until another body is set.
    void SetActiveRigidbody(engine::Ref<engine::Rigidbody> value) { _activeRigidbody = std::move(value); }

// Word becomes part of the method name and Name selects the ForceMode value, so the two may
// differ. One use expands to six methods: the axis numbers 0, 1 and 2, first with `local` false,
// then true.
#define KESTROV_FORCE_OPERATIONS(Word, Name)                                                                           \
    void Add##Word##OnXGlobal(float force) {                                                                           \
        Push(engine::ForceMode::Name, 0, false, force);                                                                \
    }                                                                                                                  \
    void Add##Word##OnYGlobal(float force) {                                                                           \
        Push(engine::ForceMode::Name, 1, false, force);                                                                \
    }                                                                                                                  \
    void Add##Word##OnZGlobal(float force) {                                                                           \
        Push(engine::ForceMode::Name, 2, false, force);                                                                \
    }                                                                                                                  \
    void Add##Word##OnXLocal(float force) {                                                                            \
        Push(engine::ForceMode::Name, 0, true, force);                                                                 \
    }                                                                                                                  \
    void Add##Word##OnYLocal(float force) {                                                                            \
        Push(engine::ForceMode::Name, 1, true, force);                                                                 \
    }                                                                                                                  \
    void Add##Word##OnZLocal(float force) {                                                                            \
        Push(engine::ForceMode::Name, 2, true, force);                                                                 \
    }
    // Force and Acceleration act over the physics step, so a lasting push needs a call for each
    // step; Impulse acts at once. With Impulse, 4 on a body of mass 2 changes its speed by 2.
    KESTROV_FORCE_OPERATIONS(Force, Force)
    KESTROV_FORCE_OPERATIONS(Impulse, Impulse)
    KESTROV_FORCE_OPERATIONS(Acceleration, Acceleration)
#undef KESTROV_FORCE_OPERATIONS
    // The velocity operations on X carry the spelling scenes bind to.
    void AddVelocitynOnXGlobal(float force) {
        Push(engine::ForceMode::VelocityChange, 0, false, force);
    }
    // VelocityChange adds straight to the velocity, so the argument is a speed and the body's mass
    // plays no part.
    void AddVelocityOnYGlobal(float force) {
        Push(engine::ForceMode::VelocityChange, 1, false, force);
    }
    void AddVelocityOnZGlobal(float force) {
        Push(engine::ForceMode::VelocityChange, 2, false, force);
    }
    // With the helper turned 90 degrees about Y, a value of 2 changes the body's velocity by -2 on
    // world Z.
    void AddVelocitynOnXLocal(float force) {
        Push(engine::ForceMode::VelocityChange, 0, true, force);
    }
    void AddVelocityOnYLocal(float force) {
        Push(engine::ForceMode::VelocityChange, 1, true, force);
    }
    void AddVelocityOnZLocal(float force) {
        Push(engine::ForceMode::VelocityChange, 2, true, force);
    }

protected:
    // Supplies a default body while editing; at run time the body has to come from the saved field
    // or from SetActiveRigidbody.
    void OnValidate() override;

private:
    // `axis` is 0 for X and 1 for Y; any other number is taken as Z, without a range check.
    // `local` selects this component's axes instead of the world's.
    void Push(engine::ForceMode mode, int axis, bool local, float force);

    // Registered as a field under this exact name, so renaming it means changing Reflect as well.
    // It may still refer to a body that has been destroyed, which is why Push asks for the live
    // one.
    engine::Ref<engine::Rigidbody> _activeRigidbody;
};

} // namespace Kestrov::Utilities::Physics
