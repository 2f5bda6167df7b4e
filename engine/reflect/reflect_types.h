#pragma once
// Registration of the types engine/reflect provides: the math value types as records (see math_traits.h).

namespace engine {

class TypeRegistry;

void RegisterReflectTypes(TypeRegistry& registry);

} // namespace engine
