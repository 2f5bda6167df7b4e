#pragma once
// Registration of engine/physics2d's types (bodies, colliders, their enumerations). Register after
// RegisterSceneTypes.

namespace engine {

class TypeRegistry;

void RegisterPhysics2DTypes(TypeRegistry& registry);

} // namespace engine
