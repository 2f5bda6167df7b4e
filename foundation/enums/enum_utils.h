#pragma once
// EnumUtils::GetValues<T>(): every declared value of an enumeration, from the values the reflection
// registry holds for TypeCache<T>'s type, ordered as the managed runtime orders them: ascending by the
// value's bit pattern taken as an unsigned number (so negative values come last), names that share a
// value each giving it once more, in registration order.
//
// T must be an enumeration registered with the global registry; any other type, or an enumeration that
// was never registered, is ArgumentError("enumType").

#include "foundation/reflection/type_cache.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace Kestrov::CoreExtension::EnumUtils {

namespace detail {
// The registered values of the type, in the order above.
std::vector<std::int64_t> SortedValues(const TypeDescriptor& type);
} // namespace detail

template <class T>
std::vector<T> GetValues() {
    const std::vector<std::int64_t> values = detail::SortedValues(TypeCache<T>::CachedType());
    std::vector<T> result;
    if constexpr (std::is_enum_v<T>) {
        result.reserve(values.size());
        for (const std::int64_t value : values)
            result.push_back(static_cast<T>(value));
    }
    return result;
}

} // namespace Kestrov::CoreExtension::EnumUtils
