/*
 * Turns the pointer into item dragging, receiver touches and clicks, or camera panning. Each
 * Update recomputes the gameplay lock, moves the held item, then runs Press, Hold and DropItem as
 * the pointer state asks. Press picks up the nearest draggable item or else touches the nearest
 * receiver; Hold marks where the item may go or pans the camera; DropItem reports the release and
 * ends the hold. _isHolding means a press is in progress, even with no item, while _currentItem
 * tells whether something is carried.
 */
#include "game/store_day/drag/item_mover.h"

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/math/mathf.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/transform.h"
#include "game/core/manager/game_manager_hooks.h"
#include "game/core/ui/ui_base_helper.h"
#include "game/store_day/camera/camera_control.h"
#include "game/store_day/drag/draggable_item.h"
#include "game/store_day/drag/draggable_item_utils.h"
#include "game/store_day/drag/item_drag_receiver.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/gameplay_hud_panels.h"
#include "game/store_day/level/tutorial_runner_hooks.h"
#include "game/store_day/station/bag_slots.h"

#include <algorithm>
#include <vector>

namespace Velmont::Stockvale {

namespace {

// These kinds can't be picked up while the gameplay lock is on; other draggable items still can.
bool IsGameplayItem(const engine::Ref<DraggableItem>& item) {
    return item.Is<DraggableGoods>() || item.Is<DraggablePayment>() || item.Is<DraggableBag>();
}

bool IsGameplayReceiver(const engine::Ref<ItemDragReceiver>& receiver) {
    return receiver.Is<BagSlots>();
}

// z is left out so that depth doesn't decide which object is nearest. Squared distances sort the
// same way as real ones, so no root is needed.
float SqrDistanceXY(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

std::vector<engine::Ref<engine::Collider2D>> OverlapAt(const engine::Vector3& point) {
    return engine::Physics2D::OverlapCircleAll(engine::Vector2(point.x, point.y), ItemMover::kPickRadius);
}

void SetAllReceiversNormal() {
    ItemDragReceiver::ForEach([](const engine::Ref<ItemDragReceiver>& receiver) {
        if (receiver.IsAlive())
            receiver->SetOutlineStatus(ElementStatus::Normal);
    });
}

} // namespace

ItemMover::ItemMover() = default;
ItemMover::~ItemMover() = default;

void ItemMover::Reflect(engine::TypeBuilder<ItemMover>& type) {
    type.Base<engine::Behaviour>()
        .Field("_cameraMover", &ItemMover::_cameraMover)
        .Field("_gameplayUI", &ItemMover::_gameplayUI)
        .Field("_clickDistance", &ItemMover::_clickDistance)
        .Field("_additionOffset", &ItemMover::_additionOffset)
        .Field("_currentItem", &ItemMover::_currentItem)
        .Field("_lockGameplay", &ItemMover::_lockGameplay)
        .Field("_isHolding", &ItemMover::_isHolding)
        .Field("_offset", &ItemMover::_offset)
        .Field("_startMousePosition", &ItemMover::_startMousePosition)
        .Field("_lastViewPortPosition", &ItemMover::_lastViewPortPosition)
        .Method("DropItem", &ItemMover::DropItem);
}

// Looks up the main camera again once the cached one is gone. The result may still be dead, so
// callers check it before use.
engine::Ref<engine::Camera> ItemMover::CameraMover() {
    if (!_cameraMover.IsAlive())
        _cameraMover = engine::Camera::main();
    return _cameraMover;
}

// Measured in viewport fractions, not pixels. Negative input becomes 0, which accepts as a click
// only a release exactly at the press position.
void ItemMover::SetClickDistance(float value) {
    _clickDistance = value <= 0.0f ? 0.0f : value;
}

bool ItemMover::HoldsItem() const {
    return _currentItem.IsAlive();
}

bool ItemMover::CanClickOn(const engine::Ref<ItemDragReceiver>& receiver) const {
    if (!receiver.IsSet())
        return false;
    // Under the lock only BagSlots is refused; without it any receiver that is set passes.
    return !_lockGameplay || !IsGameplayReceiver(receiver);
}

// Pixels become fractions of the screen: 540 on a width of 1080 gives 0.5. A zero-sized screen
// yields 0 before clamping instead of a division by zero. The clamps keep a pointer beyond the
// screen edge or the vertical band from carrying an item past it.
engine::Vector2 ItemMover::ViewportPosition(const engine::Vector2& pixels) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float x = width > 0.0f ? pixels.x / width : 0.0f;
    const float y = height > 0.0f ? pixels.y / height : 0.0f;
    return engine::Vector2(std::clamp(x, 0.0f, 1.0f), std::clamp(y, kViewportBottom, kViewportTop));
}

engine::Vector3 ItemMover::WorldPoint(engine::Camera& camera, const engine::Vector2& viewport) const {
    return camera.ViewportToWorldPoint(engine::Vector3(viewport.x, viewport.y, 0.0f));
}

// Being outside the play area locks by itself; otherwise the inventory screen decides. The cashier
// and management panels and the tutorial can add a lock but never lift one, and they count only
// while _gameplayUI is alive.
bool ItemMover::ComputeGameplayLock() const {
    bool lock = false;
    const engine::Ref<GameLevelEvent> event = GameLevelEvent::Instance();
    if (event.IsAlive() && !event->IsInPlayArea())
        lock = true;
    else
        lock = StoreDayScreenHooks::IsInventoryScreenShown();
    if (_gameplayUI.IsAlive()) {
        if (const engine::Ref<IGameplayHudPanels> hud = _gameplayUI.As<IGameplayHudPanels>())
            lock = lock || hud->IsBillCashierShown() || hud->IsCardCashierShown() || hud->IsInGameManagementShown();
        lock = lock || TutorialRunnerHooks::NeedsLockGamePlay();
    }
    return lock;
}

void ItemMover::OnEnableEvent() {
    // The hooks get functions that ask for Instance on each call rather than a captured this, so
    // they don't hold on to one particular mover.
    GameManagerHooks::SetItemMoverLock([] { return engine::Ref<IItemMoverLock>(ItemMover::Instance()); });
    StoreDayScreenHooks::SetItemMover([] { return engine::Ref<IItemMoverState>(ItemMover::Instance()); });
}

void ItemMover::Update() {
    // Comes first because Press filters items and receivers by this value in the same frame.
    _lockGameplay = ComputeGameplayLock();
    const engine::PointerState& pointer = engine::Input::pointer();
    const engine::Vector2 viewport = ViewportPosition(pointer.position);

    // Runs before Press, so an item picked up in this frame starts following the pointer in the
    // next one.
    if (_isHolding && _currentItem.IsAlive()) {
        if (const engine::Ref<engine::Camera> camera = CameraMover()) {
            const engine::Vector3 world = WorldPoint(*camera, viewport);
            engine::Transform& item = _currentItem->transform();
            item.SetPosition(engine::Vector3(world.x + _offset.x, world.y + _offset.y, item.position().z));
        }
    }

    // A second press is ignored until DropItem has cleared _isHolding.
    if (pointer.wentDown && !_isHolding)
        Press(viewport);

    if (pointer.held)
        Hold(viewport);

    // Testing !held as well ends a hold even if the frame with wentUp was missed. It also means
    // DropItem runs on idle frames, where it changes nothing.
    if (pointer.wentUp || !pointer.held)
        DropItem();

    // Updated last because Hold needs the position of the previous frame to work out how far to
    // pan.
    _lastViewPortPosition = viewport;
}

void ItemMover::Press(const engine::Vector2& viewport) {
    TutorialRunnerHooks::ResetAllTimeToShow();
    // Set even when nothing gets picked up, since it marks the press and not the item.
    _isHolding = true;
    _startMousePosition.SetValue(viewport);

    const engine::Ref<engine::Camera> camera = CameraMover();
    if (!camera.IsAlive())
        return;
    const engine::Vector3 world = WorldPoint(*camera, viewport);
    const std::vector<engine::Ref<engine::Collider2D>> colliders = OverlapAt(world);

    engine::Ref<DraggableItem> nearest;
    float nearestDistance = 0.0f;
    for (const engine::Ref<engine::Collider2D>& collider : colliders) {
        const engine::Ref<DraggableItem> item = DraggableItemUtils::GetDraggableItemFrom(collider);
        if (!item.IsAlive() || !item->Draggable() || (_lockGameplay && IsGameplayItem(item)))
            continue;
        const float distance = SqrDistanceXY(item->transform().position(), world);
        // Later colliders win ties.
        if (!nearest.IsAlive() || distance <= nearestDistance) {
            nearest = item;
            nearestDistance = distance;
        }
    }

    if (nearest.IsAlive()) {
        // The item under the pointer may name another one to pick up, or none; with none, the
        // press goes on to the receivers below.
        const engine::Ref<DraggableItem> item = nearest->GetItemToPickUp();
        if (item.IsAlive()) {
            _currentItem = item;
            item->OnItemPickUp();
            item->SetOutlineStatus(ElementStatus::Highlighted);
            if (const engine::Ref<ItemDragReceiver> holder = item->HoldingReceiver())
                holder->RemoveItem(item);
            // Read after the pick-up and the removal from the holder, so any move they cause is
            // already part of the offset.
            const engine::Vector3 position = item->transform().position();
            // Keeps the grab point under the pointer. An item at (2, 1) pressed at (1.5, 1) with
            // an addition of (0, 0.5) gets the offset (0.5, 0.5); with the pointer at (3, 1) it
            // then sits at (3.5, 1.5).
            _offset = _additionOffset + engine::Vector2(position.x - world.x, position.y - world.y);
            return;
        }
    }

    engine::Ref<ItemDragReceiver> touched;
    float touchedDistance = 0.0f;
    for (const engine::Ref<engine::Collider2D>& collider : colliders) {
        const engine::Ref<ItemDragReceiver> receiver = ItemDragReceiverUtils::GetReceiverFrom(collider);
        if (!receiver.IsAlive())
            continue;
        const float distance = SqrDistanceXY(receiver->transform().position(), world);
        if (!touched.IsAlive() || distance <= touchedDistance) {
            touched = receiver;
            touchedDistance = distance;
        }
    }
    // Only the nearest receiver is considered: if the lock refuses it, no other one under the
    // pointer is tried.
    if (touched.IsAlive() && CanClickOn(touched))
        touched->OnTouchDown(ItemReceiverPointerData{world});
    // Hold runs later in the same frame. Without this it would pan by the distance from the
    // pointer's earlier position to the press point, and the camera would jump.
    _lastViewPortPosition = viewport;
}

void ItemMover::Hold(const engine::Vector2& viewport) {
    if (_currentItem.IsAlive()) {
        const engine::Ref<DraggableItem> item = _currentItem;
        item->SetOutlineStatus(ElementStatus::Highlighted);
        // Rechecked on every held frame, so receivers that break, unlock or fill up during the
        // drag change their marking at once.
        ItemDragReceiver::ForEach([&item](const engine::Ref<ItemDragReceiver>& receiver) {
            if (receiver.IsAlive())
                receiver->SetOutlineStatus(receiver->CanHoverOrDropItem(item) ? ElementStatus::Available
                                                                              : ElementStatus::Normal);
        });
        return;
    }
    const engine::Ref<CameraControl> control = CameraControl::Instance();
    const engine::Ref<engine::Camera> camera = CameraMover();
    if (!control.IsAlive() || !camera.IsAlive())
        return;
    const float size = camera->orthographicSize();
    // The view is 2 * size high and 2 * size * aspect wide, so the scene follows the pointer one
    // to one. Moving from 0.5 to 0.4 in x with size 5 and aspect 2 adds 0.1 * 5 * 2 * 2 = 2 units;
    // the sign moves the camera against the pointer.
    engine::Vector3 lookAt = control->LookAtPosition();
    lookAt.x += (_lastViewPortPosition.x - viewport.x) * size * camera->aspect() * 2.0f;
    lookAt.y += (_lastViewPortPosition.y - viewport.y) * size * 2.0f;
    control->SetLookAtPosition(lookAt);
}

// Registered as a reflected method too, so it reads the pointer itself instead of relying on
// Update to pass a position.
void ItemMover::DropItem() {
    const engine::PointerState& pointer = engine::Input::pointer();
    const engine::Vector2 viewport = ViewportPosition(pointer.position);

    // False on idle frames, which spares them the overlap query.
    if (pointer.held || pointer.wentUp) {
        const std::optional<engine::Vector2> start = _startMousePosition.Value();
        const bool holdsDraggable = _currentItem.IsAlive() && _currentItem->Draggable();
        // A click needs a recorded press, no draggable item in hand and a short move. With a click
        // distance of 0.02, a move of (0.01, 0.01) gives 0.0002 against 0.0004 and counts; (0.02,
        // 0.01) gives 0.0005 and does not.
        const bool click = start.has_value() && !holdsDraggable &&
                           (*start - viewport).sqrMagnitude() <= _clickDistance * _clickDistance;
        if (const engine::Ref<engine::Camera> camera = CameraMover()) {
            const engine::Vector3 world = WorldPoint(*camera, viewport);
            std::vector<engine::Ref<engine::Collider2D>> colliders = OverlapAt(world);
            std::vector<std::pair<float, engine::Ref<engine::Collider2D>>> ordered;
            ordered.reserve(colliders.size());
            for (engine::Ref<engine::Collider2D>& collider : colliders) {
                if (collider.IsAlive())
                    ordered.emplace_back(SqrDistanceXY(collider->transform().position(), world), std::move(collider));
            }
            // Nearest first, by the collider's own position. The stable sort keeps the query order
            // for equal distances, so here the earlier collider wins.
            std::stable_sort(ordered.begin(), ordered.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [distance, collider] : ordered) {
                // Colliders without a live receiver are passed over, so an item lying on top
                // doesn't block the touch; the first receiver found gets it alone.
                const engine::Ref<ItemDragReceiver> receiver = ItemDragReceiverUtils::GetReceiverFrom(collider);
                if (!receiver.IsAlive())
                    continue;
                const ItemReceiverPointerData data{world};
                receiver->OnTouchUp(data);
                if (click)
                    receiver->OnClick(data);
                break;
            }
        }
    }

    if (_isHolding) {
        if (_currentItem.IsAlive()) {
            // A local Ref, tested again after OnItemPutDown, because the item may no longer exist
            // once it has been put down.
            const engine::Ref<DraggableItem> item = _currentItem;
            item->OnItemPutDown();
            if (item.IsAlive())
                item->SetOutlineStatus(ElementStatus::Normal);
        }
        _isHolding = false;
        _currentItem = {};
        _offset = engine::Vector2();
        // Clears the Available marks that Hold set on the receivers, which would otherwise stay
        // lit after the drag.
        SetAllReceiversNormal();
    }
}

} // namespace Velmont::Stockvale
