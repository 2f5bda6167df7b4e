/*
 * Defines the non-template members of the SerializedNullable root, with its shared cast error, and
 * a type query that asks a wrapper's virtual GetValueType unless the pointer is null.
 */
#include "foundation/serialization/serialized_nullable.h"

namespace Kestrov::EngineExtension {

SerializedNullable<>::~SerializedNullable() = default;

void SerializedNullable<>::ThrowNotAValueOf(const std::string& typeName) {
    throw engine::InvalidCastError("The value is not a " + typeName + ".");
}

namespace SerializedNullableUtils {

const CoreExtension::TypeDescriptor* GetValueTypeOf(const SerializedNullable<>* wrapper) {
    return wrapper != nullptr ? &wrapper->GetValueType() : nullptr;
}

} // namespace SerializedNullableUtils

} // namespace Kestrov::EngineExtension
