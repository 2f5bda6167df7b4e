#pragma once
// Registration of the small utility components (AutoBoxColliderSize, MaterialTilingMover). Registers
// engine/render's and engine/physics2d's types first when the registry lacks them.

namespace engine {
class TypeRegistry;
}

namespace Velmont {

void RegisterUtilityComponentTypes(engine::TypeRegistry& registry);

} // namespace Velmont
