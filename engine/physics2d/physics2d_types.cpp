/*
 * Enters the 2D physics enumerations, body and colliders in a type registry under fixed names, and
 * makes sure the physics settings have a reset entry.
 */
#include "engine/physics2d/physics2d_types.h"

#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/edge_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/static_reset.h"

namespace engine {

void RegisterPhysics2DTypes(TypeRegistry& registry) {
    // The same key is checked in physics2d.cpp, so whichever runs first adds the entry and filling
    // a second registry does not add it again.
    if (!StaticResets::Contains("engine.physics2d"))
        StaticResets::Add("engine.physics2d", [] { Physics2D::ResetForTesting(); });
    registry.RegisterEnum<RigidbodyType2D>("RigidbodyType2D");
    registry.RegisterEnum<ForceMode2D>("ForceMode2D");
    registry.Register<Rigidbody2D>("Rigidbody2D");
    registry.Register<Collider2D>("Collider2D");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<CircleCollider2D>("CircleCollider2D");
    registry.Register<PolygonCollider2D>("PolygonCollider2D");
    registry.Register<EdgeCollider2D>("EdgeCollider2D");
}

} // namespace engine
