#pragma once
// A thread-safe store of one value per name, created on demand, and the move-only handle that lets a
// scope take the value under a name and write it back when done.
//
// An empty name is the absent name: every operation answers false or the default for it at once.
// Entries are walked in ordinal order of their names. The lock is reentrant (the delegates and the
// ForEach action run under it and may call back in). The Constructor and Initializer properties are
// plain fields: set them before sharing the pool.
//
// An action given to ForEach must not add or remove entries of the same pool; if it does, the change
// stands and ForEach throws engine::InvalidOperationError before it takes another step, as a walk over
// a changed collection does. Replacing a stored value is not a change of the entries.

#include "engine/base/error.h"
#include "foundation/collections/collection_traits.h"
#include "foundation/fwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace Kestrov::Utilities {

template <class T>
class TaggedResourcesPool {
public:
    using ConstructorFunc = std::function<T()>;
    using InitializerFunc = std::function<T(T)>;

    explicit TaggedResourcesPool(ConstructorFunc constructor = {}, InitializerFunc initializer = {})
        : _constructor(std::move(constructor)), _initializer(std::move(initializer)) {}
    TaggedResourcesPool(const TaggedResourcesPool&) = delete;
    TaggedResourcesPool& operator=(const TaggedResourcesPool&) = delete;

    const ConstructorFunc& Constructor() const { return _constructor; }
    void SetConstructor(ConstructorFunc constructor) { _constructor = std::move(constructor); }
    const InitializerFunc& Initializer() const { return _initializer; }
    void SetInitializer(InitializerFunc initializer) { _initializer = std::move(initializer); }

    bool TryGetResources(std::string_view name, T& resources) const;
    bool Contains(std::string_view name) const;
    T GetResources(std::string_view name) const;
    // Stores a new value under a name not yet stored; false (and the default) when it is.
    bool TryCreateResources(std::string_view name, T& resources);
    // The created value, or the default when the name was already stored (not the stored value).
    T CreateResources(std::string_view name);
    // True whether the value was found or created; false only for the empty name.
    bool TryGetOrCreateResources(std::string_view name, T& resources);
    T GetOrCreateResources(std::string_view name);
    TaggedResources<T> UsingResources(std::string_view name);
    // Only overwrites: false and no change when the name is not stored or the value is missing.
    bool ReplaceResources(std::string_view name, const T& resources);
    bool RemoveResources(std::string_view name);
    void Clear();
    // Each stored value, in name order; the action gets a copy, so it may remove the entry it is given.
    void ForEach(const std::function<void(const T&)>& action) const;

    std::size_t Count() const;

private:
    ConstructorFunc _constructor;
    InitializerFunc _initializer;
    std::map<std::string, T, std::less<>> _dictResources;
    // Bumped whenever an entry is added or removed, so a walk notices a change made by its own action.
    std::uint64_t _version = 0;
    mutable std::recursive_mutex _lock;
};

// Holds the pool, a copy of the value and its name. Dispose (or the end of the scope) writes the
// value back under its name once, when the name is still stored and the value is present.
template <class T>
class TaggedResources {
public:
    TaggedResources() = default;
    TaggedResources(TaggedResourcesPool<T>* pool, std::string name, T resources)
        : _pool(pool), _resources(std::move(resources)), _name(std::move(name)) {}
    TaggedResources(const TaggedResources&) = delete;
    TaggedResources& operator=(const TaggedResources&) = delete;
    TaggedResources(TaggedResources&& other) noexcept
        : _pool(std::exchange(other._pool, nullptr)), _resources(std::move(other._resources)),
          _name(std::move(other._name)), _disposed(std::exchange(other._disposed, true)) {}
    TaggedResources& operator=(TaggedResources&& other) noexcept {
        if (this != &other) {
            if (_pool != nullptr)
                Dispose();
            _pool = std::exchange(other._pool, nullptr);
            _resources = std::move(other._resources);
            _name = std::move(other._name);
            _disposed = std::exchange(other._disposed, true);
        }
        return *this;
    }
    ~TaggedResources() {
        if (_pool != nullptr)
            Dispose();
    }

    T& Resources() { return _resources; }
    const T& Resources() const { return _resources; }
    const std::string& Name() const { return _name; }
    // Changes only the handle's copy; the pool sees it on Dispose.
    void ReplaceResources(T replacement) { _resources = std::move(replacement); }

    // A handle that never came from a pool cannot write back: that is misuse and throws.
    void Dispose() {
        if (_disposed)
            return;
        if (_pool == nullptr)
            throw engine::InvalidOperationError("The handle was not obtained from a pool.");
        _disposed = true;
        _pool->ReplaceResources(_name, _resources);
    }

private:
    TaggedResourcesPool<T>* _pool = nullptr;
    T _resources{};
    std::string _name;
    bool _disposed = false;
};

template <class T>
bool TaggedResourcesPool<T>::TryGetResources(std::string_view name, T& resources) const {
    resources = T{};
    if (name.empty())
        return false;
    std::lock_guard lock(_lock);
    auto found = _dictResources.find(name);
    if (found == _dictResources.end())
        return false;
    resources = found->second;
    return true;
}

template <class T>
bool TaggedResourcesPool<T>::Contains(std::string_view name) const {
    if (name.empty())
        return false;
    std::lock_guard lock(_lock);
    return _dictResources.find(name) != _dictResources.end();
}

template <class T>
T TaggedResourcesPool<T>::GetResources(std::string_view name) const {
    T resources{};
    TryGetResources(name, resources);
    return resources;
}

template <class T>
bool TaggedResourcesPool<T>::TryCreateResources(std::string_view name, T& resources) {
    resources = T{};
    if (name.empty())
        return false;
    std::lock_guard lock(_lock);
    if (_dictResources.find(name) != _dictResources.end())
        return false;
    // Copies, so a delegate that replaces itself while it runs does not destroy the running call.
    T created{};
    if (ConstructorFunc constructor = _constructor)
        created = constructor();
    if (InitializerFunc initializer = _initializer)
        created = initializer(std::move(created));
    // A delegate may have stored this name meanwhile (reentrant call); the created value wins.
    auto [entry, inserted] = _dictResources.insert_or_assign(std::string(name), created);
    if (inserted)
        ++_version;
    resources = std::move(created);
    return true;
}

template <class T>
T TaggedResourcesPool<T>::CreateResources(std::string_view name) {
    T resources{};
    TryCreateResources(name, resources);
    return resources;
}

template <class T>
bool TaggedResourcesPool<T>::TryGetOrCreateResources(std::string_view name, T& resources) {
    resources = T{};
    if (name.empty())
        return false;
    std::lock_guard lock(_lock);
    if (_dictResources.find(name) != _dictResources.end()) {
        TryGetResources(name, resources);
    } else {
        TryCreateResources(name, resources);
    }
    return true;
}

template <class T>
T TaggedResourcesPool<T>::GetOrCreateResources(std::string_view name) {
    T resources{};
    TryGetOrCreateResources(name, resources);
    return resources;
}

template <class T>
TaggedResources<T> TaggedResourcesPool<T>::UsingResources(std::string_view name) {
    T resources{};
    TryGetOrCreateResources(name, resources);
    return TaggedResources<T>(this, std::string(name), std::move(resources));
}

template <class T>
bool TaggedResourcesPool<T>::ReplaceResources(std::string_view name, const T& resources) {
    if (name.empty() || detail::IsMissing(resources))
        return false;
    std::lock_guard lock(_lock);
    auto found = _dictResources.find(name);
    if (found == _dictResources.end())
        return false;
    found->second = resources;
    return true;
}

template <class T>
bool TaggedResourcesPool<T>::RemoveResources(std::string_view name) {
    if (name.empty())
        return false;
    std::lock_guard lock(_lock);
    auto found = _dictResources.find(name);
    if (found == _dictResources.end())
        return false;
    _dictResources.erase(found);
    ++_version;
    return true;
}

template <class T>
void TaggedResourcesPool<T>::Clear() {
    std::lock_guard lock(_lock);
    if (_dictResources.empty())
        return;
    _dictResources.clear();
    ++_version;
}

template <class T>
void TaggedResourcesPool<T>::ForEach(const std::function<void(const T&)>& action) const {
    if (!action)
        return;
    std::lock_guard lock(_lock);
    const std::uint64_t version = _version;
    for (auto entry = _dictResources.begin(); entry != _dictResources.end();) {
        const T value = entry->second;
        action(value);
        // Checked before the iterator moves: after a removal it may point at a freed entry.
        if (_version != version) {
            throw engine::InvalidOperationError("Collection was modified; enumeration operation may not execute.");
        }
        ++entry;
    }
}

template <class T>
std::size_t TaggedResourcesPool<T>::Count() const {
    std::lock_guard lock(_lock);
    return _dictResources.size();
}

} // namespace Kestrov::Utilities
