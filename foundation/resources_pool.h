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

#include "foundation/collection_traits.h"
#include "foundation/fwd.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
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

    std::shared_ptr<const ConstructorFunc> _constructor;
    std::shared_ptr<const InitializerFunc> _initializer;
    FreeSet _listObjects;
    std::vector<typename FreeSet::node_type> _spareNodes;
    mutable std::recursive_mutex _syncRoot;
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
}

template <class T, class Hash>
T ResourcesPool<T, Hash>::NewInstance() {
    std::lock_guard lock(_syncRoot);
    if (!_listObjects.empty()) {
        auto node = _listObjects.extract(_listObjects.begin());
        T instance = std::move(node.value());
        node.value() = T{};
        _spareNodes.push_back(std::move(node));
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
    std::lock_guard lock(_syncRoot);
    if (_spareNodes.empty()) {
        _listObjects.insert(std::move(value));
        return;
    }
    auto node = std::move(_spareNodes.back());
    _spareNodes.pop_back();
    node.value() = std::move(value);
    auto result = _listObjects.insert(std::move(node));
    if (!result.inserted) {
        // Already free: the duplicate goes; its node is kept for the next push (no allocation, the
        // vector just gave this slot up).
        result.node.value() = T{};
        _spareNodes.push_back(std::move(result.node));
    }
}

template <class T, class Hash>
PooledResource<T, Hash> ResourcesPool<T, Hash>::UsingInstance() {
    return PooledResource<T, Hash>(this, NewInstance());
}

template <class T, class Hash>
std::size_t ResourcesPool<T, Hash>::FreeCount() const {
    std::lock_guard lock(_syncRoot);
    return _listObjects.size();
}

} // namespace Kestrov::Utilities
