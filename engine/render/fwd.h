#pragma once
// Forward declarations of engine/render.

namespace engine {

class Renderer;
class SpriteRenderer;
class Camera;
class MaterialPropertyBlock;

} // namespace engine
