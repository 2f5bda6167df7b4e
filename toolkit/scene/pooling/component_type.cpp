/*
 * Gives a component type its readable name and tests ancestry through the registered base classes.
 */
#include "toolkit/scene/pooling/component_type.h"

#include "engine/reflect/type_info.h"
#include "engine/reflect/type_registry.h"
#include "foundation/reflection/type_cache.h"

namespace Kestrov::Pooling {

std::string ComponentType::Name() const {
    return CoreExtension::CppTypeName(*_type);
}

bool ComponentType::IsDerivedFrom(const std::type_info& type) const {
    const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(Index());
    // Starts at the type itself, so a registered class counts as derived from itself; an
    // unregistered one gives false.
    for (; info != nullptr; info = info->Base()) {
        if (info->CppType() == std::type_index(type))
            return true;
    }
    return false;
}

} // namespace Kestrov::Pooling
