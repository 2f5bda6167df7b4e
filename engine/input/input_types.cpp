#include "engine/input/input_types.h"

#include "engine/input/screen.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterInputTypes(TypeRegistry& registry) {
    registry.RegisterEnum<ScreenOrientation>("ScreenOrientation");
}

} // namespace engine
