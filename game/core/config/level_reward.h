#pragma once
// LevelReward: the goods a finished day unlocks (and those it also places on a shelf), keyed by the
// level counter the game manager reads after raising it.

#include "engine/reflect/fwd.h"
#include "game/core/common/goods_item.h"

#include <cstdint>
#include <vector>

namespace Velmont {
class PlayerData;
}

namespace Velmont::Stockvale {

class LevelReward {
public:
    LevelReward() = default;

    static void Reflect(engine::TypeBuilder<LevelReward>& type);

    std::int32_t LevelID = 0;

    std::vector<GoodsItem>& ListUnlockItems() noexcept { return _listUnlockItems; }
    const std::vector<GoodsItem>& ListUnlockItems() const noexcept { return _listUnlockItems; }
    std::vector<GoodsItem>& ListUnlockAndEquipItems() noexcept { return _listUnlockAndEquipItems; }
    const std::vector<GoodsItem>& ListUnlockAndEquipItems() const noexcept { return _listUnlockAndEquipItems; }

    // Unlocks each goods of ListUnlockItems, then unlocks and places (growing or adding a shelf when
    // needed) each goods of ListUnlockAndEquipItems, in order. Goods already unlocked keep their
    // record; goods already on a shelf stay where they are. Nothing for null.
    void ApplyToPlayerData(PlayerData* player) const;

private:
    std::vector<GoodsItem> _listUnlockItems;
    std::vector<GoodsItem> _listUnlockAndEquipItems;
};

} // namespace Velmont::Stockvale
