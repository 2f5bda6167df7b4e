/*
 * Binds the event and start level of a row to their keys, so that reflection can reach them.
 */
#include "game/core/config/random_event_info.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

namespace Velmont::Stockvale {

void RandomEventInfo::Reflect(engine::TypeBuilder<RandomEventInfo>& type) {
    type.Field("_event", &RandomEventInfo::_event)
        .Field("_startAtLevel", &RandomEventInfo::_startAtLevel);
}

} // namespace Velmont::Stockvale
