#pragma once
// Registration of the store day's types. Registers the foundation's and game_core's types first when
// the registry lacks them.

namespace engine {
class TypeRegistry;
}

namespace Velmont {

void RegisterStoreDayTypes(engine::TypeRegistry& registry);

} // namespace Velmont
