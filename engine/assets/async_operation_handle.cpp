/*
 * Gives each operation status a fixed name; the views point at string literals, so they stay
 * valid.
 */
#include "engine/assets/async_operation_handle.h"

namespace engine {

std::string_view AsyncOperationStatusName(AsyncOperationStatus status) noexcept {
    switch (status) {
    case AsyncOperationStatus::None:
        return "None";
    case AsyncOperationStatus::Succeeded:
        return "Succeeded";
    case AsyncOperationStatus::Failed:
        return "Failed";
    }
    // Reached only by a value outside the enumerators.
    return "None";
}

} // namespace engine
