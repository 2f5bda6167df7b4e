#pragma once
// Registration of engine/render's types (Renderer, SpriteRenderer, Camera). Register after RegisterSceneTypes.

namespace engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

} // namespace engine
