#pragma once
// GameLevelConfig: one row of the level database (a day's customer count, time and goods). The game
// reads no level row during play; the editor's validation resolves the goods from their sprite names.

#include "engine/reflect/fwd.h"
#include "game/core/common/goods_item.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velmont::Stockvale {

class GoodsItemAssetDatabase;

class GameLevelConfig {
public:
    GameLevelConfig() = default;

    static void Reflect(engine::TypeBuilder<GameLevelConfig>& type);

    std::int32_t Level = 0;
    std::int32_t CustomerCount = 0;
    std::int32_t MapCompletionTime = 0;

    // Sprite names of goods.
    std::vector<std::string>& CustomerItems() noexcept { return _customerItems; }
    const std::vector<std::string>& CustomerItems() const noexcept { return _customerItems; }
    std::vector<std::int32_t>& Numbers() noexcept { return _numbers; }
    const std::vector<std::int32_t>& Numbers() const noexcept { return _numbers; }
    // The goods resolved from CustomerItems.
    std::vector<GoodsItem>& ListGoodsItem() noexcept { return _listGoodsItems; }
    const std::vector<GoodsItem>& ListGoodsItem() const noexcept { return _listGoodsItems; }

    // Nothing without a catalogue; else ListGoodsItem becomes the goods of the first catalogue row
    // whose sprite name equals each name, ignoring letter case, in order. A name without a row is
    // logged ("Missing item <name>") and skipped.
    void FillUpMissingData(const GoodsItemAssetDatabase* database);

private:
    std::vector<std::string> _customerItems;
    std::vector<std::int32_t> _numbers;
    std::vector<GoodsItem> _listGoodsItems;
};

} // namespace Velmont::Stockvale
