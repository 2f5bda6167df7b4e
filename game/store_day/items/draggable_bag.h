#pragma once
// DraggableBag: the handle by which a bag is carried. Its state questions are its bag's (false
// without one). While carried, the bag's solid colliders are switched off so it does not push other
// bodies; an open bag dropped where nothing takes it is thrown away.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/store_day/drag/draggable_item.h"
#include "game/store_day/items/bag_state.h"

#include <vector>

namespace Velmont::Stockvale {

class DraggableBag : public DraggableItem {
public:
    static void Reflect(engine::TypeBuilder<DraggableBag>& type);

    // The bag whose handle this is (an ItemReceiver_Bag).
    const engine::Ref<IBagState>& ParentBag() const noexcept { return _parentBag; }
    void SetParentBag(engine::Ref<IBagState> value) { _parentBag = std::move(value); }
    const std::vector<engine::Ref<engine::Collider2D>>& ListColliders2D() const noexcept { return _listColliders2D; }

    virtual bool IsBagDragged() const;
    virtual bool IsBagOpenned() const;
    virtual bool IsBagClosed() const;

    void OnItemPickUp() override;
    void OnItemPutDown() override;

protected:
    void OnValidate() override;

private:
    void SetSolidCollidersActive(bool active);

    engine::Ref<IBagState> _parentBag;
    std::vector<engine::Ref<engine::Collider2D>> _listColliders2D;
};

} // namespace Velmont::Stockvale
