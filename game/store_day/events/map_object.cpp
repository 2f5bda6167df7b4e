/*
 * Exposes a map point's event bits, area flag and level to reflection; FireEvent selects its
 * points by the first two.
 */
#include "game/store_day/events/map_object.h"

#include "engine/reflect/type_builder.h"

namespace Velmont::Stockvale {

void MapObject::Reflect(engine::TypeBuilder<MapObject>& type) {
    type.Base<engine::Behaviour>()
        .Field("_events", &MapObject::_events)
        .Field("_isInPlayArea", &MapObject::_isInPlayArea)
        .Field("_level", &MapObject::_level);
}

} // namespace Velmont::Stockvale
