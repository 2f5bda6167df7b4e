/*
 * Checks number-to-byte conversion against hand-written byte arrays, then the small buffer and
 * union types that it is built on. A table drives the write tests through both byte orders; the
 * others cover reading back, range errors and the order of bytes within the union. The expected
 * bytes are written out rather than computed, so a mistake made equally in writing and reading
 * would still be seen.
 */
#include "engine/base/error.h"
#include "toolkit/data/streams/byte_buffers.h"
#include "toolkit/data/streams/tq_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Kestrov::Utilities::BytesUtils;
using Bytes = std::vector<std::uint8_t>;

// Layout of each width in both orders at a non-zero offset: big-endian puts the most significant
// byte at `start`.
TEST(TqConverterTest, WritesEachWidthInBothOrders) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // bool is the big-endian flag.
        void (*write)(std::span<std::uint8_t>, bool);
        Bytes big;
        Bytes little;
    };
    const Case cases[] = {
        {"int16 -2",
         [](std::span<std::uint8_t> a, bool be) { TqConverter::WriteByte(a, std::int16_t{-2}, 1, be); },
         {0, 0xFF, 0xFE},
         {0, 0xFE, 0xFF}},
        {"uint32 0x01020304",
         [](std::span<std::uint8_t> a, bool be) { TqConverter::WriteByte(a, std::uint32_t{0x01020304}, 1, be); },
         {0, 1, 2, 3, 4},
         {0, 4, 3, 2, 1}},
        {"int64 1",
         [](std::span<std::uint8_t> a, bool be) { TqConverter::WriteByte(a, std::int64_t{1}, 1, be); },
         {0, 0, 0, 0, 0, 0, 0, 0, 1},
         {0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"float 1.0",
         [](std::span<std::uint8_t> a, bool be) { TqConverter::WriteByte(a, 1.0f, 1, be); },
         {0, 0x3F, 0x80, 0, 0},
         {0, 0, 0, 0x80, 0x3F}},
        {"double -2.0",
         [](std::span<std::uint8_t> a, bool be) { TqConverter::WriteByte(a, -2.0, 1, be); },
         {0, 0xC0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0xC0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sized from the expected bytes, so each write at offset 1 ends exactly on the last byte.
        // The zero at index 0 must survive, which shows that the offset is respected.
        Bytes big(c.big.size()), little(c.little.size());
        c.write(big, true);
        c.write(little, false);
        EXPECT_EQ(big, c.big);
        EXPECT_EQ(little, c.little);
    }
}

TEST(TqConverterTest, ReadsBackAtOffsetAndCharactersAreAlwaysBigEndian) {
    const Bytes bytes = {9, 9, 9, 9, 9, 1, 2};
    // The bytes at 5 and 6 are 1 and 2: 1 * 256 + 2 = 258 high byte first, and 2 * 256 + 1 = 513
    // low byte first. The nines would show a wrong offset.
    EXPECT_EQ(TqConverter::ReadInt16(bytes, 5, true), 258);
    EXPECT_EQ(TqConverter::ReadInt16(bytes, 5, false), 513);

    Bytes c(2);
    TqConverter::WriteByte(c, u'A', 0);
    EXPECT_EQ(c, (Bytes{0x00, 0x41}));
    EXPECT_EQ(TqConverter::ReadChar(c, 0), u'A');
    // The byte 7 shows that any non-zero value reads as true.
    EXPECT_TRUE(TqConverter::ReadBool(Bytes{0, 7}, 1));
}

TEST(TqConverterTest, RegionOutsideTheArrayThrowsAndWritesNothing) {
    // The 0xAA filler differs from every byte the failing writes would store, so even a partial
    // write shows.
    Bytes bytes(4, 0xAA);
    // Four bytes from offset 1 would need an array of five.
    EXPECT_THROW(TqConverter::WriteByte(bytes, std::int32_t{1}, 1), engine::IndexOutOfRangeError);
    EXPECT_THROW(TqConverter::WriteByte(bytes, std::int16_t{1}, -1), engine::IndexOutOfRangeError);
    EXPECT_THROW(TqConverter::ReadInt64(bytes, 0), engine::IndexOutOfRangeError);
    EXPECT_EQ(bytes, Bytes(4, 0xAA));
    // The same width from offset 0 ends exactly at the array's end and must be accepted.
    EXPECT_NO_THROW(TqConverter::ReadInt32(bytes, 0));
}

TEST(ByteBuffersTest, IndexersCheckTheirRange) {
    Byte2Buffer b2;
    try {
        b2[2] = 1;
        // Reached only if the index was accepted without an exception.
        FAIL();
    } catch (const engine::IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Expected index [0, 1]");
    }
    Byte4Buffer b4;
    try {
        (void)b4[-1];
        FAIL();
    } catch (const engine::IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Expected index [0, 3]");
    }
    Byte8Buffer b8;
    // Index 7 is the last valid one, and the named accessor must see the same byte.
    b8[7] = 5;
    EXPECT_EQ(b8.b8(), 5);
    EXPECT_THROW(b8[8] = 1, engine::IndexOutOfRangeError);
}

TEST(ByteBuffersTest, UnionByteZeroIsLeastSignificant) {
    IntByteUnion u(0x11223344);
    EXPECT_EQ(u[0], 0x44);
    EXPECT_EQ(u[3], 0x11);
    // Setting the top byte to 0x80 sets the sign bit, so the value becomes negative; the expected
    // number is written as unsigned and cast for that reason.
    u[3] = 0x80;
    EXPECT_EQ(u.Value(), static_cast<std::int32_t>(0x80223344u));
    FloatByteUnion f(1.0f);
    EXPECT_EQ(f[3], 0x3F);
}

} // namespace
