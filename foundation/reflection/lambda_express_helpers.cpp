/*
 * Holds the non-template half of the name lookup: the header's templates resolve the record and
 * the member's address, then come here for the field scan or to raise the matching error.
 */
#include "foundation/reflection/lambda_express_helpers.h"

namespace Kestrov::CoreExtension::LambdaExpressHelpers::detail {

// The address must lie inside this same instance, since each field's address is worked out from
// it; a pointer into another object matches nothing and ends in the throw.
std::string FieldNameAt(const engine::TypeInfo& type, const void* instance, const void* address,
                        std::type_index memberType) {
    for (const engine::FieldInfo& field : type.Fields()) {
        // The type check tells a field from a first member nested at the same address.
        if (field.Address(instance) == address && field.Type().CppType() == memberType)
            return field.Name();
    }
    throw engine::InvalidCastError("The member is not a registered field of '" + type.Name() + "'.");
}

// Takes the C++ name because an unregistered type has no registered name to report.
void ThrowNotRegistered(const std::string& cppName) {
    throw engine::InvalidCastError("The type '" + cppName + "' has no registered fields.");
}

void ThrowNoProperty(const std::string& typeName) {
    throw engine::InvalidCastError("The member function is not a registered property getter of '" + typeName + "'.");
}

void ThrowCannotCreate(const std::string& typeName) {
    throw engine::NotSupportedError("The registered type '" + typeName +
                                    "' cannot be created; pass an instance to GetNameOf.");
}

} // namespace Kestrov::CoreExtension::LambdaExpressHelpers::detail
