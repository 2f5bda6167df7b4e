#pragma once
// TryMakeLiteral: the bytes of one plain value reinterpreted as another.
//
// Both types must be trivially copyable (checked at compile time, since copying the bytes of any other
// type is undefined behaviour). The output is first zeroed byte by byte (the managed default). Then
// n = min(TypeSize and sizeof of both types) bytes are copied from the start of the value: never more
// than either object holds, also where TypeSize says 4 for an enumeration of one byte. A pointer type
// (a reference type, TypeSize 0) gives false with the zeroed output.
//
// A bool output is set from whether the copied bytes are non-zero: any other byte pattern is no valid
// bool in C++. Other outputs take the bytes as they are (a struct holding a bool is the caller's care).

#include "foundation/reflection/type_cache.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace Kestrov::CoreExtension::UnsafeUtils {

template <class TIn, class TOut>
requires std::is_trivially_copyable_v<TIn> && std::is_trivially_copyable_v<TOut> &&
    (!std::is_const_v<TOut>)bool TryMakeLiteral(const TIn& value, TOut& valueOutput) noexcept {
    std::memset(static_cast<void*>(std::addressof(valueOutput)), 0, sizeof(TOut));
    const std::size_t inSize = static_cast<std::size_t>(TypeCache<TIn>::TypeSize);
    const std::size_t outSize = static_cast<std::size_t>(TypeCache<TOut>::TypeSize);
    if (inSize == 0 || outSize == 0)
        return false;
    const std::size_t n = std::min({inSize, outSize, sizeof(TIn), sizeof(TOut)});
    if constexpr (std::is_same_v<std::remove_cv_t<TOut>, bool>) {
        unsigned char bytes[sizeof(TOut)] = {};
        std::memcpy(bytes, std::addressof(value), n);
        valueOutput = std::any_of(bytes, bytes + n, [](unsigned char b) { return b != 0; });
    } else {
        std::memcpy(static_cast<void*>(std::addressof(valueOutput)), std::addressof(value), n);
    }
    return true;
}

} // namespace Kestrov::CoreExtension::UnsafeUtils
