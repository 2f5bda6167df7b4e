/*
 * Creates and throws the index error, so callers need only the declaration.
 */
#include "engine/math/index_error.h"

#include "engine/base/error.h"

namespace engine::detail {

void ThrowIndexOutOfRange(const char* message) {
    throw IndexOutOfRangeError(message);
}

} // namespace engine::detail
