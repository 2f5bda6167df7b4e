#pragma once
// CustomerNeeds: one need of a customer (a value record): its state, its kind (flags), the goods
// concerned and the bag type asked for.

#include "engine/reflect/fwd.h"
#include "game/core/common/game_enums.h"
#include "game/core/common/goods_item.h"

namespace Velmont {

struct CustomerNeeds {
    static void Reflect(engine::TypeBuilder<CustomerNeeds>& type);

    NeedsState state = NeedsState::None;
    CustomerNeedsType type = CustomerNeedsType::None;
    GoodsItem item;
    BagType bagType = BagType::None;

    friend bool operator==(const CustomerNeeds&, const CustomerNeeds&) = default;
};

} // namespace Velmont
