#pragma once
// Forward declarations of engine/render.

namespace engine {

class Renderer;
class SpriteRenderer;
class Camera;
class MaterialPropertyBlock;
class CameraRendering;
class MeshFilter;
class MeshRenderer;
class SkinnedMeshRenderer;
class LODGroup;
class ParticleSystem;

} // namespace engine
