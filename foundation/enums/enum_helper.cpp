/*
 * Throws the ArgumentError that HasFlag raises for a flag of another enumeration type.
 */
#include "foundation/enums/enum_helper.h"

namespace Kestrov::EngineExtension::EnumHelper::detail {

void ThrowDifferentTypes() {
    throw engine::ArgumentError("The checked flag is not from the same type as the checked variable.", "check");
}

} // namespace Kestrov::EngineExtension::EnumHelper::detail
