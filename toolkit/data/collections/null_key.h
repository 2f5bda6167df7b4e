#pragma once
// Which keys count as the managed null reference: null pointers (raw or shared) and empty optionals.
// Value-type keys are never null.

#include <memory>
#include <optional>
#include <type_traits>

namespace Kestrov::detail {

template <class K>
bool IsNullKey(const K& key) {
    if constexpr (std::is_pointer_v<K> || std::is_null_pointer_v<K>)
        return key == nullptr;
    else if constexpr (
        requires { key == nullptr; } && requires { static_cast<bool>(key); })
        return !static_cast<bool>(key);
    else if constexpr (requires { key.has_value(); })
        return !key.has_value();
    else
        return false;
}

} // namespace Kestrov::detail
