/*
 * Builds and throws the error for calling an empty delegate, adding the method name only when one
 * is given.
 */
#include "engine/base/delegate.h"

#include "engine/base/error.h"

namespace engine::detail {

void ThrowEmptyDelegateCall(std::string_view methodName) {
    std::string message = "The delegate has nothing to call";
    if (!methodName.empty())
        message += " (method '" + std::string(methodName) + "')";
    throw InvalidOperationError(message + ".");
}

} // namespace engine::detail
