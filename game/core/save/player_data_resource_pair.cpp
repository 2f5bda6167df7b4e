/*
 * Registers the pair's base type for reflection and adds no fields of its own.
 */
#include "game/core/save/player_data_resource_pair.h"

#include "engine/reflect/type_builder.h"

namespace Velmont {

void PlayerDataResourcePair::Reflect(engine::TypeBuilder<PlayerDataResourcePair>& type) {
    type.Base<Pair>();
}

} // namespace Velmont
