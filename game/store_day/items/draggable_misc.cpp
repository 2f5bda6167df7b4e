/*
 * Registers the item's type as a reflected field and draws the matching sprite; SetType only
 * stores the value, so a new type shows at the next RefreshDisplay.
 */
#include "game/store_day/items/draggable_misc.h"

#include "engine/reflect/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/manager/game_manager.h"

namespace Velmont::Stockvale {

void DraggableMisc::Reflect(engine::TypeBuilder<DraggableMisc>& type) {
    type.Base<DraggableItem>().Field("_type", &DraggableMisc::_type);
}

void DraggableMisc::RefreshDisplay() {
    if (engine::SpriteRenderer* renderer = ItemSpriteRenderer().TryGet())
        renderer->SetSprite(GameManager::GetSpriteFor(_type));
}

} // namespace Velmont::Stockvale
