/*
 * Repairs a player record in place, filling gaps from the settings' default record and leaving the
 * player's own goods as they are. The order matters: a shelf must exist and the goods records must
 * be present before default goods are placed.
 */
#include "game/core/manager/game_settings_validation.h"

#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "game/core/config/game_settings.h"
#include "game/core/save/player_data.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Velmont::Stockvale {

namespace {

// A shelf holding only invalid goods counts as empty.
bool AnyGoodsOnShelves(const PlayerData& record) {
    for (const std::shared_ptr<InventoryShelf>& shelf : record.ListShelfs()) {
        if (shelf == nullptr)
            continue;
        for (const GoodsItem& goods : shelf->Items()) {
            if (goods.IsValid())
                return true;
        }
    }
    return false;
}

} // namespace

void ValidatePlayerData(const GameSettings& settings, PlayerData* record) {
    if (record == nullptr)
        return;
    const PlayerData& defaults = settings.DefaultPlayerData();

    std::vector<std::shared_ptr<InventoryShelf>>& shelves = record->ListShelfs();
    // Nulls go before the emptiness test, so a list of two null shelves becomes empty and gets a
    // new shelf.
    std::erase(shelves, nullptr);
    if (shelves.empty())
        record->UnlockShelf();

    for (const std::shared_ptr<ItemData>& item : defaults.ListItemsData()) {
        // Goods the player already has are skipped, so milk at level 5 is not set back to a
        // default level of 1.
        if (item != nullptr && record->GetItem(item->Item()) == nullptr)
            record->AddItem(item->Clone());
    }

    // One valid item on any shelf is enough to skip the refill, so a partly stocked store stays as
    // the player left it.
    if (!AnyGoodsOnShelves(*record)) {
        for (const std::shared_ptr<InventoryShelf>& shelf : defaults.ListShelfs()) {
            if (shelf == nullptr)
                continue;
            for (const GoodsItem& goods : shelf->Items())
                record->EquipItem(goods, -1, -1); // refusals are ignored
        }
    }

    record->ClampDateTicks([](std::string_view key, std::int64_t read, std::int64_t kept) {
        engine::Log::Warning("[GameManager] The save's " + std::string(key) + " (" + std::to_string(read) +
                             ") is no date; it is now " + std::to_string(kept));
    });

    if (!record->LastClaimOfflineRewardTicks().has_value())
        record->SetLastClaimOfflineReward(engine::DateTime::Now());
}

} // namespace Velmont::Stockvale
