#pragma once
// Registration of every stored type of the foundation: the value wrappers (RegisterValueWrapperTypes),
// "BoolEventsGroup", and the components with their nested records ("ReferenceMapper.ReferencePair",
// "ReferenceMapper", "MotionTracker", "SpriteSwapper"). Register after the engine's scene types (the components' base).

namespace engine {
class TypeRegistry;
}

namespace Kestrov {

void RegisterFoundationTypes(engine::TypeRegistry& registry);

} // namespace Kestrov
