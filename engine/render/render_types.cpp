/*
 * Enters the render components in a type registry, each under a name equal to its class name.
 * Renderer is registered ahead of MeshRenderer and SkinnedMeshRenderer, whose Reflect methods name
 * it as their base.
 */
#include "engine/render/render_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Register<Renderer>("Renderer");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Register<LODGroup>("LODGroup");
    registry.Register<ParticleSystem>("ParticleSystem");
}

} // namespace engine
