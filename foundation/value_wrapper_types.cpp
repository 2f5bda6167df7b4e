/*
 * Enters the serialized nullable types, MinMaxValue and EnumGeneric into the registry the caller
 * passes in, each under a fixed name. Five value types go through RegisterSerializedNullableStruct
 * with the value type's short name; the others are registered directly under their class names.
 */
#include "foundation/value_wrapper_types.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_registry.h"
#include "foundation/enums/enum_generic.h"
#include "foundation/math/min_max_value.h"
#include "foundation/serialization/serialized_nullable.h"
#include "foundation/serialization/serialized_nullable_struct.h"

#include <cstdint>

namespace Kestrov::EngineExtension {

void RegisterValueWrapperTypes(engine::TypeRegistry& registry) {
    // The fixed-width types keep "int" at 32 bits and "long" at 64 on every platform; C++ long
    // itself has 32 bits on some.
    RegisterSerializedNullableStruct<std::int32_t>(registry, "int");
    RegisterSerializedNullableStruct<std::int64_t>(registry, "long");
    RegisterSerializedNullableStruct<float>(registry, "float");
    RegisterSerializedNullableStruct<engine::Vector2>(registry, "Vector2");
    RegisterSerializedNullableStruct<engine::Vector3>(registry, "Vector3");

    // The names are plain strings that do not follow a renamed class, and the prefixes differ
    // between Serialized and Serializable, so copy them exactly.
    registry.Register<SerializedNullableShort>("SerializedNullableShort");
    registry.Register<SerializableNullableInt>("SerializableNullableInt");
    registry.Register<SerializableNullableFloat>("SerializableNullableFloat");
    registry.Register<SerializableNullableLong>("SerializableNullableLong");
    registry.Register<SerializedNullableDouble>("SerializedNullableDouble");
    registry.Register<SerializedNullableBool>("SerializedNullableBool");
    registry.Register<SerializedNullableString>("SerializedNullableString");
    registry.Register<SerializedNullableVec3>("SerializedNullableVec3");
    registry.Register<SerializedNullableVec3Int>("SerializedNullableVec3Int");
    registry.Register<SerializedNullableVec2>("SerializedNullableVec2");
    registry.Register<SerializedNullableVec2Int>("SerializedNullableVec2Int");

    // Nothing here discovers types by itself: a new one needs its own line.
    registry.Register<MinMaxValue>("MinMaxValue");
    registry.Register<EnumGeneric>("EnumGeneric");
}

} // namespace Kestrov::EngineExtension
