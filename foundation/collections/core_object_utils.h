#pragma once
// Presence tests and the choice of the last present value.
//
// - IsValueType<T> is decided by T alone (TypeCache's split of value and reference types); IsNotNull is
//   true for every value type, else true when the object is not missing.
// - Missing (collection_traits.h): a null pointer or smart pointer, an empty optional, a Value holding
//   none, a handle that is not set (engine::Ref). Only whether a reference was given is tested, never
//   whether the object behind it is still alive. Other types are never missing.
// - WaterfallGet(target, others...) takes any number of others (the fixed forms of one to four and the
//   array form are one variadic template here); the range form takes the others as a sequence, which
//   must be present (a null pointer is ArgumentNullError "others").
// - WaterfallGet(listItem[, match]): the last present (or matching) element, else T's default. An empty
//   match gives the default without walking, even for a missing sequence; otherwise a missing sequence is
//   ArgumentNullError "listItem".
// - WaterfallGet(match, {items...}) is WaterfallGet(items, match).

#include "engine/base/error.h"
#include "foundation/collections/collection_traits.h"
#include "foundation/reflection/type_cache.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>

namespace Kestrov::CoreExtension::CoreObjectUtils {

namespace detail {

template <class R>
using ElementOf = std::remove_cvref_t<std::ranges::range_value_t<R>>;

template <class R>
using MatchOf = std::type_identity_t<std::function<bool(const ElementOf<R>&)>>;

template <class R, class T>
concept RangeOf = std::ranges::input_range<R> && std::convertible_to<std::ranges::range_reference_t<R>, T> &&
    !std::convertible_to<const R&, T>;

} // namespace detail

template <class T>
bool IsValueType([[maybe_unused]] const T& obj) {
    return TypeCache<T>::CachedType().IsValueType();
}

template <class T>
bool IsNotNull(const T& obj) {
    if (IsValueType(obj))
        return true;
    return !Kestrov::detail::IsMissing(obj);
}

template <class T, class... Others>
requires(sizeof...(Others) > 0 && (std::convertible_to<const Others&, T> && ...)) T
    WaterfallGet(const T& target, const Others&... others) {
    T choice = target;
    const auto take = [&choice](const auto& other) {
        if (!Kestrov::detail::IsMissing(other))
            choice = other;
    };
    (take(others), ...);
    return choice;
}

template <class T, class R>
requires detail::RangeOf<const R&, T> T WaterfallGet(const T& target, const R* others) {
    if (others == nullptr)
        throw engine::ArgumentNullError("others");
    T choice = target;
    for (auto&& other : *others) {
        if (!Kestrov::detail::IsMissing(other))
            choice = other;
    }
    return choice;
}

template <class T, class R>
requires detail::RangeOf<const R&, T> T WaterfallGet(const T& target, const R& others) {
    return WaterfallGet(target, std::addressof(others));
}

template <class R>
requires std::ranges::input_range<const R&> detail::ElementOf<const R&>
WaterfallGet(const R* listItem, const detail::MatchOf<const R&>& match) {
    using E = detail::ElementOf<const R&>;
    if (!match)
        return E{};
    if (listItem == nullptr)
        throw engine::ArgumentNullError("listItem");
    E choice{};
    for (auto&& item : *listItem) {
        if (match(item))
            choice = item;
    }
    return choice;
}

template <std::ranges::input_range R>
detail::ElementOf<const R&> WaterfallGet(const R& listItem, const detail::MatchOf<const R&>& match) {
    return WaterfallGet(std::addressof(listItem), match);
}

template <class R>
requires std::ranges::input_range<const R&> detail::ElementOf<const R&> WaterfallGet(const R* listItem) {
    using E = detail::ElementOf<const R&>;
    return WaterfallGet(listItem, [](const E& item) { return !Kestrov::detail::IsMissing(item); });
}

template <std::ranges::input_range R>
detail::ElementOf<const R&> WaterfallGet(const R& listItem) {
    return WaterfallGet(std::addressof(listItem));
}

template <class T>
T WaterfallGet(const std::type_identity_t<std::function<bool(const T&)>>& match, std::initializer_list<T> items) {
    return WaterfallGet(items, match);
}

} // namespace Kestrov::CoreExtension::CoreObjectUtils
