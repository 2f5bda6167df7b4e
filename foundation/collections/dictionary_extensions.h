#pragma once
// Null-tolerant wrappers over maps (std::map, std::unordered_map and any map with find, try_emplace,
// insert_or_assign and erase). Each takes a map pointer, where null is the missing map, or a map
// reference. Ex_Add keeps the managed dictionary's rule that adding a present key fails
// (engine::ArgumentError), which std::map's insert would pass over silently.

#include "foundation/collections/collection_traits.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>

namespace Kestrov::CoreExtension::DictionaryExtensions {

template <detail::MapLike M>
void Ex_Add(M* dict, const typename M::key_type& key, typename M::mapped_type value) {
    if (dict == nullptr)
        return;
    detail::AddToMap(*dict, key, std::move(value));
}

template <detail::MapLike M>
void Ex_Add(M& dict, const typename M::key_type& key, typename M::mapped_type value) {
    Ex_Add(std::addressof(dict), key, std::move(value));
}

template <detail::MapLike M>
void Ex_AddOrReplace(M* dict, const typename M::key_type& key, typename M::mapped_type value) {
    if (dict == nullptr)
        return;
    dict->insert_or_assign(key, std::move(value));
}

template <detail::MapLike M>
void Ex_AddOrReplace(M& dict, const typename M::key_type& key, typename M::mapped_type value) {
    Ex_AddOrReplace(std::addressof(dict), key, std::move(value));
}

template <detail::MapLike M>
bool Ex_Remove(M* dict, const typename M::key_type& key) {
    return dict != nullptr && dict->erase(key) > 0;
}

template <detail::MapLike M>
bool Ex_Remove(M& dict, const typename M::key_type& key) {
    return Ex_Remove(std::addressof(dict), key);
}

template <detail::MapLike M>
void Ex_Clear(M* dict) {
    if (dict != nullptr)
        dict->clear();
}

template <detail::MapLike M>
void Ex_Clear(M& dict) {
    dict.clear();
}

template <detail::MapLike M>
bool Ex_ContainsKey(const M* dict, const typename M::key_type& key) {
    return dict != nullptr && dict->find(key) != dict->end();
}

template <detail::MapLike M>
bool Ex_ContainsKey(const M& dict, const typename M::key_type& key) {
    return Ex_ContainsKey(std::addressof(dict), key);
}

// The entry (key, value): the key is present and its value equals value.
template <detail::MapLike M>
bool Ex_Contains(const M* dict, const typename M::key_type& key, const typename M::mapped_type& value) {
    if (dict == nullptr)
        return false;
    auto found = dict->find(key);
    return found != dict->end() && found->second == value;
}

template <detail::MapLike M>
bool Ex_Contains(const M& dict, const typename M::key_type& key, const typename M::mapped_type& value) {
    return Ex_Contains(std::addressof(dict), key, value);
}

template <detail::MapLike M>
bool Ex_ContainsValue(const M* dict, const typename M::mapped_type& value) {
    if (dict == nullptr)
        return false;
    return std::ranges::any_of(*dict, [&](const auto& entry) { return entry.second == value; });
}

template <detail::MapLike M>
bool Ex_ContainsValue(const M& dict, const typename M::mapped_type& value) {
    return Ex_ContainsValue(std::addressof(dict), value);
}

// value is reset to the default first.
template <detail::MapLike M>
bool Ex_TryGetValue(const M* dict, const typename M::key_type& key, typename M::mapped_type& value) {
    value = typename M::mapped_type{};
    if (dict == nullptr)
        return false;
    auto found = dict->find(key);
    if (found == dict->end())
        return false;
    value = found->second;
    return true;
}

template <detail::MapLike M>
bool Ex_TryGetValue(const M& dict, const typename M::key_type& key, typename M::mapped_type& value) {
    return Ex_TryGetValue(std::addressof(dict), key, value);
}

// The stored value, or the default when the map is missing or the key absent (nothing is added).
template <detail::MapLike M>
typename M::mapped_type Ex_GetDictionaryValue(const M* dict, const typename M::key_type& key) {
    typename M::mapped_type value{};
    Ex_TryGetValue(dict, key, value);
    return value;
}

template <detail::MapLike M>
typename M::mapped_type Ex_GetDictionaryValue(const M& dict, const typename M::key_type& key) {
    return Ex_GetDictionaryValue(std::addressof(dict), key);
}

// Overwrites a present key only; an absent key gives false and adds nothing.
template <detail::MapLike M>
bool Ex_SetDictionaryValue(M* dict, const typename M::key_type& key, typename M::mapped_type value) {
    if (dict == nullptr)
        return false;
    auto found = dict->find(key);
    if (found == dict->end())
        return false;
    found->second = std::move(value);
    return true;
}

template <detail::MapLike M>
bool Ex_SetDictionaryValue(M& dict, const typename M::key_type& key, typename M::mapped_type value) {
    return Ex_SetDictionaryValue(std::addressof(dict), key, std::move(value));
}

// A map's entries from first to last. (Not std::ranges::subrange: clang 14 cannot instantiate
// std::optional of one over libstdc++ 12.)
template <class It>
struct MapWalk {
    It first;
    It last;
    It begin() const { return first; }
    It end() const { return last; }
    bool empty() const { return first == last; }
};

// The map's own walk over its entries; none (not an empty walk) for a missing map.
template <class M>
requires detail::MapLike<std::remove_const_t<M>>
auto Ex_GetEnumerator(M* dict) -> std::optional<MapWalk<decltype(std::ranges::begin(*dict))>> {
    if (dict == nullptr)
        return std::nullopt;
    return MapWalk<decltype(std::ranges::begin(*dict))>{std::ranges::begin(*dict), std::ranges::end(*dict)};
}

} // namespace Kestrov::CoreExtension::DictionaryExtensions
