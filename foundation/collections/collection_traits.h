#pragma once
// What the collection helpers and the pools mean by a "missing" element and by a collection's own
// add operation, shared so every helper answers the same way.
//
// Missing: a null raw or smart pointer, an empty std::optional, a boxed value holding none
// (engine::Value, the managed null object), or any handle with IsSet() that is not set
// (engine::Ref). Only whether a reference was given is tested, never whether the object behind it
// is still alive. Every other element is a value and is never missing.
//
// Add: a map's add fails on a key already present (the C++ insert would stay silent); a set's
// ignores a duplicate; a sequence container appends.

#include "engine/base/error.h"

#include <concepts>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>

namespace Kestrov::detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept SettableHandle = requires(const T& t) {
    { t.IsSet() } -> std::convertible_to<bool>;
};

template <class T>
concept NoneableValue = requires(const T& t) {
    { t.IsNone() } -> std::convertible_to<bool>;
};

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

// Types whose value can be "no object": compared against nullptr.
template <class T>
concept NullableReference = std::is_pointer_v<T> || std::is_null_pointer_v<T> || IsSmartPointer<T>::value;

template <class T>
constexpr bool CanBeMissing = NullableReference<T> || IsOptional<T>::value || SettableHandle<T> || NoneableValue<T>;

template <class T>
bool IsMissing(const T& value) {
    if constexpr (IsOptional<T>::value) {
        return !value.has_value();
    } else if constexpr (NullableReference<T>) {
        return value == nullptr;
    } else if constexpr (SettableHandle<T>) {
        return !value.IsSet();
    } else if constexpr (NoneableValue<T>) {
        return value.IsNone();
    } else {
        return false;
    }
}

template <class C>
concept MapLike = requires(C& c, const typename C::key_type& k) {
    typename C::mapped_type;
    { c.find(k) } -> std::same_as<typename C::iterator>;
    c.try_emplace(k);
};

template <class C, class V>
concept AppendableWith = requires(C& c, V&& v) {
    c.push_back(std::forward<V>(v));
};

template <class C, class V>
concept InsertableWith = requires(C& c, V&& v) {
    c.insert(std::forward<V>(v));
};

template <class C, class V>
concept AddableWith = MapLike<C> || AppendableWith<C, V> || InsertableWith<C, V>;

[[noreturn]] inline void ThrowDuplicateKey() {
    throw engine::ArgumentError("An item with the same key has already been added.");
}

// The map forms check the key first, so a failed add leaves the map as it was.
template <MapLike M, class K, class V>
void AddToMap(M& map, K&& key, V&& value) {
    if (!map.try_emplace(std::forward<K>(key), std::forward<V>(value)).second)
        ThrowDuplicateKey();
}

template <class C, class V>
requires AddableWith<C, V>
void AddTo(C& collection, V&& value) {
    if constexpr (MapLike<C>) {
        AddToMap(collection, std::forward<V>(value).first, std::forward<V>(value).second);
    } else if constexpr (AppendableWith<C, V>) {
        collection.push_back(std::forward<V>(value));
    } else {
        collection.insert(std::forward<V>(value));
    }
}

// Positions and counts are 32-bit in every helper; a sequence longer than that is reported, never wrapped.
inline std::int32_t NextPosition(std::int32_t position) {
    if (position == std::numeric_limits<std::int32_t>::max()) {
        throw engine::OverflowError("The sequence has more elements than a 32-bit count holds.");
    }
    return position + 1;
}

inline std::int32_t ToCount(std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw engine::OverflowError("The sequence has more elements than a 32-bit count holds.");
    }
    return static_cast<std::int32_t>(size);
}

} // namespace Kestrov::detail
