#pragma once
// SceneObjectRegistry<T>: the registries of draggable items and receivers. Entries are keyed by the
// scene object's instance id, so a collider or a touch finds its entry without a search, and are
// walked in the order they were registered (the Find and FindAll operations depend on it).
//
// Choices:
// - A registry is a function-local static of its owner's accessor, which registers its reset with
//   engine::StaticResets on first use, so every test starts empty.
// - Entries are Refs; walks skip nothing by themselves, callers test liveness where their contract
//   says so.
// - The finds run every frame (the cash register is looked up by each customer): they walk one shared
//   list of the entries, made again only after the registry changed, which a caller may hold while the
//   registry changes under it.

#include "engine/runtime/static_reset.h"
#include "engine/scene/ref.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Velmont::Stockvale {

// A predicate over a registry entry of type T; empty matches everything.
template <class T>
using RefMatch = std::type_identity_t<std::function<bool(const engine::Ref<T>&)>>;

namespace detail {

template <class T>
class SceneObjectRegistry {
public:
    // False when the key already has an entry (it stays).
    bool Add(std::uint32_t key, engine::Ref<T> value) {
        if (key == 0 || _entries.contains(key))
            return false;
        _entries.emplace(key, std::move(value));
        _order.push_back(key);
        _shared.reset();
        return true;
    }
    void Remove(std::uint32_t key) {
        if (_entries.erase(key) == 0)
            return;
        _order.erase(std::find(_order.begin(), _order.end(), key));
        _shared.reset();
    }
    engine::Ref<T> Get(std::uint32_t key) const {
        const auto found = _entries.find(key);
        return found == _entries.end() ? engine::Ref<T>() : found->second;
    }
    // The entries in order of registration, copied so that a caller may change the registry.
    std::vector<engine::Ref<T>> Snapshot() const {
        std::vector<engine::Ref<T>> list;
        list.reserve(_order.size());
        for (std::uint32_t key : _order)
            list.push_back(_entries.at(key));
        return list;
    }
    // The same entries, shared until the registry next changes.
    std::shared_ptr<const std::vector<engine::Ref<T>>> Shared() const {
        if (!_shared)
            _shared = std::make_shared<const std::vector<engine::Ref<T>>>(Snapshot());
        return _shared;
    }
    void Clear() {
        _entries.clear();
        _order.clear();
        _shared.reset();
    }

private:
    std::unordered_map<std::uint32_t, engine::Ref<T>> _entries;
    std::vector<std::uint32_t> _order;
    mutable std::shared_ptr<const std::vector<engine::Ref<T>>> _shared;
};

// The registry of T, reset between tests under `name`.
template <class T>
SceneObjectRegistry<T>& RegistryOf(const char* name) {
    static SceneObjectRegistry<T> registry;
    static const bool registered = [name] {
        engine::StaticResets::Add(name, [] { registry.Clear(); });
        return true;
    }();
    (void)registered;
    return registry;
}

// The first entry of type T that satisfies `match`; only live ones when `liveOnly`.
template <class T, class Base>
engine::Ref<T> FindFirst(const std::vector<engine::Ref<Base>>& entries, const RefMatch<T>& match, bool liveOnly) {
    for (const engine::Ref<Base>& entry : entries) {
        engine::Ref<T> typed = entry.template As<T>();
        if ((liveOnly ? typed.IsAlive() : typed.IsSet()) && (!match || match(typed)))
            return typed;
    }
    return {};
}

// Appends every live entry of type T that satisfies `match`.
template <class T, class Base>
std::vector<engine::Ref<T>>& AppendAll(const std::vector<engine::Ref<Base>>& entries, const RefMatch<T>& match,
                                       std::vector<engine::Ref<T>>& list) {
    for (const engine::Ref<Base>& entry : entries) {
        engine::Ref<T> typed = entry.template As<T>();
        if (typed.IsAlive() && (!match || match(typed)))
            list.push_back(std::move(typed));
    }
    return list;
}

} // namespace detail
} // namespace Velmont::Stockvale
