/*
 * Converts single numbers to and from bytes at a given offset of a caller's array. The multi-byte
 * overloads end in one of two templates, which check the region, then move the bytes through a
 * union of the number and a buffer of its width, reversing them for big-endian order. Single bytes
 * and bools skip the union and index the array directly after the same check. No state is kept
 * between calls, so the result depends only on the arguments and the array.
 */
#include "toolkit/data/streams/tq_converter.h"

#include "engine/base/error.h"
#include "toolkit/data/streams/byte_buffers.h"

#include <string>

namespace Kestrov::Utilities::BytesUtils {

namespace detail {
// Reports a bad index into a byte buffer and does not return. The width chooses the message: 2 and
// 4 name their valid range, and other widths throw the error with its default text.
void ThrowBufferIndex(int width, std::int32_t index) {
    if (width == 2)
        throw engine::IndexOutOfRangeError("Expected index [0, 1]");
    if (width == 4)
        throw engine::IndexOutOfRangeError("Expected index [0, 3]");
    (void)index;
    throw engine::IndexOutOfRangeError();
}
} // namespace detail

namespace {

// Requires start to start + width - 1 to lie inside the array: with size 4 and width 4, start 0
// passes (4 > 4 is false) and start 1 throws (5 > 4). The negative test must come first, because
// -1 cast to size_t is the largest value, and adding width 2 would wrap to 1 and pass.
void CheckRegion(std::size_t size, std::int32_t start, int width) {
    if (start < 0 || static_cast<std::size_t>(start) + static_cast<std::size_t>(width) > size)
        throw engine::IndexOutOfRangeError();
}

// Writes the value's bytes from start onwards. Byte 0 of the union is the least significant, so
// big-endian order takes them from the top down. For the int16 -2 (0xFFFE) the union holds FE FF;
// big-endian, i = 0 takes index 2 - 1 - 0 = 1 and writes FF first, then FE. The check stands
// before the loop so that a bad region leaves the array unchanged.
template <class T, class Buffer>
void Put(std::span<std::uint8_t> array, T value, std::int32_t start, bool bigEndian) {
    constexpr int w = Buffer::kWidth;
    CheckRegion(array.size(), start, w);
    const ByteUnion<T, Buffer> u(value);
    for (int i = 0; i < w; ++i)
        array[static_cast<std::size_t>(start) + i] = u.bValue.bytes[bigEndian ? w - 1 - i : i];
}

// The mirror of Put: it fills the union byte by byte and then reads it as a number. From bytes 1,
// 2 big-endian, index 1 gets 1 and index 0 gets 2, giving 1 * 256 + 2 = 258; little-endian gives
// 513.
template <class T, class Buffer>
T Get(std::span<const std::uint8_t> array, std::int32_t start, bool bigEndian) {
    constexpr int w = Buffer::kWidth;
    CheckRegion(array.size(), start, w);
    ByteUnion<T, Buffer> u;
    for (int i = 0; i < w; ++i)
        u.bValue.bytes[bigEndian ? w - 1 - i : i] = array[static_cast<std::size_t>(start) + i];
    return u.Value();
}

} // namespace

void TqConverter::WriteByte(std::span<std::uint8_t> array, std::uint8_t value, std::int32_t start) {
    CheckRegion(array.size(), start, 1);
    array[static_cast<std::size_t>(start)] = value;
}
void TqConverter::WriteByte(std::span<std::uint8_t> array, bool value, std::int32_t start) {
    // The cast selects the one-byte overload. A plain int result would select the int32 overload
    // and write four bytes.
    WriteByte(array, static_cast<std::uint8_t>(value ? 1 : 0), start);
}
void TqConverter::WriteByte(std::span<std::uint8_t> array, char16_t value, std::int32_t start) {
    // The order is fixed to big-endian here, as this overload has no flag.
    Put<std::uint16_t, Byte2Buffer>(array, static_cast<std::uint16_t>(value), start, true);
}
void TqConverter::WriteByte(std::span<std::uint8_t> array, std::int16_t value, std::int32_t start, bool big) {
    Put<std::int16_t, Byte2Buffer>(array, value, start, big);
}
void TqConverter::WriteByte(std::span<std::uint8_t> array, std::uint16_t value, std::int32_t start, bool big) {
    Put<std::uint16_t, Byte2Buffer>(array, value, start, big);
}
void TqConverter::WriteByte(std::span<std::uint8_t> array, std::int32_t value, std::int32_t start, bool big) {
    Put<std::int32_t, Byte4Buffer>(array, value, start, big);
}
void TqConverter::WriteByte(std::span<std::uint8_t> array, std::uint32_t value, std::int32_t start, bool big) {
    Put<std::uint32_t, Byte4Buffer>(array, value, start, big);
}
void TqConverter::WriteByte(std::span<std::uint8_t> array, std::int64_t value, std::int32_t start, bool big) {
    Put<std::int64_t, Byte8Buffer>(array, value, start, big);
}
void TqConverter::WriteByte(std::span<std::uint8_t> array, std::uint64_t value, std::int32_t start, bool big) {
    Put<std::uint64_t, Byte8Buffer>(array, value, start, big);
}
void TqConverter::WriteByte(std::span<std::uint8_t> array, float value, std::int32_t start, bool big) {
    // The bit pattern is stored, not a converted number: 1.0f becomes 3F 80 00 00 in big-endian
    // order.
    Put<float, Byte4Buffer>(array, value, start, big);
}
void TqConverter::WriteByte(std::span<std::uint8_t> array, double value, std::int32_t start, bool big) {
    Put<double, Byte8Buffer>(array, value, start, big);
}

bool TqConverter::ReadBool(std::span<const std::uint8_t> array, std::int32_t start) {
    // Any non-zero byte counts as true, not just the 1 that WriteByte stores. The range check
    // happens in ReadByte.
    return ReadByte(array, start) != 0;
}
std::uint8_t TqConverter::ReadByte(std::span<const std::uint8_t> array, std::int32_t start) {
    CheckRegion(array.size(), start, 1);
    return array[static_cast<std::size_t>(start)];
}
char16_t TqConverter::ReadChar(std::span<const std::uint8_t> array, std::int32_t start, bool big) {
    // The default order matches what the character overload of WriteByte stores.
    return static_cast<char16_t>(ReadUInt16(array, start, big));
}
std::int16_t TqConverter::ReadInt16(std::span<const std::uint8_t> array, std::int32_t start, bool big) {
    return Get<std::int16_t, Byte2Buffer>(array, start, big);
}
std::uint16_t TqConverter::ReadUInt16(std::span<const std::uint8_t> array, std::int32_t start, bool big) {
    return Get<std::uint16_t, Byte2Buffer>(array, start, big);
}
std::int32_t TqConverter::ReadInt32(std::span<const std::uint8_t> array, std::int32_t start, bool big) {
    return Get<std::int32_t, Byte4Buffer>(array, start, big);
}
std::uint32_t TqConverter::ReadUInt32(std::span<const std::uint8_t> array, std::int32_t start, bool big) {
    return Get<std::uint32_t, Byte4Buffer>(array, start, big);
}
std::int64_t TqConverter::ReadInt64(std::span<const std::uint8_t> array, std::int32_t start, bool big) {
    return Get<std::int64_t, Byte8Buffer>(array, start, big);
}
std::uint64_t TqConverter::ReadUInt64(std::span<const std::uint8_t> array, std::int32_t start, bool big) {
    return Get<std::uint64_t, Byte8Buffer>(array, start, big);
}
float TqConverter::ReadSingle(std::span<const std::uint8_t> array, std::int32_t start, bool big) {
    return Get<float, Byte4Buffer>(array, start, big);
}
double TqConverter::ReadDouble(std::span<const std::uint8_t> array, std::int32_t start, bool big) {
    return Get<double, Byte8Buffer>(array, start, big);
}

} // namespace Kestrov::Utilities::BytesUtils
