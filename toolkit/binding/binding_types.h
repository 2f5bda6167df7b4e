#pragma once
// Registration of the binding library's stored types: "StringHashPair", the enumeration "NumberOperator",
// "NumericFilterBase" and "StringFilterBase".

namespace engine {
class TypeRegistry;
}

namespace Kestrov {

void RegisterBindingTypes(engine::TypeRegistry& registry);

} // namespace Kestrov
