#pragma once
// A process-wide pool of reusable instances of templates. One host behaviour, ObjectPooling, keeps one
// queue of stored instances per template scene object; an ObjectPoolingInstance marker on a pooled
// instance remembers its template and raises spawned / stored / failed-to-store events.
//
// Choices:
// - Pools are keyed by the template scene object's instance id (registries never key by address); the
//   entry keeps a Ref to the key so the compaction pass can tell a destroyed template.
// - The template operations take any Ref to a scene object or a component; the result of Spawn is the
//   instance's scene object, or its first component of the template's type.
// - A queue holds at most Capacility + 1 entries: the capacity test runs before the entry is added.
// - The compaction pass runs as a routine of the host: it drops destroyed entries at once, then waits
//   5 s of real time and drops the pools of destroyed templates.

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/scene_object.h"

#include <cstdint>
#include <deque>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Kestrov::Pooling {

class ObjectPoolingInstance;

class ObjectPooling : public engine::Behaviour {
public:
    static constexpr int kInitialCapacility = 50;
    static constexpr const char* kHostName = "Object Pooling";

    // The stored entries of one template, first in first out.
    template <class T>
    class PoolQueue : public std::deque<T> {
    public:
        int Capacility() const noexcept { return _capacility; }
        void SetCapacility(int value) noexcept { _capacility = value < 0 ? 0 : value; }

    private:
        std::int32_t _capacility = kInitialCapacility;
    };

    ObjectPooling();
    ~ObjectPooling() override;
    static void Reflect(engine::TypeBuilder<ObjectPooling>& type);

    // The live host, made on demand on a scene object "Object Pooling". Never unset.
    static engine::Ref<ObjectPooling> Instance();
    // A different host replaces the current one, whose scene object is destroyed.
    static void SetInstance(const engine::Ref<ObjectPooling>& value);
    static bool HasInstance();
    static int DefaultPoolCapacility() noexcept;
    static void SetDefaultPoolCapacility(int value) noexcept;

    static engine::Ref<engine::SceneObject> GetSceneObjectFrom(engine::detail::ObjectArg other);

    int StorageCount(engine::detail::ObjectArg templ) const;
    void SetPoolCapacility(engine::detail::ObjectArg templ, int capacility);
    int GetPoolCapacility(engine::detail::ObjectArg templ) const;

    // An instance of the template: a stored one when a live one is queued, else a new copy.
    template <class T>
    engine::Ref<T> Spawn(const engine::Ref<T>& templ, bool autoCreatePoolingInstance = false) {
        const engine::Ref<engine::SceneObject> instance = SpawnSceneObject(templ.Block(), autoCreatePoolingInstance);
        if (!instance)
            return {};
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            return instance;
        } else {
            static_assert(std::is_base_of_v<engine::Component, T>, "Spawn takes a scene object or a component");
            return instance->GetComponent<T>();
        }
    }

    bool Store(engine::detail::ObjectArg templ, engine::detail::ObjectArg instance);
    bool Store(const engine::Ref<ObjectPoolingInstance>& marker);
    bool TryStore(engine::detail::ObjectArg instance);

    void ClearPool(engine::detail::ObjectArg templ, bool destroyAllPooledObjects = false);
    void ClearPool(bool destroyAllPooledObjects = false);

    // The number of templates with a pool.
    int PoolCount() const noexcept { return static_cast<int>(dictPool.size()); }
    // A clean-up pass is running.
    bool IsCleaningUp() const noexcept { return isCleaningUp; }

    // Forgets the host and the default capacity.
    static void ResetStatics();

protected:
    void Awake() override;
    void Update() override;

private:
    struct Pool {
        engine::Ref<engine::SceneObject> key;
        PoolQueue<engine::Ref<engine::SceneObject>> queue;
    };

    engine::Ref<engine::SceneObject> SpawnSceneObject(engine::detail::ControlBlock* templ, bool autoCreate);
    const Pool* FindPool(engine::detail::ObjectArg templ) const;
    static engine::Routine CleanUp(engine::Ref<ObjectPooling> host, float delayInterval = 5.0f);
    static void DestroyLiveEntries(Pool& pool);

    std::unordered_map<std::uint32_t, Pool> dictPool;
    std::vector<engine::Ref<engine::SceneObject>> _scratch;
    bool isCleaningUp = false;
};

class ObjectPoolingInstance : public engine::Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    class OnInstanceEvent : public engine::SceneEvent<engine::Ref<ObjectPoolingInstance>> {};

    ObjectPoolingInstance();
    ~ObjectPoolingInstance() override;
    static void Reflect(engine::TypeBuilder<ObjectPoolingInstance>& type);

    static inline engine::Signal<engine::Ref<ObjectPoolingInstance>> OnInstanceRegistered;
    static inline engine::Signal<engine::Ref<ObjectPoolingInstance>> OnInstanceDeregistered;

    // The marker of a scene object (its registry entry, or, while it is inactive in the hierarchy and
    // so not yet registered, its marker component), of a component's scene object, or the component
    // itself when it is a marker. Unset for anything else or a destroyed object.
    static engine::Ref<ObjectPoolingInstance> GetInstanceOn(engine::detail::ObjectArg object);

    // A destroyed template reads as unset.
    engine::Ref<engine::SceneObject> ReferencedTemplate();
    void SetReferencedTemplate(const engine::Ref<engine::SceneObject>& value) { _referencedTemplate = value; }

    OnInstanceEvent& OnInstanceSpawned() noexcept { return _onInstanceSpawned; }
    OnInstanceEvent& OnInstanceStored() noexcept { return _onInstanceStored; }
    OnInstanceEvent& OnInstanceFailedToStore() noexcept { return _onInstanceFailedToStore; }

    bool SelfStore();
    void StoreThisInstance();
    void StoreOrDestroyThisInstance();
    void StoreInstance(const engine::Ref<ObjectPoolingInstance>& other);

    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class ObjectPooling;
    static engine::Ref<ObjectPoolingInstance> GetInstanceOnSceneObject(const engine::SceneObject& sceneObject);
    static void Register(ObjectPoolingInstance& marker);
    static void Deregister(ObjectPoolingInstance& marker);

    engine::Ref<engine::SceneObject> _referencedTemplate;
    OnInstanceEvent _onInstanceSpawned;
    OnInstanceEvent _onInstanceStored;
    OnInstanceEvent _onInstanceFailedToStore;
};

} // namespace Kestrov::Pooling
