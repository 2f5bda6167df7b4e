/*
 * Keeps stored goods close to a centre point while physics moves them. AddItem puts incoming goods
 * under the Normal body mode, and each call of UpdateItemsPosition then corrects the live,
 * physics-enabled items. The circle it uses comes from two reflected fields, a local centre and a
 * radius.
 */
#include "game/store_day/station/item_receiver_item_holder.h"

#include "engine/physics2d/rigidbody2d.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/transform.h"
#include "game/store_day/items/draggable_goods.h"

#include <cmath>

namespace Velmont::Stockvale {

ItemReceiver_ItemHolder::ItemReceiver_ItemHolder() = default;

void ItemReceiver_ItemHolder::Reflect(engine::TypeBuilder<ItemReceiver_ItemHolder>& type) {
    type.Base<ItemDragReceiver>()
        .Field("_centerInnerColliderPosition", &ItemReceiver_ItemHolder::_centerInnerColliderPosition)
        .Field("_innerColliderRadius", &ItemReceiver_ItemHolder::_innerColliderRadius);
}

void ItemReceiver_ItemHolder::AddItem(const engine::Ref<DraggableItem>& item) {
    ItemDragReceiver::AddItem(item);
    if (const engine::Ref<DraggableGoods> goods = item.As<DraggableGoods>(); goods.IsAlive())
        goods->SetPhysicsType(ItemPhysicsType::Normal);
}

void ItemReceiver_ItemHolder::UpdateItemsPosition() {
    const engine::Vector3 centre = transform().TransformPoint(
        engine::Vector3(_centerInnerColliderPosition.x, _centerInnerColliderPosition.y, 0.0f));
    // A local list, so a change to the stored items during the loop cannot invalidate the
    // iteration.
    const std::vector<engine::Ref<DraggableItem>> items = ListStoringItems();
    for (const engine::Ref<DraggableItem>& item : items) {
        if (!item.IsAlive() || !item->IsPhysicsEnabled())
            continue;
        engine::Rigidbody2D& body = item->RigidBody2DComponent().Get();
        const engine::Vector2 velocity = body.velocity();
        if (velocity.magnitude() > 1.0f)
            body.SetVelocity(velocity.normalized());
        engine::Transform& itemTransform = item->transform();
        const engine::Vector3 position = itemTransform.position();
        const engine::Vector2 offset(position.x - centre.x, position.y - centre.y);
        if (offset.magnitude() < _innerColliderRadius)
            continue;
        // With a radius of 0.2, an item at offset (0.3, 0.4) is 0.5 away, has direction (0.6, 0.8)
        // and lands at offset (0.12, 0.16). A near-zero offset gets here only when the radius is
        // itself tiny or zero; it has no direction to normalise, so the item goes to the centre.
        const engine::Vector2 direction =
            offset.magnitude() < 0.00001f ? engine::Vector2(0.0f, 0.0f) : offset.normalized();
        itemTransform.SetPosition(engine::Vector3(centre.x + direction.x * _innerColliderRadius,
                                                  centre.y + direction.y * _innerColliderRadius, position.z));
    }
}

} // namespace Velmont::Stockvale
