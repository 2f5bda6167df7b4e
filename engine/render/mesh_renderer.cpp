/*
 * Describes the mesh components to reflection: the filter and the LOD group derive straight from
 * Component, while the two mesh renderers name Renderer as their base, whose Reflect lists the
 * material and sorting fields. None adds fields of its own.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/reflect/type_builder.h"

namespace engine {

MeshFilter::MeshFilter() = default;
MeshFilter::~MeshFilter() = default;
void MeshFilter::Reflect(TypeBuilder<MeshFilter>& type) {
    type.Base<Component>();
}

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.Base<Renderer>();
}

SkinnedMeshRenderer::SkinnedMeshRenderer() = default;
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;
void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& type) {
    type.Base<Renderer>();
}

LODGroup::LODGroup() = default;
LODGroup::~LODGroup() = default;
void LODGroup::Reflect(TypeBuilder<LODGroup>& type) {
    type.Base<Component>();
}

} // namespace engine
