/*
 * Runs the UI's input for a frame and owns the selection. A single hook in the world ticks the
 * first enabled system: it collects pointers, has the raycasters drop their cached results, lets
 * the pointer module dispatch, then updates the selected object and, if that left the keys alone,
 * sends navigation. Enabled systems sit in one shared list in order of enabling. Selection changes
 * go through SetSelectedGameObject, whose guard refuses nested changes.
 */
#include "engine/ui/events/event_system.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/events/base_raycaster.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/events/execute_events.h"
#include "engine/ui/events/input_pointer_source.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Lives as long as the world's input hook, whose closure holds the strong reference. Once a world
// drops its hook the token expires, and the next enable attaches a new one.
std::weak_ptr<int>& HookToken() {
    static std::weak_ptr<int> token;
    return token;
}

} // namespace

namespace detail {
// Must be called from inside a catch block: the bare throw rethrows the exception in flight to
// learn its type, and with none in flight it ends the program.
void LogHandlerError(const SceneObject& target, std::string_view role) {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error("[EventSystem] " + std::string(role) + " handler of " + target.name() + " failed: " + error.what());
    } catch (...) {
        Log::Error("[EventSystem] " + std::string(role) + " handler of " + target.name() + " failed");
    }
}
} // namespace detail

Ref<SceneObject> BaseEventData::selectedObject() const {
    return _eventSystem != nullptr ? _eventSystem->currentSelectedGameObject() : Ref<SceneObject>();
}

void BaseEventData::SetSelectedObject(const Ref<SceneObject>& value) {
    if (_eventSystem != nullptr)
        _eventSystem->SetSelectedGameObject(value, this);
}

namespace {
// The hit's raycaster while it is still enabled: a hit kept from an earlier frame may outlive it.
Camera* CameraOf(const BaseRaycaster* module) {
    const std::vector<BaseRaycaster*>& active = BaseRaycaster::ActiveRaycasters();
    // The address is looked up before it is used, so a raycaster that has left the list is not
    // dereferenced.
    if (module == nullptr || std::find(active.begin(), active.end(), module) == active.end())
        return nullptr;
    return module->eventCamera();
}
} // namespace

Camera* PointerEventData::enterEventCamera() const {
    return CameraOf(pointerCurrentRaycast.module);
}

Camera* PointerEventData::pressEventCamera() const {
    return CameraOf(pointerPressRaycast.module);
}

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

void EventSystem::Reflect(TypeBuilder<EventSystem>& type) {
    type.Base<Behaviour>()
        .Field("_firstSelected", &EventSystem::_firstSelected)
        .Field("_sendNavigationEvents", &EventSystem::_sendNavigationEvents)
        .Field("_dragThreshold", &EventSystem::_dragThreshold);
}

EventSystem* EventSystem::current() {
    const std::vector<EventSystem*>& list = Enabled();
    return list.empty() ? nullptr : list.front();
}

void EventSystem::SetPixelDragThreshold(int value) {
    if (value < 0)
        throw ArgumentOutOfRangeError("value");
    _dragThreshold = value;
}

Ref<SceneObject> EventSystem::currentSelectedGameObject() const {
    return _selected.IsAlive() ? _selected : Ref<SceneObject>();
}

void EventSystem::SetSelectedGameObject(const Ref<SceneObject>& selected, BaseEventData* eventData) {
    if (_selecting) {
        Log::Error("[EventSystem] Attempting to select " + (selected ? selected->name() : std::string("nothing")) +
                   " while already selecting an object.");
        return;
    }
    // A destroyed object counts as nothing, so selecting one clears the selection.
    const Ref<SceneObject> target = selected.IsAlive() ? selected : Ref<SceneObject>();
    if (target == currentSelectedGameObject())
        return;
    BaseEventData fallback(this);
    BaseEventData& data = eventData != nullptr ? *eventData : fallback;
    _selecting = true;
    try {
        // The old object hears of the change while it is still the selection; the new one hears
        // after _selected has moved on.
        ExecuteEvents::Execute(currentSelectedGameObject(), data, &IDeselectHandler::OnDeselect);
        _selected = target;
        ExecuteEvents::Execute(_selected, data, &ISelectHandler::OnSelect);
    } catch (...) {
        // Without this reset, an exception would leave the guard up and later selections would be
        // refused.
        _selecting = false;
        throw;
    }
    _selecting = false;
}

bool EventSystem::RaycastComesFirst(const RaycastResult& a, const RaycastResult& b) {
    if (a.module != b.module && a.module != nullptr && b.module != nullptr) {
        const Camera* ca = a.module->eventCamera();
        const Camera* cb = b.module->eventCamera();
        if ((ca == nullptr) != (cb == nullptr))
            return ca == nullptr;
        // Two overlays with priorities 10 and 0 put the 10 first; equal priorities fall through to
        // the layer rules.
        if (ca == nullptr && a.module->sortOrderPriority() != b.module->sortOrderPriority())
            return a.module->sortOrderPriority() > b.module->sortOrderPriority();
        if (ca != nullptr && ca != cb && ca->depth() != cb->depth())
            return ca->depth() > cb->depth();
    }
    if (a.sortingLayer != b.sortingLayer)
        return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder)
        return a.sortingOrder > b.sortingOrder;
    // Depth counts within one canvas, so it is not compared across raycasters.
    if (a.module == b.module && a.depth != b.depth)
        return a.depth > b.depth;
    if (a.distance != b.distance)
        return a.distance < b.distance;
    return a.index < b.index;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    // A copy, since a raycast may enable or disable raycasters and so change the shared list
    // during the loop.
    const std::vector<BaseRaycaster*> raycasters = BaseRaycaster::ActiveRaycasters();
    for (BaseRaycaster* raycaster : raycasters) {
        if (raycaster == nullptr || !raycaster->isActiveAndEnabled())
            continue;
        const std::size_t first = results.size();
        raycaster->Raycast(eventData, results);
        // Positions run on across raycasters: if the first adds two hits, the next starts at 2.
        // This makes the last tie-break follow the order of enabling.
        for (std::size_t i = first; i < results.size(); ++i)
            results[i].index = static_cast<float>(i);
    }
    std::stable_sort(results.begin(), results.end(), &EventSystem::RaycastComesFirst);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = _module.GetPointerData(pointerId);
    return data != nullptr && data->pointerEnter.IsAlive();
}

void EventSystem::SetPointerSource(PointerSource source) {
    _source = std::move(source);
}

bool EventSystem::ProcessPointers(const std::vector<PointerInput>& pointers) {
    for (BaseRaycaster* raycaster : BaseRaycaster::ActiveRaycasters())
        raycaster->Invalidate();
    // Pointers go first, so an object selected by a press in this pass gets its update in the same
    // pass.
    _module.Process(*this, pointers);
    if (Ref<SceneObject> selected = currentSelectedGameObject()) {
        BaseEventData data(this);
        ExecuteEvents::Execute(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
        return data.used();
    }
    return false;
}

bool EventSystem::SendSubmit() {
    BaseEventData data(this);
    return ExecuteEvents::Execute(currentSelectedGameObject(), data, &ISubmitHandler::OnSubmit);
}

bool EventSystem::SendCancel() {
    BaseEventData data(this);
    return ExecuteEvents::Execute(currentSelectedGameObject(), data, &ICancelHandler::OnCancel);
}

bool EventSystem::SendMove(const Vector2& moveVector) {
    AxisEventData data(this);
    data.moveVector = moveVector;
    if (moveVector.sqrMagnitude() > 0.0f) {
        // The larger component decides and a tie counts as vertical: (0.5, -0.2) is Right, (1, 1)
        // is Up. A zero vector is still sent, with None.
        if (std::abs(moveVector.x) > std::abs(moveVector.y))
            data.moveDir = moveVector.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
        else
            data.moveDir = moveVector.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
    }
    return ExecuteEvents::Execute(currentSelectedGameObject(), data, &IMoveHandler::OnMove);
}

void EventSystem::Tick() {
    _frame.clear();
    if (_source)
        _source(_frame);
    else
        detail::ReadInputPointers(_frame, _module.GetPointerData(PointerEventData::kMouseLeftId) != nullptr);
    // A selection that used the frame's keys (a focused input field) takes no navigation.
    const bool keysUsed = ProcessPointers(_frame);
    // A custom source replaces the input library altogether, so its keys must not steer the
    // selection either.
    if (_sendNavigationEvents && !keysUsed && !_source)
        detail::SendInputNavigation(*this);
}

void EventSystem::OnEnable() {
    std::vector<EventSystem*>& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
    World* world = World::TryCurrent();
    // One hook serves all systems, since it asks for the current one when it runs; a hook per
    // system would tick the current one several times a frame.
    if (world != nullptr && HookToken().expired()) {
        // The input state samples in its own input hook, which must run first.
        Input::EnsureAttached();
        auto token = std::make_shared<int>(0);
        world->AddHook(WorldHook::Input, [token] {
            if (EventSystem* system = EventSystem::current())
                system->Tick();
        });
        HookToken() = token;
    }
}

void EventSystem::OnDisable() {
    // The selection outlives a disable, since _selected is left alone here.
    _module.Clear();
    std::vector<EventSystem*>& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void EventSystem::Start() {
    // A selection made before Start wins over the configured first one.
    if (_firstSelected.IsAlive() && !_selected.IsAlive())
        SetSelectedGameObject(_firstSelected);
}

} // namespace engine
