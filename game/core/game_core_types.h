#pragma once
// Registration of every reflected type of game_core: the shared enumerations and the stored records.
// Other files of the library add their types here, one line each.
//
// The foundation's value wrappers (Kestrov::EngineExtension::RegisterValueWrapperTypes, which
// registers "SerializedNullableStruct<int>" and "<long>") and the engine's math records
// (engine::RegisterReflectTypes) must be registered in the same registry before a record is written
// or read; the order of the registration calls themselves does not matter.

namespace engine {
class TypeRegistry;
}

namespace Velmont {

void RegisterGameCoreTypes(engine::TypeRegistry& registry);

} // namespace Velmont
