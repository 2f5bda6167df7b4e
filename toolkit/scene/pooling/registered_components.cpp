/*
 * Keeps a process-wide index of live components by scene object, by registered type and by
 * component id, and tells listeners when entries come and go. Register fills the three maps and
 * DeregisterLocked empties them, both under one recursive mutex, so they always describe the same
 * registrations. The host behaviour repeats a clean-up pass that removes components destroyed
 * without being deregistered. ComponentTracker feeds the index from a list of its own, registering
 * on enable and deregistering on disable.
 */
#include "toolkit/scene/pooling/registered_components.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace Kestrov::Pooling {

namespace {

using ComponentRef = engine::Ref<engine::Component>;
using ComponentSet = std::unordered_map<std::uint32_t, ComponentRef>; // by instance id

// One entry per type used at registration. It is erased with its last component, so an entry that
// exists has at least one.
struct RegisteredComponentInfo {
    const ComponentType* type = nullptr;
    ComponentSet components;
    ComponentRef singleton;
};

// The reverse index that makes removal possible from a component id alone. The owner's id is
// stored because a destroyed component can no longer be asked for its scene object.
struct Registration {
    ComponentRef component;
    std::uint32_t sceneObjectId = 0;
    std::unordered_set<std::type_index> types;
};

// The mutex is recursive because visitors, and listeners raised by the clean-up pass, run while it
// is held and may call back into the registry on the same thread.
struct Registry {
    std::recursive_mutex syncRootStatic;
    std::unordered_map<std::uint32_t, ComponentSet> dictAllComponents; // by scene object id
    std::unordered_map<std::type_index, RegisteredComponentInfo> dictRegisteredComponents;
    std::unordered_map<std::uint32_t, Registration> dictComponentAndTypes; // by component id
    engine::Ref<RegisteredComponents> instance;
};

Registry& State() {
    static Registry registry;
    return registry;
}

// Listener lists with their own lock, so that subscribing is safe from any thread.
class Notification {
public:
    // Tokens count up from 1 and Clear does not restart them, so an old token cannot remove a
    // listener added later.
    std::uint64_t Add(RegisteredComponents::ComponentEvent listener) {
        std::lock_guard lock(_mutex);
        _listeners.emplace_back(++_next, std::make_shared<RegisteredComponents::ComponentEvent>(std::move(listener)));
        return _next;
    }
    void Remove(std::uint64_t token) {
        std::lock_guard lock(_mutex);
        std::erase_if(_listeners, [token](const auto& entry) { return entry.first == token; });
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _listeners.clear();
    }
    // Calls a snapshot with the mutex released, so a listener may add or remove listeners without
    // deadlocking on the non-recursive lock. The shared pointers keep each function alive until
    // the round ends; one removed meanwhile can therefore still be called once more.
    void Raise(const ComponentRef& component) {
        std::vector<std::shared_ptr<RegisteredComponents::ComponentEvent>> snapshot;
        {
            std::lock_guard lock(_mutex);
            for (const auto& entry : _listeners)
                snapshot.push_back(entry.second);
        }
        for (const auto& listener : snapshot)
            (*listener)(component);
    }

private:
    std::mutex _mutex;
    std::uint64_t _next = 0;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<RegisteredComponents::ComponentEvent>>> _listeners;
};

Notification& OnRegistered() {
    static Notification n;
    return n;
}
Notification& OnDeregistered() {
    static Notification n;
    return n;
}

} // namespace

RegisteredComponents::RegisteredComponents() = default;
RegisteredComponents::~RegisteredComponents() = default;

void RegisteredComponents::Reflect(engine::TypeBuilder<RegisteredComponents>& type) {
    type.Base<engine::Behaviour>();
}

// Empties the maps without raising deregistered events, then drops the listeners as well.
void RegisteredComponents::ResetStatics() {
    Registry& state = State();
    std::lock_guard lock(state.syncRootStatic);
    state.dictAllComponents.clear();
    state.dictRegisteredComponents.clear();
    state.dictComponentAndTypes.clear();
    state.instance.Reset();
    OnRegistered().Clear();
    OnDeregistered().Clear();
}

// Makes the host on first use. Code that only wants to know whether one exists should call
// HasInstance, which creates nothing.
engine::Ref<RegisteredComponents> RegisteredComponents::Instance() {
    Registry& state = State();
    if (!state.instance) {
        const engine::Ref<engine::SceneObject> host = engine::SceneObject::Create(kHostName);
        state.instance = host->AddComponent<RegisteredComponents>();
    }
    return state.instance;
}

bool RegisteredComponents::HasInstance() {
    return State().instance.IsAlive();
}

std::uint64_t RegisteredComponents::AddComponentRegistered(ComponentEvent listener) {
    return OnRegistered().Add(std::move(listener));
}
std::uint64_t RegisteredComponents::AddComponentDeregistered(ComponentEvent listener) {
    return OnDeregistered().Add(std::move(listener));
}
void RegisteredComponents::RemoveComponentRegistered(std::uint64_t token) {
    OnRegistered().Remove(token);
}
void RegisteredComponents::RemoveComponentDeregistered(std::uint64_t token) {
    OnDeregistered().Remove(token);
}

// Adds a component under one type and returns true when anything new was recorded. Registering it
// as A and then as B returns true and raises the event both times; a second call with B returns
// false and stays silent. Refused outright when not in play mode.
bool RegisteredComponents::Register(const ComponentType* type, const ComponentRef& component, bool isSingleton) {
    if (type == nullptr || !component || !engine::PlayMode::IsPlaying())
        return false;
    bool changed = false;
    {
        Registry& state = State();
        std::lock_guard lock(state.syncRootStatic);
        (void)Instance();
        const std::uint32_t id = component.InstanceId();
        const std::uint32_t ownerId = component->sceneObject().GetInstanceId();
        // A component already known under another type keeps its first record, including the owner
        // id, and only gains a type below.
        auto [registration, added] = state.dictComponentAndTypes.try_emplace(id);
        if (added) {
            registration->second.component = component;
            registration->second.sceneObjectId = ownerId;
        }
        changed |= registration->second.types.insert(type->Index()).second;
        changed |= state.dictAllComponents[ownerId].try_emplace(id, component).second;
        RegisteredComponentInfo& info = state.dictRegisteredComponents[type->Index()];
        info.type = type;
        changed |= info.components.try_emplace(id, component).second;
        // The latest singleton registration wins, even if the component was already listed; that
        // change alone raises no event.
        if (isSingleton)
            info.singleton = component;
    }
    // Raised after the lock is released, so listeners do not hold up other threads that need the
    // registry.
    if (changed)
        OnRegistered().Raise(component);
    return changed;
}

// Removes a component from every map at once, whatever number of types it was registered under.
// The caller must hold the lock and raise the event itself, after a true result.
bool RegisteredComponents::DeregisterLocked(std::uint32_t componentId, const ComponentRef& component) {
    Registry& state = State();
    const auto found = state.dictComponentAndTypes.find(componentId);
    if (found == state.dictComponentAndTypes.end())
        return false;
    // Moved out before the erase, since the owner id and the type list are still needed to clean
    // the other two maps.
    const Registration registration = std::move(found->second);
    state.dictComponentAndTypes.erase(found);
    if (const auto set = state.dictAllComponents.find(registration.sceneObjectId);
        set != state.dictAllComponents.end()) {
        set->second.erase(componentId);
        if (set->second.empty())
            state.dictAllComponents.erase(set);
    }
    for (const std::type_index& type : registration.types) {
        const auto info = state.dictRegisteredComponents.find(type);
        if (info == state.dictRegisteredComponents.end())
            continue;
        info->second.components.erase(componentId);
        // Erasing the entry takes its singleton along; if other components remain, the singleton
        // is reset only when it was the one removed.
        if (info->second.components.empty()) {
            state.dictRegisteredComponents.erase(info);
        } else if (info->second.singleton == component) {
            info->second.singleton.Reset();
        }
    }
    return true;
}

// Raises one event per component, not one per type, and none when the component was not
// registered.
bool RegisteredComponents::Deregister(const ComponentRef& component) {
    if (!component.IsSet())
        return false;
    {
        Registry& state = State();
        std::lock_guard lock(state.syncRootStatic);
        if (!DeregisterLocked(component.InstanceId(), component))
            return false;
    }
    OnDeregistered().Raise(component);
    return true;
}

// An exact count of a non-interface type is a single lookup. For an interface, or when subtypes
// count too, the sets of all accepted types are added up, so a component registered under two
// accepted types counts as 2.
int RegisteredComponents::CountCore(const ComponentType& type, bool typeExact,
                                    bool (*isSubtype)(const ComponentType&)) {
    Registry& state = State();
    std::lock_guard lock(state.syncRootStatic);
    if (typeExact && !type.IsInterface()) {
        const auto found = state.dictRegisteredComponents.find(type.Index());
        return found == state.dictRegisteredComponents.end() ? 0 : static_cast<int>(found->second.components.size());
    }
    int count = 0;
    for (const auto& [index, info] : state.dictRegisteredComponents) {
        if (info.type != nullptr && isSubtype(*info.type))
            count += static_cast<int>(info.components.size());
    }
    return count;
}

// An entry for the type itself settles the answer, even if its singleton is unset. The inherited
// search runs only for a type without an entry and returns the first live match in the map's
// unspecified order.
ComponentRef RegisteredComponents::SingletonCore(const ComponentType& type, bool checkAllInherited,
                                                 bool (*isT)(const ComponentRef&)) {
    Registry& state = State();
    std::lock_guard lock(state.syncRootStatic);
    if (const auto found = state.dictRegisteredComponents.find(type.Index());
        found != state.dictRegisteredComponents.end())
        return found->second.singleton;
    if (checkAllInherited) {
        for (const auto& [index, info] : state.dictRegisteredComponents) {
            if (info.singleton.IsAlive() && isT(info.singleton))
                return info.singleton;
        }
    }
    return {};
}

// Visits the components of one scene object until the visitor returns false. The registry lock
// stays held throughout, so other threads wait for the visitor to finish.
void RegisteredComponents::WalkSceneObject(const engine::Ref<engine::SceneObject>& sceneObject,
                                           const std::function<bool(const ComponentRef&)>& visit) {
    if (!sceneObject)
        return;
    Registry& state = State();
    std::lock_guard lock(state.syncRootStatic);
    const auto found = state.dictAllComponents.find(sceneObject.InstanceId());
    if (found == state.dictAllComponents.end())
        return;
    // A copy: the visitor may be user code that touches other scene objects' sets.
    const ComponentSet set = found->second;
    for (const auto& [id, component] : set) {
        if (!visit(component))
            return;
    }
}

// Walks the live maps, not a copy, so the visitor must not register or deregister anything: that
// could invalidate the iterators in use. GatherAll gives a list that can be used freely after the
// lock is gone.
void RegisteredComponents::WalkAll(const std::function<void(const ComponentRef&)>& visit) {
    Registry& state = State();
    std::lock_guard lock(state.syncRootStatic);
    for (const auto& [sceneObjectId, set] : state.dictAllComponents) {
        for (const auto& [id, component] : set)
            visit(component);
    }
}

std::vector<ComponentRef> RegisteredComponents::GatherAll() {
    std::vector<ComponentRef> gathered;
    WalkAll([&](const ComponentRef& component) {
        if (component)
            gathered.push_back(component);
    });
    return gathered;
}

// The flag keeps passes from overlapping; a new one can start only after the previous one has
// finished its wait.
void RegisteredComponents::Update() {
    if (!isCleaningUp)
        StartRoutine(CleanUp(engine::Ref<RegisteredComponents>(this), 0.1f));
}

// Takes the host as a Ref by value, which the coroutine frame keeps across the wait.
engine::Routine RegisteredComponents::CleanUp(engine::Ref<RegisteredComponents> host, float delay) {
    host->isCleaningUp = true;
    {
        Registry& state = State();
        std::lock_guard lock(state.syncRootStatic);
        // Collected first because DeregisterLocked erases from the very map being walked here.
        std::vector<std::pair<std::uint32_t, ComponentRef>> destroyed;
        for (const auto& [id, registration] : state.dictComponentAndTypes) {
            if (!registration.component.IsAlive())
                destroyed.emplace_back(id, registration.component);
        }
        for (const auto& [id, component] : destroyed) {
            // These events are raised with the registry lock held, unlike those from Deregister.
            if (DeregisterLocked(id, component))
                OnDeregistered().Raise(component);
        }
    }
    // The block above has closed by now, so the lock is not held while the routine is suspended.
    co_await engine::WaitSecondsRealtime{delay};
    host->isCleaningUp = false;
}

// ComponentTracker

ComponentTracker::ComponentTracker() = default;
ComponentTracker::~ComponentTracker() = default;

void ComponentTracker::Reflect(engine::TypeBuilder<ComponentTracker>& type) {
    type.Base<engine::Behaviour>()
        .Field("trackingComponent", &ComponentTracker::trackingComponent)
        .Field("_onlyRegisterEnabledBehaviour", &ComponentTracker::_onlyRegisterEnabledBehaviour);
}

bool ComponentTracker::IsTracked(const ComponentRef& component) const {
    return std::find(currentlyTrackedComponent.begin(), currentlyTrackedComponent.end(), component) !=
           currentlyTrackedComponent.end();
}

// Ignores a component that is already tracked, so both lists stay free of duplicates. The
// component is registered straight away, without waiting for a Refresh.
void ComponentTracker::AddTrackingComponent(const ComponentRef& component) {
    if (!component || IsTracked(component))
        return;
    currentlyTrackedComponent.push_back(component);
    trackingComponent.push_back(component);
    RegisteredComponentsHelper::TriggerRegisterComponent(component, true);
}

// Deregisters first, then forgets the component in both lists, so that the next Refresh does not
// bring it back.
void ComponentTracker::RemoveTrackingComponent(const ComponentRef& component) {
    if (!component.IsSet() || !IsTracked(component))
        return;
    RegisteredComponents::Deregister(component);
    std::erase(currentlyTrackedComponent, component);
    std::erase(trackingComponent, component);
}

// Brings the registry in line with trackingComponent, which may have been changed from outside
// through its reflected field. Everything tracked so far is deregistered, then the list is
// registered anew without empty or repeated entries: A, A, empty, B ends as A, B.
void ComponentTracker::Refresh() {
    for (const ComponentRef& component : currentlyTrackedComponent) {
        if (component)
            RegisteredComponents::Deregister(component);
    }
    // Must be empty before the loop, as IsTracked searches this list to spot repeats.
    currentlyTrackedComponent.clear();
    for (const ComponentRef& component : trackingComponent) {
        if (!component || IsTracked(component))
            continue;
        currentlyTrackedComponent.push_back(component);
        RegisteredComponentsHelper::TriggerRegisterComponent(component, true);
    }
    // Writes the cleaned list back, so both lists match again.
    trackingComponent = currentlyTrackedComponent;
}

void ComponentTracker::OnEnable() {
    Refresh();
}

// Keeps both lists, so that the Refresh in OnEnable can register the same components again. Its
// own Deregister calls then find nothing and raise no event.
void ComponentTracker::OnDisable() {
    for (const ComponentRef& component : currentlyTrackedComponent)
        RegisteredComponents::Deregister(component);
}

// Applies an edited list at once only while a host is alive; otherwise the change waits for the
// next OnEnable.
void ComponentTracker::OnValidate() {
    if (RegisteredComponents::HasInstance())
        Refresh();
}

} // namespace Kestrov::Pooling
