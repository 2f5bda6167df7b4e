#pragma once
// The sort mini-game: a board (SortGameLevel) of shelves (SortGame_SlotCollection) whose slots
// (ItemReceiver_SortItemSlot) hold one goods item each (Draggable_SortItem). The player drags items
// between slots until every shelf holds one kind of goods, or the kind its tag asks for. A complete
// board makes every sort item undraggable.
//
// Choices:
// - A shelf places its goods only into slots that hold nothing; goods left over once every slot is
//   full are dropped, as a slot never holds two items.
// - A sort item's picture stands on its ground point by the renderer's world half-height.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/serialization/serialized_nullable_struct.h"
#include "game/core/common/goods_item.h"
#include "game/store_day/drag/draggable_item.h"
#include "game/store_day/drag/item_drag_receiver.h"

#include <vector>

namespace engine {
class Image;
class Transform;
} // namespace engine

namespace Velmont::Stockvale {

class Draggable_SortItem : public DraggableItem {
public:
    static void Reflect(engine::TypeBuilder<Draggable_SortItem>& type);

    const engine::Ref<engine::Transform>& GroundPosition() const noexcept { return _groundPosition; }
    void SetGroundPosition(engine::Ref<engine::Transform> value) { _groundPosition = std::move(value); }
    const GoodsItem& Item() const noexcept { return _item; }
    void SetItem(GoodsItem value) { _item = std::move(value); }

    // Always returns to where it was picked up when no slot takes it.
    bool HasToReturnToOldPosition() const override { return true; }
    void OnItemPickUp() override;

protected:
    void RefreshDisplay() override;

private:
    engine::Ref<engine::Transform> _groundPosition;
    GoodsItem _item;
};

class ItemReceiver_SortItemSlot : public ItemDragReceiver {
public:
    static void Reflect(engine::TypeBuilder<ItemReceiver_SortItemSlot>& type);

    // Where the stored item sits; the slot's own transform when unset or gone (a gone one is forgotten).
    engine::Ref<engine::Transform> StoringPosition();
    void SetStoringPosition(engine::Ref<engine::Transform> value) { _storingPosition = std::move(value); }
    std::vector<GoodsItem>& ListSpawnItems() noexcept { return _listSpawnItems; }
    engine::Ref<Draggable_SortItem> StoringItem() const;
    GoodsItem StoringGoodsItem() const;

    bool CanHoverItem(const engine::Ref<DraggableItem>& item) override;
    bool CanDropItem(const engine::Ref<DraggableItem>& item) override;
    void AddItem(const engine::Ref<DraggableItem>& item) override;

protected:
    void UpdateEvent() override;

private:
    engine::Ref<engine::Transform> _storingPosition;
    std::vector<GoodsItem> _listSpawnItems;
};

class SortGame_SlotCollection : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<SortGame_SlotCollection>& type);

    const engine::Ref<engine::Transform>& ShelfTag() const noexcept { return _shelfTag; }
    void SetShelfTag(engine::Ref<engine::Transform> value) { _shelfTag = std::move(value); }
    const engine::Ref<engine::Image>& ItemRendererOnTag() const noexcept { return _itemRendererOnTag; }
    void SetItemRendererOnTag(engine::Ref<engine::Image> value) { _itemRendererOnTag = std::move(value); }
    const engine::Ref<Draggable_SortItem>& ItemTemplate() const noexcept { return _itemTemplate; }
    void SetItemTemplate(engine::Ref<Draggable_SortItem> value) { _itemTemplate = std::move(value); }
    std::vector<engine::Ref<ItemReceiver_SortItemSlot>>& ListSlots() noexcept { return _listSlots; }
    const GoodsItem& TargetGoodsItem() const noexcept { return _targetGoodsItem; }
    void SetTargetGoodsItem(GoodsItem value) { _targetGoodsItem = std::move(value); }
    std::vector<GoodsItem>& ListSpawnItems() noexcept { return _listSpawnItems; }
    const std::vector<GoodsItem>& ListWillSpawnItems() const noexcept { return _listWillSpawnItems; }

    // The goods every live slot stores (empty counts as goods here), or empty when they differ.
    GoodsItem CommonItem() const;
    bool IsEmpty() const;
    bool IsCompleted() const;

protected:
    void Start() override;
    void Update() override;

private:
    void PlaceGoods();

    engine::Ref<engine::Transform> _shelfTag;
    engine::Ref<engine::Image> _itemRendererOnTag;
    engine::Ref<Draggable_SortItem> _itemTemplate;
    std::vector<engine::Ref<ItemReceiver_SortItemSlot>> _listSlots;
    GoodsItem _targetGoodsItem;
    std::vector<GoodsItem> _listSpawnItems;
    std::vector<GoodsItem> _listWillSpawnItems;
};

class SortGameLevel : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<SortGameLevel>& type);

    Kestrov::EngineExtension::SerializedNullableStruct<float>& ExpectedCompletionTime() noexcept {
        return _expectedCompletionTime;
    }
    std::vector<engine::Ref<SortGame_SlotCollection>>& ListSlots() noexcept { return _listSlots; }
    std::vector<engine::Ref<SortGame_SlotCollection>>& ListTemporarySlots() noexcept { return _listTemporarySlots; }

    // Every live shelf to sort is complete; spare shelves are not checked.
    bool IsCompleted() const;

protected:
    void Update() override;

private:
    Kestrov::EngineExtension::SerializedNullableStruct<float> _expectedCompletionTime;
    std::vector<engine::Ref<SortGame_SlotCollection>> _listSlots;
    std::vector<engine::Ref<SortGame_SlotCollection>> _listTemporarySlots;
    std::vector<engine::Ref<Draggable_SortItem>> listSortItems;
};

} // namespace Velmont::Stockvale
