#pragma once
// Registration of the scene toolkit's stored types (its components, their nested records and
// enumerations), and of the resets of its static registries. Register after the engine's scene types
// (the components' base) and the foundation's (the typed events).

namespace engine {
class TypeRegistry;
}

namespace Kestrov {

void RegisterSceneToolkitTypes(engine::TypeRegistry& registry);

} // namespace Kestrov
