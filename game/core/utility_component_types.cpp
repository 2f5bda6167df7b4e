/*
 * Fills a type registry with two game components under fixed string names, engine types going in
 * first.
 */
#include "game/core/utility_component_types.h"

#include "engine/physics2d/physics2d_types.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/components/auto_box_collider_size.h"
#include "game/core/components/material_tiling_mover.h"

namespace Velmont {

void RegisterUtilityComponentTypes(engine::TypeRegistry& registry) {
    // One type stands for its whole group: if SpriteRenderer is found, the render types count as
    // registered and are not added again.
    if (registry.Find<engine::SpriteRenderer>() == nullptr)
        engine::RegisterRenderTypes(registry);
    if (registry.Find<engine::Rigidbody2D>() == nullptr)
        engine::RegisterPhysics2DTypes(registry);
    registry.Register<Stockvale::AutoBoxColliderSize>("AutoBoxColliderSize");
    registry.Register<Stockvale::Utils::MaterialTilingMover>("MaterialTilingMover");
}

} // namespace Velmont
