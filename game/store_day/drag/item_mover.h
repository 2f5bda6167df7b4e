#pragma once
// ItemMover: the one reader of the pointer during a store day. Each frame it decides whether play is
// locked, moves the held item with the pointer, picks up the nearest draggable item on a press (or
// touches the nearest receiver), pans the camera while the pointer is held without an item, and on
// release puts the item down and sends touch-up and, for a tap that did not move, a click to the
// receiver under the pointer. It also sets the outline statuses of the held item and of the
// receivers that would take it.
//
// Choices:
// - The HUD reference is the component that implements IGameplayHudPanels (the level HUD, built on
//   top of this library); a component that does not implement it counts as a HUD whose panels are
//   hidden, so only the tutorial lock applies through it.
// - The pointer is engine::Input's merged pointer (the first finger down, or the primary mouse
//   button).
// - Without a camera a press picks nothing and touches nothing: there is no world point.
// - The mover stands for the game manager's gameplay-lock hook and the level's "item mover" hook
//   while it is enabled.

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "foundation/serialization/serialized_nullable_struct.h"
#include "game/core/common/singleton_object.h"
#include "game/core/manager/game_manager_hooks.h"
#include "game/store_day/level/store_day_screen_hooks.h"

#include <optional>

namespace engine {
class Behaviour;
class Camera;
} // namespace engine

namespace Velmont::Stockvale {

class DraggableItem;
class ItemDragReceiver;

class ItemMover : public SingletonObject<ItemMover>, public IItemMoverLock, public IItemMoverState {
public:
    static constexpr float kPickRadius = 0.1f;
    static constexpr float kViewportTop = 0.9f;
    static constexpr float kViewportBottom = 0.01f;

    ItemMover();
    ~ItemMover() override;
    static void Reflect(engine::TypeBuilder<ItemMover>& type);

    // A missing or gone camera is replaced by the scene's main camera, which is stored.
    engine::Ref<engine::Camera> CameraMover();
    void SetCameraMover(engine::Ref<engine::Camera> value) { _cameraMover = std::move(value); }
    const engine::Ref<engine::Behaviour>& GameplayUI() const noexcept { return _gameplayUI; }
    void SetGameplayUI(engine::Ref<engine::Behaviour> value) { _gameplayUI = std::move(value); }
    float ClickDistance() const noexcept { return _clickDistance; }
    // Values of 0 or less are stored as 0.
    void SetClickDistance(float value);
    const engine::Vector2& AdditionOffset() const noexcept { return _additionOffset; }
    void SetAdditionOffset(const engine::Vector2& value) noexcept { _additionOffset = value; }
    const engine::Ref<DraggableItem>& CurrentItem() const noexcept { return _currentItem; }
    bool LockGameplay() const noexcept { return _lockGameplay; }
    // Written by the HUD when a change panel reports success; the next frame decides again.
    void SetLockGameplay(bool value) noexcept { _lockGameplay = value; }
    bool IsHolding() const noexcept { return _isHolding; }
    const engine::Vector2& Offset() const noexcept { return _offset; }
    std::optional<engine::Vector2> StartMousePosition() const { return _startMousePosition.Value(); }
    const engine::Vector2& LastViewportPosition() const noexcept { return _lastViewPortPosition; }

    // False for no receiver; while play is locked, false only for the bag slots.
    bool CanClickOn(const engine::Ref<ItemDragReceiver>& receiver) const;
    // The release step: touch-up (and click) to the receiver under the pointer, then the held item is
    // put down.
    void DropItem();

    // IItemMoverLock.
    bool IsMainGameplayLocked() const override { return _lockGameplay; }
    // IItemMoverState: a live item is held.
    bool HoldsItem() const override;

    // The pointer's pixel position as a viewport position: x in [0, 1], y in [0.01, 0.9].
    static engine::Vector2 ViewportPosition(const engine::Vector2& pixels);

protected:
    void OnEnableEvent() override;
    void Update() override;

private:
    bool ComputeGameplayLock() const;
    engine::Vector3 WorldPoint(engine::Camera& camera, const engine::Vector2& viewport) const;
    void Press(const engine::Vector2& viewport);
    void Hold(const engine::Vector2& viewport);

    engine::Ref<engine::Camera> _cameraMover;
    engine::Ref<engine::Behaviour> _gameplayUI;
    float _clickDistance = 0.01f;
    engine::Vector2 _additionOffset;
    engine::Ref<DraggableItem> _currentItem;
    bool _lockGameplay = false;
    bool _isHolding = false;
    engine::Vector2 _offset;
    Kestrov::EngineExtension::SerializedNullableStruct<engine::Vector2> _startMousePosition;
    engine::Vector2 _lastViewPortPosition;
};

} // namespace Velmont::Stockvale
