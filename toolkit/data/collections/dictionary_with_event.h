#pragma once
// A hash dictionary whose Add, Remove and Clear call plain callback fields afterwards, on the
// calling thread (a field that is not set is skipped). Writing through Set or TryAdd raises nothing.
// No lock of its own: one thread at a time, or the caller locks.
//
// Choices:
// - Remove reports only a removal that happened: removing an absent key raises no callback.
// - A null key (see null_key.h) is refused with ArgumentNullError("key"), as the managed dictionary does.
// - A duplicate key in Add throws ArgumentError and raises nothing; a missing key in At throws
//   KeyNotFoundError.

#include "engine/base/error.h"
#include "toolkit/data/collections/null_key.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

namespace Kestrov::CoreExtension {

template <class K, class V, class Hash = std::hash<K>>
class DictionaryWithEvent {
public:
    using OnChange = std::function<void()>;
    using OnAdd = std::function<void(const K&, const V&)>;
    using OnRemove = std::function<void(const K&)>;
    using OnClear = std::function<void()>;

    OnChange onChangeEvent;
    OnAdd onAddEvent;
    OnRemove onRemoveEvent;
    OnClear onClearEvent;

    virtual ~DictionaryWithEvent() = default;

    virtual void Add(const K& key, const V& value) {
        CheckKey(key);
        if (!_map.try_emplace(key, value).second)
            throw engine::ArgumentError("An item with the same key has already been added.", "key");
        InvokeAddEvent(key, value);
        InvokeOnChangeEvent();
    }
    virtual void Remove(const K& key) {
        CheckKey(key);
        if (_map.erase(key) == 0)
            return;
        InvokeRemoveEvent(key);
        InvokeOnChangeEvent();
    }
    virtual void Clear() {
        _map.clear();
        InvokeClearEvent();
        InvokeOnChangeEvent();
    }

    // The platform dictionary's own members: no callbacks.
    bool TryAdd(const K& key, const V& value) {
        CheckKey(key);
        return _map.try_emplace(key, value).second;
    }
    void Set(const K& key, V value) {
        CheckKey(key);
        _map.insert_or_assign(key, std::move(value));
    }
    const V& At(const K& key) const {
        CheckKey(key);
        auto it = _map.find(key);
        if (it == _map.end())
            throw engine::KeyNotFoundError();
        return it->second;
    }
    bool ContainsKey(const K& key) const { return !detail::IsNullKey(key) && _map.count(key) != 0; }
    bool TryGetValue(const K& key, V& value) const {
        CheckKey(key);
        auto it = _map.find(key);
        if (it == _map.end())
            return false;
        value = it->second;
        return true;
    }
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(_map.size()); }
    auto begin() const { return _map.begin(); }
    auto end() const { return _map.end(); }

private:
    static void CheckKey(const K& key) {
        if (detail::IsNullKey(key))
            throw engine::ArgumentNullError("key");
    }
    void InvokeOnChangeEvent() const {
        if (onChangeEvent)
            onChangeEvent();
    }
    void InvokeAddEvent(const K& key, const V& value) const {
        if (onAddEvent)
            onAddEvent(key, value);
    }
    void InvokeRemoveEvent(const K& key) const {
        if (onRemoveEvent)
            onRemoveEvent(key);
    }
    void InvokeClearEvent() const {
        if (onClearEvent)
            onClearEvent();
    }

    std::unordered_map<K, V, Hash> _map;
};

} // namespace Kestrov::CoreExtension
