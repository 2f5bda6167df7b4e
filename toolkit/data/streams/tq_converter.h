/*
 * Declares stateless conversions between numbers and bytes in arrays that the caller owns. The
 * writers share one name and are told apart by the type of the value, which also fixes how many
 * bytes are written; the readers carry the type in their names, since a return type cannot select
 * an overload. A value reads back correctly only with the same type width, offset and order flag
 * it was written with. Neither side returns the next offset, so callers advance it themselves.
 */
#pragma once
// Single numbers at an offset of a byte array, most significant byte first (the default) or last.
// A region outside the array throws IndexOutOfRangeError before any byte is written.
// Characters are UTF-16 code units, always most significant byte first.

#include <cstdint>
#include <span>

namespace Kestrov::Utilities::BytesUtils {

class TqConverter {
public:
    // One byte, so there is no order to choose. An int literal does not land here: it matches the
    // int32 overload and writes four bytes, so the value needs the exact type.
    static void WriteByte(std::span<std::uint8_t> array, std::uint8_t value, std::int32_t start);
    // Takes one byte, 1 for true and 0 for false.
    static void WriteByte(std::span<std::uint8_t> array, bool value, std::int32_t start);
    static void WriteByte(std::span<std::uint8_t> array, char16_t value, std::int32_t start);
    // With the flag left out, the int16 258 is stored as 01 02; with false, as 02 01.
    static void WriteByte(std::span<std::uint8_t> array, std::int16_t value, std::int32_t start,
                          bool alwaysBigEndian = true);
    static void WriteByte(std::span<std::uint8_t> array, std::uint16_t value, std::int32_t start,
                          bool alwaysBigEndian = true);
    static void WriteByte(std::span<std::uint8_t> array, std::int32_t value, std::int32_t start,
                          bool alwaysBigEndian = true);
    static void WriteByte(std::span<std::uint8_t> array, std::uint32_t value, std::int32_t start,
                          bool alwaysBigEndian = true);
    static void WriteByte(std::span<std::uint8_t> array, std::int64_t value, std::int32_t start,
                          bool alwaysBigEndian = true);
    static void WriteByte(std::span<std::uint8_t> array, std::uint64_t value, std::int32_t start,
                          bool alwaysBigEndian = true);
    // Stores the four bytes of the float's bit pattern without rounding. A double argument selects
    // the eight-byte overload instead.
    static void WriteByte(std::span<std::uint8_t> array, float value, std::int32_t start, bool alwaysBigEndian = true);
    static void WriteByte(std::span<std::uint8_t> array, double value, std::int32_t start, bool alwaysBigEndian = true);

    // True for any non-zero byte.
    static bool ReadBool(std::span<const std::uint8_t> array, std::int32_t start);
    static std::uint8_t ReadByte(std::span<const std::uint8_t> array, std::int32_t start);
    static char16_t ReadChar(std::span<const std::uint8_t> array, std::int32_t start, bool alwaysBigEndian = true);
    static std::int16_t ReadInt16(std::span<const std::uint8_t> array, std::int32_t start, bool alwaysBigEndian = true);
    static std::uint16_t ReadUInt16(std::span<const std::uint8_t> array, std::int32_t start,
                                    bool alwaysBigEndian = true);
    // Needs four bytes from start: in an array of four, only start 0 is accepted.
    static std::int32_t ReadInt32(std::span<const std::uint8_t> array, std::int32_t start, bool alwaysBigEndian = true);
    static std::uint32_t ReadUInt32(std::span<const std::uint8_t> array, std::int32_t start,
                                    bool alwaysBigEndian = true);
    static std::int64_t ReadInt64(std::span<const std::uint8_t> array, std::int32_t start, bool alwaysBigEndian = true);
    static std::uint64_t ReadUInt64(std::span<const std::uint8_t> array, std::int32_t start,
                                    bool alwaysBigEndian = true);
    static float ReadSingle(std::span<const std::uint8_t> array, std::int32_t start, bool alwaysBigEndian = true);
    static double ReadDouble(std::span<const std::uint8_t> array, std::int32_t start, bool alwaysBigEndian = true);
};

} // namespace Kestrov::Utilities::BytesUtils
