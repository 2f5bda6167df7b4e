#pragma once
// The fire event: fires at random map points of the event's area, put out by holding the fire
// extinguisher over each of them for HoverTime scaled seconds. The event's game is done once the
// player has opened it and no fire burns. ItemReceiver_Fire is a fire, DraggableFireExtinguisher the
// extinguisher; both are parts of the drag-and-drop model.
//
// Choices:
// - The fires the event placed are destroyed with the event, so a day ended early leaves none
//   burning without an event to put them out.
// - The two hint steps are built on the screens' tutorial base, above this library: the event asks
//   a hints provider, set by that library, for them when it is created (none until it is set).
// - The number of fires by level is FireCountRange, a half-open range.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/events/typed_events.h"
#include "game/store_day/drag/item_drag_receiver.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/items/draggable_auto_return.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Animator;
}

namespace Velmont::Stockvale {

class DraggableFireExtinguisher;
class MapObject;

class ItemReceiver_Fire : public ItemDragReceiver {
public:
    static void Reflect(engine::TypeBuilder<ItemReceiver_Fire>& type);

    float HoverTime() const noexcept { return _hoverTime; }
    void SetHoverTime(float value) noexcept { _hoverTime = value; }
    // Progress 0 to 1 of putting the fire out.
    Kestrov::Utilities::FloatEvent& OnHoveringEvent() noexcept { return _onHoveringEvent; }
    float CurrentHoverTime() const noexcept { return _currentHoverTime; }
    void SetCurrentHoverTime(float value) noexcept { _currentHoverTime = value; }
    bool IsVisible() const noexcept { return _isVisible; }
    void SetIsVisible(bool value) noexcept { _isVisible = value; }
    // A held extinguisher is over the fire.
    bool IsBeingHover();

    bool CanHoverItem(const engine::Ref<DraggableItem>& item) override;
    bool CanDropItem(const engine::Ref<DraggableItem>& item) override;

protected:
    void Start() override;
    void OnDraggableItemEntered(const engine::Ref<DraggableItem>& item) override;
    void OnDraggableItemExited(const engine::Ref<DraggableItem>& item) override;
    void UpdateEvent() override;

private:
    float _hoverTime = 1.0f;
    Kestrov::Utilities::FloatEvent _onHoveringEvent;
    std::vector<engine::Ref<DraggableFireExtinguisher>> listExtinguishers;
    float _currentHoverTime = 0.0f;
    bool _isVisible = true;
};

class DraggableFireExtinguisher : public DraggableAutoReturn {
public:
    static void Reflect(engine::TypeBuilder<DraggableFireExtinguisher>& type);

    const engine::Ref<engine::Animator>& FireAnimator() const noexcept { return _fireAnimator; }
    void SetFireAnimator(engine::Ref<engine::Animator> value) { _fireAnimator = std::move(value); }
    Kestrov::Utilities::BoolEventsGroup& OnHoverOnFire() noexcept { return _onHoverOnFire; }
    bool HoverOnFire() const noexcept { return _hoverOnFire; }
    // Raises OnHoverOnFire on a change.
    void SetHoverOnFire(bool value);
    bool IsVisible() const noexcept { return _isVisible; }
    void SetIsVisible(bool value) noexcept { _isVisible = value; }

protected:
    void Start() override;
    void OnReceiverEntered(const engine::Ref<ItemDragReceiver>& receiver) override;
    void OnReceiverExited(const engine::Ref<ItemDragReceiver>& receiver) override;
    void UpdateEvent() override;

private:
    engine::Ref<engine::Animator> _fireAnimator;
    Kestrov::Utilities::BoolEventsGroup _onHoverOnFire;
    std::vector<engine::Ref<ItemReceiver_Fire>> listFires;
    bool _hoverOnFire = false;
    bool _isVisible = true;
};

// The fire event's two hint steps: moving a hand from the extinguisher to a visible fire, and
// showing how to scroll when no fire is in sight.
class IFireEventHints {
public:
    virtual ~IFireEventHints() = default;
    virtual TutorialActions* FireExtinguishTutorial() = 0;
    virtual TutorialActions* ScrollScreenTutorial() = 0;
};

class FireEvent : public GameLevelEvent {
public:
    using HintsFactory = std::function<std::unique_ptr<IFireEventHints>()>;

    FireEvent();
    ~FireEvent() override;

    static void Reflect(engine::TypeBuilder<FireEvent>& type);
    // Set by the screens library; an empty factory gives events without hints.
    static void SetHintsFactory(HintsFactory factory);

    // Half-open range of the number of fires at day level L.
    static std::pair<std::int32_t, std::int32_t> FireCountRange(std::int32_t level);
    // The map point serves fires: its events value, read as bits, has bit 0.
    static bool ServesFire(const MapObject& point);
    // The first registered extinguisher and fire whose IsVisible holds, or none.
    static engine::Ref<DraggableFireExtinguisher> VisibleExtinguisher();
    static engine::Ref<ItemReceiver_Fire> VisibleFire();
    // When the hand can move from the extinguisher to a fire: both are visible.
    static bool CanShowExtinguishHint();
    // When the scroll hint runs: no visible pair, and a fire event exists.
    static bool CanShowScrollHint();

    const engine::Ref<ItemReceiver_Fire>& FireTemplate() const noexcept { return _fireTemplate; }
    void SetFireTemplate(engine::Ref<ItemReceiver_Fire> value) { _fireTemplate = std::move(value); }
    std::int32_t FireCount() const noexcept { return _fireCount; }
    void SetFireCount(std::int32_t value) noexcept { _fireCount = value; }
    const std::vector<engine::Ref<ItemReceiver_Fire>>& ListFire() const noexcept { return _listFire; }

    bool IsInPlayArea() const override { return _isInPlayArea; }
    void SetIsInPlayArea(bool value) override { _isInPlayArea = value; }
    // Opened and no live, active, enabled fire left.
    bool IsGameDone() const override;
    TutorialActions* PlayTutorial() override;

protected:
    void OnEnableEvent() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PlaceFires();

    engine::Ref<ItemReceiver_Fire> _fireTemplate;
    std::int32_t _fireCount = 0;
    bool _isInPlayArea = false;
    mutable std::vector<engine::Ref<ItemReceiver_Fire>> _listFire;
    std::unique_ptr<IFireEventHints> _hints;
};

} // namespace Velmont::Stockvale
