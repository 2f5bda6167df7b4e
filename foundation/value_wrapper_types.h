#pragma once
// Registration of the library's stored value wrappers with fixed type arguments:
// "SerializedNullableStruct<int>", "<long>", "<float>", "<Vector2>", "<Vector3>"; the eleven concrete
// nullable classes under their class names ("SerializableNullableInt", "SerializedNullableVec2", ...);
// "MinMaxValue" and "EnumGeneric". Pairs and other instantiations name their type arguments themselves
// (RegisterSerializedNullableStruct, RegisterSerializedKeyValuePair, RegisterSerializedKVP). The math
// records (engine::RegisterReflectTypes) must be registered before a wrapper of them is written or read.

namespace engine {
class TypeRegistry;
}

namespace Kestrov::EngineExtension {

void RegisterValueWrapperTypes(engine::TypeRegistry& registry);

} // namespace Kestrov::EngineExtension
