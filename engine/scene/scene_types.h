#pragma once
// Registration of engine/scene's types in a registry: Object, SceneObject, Component, Behaviour,
// Transform and RectTransform under those names. The math types (RegisterReflectTypes) must be
// registered first; game and toolkit components register after these, naming their base with
// Base<engine::Behaviour>() (or another registered component).

namespace engine {

class TypeRegistry;

void RegisterSceneTypes(TypeRegistry& registry);

} // namespace engine
