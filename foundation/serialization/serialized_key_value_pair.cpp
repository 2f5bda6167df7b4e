/*
 * Keeps the two throws behind SerializedKeyValuePair::Clone out of line, so the template's
 * instantiations share them and its header does not need type_cache.h.
 */
#include "foundation/serialization/serialized_key_value_pair.h"

#include "foundation/reflection/type_cache.h"

namespace Kestrov::EngineExtension::detail {

void ThrowCloneNotOverridden(const std::type_info& type) {
    throw engine::InvalidOperationError("The class " + CoreExtension::CppTypeName(type) +
                                        " must override CloneObject so that a clone keeps its class.");
}

void ThrowCloneCast() {
    throw engine::InvalidCastError();
}

} // namespace Kestrov::EngineExtension::detail
