#pragma once
// Registration of engine/physics3d's types (bodies, colliders, the force modes). Register after
// RegisterSceneTypes.

namespace engine {

class TypeRegistry;

void RegisterPhysics3DTypes(TypeRegistry& registry);

} // namespace engine
