#pragma once
// IsEqual(value, values...): whether value is one of the listed values. Two values match only when
// they are of the same enumeration type and hold the same number, so a value of another enumeration
// with the same number never matches.

#include "engine/base/error.h"

#include <memory>
#include <ranges>
#include <type_traits>

namespace Kestrov::CoreExtension::EnumExtension {

namespace detail {

template <class E, class Other>
constexpr bool SameEnumValue(E value, Other other) {
    if constexpr (std::is_same_v<E, Other>) {
        return value == other;
    } else {
        return false;
    }
}

} // namespace detail

// False for an empty list.
template <class E, class... Es>
requires std::is_enum_v<E> &&(std::is_enum_v<Es>&&...) constexpr bool IsEqual([[maybe_unused]] E value, Es... values) {
    return (detail::SameEnumValue(value, values) || ...);
}

// The list as a range; a null pointer is the missing list, which is misuse.
template <class E, class R>
requires std::is_enum_v<E> && std::ranges::input_range<R&> && std::is_enum_v<std::ranges::range_value_t<R&>>
bool IsEqual(E value, R* values) {
    if (values == nullptr)
        throw engine::ArgumentNullError("values");
    for (auto&& listed : *values) {
        if (detail::SameEnumValue(value, listed))
            return true;
    }
    return false;
}

template <class E, std::ranges::input_range R>
requires std::is_enum_v<E> && std::is_enum_v<std::ranges::range_value_t<R>>
bool IsEqual(E value, R&& values) {
    return IsEqual(value, std::addressof(values));
}

} // namespace Kestrov::CoreExtension::EnumExtension
