#pragma once
// Registration of the binding library's stored types: "StringHashPair", the enumeration "NumberOperator",
// "NumericFilterBase", "StringFilterBase", the binder's slot records ("DataBinder.Data" and its event
// collections), "DataBinder", and the filters with their entries. Register after the engine's scene
// types and the foundation's.

namespace engine {
class TypeRegistry;
}

namespace Kestrov {

void RegisterBindingTypes(engine::TypeRegistry& registry);

} // namespace Kestrov
