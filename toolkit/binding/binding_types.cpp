/*
 * Adds four binding types to the registry the caller passes in, storing them under plain text
 * names without their C++ namespace; the enumeration goes through its own call, RegisterEnum,
 * instead of Register.
 */
#include "toolkit/binding/binding_types.h"

#include "engine/reflect/type_registry.h"
#include "toolkit/binding/number_operator.h"
#include "toolkit/binding/numeric_filter_base.h"
#include "toolkit/binding/string_filter_base.h"
#include "toolkit/binding/string_hash_pair.h"

namespace Kestrov {

void RegisterBindingTypes(engine::TypeRegistry& registry) {
    registry.Register<Utilities::StringHashPair>("StringHashPair");
    registry.RegisterEnum<Utilities::NumberOperator>("NumberOperator");
    registry.Register<Utilities::NumericFilterBase>("NumericFilterBase");
    registry.Register<Utilities::StringFilterBase>("StringFilterBase");
}

} // namespace Kestrov
