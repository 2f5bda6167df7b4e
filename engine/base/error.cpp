/*
 * Builds the argument errors, passing message and parameter name up the constructor chain, and
 * turns a captured exception into text.
 */
#include "engine/base/error.h"

namespace engine {

ArgumentError::ArgumentError(std::string message, std::string paramName)
    : Error(std::move(message)), _paramName(std::move(paramName)) {}

// paramName is copied into the base, not moved: another argument of the same call reads it, and
// their evaluation order is unspecified.
ArgumentNullError::ArgumentNullError(std::string paramName)
    : ArgumentError("Value cannot be null. (Parameter '" + paramName + "')", paramName) {}

ArgumentNullError::ArgumentNullError(std::string paramName, std::string message)
    : ArgumentError(std::move(message), std::move(paramName)) {}

ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string paramName)
    : ArgumentError("Specified argument was out of the range of valid values. (Parameter '" + paramName + "')",
                    paramName) {}

ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string paramName, std::string message)
    : ArgumentError(std::move(message), std::move(paramName)) {}

std::string ExceptionText(const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to reach the exception's type; error must not be null, as
        // rethrowing a null pointer is undefined.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace engine
