#pragma once
// A thread-safe pool of reusable instances and the move-only handle that returns one at the end of
// a scope.
//
// T is what identifies an instance: usually a std::unique_ptr<X> (the pool owns the free instances,
// the caller owns one while it holds it) or a std::shared_ptr<X>; a raw pointer works when the caller
// owns the objects, and plain values work too. Free instances form a hash set of T, so an instance
// pushed twice is held once. The set recycles its nodes, so taking and pushing allocate nothing once
// the pool has seen its largest number of free instances.
//
// The lock is reentrant because the delegates run under it and may call back into the pool. Each
// call keeps its own reference to the delegate it runs, so a delegate may replace itself safely.
// The pool must outlive every handle taken from it.
//
// Move-only instances (std::unique_ptr) also go through a small per-thread cache in front of the lock:
// each has a single owner, so it cannot be free twice, and a thread that takes and returns instances
// touches no shared state. The initializer then runs outside the lock. FreeCount counts the shared
// set and the calling thread's cache. A thread's cached instances go back to the pool when the thread
// ends; when the pool ends first, its own thread's cache is emptied at once and other threads destroy
// theirs the next time they use a pool of the same type, or when they end (caches hold the pool only
// weakly, never by address). Copyable instances (shared or raw pointers, values) always go through
// the hash set under the lock, which holds a repeated push once.

#include "foundation/collections/collection_traits.h"
#include "foundation/fwd.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Kestrov::Utilities {

template <class T, class Hash>
class ResourcesPool {
public:
    using ConstructorFunc = std::function<T()>;
    using InitializerFunc = std::function<T(T)>;

    explicit ResourcesPool(ConstructorFunc constructor = {}, InitializerFunc initializer = {});
    ~ResourcesPool();
    ResourcesPool(const ResourcesPool&) = delete;
    ResourcesPool& operator=(const ResourcesPool&) = delete;

    ConstructorFunc Constructor() const;
    void SetConstructor(ConstructorFunc constructor);
    InitializerFunc Initializer() const;
    void SetInitializer(InitializerFunc initializer);

    // A free instance, else a constructed one, both passed through the initializer; else T's default.
    T NewInstance();
    // A missing value (null pointer, unset handle) is ignored; an instance already free stays once.
    void PushInstance(T value);
    PooledResource<T, Hash> UsingInstance();

    std::size_t FreeCount() const;

private:
    using FreeSet = std::unordered_set<T, Hash>;
    static constexpr bool kThreadCached = !std::is_copy_constructible_v<T>;
    static constexpr std::size_t kCacheCapacity = 64;

    // What a thread's cache may outlive the pool for: the shared set it hands instances back to.
    struct Shared {
        FreeSet listObjects;
        std::vector<typename FreeSet::node_type> spareNodes;
        std::recursive_mutex syncRoot;

        // Under syncRoot.
        void Push(T value) {
            if (spareNodes.empty()) {
                listObjects.insert(std::move(value));
                return;
            }
            auto node = std::move(spareNodes.back());
            spareNodes.pop_back();
            node.value() = std::move(value);
            auto result = listObjects.insert(std::move(node));
            if (!result.inserted) {
                // Already free: the duplicate goes; its node is kept for the next push (no
                // allocation, the vector just gave this slot up).
                result.node.value() = T{};
                spareNodes.push_back(std::move(result.node));
            }
        }
    };
    struct CacheEntry {
        std::uint64_t poolId = 0;
        std::weak_ptr<Shared> shared;
        std::vector<T> items;
        std::shared_ptr<const InitializerFunc> initializer;
        std::uint64_t delegateVersion = 0;
    };
    // One thread's caches for every pool of this type it has used.
    struct ThreadCaches {
        std::vector<CacheEntry> entries;
        ~ThreadCaches() {
            Last().poolId = 0;
            for (CacheEntry& entry : entries)
                GiveBack(entry);
        }
    };

    static ThreadCaches& Caches() {
        thread_local ThreadCaches caches;
        return caches;
    }
    // The entry used last, without the guarded access of `caches`; reset whenever the entries move.
    struct LastUsed {
        std::uint64_t poolId;
        CacheEntry* entry;
    };
    static LastUsed& Last() {
        thread_local LastUsed last{0, nullptr};
        return last;
    }
    static void GiveBack(CacheEntry& entry) {
        if (std::shared_ptr<Shared> shared = entry.shared.lock()) {
            std::lock_guard lock(shared->syncRoot);
            for (T& item : entry.items)
                shared->Push(std::move(item));
        }
        entry.items.clear();
    }
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    CacheEntry& Cache();
    T Initialize(T instance, CacheEntry& cache);

    const std::uint64_t _id = NextId();
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
    std::shared_ptr<const ConstructorFunc> _constructor;
    std::shared_ptr<const InitializerFunc> _initializer;
    // Bumped when the initializer changes, so caches pick up the new one.
    std::atomic<std::uint64_t> _delegateVersion{1};
    FreeSet& _listObjects = _shared->listObjects;
    std::recursive_mutex& _syncRoot = _shared->syncRoot;
};

// Returns its resource to its pool once, on Dispose or at the end of its scope. Move-only, so a
// resource cannot be returned twice through copies of one handle.
template <class T, class Hash>
class PooledResource {
public:
    PooledResource() = default;
    PooledResource(ResourcesPool<T, Hash>* pool, T resource) : _pool(pool), _resource(std::move(resource)) {}
    PooledResource(const PooledResource&) = delete;
    PooledResource& operator=(const PooledResource&) = delete;
    PooledResource(PooledResource&& other) noexcept
        : _pool(std::exchange(other._pool, nullptr)), _resource(std::move(other._resource)) {}
    PooledResource& operator=(PooledResource&& other) noexcept {
        if (this != &other) {
            Dispose();
            _pool = std::exchange(other._pool, nullptr);
            _resource = std::move(other._resource);
        }
        return *this;
    }
    ~PooledResource() { Dispose(); }

    const T& Resource() const { return _resource; }
    operator const T&() const { return _resource; }

    // The resource moves back into the pool; the handle no longer holds it afterwards.
    void Dispose() {
        if (_pool == nullptr)
            return;
        ResourcesPool<T, Hash>* pool = std::exchange(_pool, nullptr);
        pool->PushInstance(std::move(_resource));
    }

private:
    ResourcesPool<T, Hash>* _pool = nullptr;
    T _resource{};
};

template <class T, class Hash>
ResourcesPool<T, Hash>::ResourcesPool(ConstructorFunc constructor, InitializerFunc initializer) {
    SetConstructor(std::move(constructor));
    SetInitializer(std::move(initializer));
}

template <class T, class Hash>
ResourcesPool<T, Hash>::~ResourcesPool() {
    if constexpr (kThreadCached) {
        // This thread's instances end with the pool, as the shared ones do.
        ThreadCaches& caches = Caches();
        for (auto it = caches.entries.begin(); it != caches.entries.end(); ++it) {
            if (it->poolId == _id) {
                Last().poolId = 0;
                caches.entries.erase(it);
                break;
            }
        }
    }
}

template <class T, class Hash>
typename ResourcesPool<T, Hash>::CacheEntry& ResourcesPool<T, Hash>::Cache() {
    LastUsed& last = Last();
    if (last.poolId == _id)
        return *last.entry;
    ThreadCaches& caches = Caches();
    for (CacheEntry& entry : caches.entries) {
        if (entry.poolId == _id) {
            last = LastUsed{_id, &entry};
            return entry;
        }
    }
    // New here: drop the caches of pools that have ended meanwhile.
    std::erase_if(caches.entries, [](const CacheEntry& entry) { return entry.shared.expired(); });
    CacheEntry& entry = caches.entries.emplace_back();
    entry.poolId = _id;
    entry.shared = _shared;
    entry.items.reserve(kCacheCapacity);
    entry.delegateVersion = 0;
    last = LastUsed{_id, &entry};
    return entry;
}

template <class T, class Hash>
T ResourcesPool<T, Hash>::Initialize(T instance, CacheEntry& cache) {
    const std::uint64_t version = _delegateVersion.load(std::memory_order_acquire);
    if (cache.delegateVersion != version) {
        std::lock_guard lock(_syncRoot);
        cache.initializer = _initializer;
        cache.delegateVersion = version;
    }
    // Not a copy of the shared_ptr (its count is shared by every thread): the entry keeps the delegate
    // alive even when it replaces itself while it runs, and the entry is not touched afterwards.
    if (const InitializerFunc* initializer = cache.initializer.get())
        instance = (*initializer)(std::move(instance));
    return instance;
}

template <class T, class Hash>
typename ResourcesPool<T, Hash>::ConstructorFunc ResourcesPool<T, Hash>::Constructor() const {
    std::lock_guard lock(_syncRoot);
    return _constructor ? *_constructor : ConstructorFunc{};
}

template <class T, class Hash>
void ResourcesPool<T, Hash>::SetConstructor(ConstructorFunc constructor) {
    auto stored = constructor ? std::make_shared<const ConstructorFunc>(std::move(constructor)) : nullptr;
    std::lock_guard lock(_syncRoot);
    _constructor = std::move(stored);
}

template <class T, class Hash>
typename ResourcesPool<T, Hash>::InitializerFunc ResourcesPool<T, Hash>::Initializer() const {
    std::lock_guard lock(_syncRoot);
    return _initializer ? *_initializer : InitializerFunc{};
}

template <class T, class Hash>
void ResourcesPool<T, Hash>::SetInitializer(InitializerFunc initializer) {
    auto stored = initializer ? std::make_shared<const InitializerFunc>(std::move(initializer)) : nullptr;
    std::lock_guard lock(_syncRoot);
    _initializer = std::move(stored);
    _delegateVersion.fetch_add(1, std::memory_order_release);
}

template <class T, class Hash>
T ResourcesPool<T, Hash>::NewInstance() {
    if constexpr (kThreadCached) {
        CacheEntry& cache = Cache();
        if (!cache.items.empty()) {
            T instance = std::move(cache.items.back());
            cache.items.pop_back();
            return Initialize(std::move(instance), cache);
        }
    }
    std::lock_guard lock(_syncRoot);
    if (!_listObjects.empty()) {
        auto node = _listObjects.extract(_listObjects.begin());
        T instance = std::move(node.value());
        node.value() = T{};
        _shared->spareNodes.push_back(std::move(node));
        // An initializer that throws loses the instance it was given, as the pool promises nothing else.
        if (std::shared_ptr<const InitializerFunc> initializer = _initializer) {
            instance = (*initializer)(std::move(instance));
        }
        return instance;
    }
    if (std::shared_ptr<const ConstructorFunc> constructor = _constructor) {
        T instance = (*constructor)();
        if (std::shared_ptr<const InitializerFunc> initializer = _initializer) {
            instance = (*initializer)(std::move(instance));
        }
        return instance;
    }
    return T{};
}

template <class T, class Hash>
void ResourcesPool<T, Hash>::PushInstance(T value) {
    if (detail::IsMissing(value))
        return;
    if constexpr (kThreadCached) {
        CacheEntry& cache = Cache();
        if (cache.items.size() < kCacheCapacity) {
            cache.items.push_back(std::move(value));
            return;
        }
        // Full: the older half goes to the shared set, where other threads find it.
        std::lock_guard lock(_syncRoot);
        const std::size_t half = kCacheCapacity / 2;
        for (std::size_t i = 0; i < half; ++i)
            _shared->Push(std::move(cache.items[i]));
        cache.items.erase(cache.items.begin(), cache.items.begin() + static_cast<std::ptrdiff_t>(half));
        cache.items.push_back(std::move(value));
        return;
    }
    std::lock_guard lock(_syncRoot);
    _shared->Push(std::move(value));
}

template <class T, class Hash>
PooledResource<T, Hash> ResourcesPool<T, Hash>::UsingInstance() {
    return PooledResource<T, Hash>(this, NewInstance());
}

template <class T, class Hash>
std::size_t ResourcesPool<T, Hash>::FreeCount() const {
    std::size_t cached = 0;
    if constexpr (kThreadCached) {
        for (const CacheEntry& entry : Caches().entries) {
            if (entry.poolId == _id)
                cached = entry.items.size();
        }
    }
    std::lock_guard lock(_syncRoot);
    return _listObjects.size() + cached;
}

} // namespace Kestrov::Utilities
