/*
 * Binds the type and picture of a power-up row to their keys for the reflection system.
 */
#include "game/core/config/power_up_info.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

namespace Velmont::Stockvale {

void PowerUpInfo::Reflect(engine::TypeBuilder<PowerUpInfo>& type) {
    type.Field("_type", &PowerUpInfo::_type)
        .Field("_sprite", &PowerUpInfo::_sprite);
}

} // namespace Velmont::Stockvale
