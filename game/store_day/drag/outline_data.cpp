/*
 * Registers the fields of the outline and pointer records by name, which lets the reflection
 * system reach them without knowing the structs.
 */
#include "game/store_day/drag/outline_data.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"

namespace Velmont::Stockvale {

void OutlineData::Reflect(engine::TypeBuilder<OutlineData>& type) {
    type.Field("outlineColor", &OutlineData::outlineColor).Field("outlineWidth", &OutlineData::outlineWidth);
}

// The nested outlineData relies on the registration of OutlineData above.
void OutlineDataGroup::Reflect(engine::TypeBuilder<OutlineDataGroup>& type) {
    type.Field("status", &OutlineDataGroup::status).Field("outlineData", &OutlineDataGroup::outlineData);
}

void ItemReceiverPointerData::Reflect(engine::TypeBuilder<ItemReceiverPointerData>& type) {
    type.Field("clickWorldPos", &ItemReceiverPointerData::clickWorldPos);
}

} // namespace Velmont::Stockvale
