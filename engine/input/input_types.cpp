/*
 * Enters the input enums in the caller's type registry, each under a name string spelled the same
 * as its C++ type.
 */
#include "engine/input/input_types.h"

#include "engine/input/key_code.h"
#include "engine/input/screen.h"
#include "engine/input/touch.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterInputTypes(TypeRegistry& registry) {
    registry.RegisterEnum<KeyCode>("KeyCode");
    registry.RegisterEnum<TouchPhase>("TouchPhase");
    registry.RegisterEnum<ScreenOrientation>("ScreenOrientation");
}

} // namespace engine
