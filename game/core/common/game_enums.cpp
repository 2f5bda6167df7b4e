/*
 * Makes the shared game enumerations known to the type registry, each under its own name.
 */
#include "game/core/common/game_enums.h"

#include "engine/reflect/type_registry.h"

namespace Velmont {

void RegisterGameEnums(engine::TypeRegistry& registry) {
    registry.RegisterEnum<GameState>("GameState");
    registry.RegisterEnum<PlayerDataResources>("PlayerDataResources");
    registry.RegisterEnum<PaymentType>("PaymentType");
    registry.RegisterEnum<BagType>("BagType");
    registry.RegisterEnum<CharacterMood>("CharacterMood");
    registry.RegisterEnum<ItemPowerUpType>("ItemPowerUpType");
    registry.RegisterEnum<ElementStatus>("ElementStatus");
    registry.RegisterEnum<NeedsState>("NeedsState");
    // Marked as flags because its values are single bits that combine: OutOfStockItem with
    // BuyingAdditionalItem is 1 | 4 = 5, which has no enumerator of its own.
    registry.RegisterEnum<CustomerNeedsType>("CustomerNeedsType").Flags();
    registry.RegisterEnum<GameLanguage>("GameLanguage");
}

} // namespace Velmont
