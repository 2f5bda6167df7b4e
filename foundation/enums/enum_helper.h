#pragma once
// Flag tests over enumeration values, on their integer values (the bit pattern of the underlying type).
// HasFlag tests the types only when the value is not 0, so a zero value is false against any type.

#include "engine/base/error.h"

#include <cstdint>
#include <type_traits>

namespace Kestrov::EngineExtension::EnumHelper {

namespace detail {
template <class E>
constexpr std::uint64_t Bits(E value) noexcept {
    using U = std::underlying_type_t<E>;
    // Signed values widen with their sign, as the managed conversion to a 64-bit integer does.
    if constexpr (std::is_signed_v<U>) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    } else {
        return static_cast<std::uint64_t>(value);
    }
}
[[noreturn]] void ThrowDifferentTypes();
} // namespace detail

template <class E, class C>
requires std::is_enum_v<E> && std::is_enum_v<C>
bool HasFlag(E e, C check) {
    const std::uint64_t a = detail::Bits(e);
    if (a == 0)
        return false;
    if constexpr (!std::is_same_v<E, C>) {
        detail::ThrowDifferentTypes();
    } else {
        return (a & detail::Bits(check)) != 0;
    }
}

template <class E, class C>
requires std::is_enum_v<E> && std::is_enum_v<C>
constexpr bool HasFlagZero(E e, C check) noexcept {
    const std::uint64_t a = detail::Bits(e);
    return a == 0 || (a & detail::Bits(check)) != 0;
}

} // namespace Kestrov::EngineExtension::EnumHelper
