#pragma once
// Registration of the screens' and tutorials' types. Registers the store day's types first when they
// are not registered yet.

namespace engine {
class TypeRegistry;
}

namespace Velmont {

void RegisterScreensTypes(engine::TypeRegistry& registry);

} // namespace Velmont
