/*
 * Maps the fields of a level reward to their keys for reflection, and applies its goods to a
 * player's data.
 */
#include "game/core/config/level_reward.h"

#include "engine/reflect/type_builder.h"
#include "game/core/save/player_data.h"

namespace Velmont::Stockvale {

void LevelReward::Reflect(engine::TypeBuilder<LevelReward>& type) {
    type.Field("LevelID", &LevelReward::LevelID)
        .Field("_listUnlockItems", &LevelReward::_listUnlockItems)
        .Field("_listUnlockAndEquipItems", &LevelReward::_listUnlockAndEquipItems);
}

void LevelReward::ApplyToPlayerData(PlayerData* player) const {
    if (player == nullptr)
        return;
    for (const GoodsItem& goods : _listUnlockItems)
        player->UnlockItem(goods);
    for (const GoodsItem& goods : _listUnlockAndEquipItems) {
        // Unlocking comes before placing, so goods in this list need no entry in the first one.
        player->UnlockItem(goods);
        player->EquipItemAndExpandShelf(goods);
    }
}

} // namespace Velmont::Stockvale
