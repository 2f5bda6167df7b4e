/*
 * Fills shelves with goods, keeps each stored item fixed in its slot and checks by polling whether
 * the board is sorted. A shelf copies its starting goods in Start, and its updates turn that copy
 * into items cloned from a template and handed to free slots. Completion is worked out afresh from
 * what the slots store, up through the shelves to the level, with no cached result to keep in
 * step. Once the level finds its shelves complete, it locks the sort items.
 */
#include "game/store_day/minigames/sort_game.h"

#include "engine/math/quaternion.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "game/core/manager/game_manager.h"
#include "game/store_day/drag/draggable_item_utils.h"

#include <algorithm>

namespace Velmont::Stockvale {

// --- Draggable_SortItem ---

void Draggable_SortItem::Reflect(engine::TypeBuilder<Draggable_SortItem>& type) {
    type.Base<DraggableItem>()
        .Field("_groundPosition", &Draggable_SortItem::_groundPosition)
        .Field("_item", &Draggable_SortItem::_item);
}

void Draggable_SortItem::RefreshDisplay() {
    DraggableItem::RefreshDisplay();
    engine::SpriteRenderer* renderer = ItemSpriteRenderer().TryGet();
    if (renderer == nullptr)
        return;
    const engine::Ref<engine::Sprite> sprite = GameManager::GetSpriteForItem(_item);
    // The sprite is set before the bounds are read further down, as they depend on it. A missing
    // sprite is passed on too, which clears the old picture, and only the placement is skipped.
    renderer->SetSprite(sprite);
    const engine::Transform* ground = _groundPosition.TryGet();
    if (!sprite.IsAlive() || ground == nullptr)
        return;
    const float halfHeight = renderer->bounds().extents.y;
    // Moves the picture along the item's own up direction. One 0.8 units high in the world is
    // placed 0.4 above the ground point, so a sprite pivoted at its centre stands on it.
    renderer->transform().SetPosition(ground->position() + transform().up() * halfHeight);
}

void Draggable_SortItem::OnItemPickUp() {
    DraggableItem::OnItemPickUp();
    // Comes after the base call so that full size wins over any scale set there.
    transform().SetLocalScale(engine::Vector3::one);
}

// --- ItemReceiver_SortItemSlot ---

void ItemReceiver_SortItemSlot::Reflect(engine::TypeBuilder<ItemReceiver_SortItemSlot>& type) {
    type.Base<ItemDragReceiver>()
        .Field("_storingPosition", &ItemReceiver_SortItemSlot::_storingPosition)
        .Field("_listSpawnItems", &ItemReceiver_SortItemSlot::_listSpawnItems);
}

engine::Ref<engine::Transform> ItemReceiver_SortItemSlot::StoringPosition() {
    if (!_storingPosition.IsAlive())
        _storingPosition = engine::Ref<engine::Transform>(transform());
    return _storingPosition;
}

// Looks only at the first stored item, since CanDropItem admits one at a time. An item of another
// type gives an empty reference.
engine::Ref<Draggable_SortItem> ItemReceiver_SortItemSlot::StoringItem() const {
    const std::vector<engine::Ref<DraggableItem>>& stored = ListStoringItems();
    return stored.empty() ? engine::Ref<Draggable_SortItem>() : stored.front().As<Draggable_SortItem>();
}

GoodsItem ItemReceiver_SortItemSlot::StoringGoodsItem() const {
    const engine::Ref<Draggable_SortItem> item = StoringItem();
    return item.IsAlive() ? item->Item() : GoodsItem::Empty();
}

bool ItemReceiver_SortItemSlot::CanHoverItem(const engine::Ref<DraggableItem>& item) {
    (void)item;
    return false;
}

bool ItemReceiver_SortItemSlot::CanDropItem(const engine::Ref<DraggableItem>& item) {
    // The emptiness check is what limits a slot to one item. AddItem does not repeat it, so code
    // that skips this method has to check for itself.
    return item.As<Draggable_SortItem>().IsAlive() && ListStoringItems().empty() && ItemDragReceiver::CanDropItem(item);
}

void ItemReceiver_SortItemSlot::AddItem(const engine::Ref<DraggableItem>& item) {
    ItemDragReceiver::AddItem(item);
    if (!item.IsAlive())
        return;
    engine::Transform& itemTransform = item->transform();
    // Parents without keeping the world pose, then resets position, rotation and scale, so the
    // item takes its pose from the storing point alone.
    itemTransform.SetParent(StoringPosition(), false);
    itemTransform.SetLocalPosition(engine::Vector3::zero);
    itemTransform.SetLocalRotation(engine::Quaternion::identity);
    itemTransform.SetLocalScale(engine::Vector3::one);
    // Makes the item go back to its old place if a later drop is refused.
    item->SetHasToReturnToOldPosition(true);
    DraggableItemUtils::SetItemPhysicsType(item, ItemPhysicsType::None);
}

void ItemReceiver_SortItemSlot::UpdateEvent() {
    // Pins stored items again on each call, undoing any shift in position; rotation and scale are
    // left as AddItem set them.
    for (const engine::Ref<DraggableItem>& item : ListStoringItems())
        if (DraggableItem* live = item.TryGet())
            live->transform().SetLocalPosition(engine::Vector3::zero);
}

// --- SortGame_SlotCollection ---

void SortGame_SlotCollection::Reflect(engine::TypeBuilder<SortGame_SlotCollection>& type) {
    type.Base<engine::Behaviour>()
        .Field("_shelfTag", &SortGame_SlotCollection::_shelfTag)
        .Field("_itemRendererOnTag", &SortGame_SlotCollection::_itemRendererOnTag)
        .Field("_itemTemplate", &SortGame_SlotCollection::_itemTemplate)
        .Field("_listSlots", &SortGame_SlotCollection::_listSlots)
        .Field("_targetGoodsItem", &SortGame_SlotCollection::_targetGoodsItem)
        .Field("_listSpawnItems", &SortGame_SlotCollection::_listSpawnItems)
        .Field("_listWillSpawnItems", &SortGame_SlotCollection::_listWillSpawnItems);
}

GoodsItem SortGame_SlotCollection::CommonItem() const {
    // The first slot sets the kind to compare with, so if it is gone the result is empty whatever
    // the others hold. Later slots that are gone are skipped.
    if (_listSlots.empty() || !_listSlots.front().IsAlive())
        return GoodsItem::Empty();
    const GoodsItem first = _listSlots.front()->StoringGoodsItem();
    // A bare slot breaks the match: A, A and nothing gives empty. If all are bare they agree on
    // empty, so callers need IsValid to tell a real match.
    for (const engine::Ref<ItemReceiver_SortItemSlot>& slot : _listSlots)
        if (const ItemReceiver_SortItemSlot* live = slot.TryGet();
            live != nullptr && !(live->StoringGoodsItem() == first))
            return GoodsItem::Empty();
    return first;
}

bool SortGame_SlotCollection::IsEmpty() const {
    return std::none_of(_listSlots.begin(), _listSlots.end(), [](const engine::Ref<ItemReceiver_SortItemSlot>& slot) {
        return slot.IsAlive() && slot->StoringGoodsItem().IsValid();
    });
}

bool SortGame_SlotCollection::IsCompleted() const {
    // With a target, a bare shelf is not complete, because empty differs from a valid target.
    // Without one, a shelf is done when all slots match or all are bare; one A beside a bare slot
    // is neither.
    if (_targetGoodsItem.IsValid())
        return CommonItem() == _targetGoodsItem;
    return CommonItem().IsValid() || IsEmpty();
}

void SortGame_SlotCollection::Start() {
    // Works on a copy, so placing goods leaves the configured list intact. Changes to that list
    // after this point are not picked up.
    _listWillSpawnItems = _listSpawnItems;
}

void SortGame_SlotCollection::Update() {
    PlaceGoods();
    // Set on every update, so a new target shows without any notification.
    if (engine::Image* tag = _itemRendererOnTag.TryGet())
        tag->SetSprite(GameManager::GetSpriteForItem(_targetGoodsItem));
}

void SortGame_SlotCollection::PlaceGoods() {
    // Without a template the waiting goods are kept, and they are placed once one is set.
    if (!_itemTemplate.IsAlive() || _listWillSpawnItems.empty())
        return;
    for (const engine::Ref<ItemReceiver_SortItemSlot>& slot : _listSlots) {
        if (_listWillSpawnItems.empty())
            break;
        ItemReceiver_SortItemSlot* live = slot.TryGet();
        if (live == nullptr || !live->ListStoringItems().empty())
            continue;
        const GoodsItem goods = _listWillSpawnItems.front();
        _listWillSpawnItems.erase(_listWillSpawnItems.begin());
        // An invalid entry still uses up its slot: A, empty, B over three free slots leaves a gap
        // in the middle.
        if (!goods.IsValid())
            continue;
        const engine::Ref<Draggable_SortItem> item = engine::Instantiate(_itemTemplate);
        item->SetItem(goods);
        // AddItem is called without CanDropItem, which holds because the loop has already skipped
        // occupied slots. The goods are set first, so the slot never stores a blank item.
        live->AddItem(item);
    }
    // Whatever did not fit has no free slot to go to.
    _listWillSpawnItems.clear();
}

// --- SortGameLevel ---

void SortGameLevel::Reflect(engine::TypeBuilder<SortGameLevel>& type) {
    type.Base<engine::Behaviour>()
        .Field("_expectedCompletionTime", &SortGameLevel::_expectedCompletionTime)
        .Field("_listSlots", &SortGameLevel::_listSlots)
        .Field("_listTemporarySlots", &SortGameLevel::_listTemporarySlots);
}

bool SortGameLevel::IsCompleted() const {
    // Shelves that are gone do not block completion, and a level with no shelves counts as
    // complete.
    return std::all_of(_listSlots.begin(), _listSlots.end(), [](const engine::Ref<SortGame_SlotCollection>& shelf) {
        return !shelf.IsAlive() || shelf->IsCompleted();
    });
}

void SortGameLevel::Update() {
    if (!IsCompleted() || !GameManager::IsInitialized())
        return;
    listSortItems.clear();
    // Finds items by type and not through the shelves, so those on temporary slots are locked as
    // well. The search repeats on each update while the board is complete, which also catches
    // items that appear later; nothing here makes them draggable again.
    DraggableItem::FindAll<Draggable_SortItem>({}, listSortItems);
    for (const engine::Ref<Draggable_SortItem>& item : listSortItems)
        if (Draggable_SortItem* live = item.TryGet())
            live->SetDraggable(false);
}

} // namespace Velmont::Stockvale
