#pragma once
// DraggableMisc: a small item of the checkout (the receipt), showing its type's catalogue picture.

#include "engine/reflect/fwd.h"
#include "game/core/config/draggable_misc_type.h"
#include "game/store_day/drag/draggable_item.h"

namespace Velmont::Stockvale {

class DraggableMisc : public DraggableItem {
public:
    static void Reflect(engine::TypeBuilder<DraggableMisc>& type);

    DraggableMiscType Type() const noexcept { return _type; }
    void SetType(DraggableMiscType value) noexcept { _type = value; }

protected:
    void RefreshDisplay() override;

private:
    DraggableMiscType _type = DraggableMiscType::None;
};

} // namespace Velmont::Stockvale
