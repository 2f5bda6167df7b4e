#pragma once
// The mesh kinds of components that a scene object may carry beside sprites: a mesh filter, a mesh
// renderer, a skinned mesh renderer and a level-of-detail group. There are no meshes in the engine
// yet, so they hold no geometry: they exist so that code can look them up by kind (component caches,
// renderer lists). The renderers draw nothing, so their bounds are a zero box at their transform.

#include "engine/reflect/fwd.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace engine {

class MeshFilter : public Component {
public:
    static constexpr bool kDisallowMultiple = true;
    MeshFilter();
    ~MeshFilter() override;
    static void Reflect(TypeBuilder<MeshFilter>& type);
};

class MeshRenderer : public Renderer {
public:
    static constexpr bool kDisallowMultiple = true;
    MeshRenderer();
    ~MeshRenderer() override;
    static void Reflect(TypeBuilder<MeshRenderer>& type);
};

class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr bool kDisallowMultiple = true;
    SkinnedMeshRenderer();
    ~SkinnedMeshRenderer() override;
    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& type);
};

class LODGroup : public Component {
public:
    static constexpr bool kDisallowMultiple = true;
    LODGroup();
    ~LODGroup() override;
    static void Reflect(TypeBuilder<LODGroup>& type);
};

} // namespace engine
