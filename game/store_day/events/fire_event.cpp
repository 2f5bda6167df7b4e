/*
 * Runs fires that are put out by holding an extinguisher over them. A starting FireEvent copies
 * its fire template onto random matching map points. Drag callbacks then let fires and
 * extinguishers record each other; the fire's update turns hovering into progress and destroys its
 * own object at the end, while the extinguisher's update signals whether it is held over a burning
 * fire. The recorded references can die at any moment, so dead ones are pruned or skipped.
 */
#include "game/store_day/events/fire_event.h"

#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/math/quaternion.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data.h"
#include "game/store_day/events/map_object.h"

#include <algorithm>

namespace Velmont::Stockvale {

namespace {

// The function-local static is built on first use, so setting or reading the factory does not
// depend on the order in which globals are initialised.
FireEvent::HintsFactory& Factory() {
    static FireEvent::HintsFactory factory;
    return factory;
}

bool Burning(const engine::Ref<ItemReceiver_Fire>& fire) {
    const ItemReceiver_Fire* live = fire.TryGet();
    return live != nullptr && live->isActiveAndEnabled();
}

} // namespace

// --- ItemReceiver_Fire ---

void ItemReceiver_Fire::Reflect(engine::TypeBuilder<ItemReceiver_Fire>& type) {
    type.Base<ItemDragReceiver>()
        .Field("_hoverTime", &ItemReceiver_Fire::_hoverTime)
        .Field("_onHoveringEvent", &ItemReceiver_Fire::_onHoveringEvent)
        .Field("_currentHoverTime", &ItemReceiver_Fire::_currentHoverTime)
        .Field("_isVisible", &ItemReceiver_Fire::_isVisible);
}

bool ItemReceiver_Fire::IsBeingHover() {
    // A listed extinguisher may have been destroyed; removing dead entries first is what allows
    // the next statement to dereference without a check. One that is listed but not picked up does
    // not count as hovering.
    std::erase_if(listExtinguishers, [](const auto& entry) { return !entry.IsAlive(); });
    return std::any_of(listExtinguishers.begin(), listExtinguishers.end(),
                       [](const auto& entry) { return entry->IsPickedUp(); });
}

bool ItemReceiver_Fire::CanHoverItem(const engine::Ref<DraggableItem>& item) {
    return item.As<DraggableFireExtinguisher>().IsAlive() && IsOperational();
}

bool ItemReceiver_Fire::CanDropItem(const engine::Ref<DraggableItem>& item) {
    (void)item;
    // Fires react to hovering alone, so a drop is refused even for an extinguisher.
    return false;
}

void ItemReceiver_Fire::Start() {
    _onHoveringEvent.Invoke(0.0f);
}

void ItemReceiver_Fire::OnDraggableItemEntered(const engine::Ref<DraggableItem>& item) {
    if (CanHoverItem(item))
        listExtinguishers.push_back(item.As<DraggableFireExtinguisher>());
}

void ItemReceiver_Fire::OnDraggableItemExited(const engine::Ref<DraggableItem>& item) {
    // Items that were never listed, such as other draggables, match nothing here, so no type check
    // is needed.
    std::erase_if(listExtinguishers, [&item](const auto& entry) { return entry.TryGet() == item.TryGet(); });
}

void ItemReceiver_Fire::UpdateEvent() {
    if (IsBeingHover()) {
        // Several extinguishers at once are no faster than one. With a hover time of 2 and frames
        // of 0.5 seconds, the event reports 0.25, 0.5, 0.75 and 1, and the fourth frame destroys
        // the fire.
        _currentHoverTime += engine::Time::deltaTime();
        _onHoveringEvent.Invoke(_hoverTime <= 0.0f ? 0.0f : _currentHoverTime / _hoverTime);
    } else if (_currentHoverTime != 0.0f) {
        // Lifting the extinguisher away loses all progress. Testing for non-zero first sends the
        // reset once instead of on every idle frame.
        _currentHoverTime = 0.0f;
        _onHoveringEvent.Invoke(0.0f);
    }
    if (_currentHoverTime >= _hoverTime)
        engine::Object::Destroy(sceneObject());
}

// --- DraggableFireExtinguisher ---

void DraggableFireExtinguisher::Reflect(engine::TypeBuilder<DraggableFireExtinguisher>& type) {
    type.Base<DraggableAutoReturn>()
        .Field("_fireAnimator", &DraggableFireExtinguisher::_fireAnimator)
        .Field("_onHoverOnFire", &DraggableFireExtinguisher::_onHoverOnFire)
        .Field("_hoverOnFire", &DraggableFireExtinguisher::_hoverOnFire)
        .Field("_isVisible", &DraggableFireExtinguisher::_isVisible);
}

void DraggableFireExtinguisher::SetHoverOnFire(bool value) {
    // UpdateEvent calls this every time it runs, so without the comparison listeners would be
    // invoked again with an unchanged value.
    if (_hoverOnFire == value)
        return;
    _hoverOnFire = value;
    _onHoverOnFire.Invoke(value);
}

void DraggableFireExtinguisher::Start() {
    DraggableAutoReturn::Start();
    // Listeners receive the initial state here, since SetHoverOnFire stays silent until the value
    // differs.
    _onHoverOnFire.Invoke(_hoverOnFire);
}

void DraggableFireExtinguisher::OnReceiverEntered(const engine::Ref<ItemDragReceiver>& receiver) {
    DraggableAutoReturn::OnReceiverEntered(receiver);
    if (const engine::Ref<ItemReceiver_Fire> fire = receiver.As<ItemReceiver_Fire>(); fire.IsAlive())
        listFires.push_back(fire);
}

void DraggableFireExtinguisher::OnReceiverExited(const engine::Ref<ItemDragReceiver>& receiver) {
    DraggableAutoReturn::OnReceiverExited(receiver);
    std::erase_if(listFires, [&receiver](const auto& entry) { return entry.TryGet() == receiver.TryGet(); });
}

void DraggableFireExtinguisher::UpdateEvent() {
    DraggableAutoReturn::UpdateEvent();
    // Also drops fires that were switched off or destroyed without an exit callback, so the hover
    // state ends with the fire. A fire dropped here is listed again only by a new enter callback.
    std::erase_if(listFires, [](const auto& entry) { return !Burning(entry); });
    SetHoverOnFire(!listFires.empty() && IsPickedUp());
}

// --- FireEvent ---

FireEvent::FireEvent() {
    // Hints are fetched once per event, at construction, so a factory set later reaches only
    // events created after it.
    if (Factory())
        _hints = Factory()();
}

FireEvent::~FireEvent() = default;

void FireEvent::Reflect(engine::TypeBuilder<FireEvent>& type) {
    type.Base<GameLevelEvent>()
        .Field("_fireTemplate", &FireEvent::_fireTemplate)
        .Field("_fireCount", &FireEvent::_fireCount)
        .Field("_isInPlayArea", &FireEvent::_isInPlayArea)
        .Field("_listFire", &FireEvent::_listFire);
}

void FireEvent::SetHintsFactory(HintsFactory factory) {
    Factory() = std::move(factory);
}

// The upper bound is exclusive: level 5 gives {2, 4}, which means 2 or 3 fires.
std::pair<std::int32_t, std::int32_t> FireEvent::FireCountRange(std::int32_t level) {
    if (level <= 7)
        return {2, 4};
    if (level <= 21)
        return {2, 5};
    if (level <= 34)
        return {3, 6};
    return {4, 7};
}

bool FireEvent::ServesFire(const MapObject& point) {
    // Values such as 1 and 3 pass, while 2 does not.
    return (static_cast<std::int32_t>(point.Events()) & 1) != 0;
}

engine::Ref<DraggableFireExtinguisher> FireEvent::VisibleExtinguisher() {
    return DraggableItem::Find<DraggableFireExtinguisher>(
        [](const engine::Ref<DraggableFireExtinguisher>& item) { return item->IsVisible(); });
}

engine::Ref<ItemReceiver_Fire> FireEvent::VisibleFire() {
    return ItemDragReceiver::Find<ItemReceiver_Fire>(
        [](const engine::Ref<ItemReceiver_Fire>& fire) { return fire->IsVisible(); });
}

bool FireEvent::CanShowExtinguishHint() {
    return VisibleExtinguisher().IsAlive() && VisibleFire().IsAlive();
}

bool FireEvent::CanShowScrollHint() {
    return !CanShowExtinguishHint() && GameLevelEvent::Find<FireEvent>().IsAlive();
}

bool FireEvent::IsGameDone() const {
    // The list is mutable so that this const query can drop destroyed fires.
    std::erase_if(_listFire, [](const auto& fire) { return !fire.IsAlive(); });
    // An unopened event is not done even if it has no fires. Once opened, an empty list counts as
    // done at once.
    if (!Started())
        return false;
    return std::none_of(_listFire.begin(), _listFire.end(), [](const auto& fire) { return Burning(fire); });
}

TutorialActions* FireEvent::PlayTutorial() {
    if (!Started() || _hints == nullptr)
        return GameLevelEvent::PlayTutorial();
    if (CanShowExtinguishHint())
        return _hints->FireExtinguishTutorial();
    if (CanShowScrollHint())
        return _hints->ScrollScreenTutorial();
    return GameLevelEvent::PlayTutorial();
}

void FireEvent::OnEnableEvent() {
    // An event that is enabled again has to be opened again before it can count as done.
    SetStarted(false);
}

void FireEvent::Start() {
    PlaceFires();
}

void FireEvent::OnDestroy() {
    // Fires already put out are dead references and are skipped.
    for (const engine::Ref<ItemReceiver_Fire>& fire : _listFire)
        if (ItemReceiver_Fire* live = fire.TryGet())
            engine::Object::Destroy(live->sceneObject());
    _listFire.clear();
}

void FireEvent::PlaceFires() {
    if (!_fireTemplate.IsAlive())
        return;
    std::vector<engine::Ref<MapObject>> points =
        MapObject::FindAll<MapObject>([this](const engine::Ref<MapObject>& point) {
            // The area flag is read here, during Start, so it has to be set before then to affect
            // placement.
            return ServesFire(*point) && point->IsInPlayArea() == _isInPlayArea;
        });
    // The range is looked up one above the stored player level: a final level of 7 is looked up as
    // 8 and gives {2, 5}, so 2 to 4 fires.
    const auto [from, to] = FireCountRange(GameManager::GlobalPlayerData().FinalPlayerLevel() + 1);
    const std::int32_t count = engine::Random::Range(from, to);
    // Each chosen point is erased, so no two fires share one. If 4 fires are drawn for 3 points, 3
    // are placed; the emptiness test also keeps the index draw from getting an empty range.
    for (std::int32_t i = 0; i < count && !points.empty(); ++i) {
        const auto at = points.begin() + engine::Random::Range(0, static_cast<std::int32_t>(points.size()));
        _listFire.push_back(
            engine::Instantiate(_fireTemplate, (*at)->transform().position(), engine::Quaternion::identity));
        points.erase(at);
    }
}

} // namespace Velmont::Stockvale
