#pragma once
// Fixed-width byte overlays of numbers. Byte i of a union's buffer is the value's byte of
// significance i (index 0 = least significant), whatever the host's byte order: the overlay is
// computed with shifts, not by aliasing storage, so it is the same on every target.

#include "engine/base/error.h"

#include <bit>
#include <cstdint>
#include <type_traits>

namespace Kestrov::Utilities::BytesUtils {

namespace detail {
[[noreturn]] void ThrowBufferIndex(int width, std::int32_t index);
} // namespace detail

template <int Width>
struct ByteBuffer {
    static_assert(Width == 2 || Width == 4 || Width == 8);
    std::uint8_t bytes[Width] = {};

    static constexpr int kWidth = Width;

    std::uint8_t& operator[](std::int32_t index) {
        if (index < 0 || index >= Width)
            detail::ThrowBufferIndex(Width, index);
        return bytes[index];
    }
    std::uint8_t operator[](std::int32_t index) const { return const_cast<ByteBuffer&>(*this)[index]; }
    bool operator==(const ByteBuffer&) const = default;
};

// b1..bN are bytes[0..N-1]; named accessors keep the original's field names reachable.
struct Byte2Buffer : ByteBuffer<2> {
    std::uint8_t& b1() { return bytes[0]; }
    std::uint8_t& b2() { return bytes[1]; }
};
struct Byte4Buffer : ByteBuffer<4> {
    std::uint8_t& b1() { return bytes[0]; }
    std::uint8_t& b2() { return bytes[1]; }
    std::uint8_t& b3() { return bytes[2]; }
    std::uint8_t& b4() { return bytes[3]; }
};
struct Byte8Buffer : ByteBuffer<8> {
    std::uint8_t& b1() { return bytes[0]; }
    std::uint8_t& b2() { return bytes[1]; }
    std::uint8_t& b3() { return bytes[2]; }
    std::uint8_t& b4() { return bytes[3]; }
    std::uint8_t& b5() { return bytes[4]; }
    std::uint8_t& b6() { return bytes[5]; }
    std::uint8_t& b7() { return bytes[6]; }
    std::uint8_t& b8() { return bytes[7]; }
};

namespace detail {
template <int Width>
using UnsignedOf =
    std::conditional_t<Width == 2, std::uint16_t, std::conditional_t<Width == 4, std::uint32_t, std::uint64_t>>;
} // namespace detail

// A number and its bytes in one value: set either side, read either side.
template <class T, class Buffer>
struct ByteUnion {
    static_assert(sizeof(T) == Buffer::kWidth);
    using Bits = detail::UnsignedOf<Buffer::kWidth>;

    Buffer bValue;

    ByteUnion() = default;
    explicit ByteUnion(T value) { SetValue(value); }

    T Value() const {
        Bits bits = 0;
        for (int i = Buffer::kWidth - 1; i >= 0; --i)
            bits = static_cast<Bits>((bits << 8) | bValue.bytes[i]);
        return std::bit_cast<T>(bits);
    }
    void SetValue(T value) {
        Bits bits = std::bit_cast<Bits>(value);
        for (int i = 0; i < Buffer::kWidth; ++i) {
            bValue.bytes[i] = static_cast<std::uint8_t>(bits & 0xFFu);
            bits = static_cast<Bits>(bits >> 8);
        }
    }
    std::uint8_t& operator[](std::int32_t index) { return bValue[index]; }
    std::uint8_t operator[](std::int32_t index) const { return bValue[index]; }
};

using ShortByteUnion = ByteUnion<std::int16_t, Byte2Buffer>;
using UShortByteUnion = ByteUnion<std::uint16_t, Byte2Buffer>;
using IntByteUnion = ByteUnion<std::int32_t, Byte4Buffer>;
using UIntByteUnion = ByteUnion<std::uint32_t, Byte4Buffer>;
using LongByteUnion = ByteUnion<std::int64_t, Byte8Buffer>;
using ULongByteUnion = ByteUnion<std::uint64_t, Byte8Buffer>;
using FloatByteUnion = ByteUnion<float, Byte4Buffer>;
using DoubleByteUnion = ByteUnion<double, Byte8Buffer>;

} // namespace Kestrov::Utilities::BytesUtils
