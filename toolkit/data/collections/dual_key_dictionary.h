#pragma once
// A two-way map: a forward map from A to B and a reverse map from B to A, changed together under one
// re-entrant lock. The forward map holds (a, b) exactly when the reverse map holds (b, a).
//
// Choices:
// - The forward map is held, not inherited: only members that keep both maps in step are offered
//   (the platform dictionary's own writers would change one side only).
// - Set(b, a) (the indexer by B) first drops every pair holding b or a, then pairs them, so the
//   invariant holds and Get(b) gives a.
// - A null key or value (see null_key.h) is refused with NullReferenceError.

#include "engine/base/error.h"
#include "toolkit/data/collections/null_key.h"

#include <cstdint>
#include <mutex>
#include <type_traits>
#include <unordered_map>

namespace Kestrov::CoreExtension {

template <class A, class B, class HashA = std::hash<A>, class HashB = std::hash<B>>
class DualKeyDictionary {
public:
    void Add(const A& key, const B& value) {
        CheckPair(key, value);
        std::lock_guard lock(_syncRoot);
        if (_forward.count(key) != 0 || _dictB.count(value) != 0)
            throw engine::ArgumentError("An item with the same key has already been added.", "key");
        _forward.emplace(key, value);
        _dictB.emplace(value, key);
    }

    // The A paired with key; KeyNotFoundError when absent.
    A Get(const B& key) const {
        std::lock_guard lock(_syncRoot);
        auto it = _dictB.find(key);
        if (it == _dictB.end())
            throw engine::KeyNotFoundError();
        return it->second;
    }
    void Set(const B& key, const A& value) {
        CheckPair(value, key);
        std::lock_guard lock(_syncRoot);
        RemoveByB(key);
        RemoveByA(value);
        _forward.emplace(value, key);
        _dictB.emplace(key, value);
    }

    bool ContainsKey(const B& key) const {
        std::lock_guard lock(_syncRoot);
        return _dictB.count(key) != 0;
    }
    bool ContainsValue(const A& value) const {
        std::lock_guard lock(_syncRoot);
        return _forward.count(value) != 0;
    }
    bool TryGetValue(const B& key, A& value) const {
        std::lock_guard lock(_syncRoot);
        auto it = _dictB.find(key);
        if (it == _dictB.end())
            return false;
        value = it->second;
        return true;
    }
    // The B paired with key (the forward lookup); KeyNotFoundError when absent.
    B GetByA(const A& key) const {
        std::lock_guard lock(_syncRoot);
        auto it = _forward.find(key);
        if (it == _forward.end())
            throw engine::KeyNotFoundError();
        return it->second;
    }

    bool Remove(const A& key) { return RemoveByA(key); }
    bool Remove(const B& key) requires(!std::is_same_v<A, B>) { return RemoveByB(key); }
    bool RemoveByA(const A& key) {
        std::lock_guard lock(_syncRoot);
        auto it = _forward.find(key);
        if (it == _forward.end())
            return false;
        _dictB.erase(it->second);
        _forward.erase(it);
        return true;
    }
    bool RemoveByB(const B& key) {
        std::lock_guard lock(_syncRoot);
        auto it = _dictB.find(key);
        if (it == _dictB.end())
            return false;
        const A paired = it->second;
        return RemoveByA(paired);
    }
    void Clear() {
        std::lock_guard lock(_syncRoot);
        _forward.clear();
        _dictB.clear();
    }
    std::int32_t Count() const {
        std::lock_guard lock(_syncRoot);
        return static_cast<std::int32_t>(_forward.size());
    }

private:
    static void CheckPair(const A& key, const B& value) {
        if (detail::IsNullKey(key) || detail::IsNullKey(value))
            throw engine::NullReferenceError("Key or Value is Null. This is NOT supported.");
    }

    std::unordered_map<A, B, HashA> _forward;
    std::unordered_map<B, A, HashB> _dictB;
    mutable std::recursive_mutex _syncRoot;
};

} // namespace Kestrov::CoreExtension
