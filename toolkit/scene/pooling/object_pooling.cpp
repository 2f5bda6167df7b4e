/*
 * Reuses scene objects by keeping stored instances in one queue per template, keyed by the
 * instance id of the template's scene object. Spawning takes the oldest live entry or instantiates
 * the template, then records the template on the instance's marker component; storing through a
 * marker reads that record to find the right queue. A single host behaviour owns the queues and
 * runs a repeating routine that drops destroyed entries and pools whose template is gone. Markers
 * register themselves by scene object id in Awake and leave in OnDestroy. Nothing here activates
 * or deactivates an instance, so that is up to the callers or the listeners of the marker events.
 */
#include "toolkit/scene/pooling/object_pooling.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/ref_field.h"
#include "foundation/scene/scene_object_utils.h"

#include <unordered_map>
#include <utility>

namespace Kestrov::Pooling {

namespace {

// A function-local static is built on first use, so it does not depend on the initialization order
// of other source files.
engine::Ref<ObjectPooling>& HostSlot() {
    static engine::Ref<ObjectPooling> host;
    return host;
}

int& DefaultCapacility() {
    static int value = ObjectPooling::kInitialCapacility;
    return value;
}

// Keyed by the instance id of the marker's scene object, not of the marker itself.
std::unordered_map<std::uint32_t, engine::Ref<ObjectPoolingInstance>>& Markers() {
    static std::unordered_map<std::uint32_t, engine::Ref<ObjectPoolingInstance>> markers;
    return markers;
}

// A null block is an empty reference; a block with a null object is a reference whose object has
// been destroyed.
bool IsLive(engine::detail::ObjectArg object) {
    return object.Block() != nullptr && object.Block()->object != nullptr;
}

} // namespace

// ObjectPooling

ObjectPooling::ObjectPooling() = default;
ObjectPooling::~ObjectPooling() = default;

void ObjectPooling::Reflect(engine::TypeBuilder<ObjectPooling>& type) {
    type.Base<engine::Behaviour>();
}

engine::Ref<ObjectPooling> ObjectPooling::Instance() {
    if (!HostSlot()) {
        const engine::Ref<engine::SceneObject> host = engine::SceneObject::Create(kHostName);
        // The new host's Awake records it (and replaces a destroyed or missing one).
        SetInstance(host->AddComponent<ObjectPooling>());
    }
    return HostSlot();
}

// The newest host wins: a different live one is destroyed with its whole scene object. Passing the
// current host again changes nothing, which matters because Instance() calls this after Awake has
// already done so.
void ObjectPooling::SetInstance(const engine::Ref<ObjectPooling>& value) {
    engine::Ref<ObjectPooling>& current = HostSlot();
    if (value != current && current.IsAlive())
        engine::Object::Destroy(&current->sceneObject());
    current = value;
}

bool ObjectPooling::HasInstance() {
    return HostSlot().IsAlive();
}

int ObjectPooling::DefaultPoolCapacility() noexcept {
    return DefaultCapacility();
}

// Negative values become 0, so -5 is stored as 0. Existing pools keep their capacity; the default
// is read only when Store creates a pool.
void ObjectPooling::SetDefaultPoolCapacility(int value) noexcept {
    DefaultCapacility() = value < 0 ? 0 : value;
}

// Forgets the host without destroying it. The marker registry is separate and has its own reset.
void ObjectPooling::ResetStatics() {
    HostSlot().Reset();
    DefaultCapacility() = kInitialCapacility;
}

engine::Ref<engine::SceneObject> ObjectPooling::GetSceneObjectFrom(engine::detail::ObjectArg other) {
    return EngineExtension::SceneObjectUtils::GetSceneObjectFrom(other);
}

// The returned pointer is good only until that pool is erased, so callers use it at once and do
// not keep it.
const ObjectPooling::Pool* ObjectPooling::FindPool(engine::detail::ObjectArg templ) const {
    const engine::Ref<engine::SceneObject> key = GetSceneObjectFrom(templ);
    if (!key)
        return nullptr;
    const auto found = dictPool.find(key.InstanceId());
    return found == dictPool.end() ? nullptr : &found->second;
}

// Counts queue entries, including destroyed ones that neither a spawn nor CleanUp has removed yet.
int ObjectPooling::StorageCount(engine::detail::ObjectArg templ) const {
    const Pool* pool = FindPool(templ);
    return pool == nullptr ? 0 : static_cast<int>(pool->queue.size());
}

// Does nothing for a template that has no pool yet; it does not create one.
void ObjectPooling::SetPoolCapacility(engine::detail::ObjectArg templ, int capacility) {
    if (const Pool* pool = FindPool(templ))
        const_cast<Pool*>(pool)->queue.SetCapacility(capacility);
}

int ObjectPooling::GetPoolCapacility(engine::detail::ObjectArg templ) const {
    const Pool* pool = FindPool(templ);
    return pool == nullptr ? 0 : pool->queue.Capacility();
}

engine::Ref<engine::SceneObject> ObjectPooling::SpawnSceneObject(engine::detail::ControlBlock* templ, bool autoCreate) {
    const engine::Ref<engine::SceneObject> key = GetSceneObjectFrom(engine::Ref<engine::Object>::FromBlock(templ));
    if (!key)
        return {};
    engine::Ref<engine::SceneObject> instance;
    bool isNew = false;
    if (const auto found = dictPool.find(key.InstanceId()); found != dictPool.end()) {
        auto& queue = found->second.queue;
        // Takes entries from the front, discarding destroyed ones, until a live one turns up. With
        // two dead entries followed by A and B, three are popped, A is returned and B stays
        // queued.
        for (std::size_t n = queue.size(); n > 0 && !instance; --n) {
            engine::Ref<engine::SceneObject> entry = std::move(queue.front());
            queue.pop_front();
            if (entry)
                instance = std::move(entry);
        }
    }
    if (!instance) {
        dictPool.erase(key.InstanceId());
        instance = engine::Instantiate(key);
        isNew = true;
        if (!instance)
            return {};
    }
    // The registry is tried first; the component search covers an active object whose marker is
    // not registered. A marker is added only to a new instance and only with autoCreate, so an
    // instance can be returned without one and then raises no event.
    engine::Ref<ObjectPoolingInstance> marker = ObjectPoolingInstance::GetInstanceOn(instance);
    if (!marker)
        marker = instance->GetComponent<ObjectPoolingInstance>();
    if (isNew && !marker && autoCreate)
        marker = instance->AddComponent<ObjectPoolingInstance>();
    if (marker) {
        // Set before the event so that listeners can already read the template, and so that a
        // later SelfStore knows which pool to use.
        marker->_referencedTemplate = key;
        marker->_onInstanceSpawned.Invoke(marker);
    }
    return instance;
}

// Returns false without taking the instance when either argument is empty or destroyed, or when
// the pool refuses it; the caller then still has to deal with it. The marker is optional and only
// serves to raise events.
bool ObjectPooling::Store(engine::detail::ObjectArg templ, engine::detail::ObjectArg instance) {
    if (!IsLive(templ) || !IsLive(instance))
        return false;
    const engine::Ref<engine::SceneObject> key = GetSceneObjectFrom(templ);
    const engine::Ref<engine::SceneObject> entry = GetSceneObjectFrom(instance);
    if (!key || !entry)
        return false;
    const engine::Ref<ObjectPoolingInstance> marker = ObjectPoolingInstance::GetInstanceOn(instance);
    // The first store for a template creates its pool. The capacity is set only then, so a value
    // given later through SetPoolCapacity is not overwritten by further stores.
    auto [found, added] = dictPool.try_emplace(key.InstanceId());
    Pool& pool = found->second;
    if (added) {
        pool.key = key;
        pool.queue.SetCapacility(DefaultPoolCapacility());
    }
    if (static_cast<int>(pool.queue.size()) > pool.queue.Capacility()) {
        if (marker)
            marker->_onInstanceFailedToStore.Invoke(marker);
        return false;
    }
    pool.queue.push_back(entry);
    if (marker)
        marker->_onInstanceStored.Invoke(marker);
    return true;
}

// A marker with no recorded template, or whose template has been destroyed, passes an empty
// template on, and the store returns false.
bool ObjectPooling::Store(const engine::Ref<ObjectPoolingInstance>& marker) {
    if (!marker)
        return false;
    return Instance()->Store(marker->ReferencedTemplate(), marker);
}

bool ObjectPooling::TryStore(engine::detail::ObjectArg instance) {
    return Store(ObjectPoolingInstance::GetInstanceOn(instance));
}

// Each entry leaves the queue before it is destroyed, so the pool ends up empty; entries already
// destroyed are just dropped.
void ObjectPooling::DestroyLiveEntries(Pool& pool) {
    while (!pool.queue.empty()) {
        const engine::Ref<engine::SceneObject> entry = std::move(pool.queue.front());
        pool.queue.pop_front();
        if (entry)
            engine::Object::Destroy(entry);
    }
}

// Without destroyAllPooledObjects the queued instances are only forgotten: this call does not
// destroy them, and the pool no longer hands them out.
void ObjectPooling::ClearPool(engine::detail::ObjectArg templ, bool destroyAllPooledObjects) {
    const engine::Ref<engine::SceneObject> key = GetSceneObjectFrom(templ);
    if (!key)
        return;
    const auto found = dictPool.find(key.InstanceId());
    if (found == dictPool.end())
        return;
    if (destroyAllPooledObjects)
        DestroyLiveEntries(found->second);
    dictPool.erase(found);
}

void ObjectPooling::ClearPool(bool destroyAllPooledObjects) {
    if (destroyAllPooledObjects) {
        for (auto& [id, pool] : dictPool)
            DestroyLiveEntries(pool);
    }
    dictPool.clear();
}

// The host has to survive scene loads because it holds the queues for all templates.
void ObjectPooling::Awake() {
    engine::Object::DontDestroyOnLoad(&sceneObject());
    SetInstance(engine::Ref<ObjectPooling>(this));
}

// Starts the next pass once the last one has ended; isCleaningUp stays set through the wait in
// CleanUp, so delayInterval spaces the passes.
void ObjectPooling::Update() {
    if (!isCleaningUp)
        StartRoutine(CleanUp(engine::Ref<ObjectPooling>(this)));
}

engine::Routine ObjectPooling::CleanUp(engine::Ref<ObjectPooling> host, float delayInterval) {
    host->isCleaningUp = true;
    if (!host->dictPool.empty()) {
        // Works from a copy of the ids and looks each one up again, so no map iterator is held
        // from one pool to the next.
        std::vector<std::uint32_t> keys;
        keys.reserve(host->dictPool.size());
        for (const auto& [id, pool] : host->dictPool)
            keys.push_back(id);
        std::vector<engine::Ref<engine::SceneObject>>& scratch = host->_scratch;
        for (const std::uint32_t id : keys) {
            const auto found = host->dictPool.find(id);
            if (found == host->dictPool.end() || found->second.queue.empty())
                continue;
            auto& queue = found->second.queue;
            scratch.clear();
            // Live entries pass through the scratch list and back in the same order, so A, dead, B
            // becomes A, B and the oldest is still spawned first. The list is a member so that its
            // storage is reused between pools.
            for (auto& entry : queue) {
                if (entry)
                    scratch.push_back(std::move(entry));
            }
            queue.clear();
            for (auto& entry : scratch)
                queue.push_back(std::move(entry));
            scratch.clear();
        }
    }
    co_await engine::WaitSecondsRealtime{delayInterval};
    // Removes pools whose template has been destroyed. Instances still queued there are let go,
    // not destroyed.
    std::erase_if(host->dictPool, [](const auto& item) { return !item.second.key.IsAlive(); });
    host->isCleaningUp = false;
}

// ObjectPoolingInstance

ObjectPoolingInstance::ObjectPoolingInstance() = default;
ObjectPoolingInstance::~ObjectPoolingInstance() = default;

void ObjectPoolingInstance::Reflect(engine::TypeBuilder<ObjectPoolingInstance>& type) {
    type.Base<engine::Behaviour>()
        .Field("_onInstanceSpawned", &ObjectPoolingInstance::_onInstanceSpawned)
        .Field("_onInstanceStored", &ObjectPoolingInstance::_onInstanceStored)
        .Field("_onInstanceFailedToStore", &ObjectPoolingInstance::_onInstanceFailedToStore)
        .Method("SelfStore", &ObjectPoolingInstance::SelfStore)
        .Method("StoreThisInstance", &ObjectPoolingInstance::StoreThisInstance)
        .Method("StoreOrDestroyThisInstance", &ObjectPoolingInstance::StoreOrDestroyThisInstance)
        .Method("StoreInstance", &ObjectPoolingInstance::StoreInstance);
}

// Empties the registry without raising OnInstanceDeregistered.
void ObjectPoolingInstance::ResetStatics() {
    Markers().clear();
}

engine::Ref<ObjectPoolingInstance>
ObjectPoolingInstance::GetInstanceOnSceneObject(const engine::SceneObject& sceneObject) {
    const auto found = Markers().find(sceneObject.GetInstanceId());
    if (found != Markers().end() && found->second)
        return found->second;
    // Markers register in Awake, which may not have run on an inactive object, so the component is
    // searched for directly. An active object without a registered marker gives an empty result.
    if (!sceneObject.ActiveInHierarchy())
        return sceneObject.GetComponent<ObjectPoolingInstance>();
    return {};
}

engine::Ref<ObjectPoolingInstance> ObjectPoolingInstance::GetInstanceOn(engine::detail::ObjectArg object) {
    if (!IsLive(object))
        return {};
    engine::Object* target = object.Block()->object;
    if (auto* sceneObject = dynamic_cast<engine::SceneObject*>(target))
        return GetInstanceOnSceneObject(*sceneObject);
    // Tested before the general component case, so a marker is returned as itself even when it is
    // not the one registered for its scene object.
    if (auto* marker = dynamic_cast<ObjectPoolingInstance*>(target))
        return marker;
    if (auto* component = dynamic_cast<engine::Component*>(target))
        return GetInstanceOnSceneObject(component->sceneObject());
    return {};
}

// Clears a reference to a destroyed template, so callers get either a live template or an empty
// reference.
engine::Ref<engine::SceneObject> ObjectPoolingInstance::ReferencedTemplate() {
    if (_referencedTemplate.IsSet() && !_referencedTemplate.IsAlive())
        _referencedTemplate.Reset();
    return _referencedTemplate;
}

// Goes through Instance(), so a host is created if none exists.
bool ObjectPoolingInstance::SelfStore() {
    return ObjectPooling::Instance()->Store(engine::Ref<ObjectPoolingInstance>(this));
}

void ObjectPoolingInstance::StoreThisInstance() {
    (void)SelfStore();
}

// Destroys the whole scene object when the store fails, for instance because the template is gone
// or the pool is full.
void ObjectPoolingInstance::StoreOrDestroyThisInstance() {
    if (!SelfStore())
        engine::Object::Destroy(&sceneObject());
}

void ObjectPoolingInstance::StoreInstance(const engine::Ref<ObjectPoolingInstance>& other) {
    if (other)
        (void)other->SelfStore();
}

void ObjectPoolingInstance::Awake() {
    Register(*this);
}

void ObjectPoolingInstance::OnDestroy() {
    Deregister(*this);
}

void ObjectPoolingInstance::Register(ObjectPoolingInstance& marker) {
    // The first marker registered for a scene object keeps the entry; a second one on the same
    // object does not replace it.
    Markers().try_emplace(marker.sceneObject().GetInstanceId(), engine::Ref<ObjectPoolingInstance>(&marker));
    OnInstanceRegistered.Invoke(engine::Ref<ObjectPoolingInstance>(&marker));
}

void ObjectPoolingInstance::Deregister(ObjectPoolingInstance& marker) {
    const auto found = Markers().find(marker.sceneObject().GetInstanceId());
    // Only the marker that holds the entry may remove it. If M1 is registered and a second marker
    // M2 on the same object is destroyed, M1 stays registered and no event is raised.
    if (found == Markers().end() || found->second != engine::Ref<ObjectPoolingInstance>(&marker))
        return;
    Markers().erase(found);
    OnInstanceDeregistered.Invoke(engine::Ref<ObjectPoolingInstance>(&marker));
}

} // namespace Kestrov::Pooling
