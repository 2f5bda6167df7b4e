/*
 * Makes the 3D physics types known to a type registry under their names, and sees to it that the
 * physics settings are reset between tests.
 */
#include "engine/physics3d/physics3d_types.h"

#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/static_reset.h"

namespace engine {

void RegisterPhysics3DTypes(TypeRegistry& registry) {
    // The settings' own setters may have added this name already, and registration may run more
    // than once, so it is added only when absent.
    if (!StaticResets::Contains("engine.physics3d"))
        StaticResets::Add("engine.physics3d", [] { Physics3D::ResetForTesting(); });
    registry.RegisterEnum<ForceMode>("ForceMode");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<Collider>("Collider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
}

} // namespace engine
