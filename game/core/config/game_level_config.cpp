/*
 * Turns the sprite names of a level row into goods by searching a catalogue, and lists the row's
 * reflected fields.
 */
#include "game/core/config/game_level_config.h"

#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "game/core/common/utils.h"
#include "game/core/config/goods_item_asset_database.h"

namespace Velmont::Stockvale {

// The quoted names are the keys used in content JSON, so renaming one detaches values already
// stored under it.
void GameLevelConfig::Reflect(engine::TypeBuilder<GameLevelConfig>& type) {
    type.Field("Level", &GameLevelConfig::Level)
        .Field("CustomerCount", &GameLevelConfig::CustomerCount)
        .Field("MapCompletionTime", &GameLevelConfig::MapCompletionTime)
        .Field("_customerItems", &GameLevelConfig::_customerItems)
        .Field("_numbers", &GameLevelConfig::_numbers)
        .Field("_listGoodsItems", &GameLevelConfig::_listGoodsItems);
}

void GameLevelConfig::FillUpMissingData(const GoodsItemAssetDatabase* database) {
    if (database == nullptr)
        return;
    // Cleared only after the null check, so a missing catalogue keeps the old goods, while a
    // repeated run replaces them instead of appending.
    _listGoodsItems.clear();
    for (const std::string& name : _customerItems) {
        const std::string wanted = Utils::ExToLower(name);
        const GoodsItemAssetDatabase::GoodsItemInfo* found = nullptr;
        for (const GoodsItemAssetDatabase::GoodsItemInfo& row : database->ListGoodsItemDisplayInfo()) {
            if (Utils::ExToLower(row.ItemSpriteName()) == wanted) {
                found = &row;
                break;
            }
        }
        // A skipped name leaves no gap, so positions in the result can differ from those in
        // _customerItems.
        if (found != nullptr)
            _listGoodsItems.push_back(found->Item());
        else
            engine::Log::Warning("Missing item " + name);
    }
}

} // namespace Velmont::Stockvale
