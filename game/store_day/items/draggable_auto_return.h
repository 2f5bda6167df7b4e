#pragma once
// DraggableAutoReturn: an item that always goes back to a fixed local position after it is put down,
// whatever took it (the base of the fire extinguisher). On its first frame it records its local
// position as the return position (when UseStartPosition) instead of the base's first-frame step.
//
// The return position is local to the parent the item had on its first frame. Pick-up detaches the
// item from that parent, so the put-down attaches it again before writing the position (while that
// parent is alive); otherwise a child item would land at its local offset from the world origin.

#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/store_day/drag/draggable_item.h"

namespace Velmont::Stockvale {

class DraggableAutoReturn : public DraggableItem {
public:
    static void Reflect(engine::TypeBuilder<DraggableAutoReturn>& type);

    const engine::Vector3& ReturnLocalPosition() const noexcept { return _returnLocalPosition; }
    void SetReturnLocalPosition(const engine::Vector3& value) noexcept { _returnLocalPosition = value; }
    bool UseStartPosition() const noexcept { return _useStartPosition; }
    void SetUseStartPosition(bool value) noexcept { _useStartPosition = value; }

    void OnItemPutDown() override;

protected:
    void Start() override;

private:
    engine::Vector3 _returnLocalPosition;
    bool _useStartPosition = true;
    engine::Ref<engine::Transform> _returnParent; // not stored: the parent on the first frame
};

} // namespace Velmont::Stockvale
