/*
 * Checks bit packing, number byte order and index limits of TqBitList by comparing its packed
 * bytes with hand-worked values.
 */
#include "engine/base/error.h"
#include "toolkit/data/streams/tq_bit_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kestrov::Utilities::BytesUtils::TqBitList;
using Bytes = std::vector<std::uint8_t>;

TEST(TqBitListTest, BitsPackMostSignificantFirst) {
    TqBitList bits;
    bits.Add(true);
    bits.Add(false);
    bits.Add(true);
    EXPECT_EQ(bits.Count(), 3);
    // The bits 101 fill the top of the byte: 1010 0000 is 0xA0.
    EXPECT_EQ(bits.Data(), Bytes{0xA0});
    bits.Add(std::uint8_t{0xFF});
    EXPECT_EQ(bits.Count(), 11);
    // Five ones complete the first byte, 1011 1111, and the other three start the second, 1110
    // 0000.
    EXPECT_EQ(bits.Data(), (Bytes{0xBF, 0xE0}));
    // Spare bits past Count read 0 and may be set through the indexer without changing Count.
    EXPECT_FALSE(bits[15]);
    bits.Set(15, true);
    EXPECT_EQ(bits.Count(), 11);
    EXPECT_EQ(bits.Data(), (Bytes{0xBF, 0xE1}));
}

TEST(TqBitListTest, NumbersAppendTheirBytesInTheChosenOrder) {
    struct Case {
        bool bigEndian;
        Bytes expected;
    };
    for (const Case& c :
         {Case{false, {0x02, 0x01, 0x00, 0x00, 0x80, 0x3F}}, Case{true, {0x01, 0x02, 0x3F, 0x80, 0, 0}}}) {
        SCOPED_TRACE(c.bigEndian);
        TqBitList bits(c.bigEndian);
        // 258 is 0x0102, so its two bytes differ and show the order; 1.0f is 0x3F800000.
        bits.Add(std::int16_t{258});
        EXPECT_EQ(bits.Count(), 16);
        bits.Add(1.0f);
        EXPECT_EQ(bits.Data(), c.expected);
    }
}

TEST(TqBitListTest, IndexOutsideTheBytesThrows) {
    TqBitList bits;
    bits.Add(true);
    // One bit occupies one byte, so indexes 0 to 7 are accepted and 8 is the first refused.
    EXPECT_THROW((void)bits[8], engine::ArgumentOutOfRangeError);
    EXPECT_THROW((void)bits[-1], engine::ArgumentOutOfRangeError);
    bits.Clear();
    EXPECT_EQ(bits.Count(), 0);
    EXPECT_THROW((void)bits[0], engine::ArgumentOutOfRangeError);
}

} // namespace
