#pragma once
// CombinationRecipe: stored inputs and output of a goods combination (configured data; the game
// does not read it).

#include "engine/reflect/fwd.h"
#include "game/core/common/goods_item.h"

#include <vector>

namespace Velmont {

class CombinationRecipe {
public:
    static void Reflect(engine::TypeBuilder<CombinationRecipe>& type);

    std::vector<GoodsItem>& ListInputs() noexcept { return _listInputs; }
    const std::vector<GoodsItem>& ListInputs() const noexcept { return _listInputs; }
    const GoodsItem& OutputItem() const noexcept { return _outputItem; }
    void SetOutputItem(GoodsItem item) { _outputItem = std::move(item); }

private:
    std::vector<GoodsItem> _listInputs;
    GoodsItem _outputItem;
};

} // namespace Velmont
