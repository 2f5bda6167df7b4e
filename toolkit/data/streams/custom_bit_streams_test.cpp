/*
 * Checks the byte layout, the read-back, the bounds errors and the resizing rules of
 * CustomBitStreams. The layout test writes one value of each kind, compares the raw bytes, then
 * rewinds and reads the same sequence into fresh variables. The failure tests also look at the
 * position or the buffer afterwards, since a refused value must leave both alone.
 */
#include "engine/base/error.h"
#include "toolkit/data/streams/custom_bit_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Kestrov::EngineExtension::CustomBitStreams;
using Bytes = std::vector<std::uint8_t>;

TEST(CustomBitStreamsTest, LayoutAndReadBack) {
    CustomBitStreams s;
    bool t = true;
    char16_t a = u'A';
    std::int16_t m2 = -2;
    std::int32_t one = 1;
    float f = -1.0f;
    s.Serialize(t);
    s.Serialize(a);
    s.Serialize(m2);
    s.Serialize(one);
    // One byte each for the bool and the character, two for the int16 and four for the int32 make
    // 8; the float then brings the total to 12.
    EXPECT_EQ(s.position(), 8);
    s.Serialize(f);
    EXPECT_EQ(s.ToByteAtPosition(), (Bytes{0x01, 0x41, 0xFF, 0xFE, 0, 0, 0, 1, 0xBF, 0x80, 0, 0}));

    s.ResetPosition();
    s.SetAsReading();
    bool t2 = false;
    char16_t a2 = 0;
    std::int16_t m22 = 0;
    std::int32_t one2 = 0;
    float f2 = 0;
    s.Serialize(t2);
    s.Serialize(a2);
    s.Serialize(m22);
    s.Serialize(one2);
    s.Serialize(f2);
    EXPECT_TRUE(t2);
    EXPECT_EQ(a2, u'A');
    EXPECT_EQ(m22, -2);
    EXPECT_EQ(one2, 1);
    EXPECT_EQ(f2, -1.0f);
}

TEST(CustomBitStreamsTest, ValuesThatDoNotFitThrowAndKeepThePosition) {
    CustomBitStreams s;
    std::int16_t skip = 0;
    // 511 two-byte values end at 1022 and leave 2 bytes of the default 1024, too few for the int32
    // below.
    for (int i = 0; i < 511; ++i)
        s.Serialize(skip);
    ASSERT_EQ(s.position(), 1022);
    std::int32_t v = 1;
    EXPECT_THROW(s.Serialize(v), engine::ArgumentError);
    EXPECT_EQ(s.position(), 1022);

    CustomBitStreams tiny(0);
    char16_t c = u'a';
    EXPECT_THROW(tiny.Serialize(c), engine::IndexOutOfRangeError);
}

// One byte per character: a character above 255 would lose its high byte.
TEST(CustomBitStreamsTest, CharacterAbove255IsRefused) {
    CustomBitStreams s(4);
    char16_t euro = u'\u20AC';
    EXPECT_THROW(s.Serialize(euro), engine::ArgumentOutOfRangeError);
    EXPECT_EQ(s.position(), 0);
    EXPECT_EQ(s.buffers()[0], 0);
    char16_t last = u'\u00FF';
    s.Serialize(last);
    EXPECT_EQ(s.buffers()[0], 0xFF);
}

// The caller's variable may hold no valid value before a read (found by fuzzing).
TEST(CustomBitStreamsTest, ReadingDoesNotLookAtTheCallersValue) {
    CustomBitStreams s(1);
    s.SetBuffer(Bytes{1});
    s.SetAsReading();
    bool value;
    const std::uint8_t notABool = 0x40;
    // Copies the raw byte in, because an ordinary assignment to a bool could only store true or
    // false. The read must replace it with the value decoded from the buffer's byte 1.
    std::memcpy(&value, &notABool, 1);
    s.Serialize(value);
    EXPECT_TRUE(value);
}

TEST(CustomBitStreamsTest, ResizeAndSetBuffer) {
    CustomBitStreams s(2);
    s.SetBuffer(Bytes{1, 2, 3});
    EXPECT_EQ(s.buffers(), (Bytes{1, 2, 3}));
    EXPECT_THROW(s.Resize(2), engine::ArgumentError);
    s.Resize(5);
    EXPECT_EQ(s.buffers(), (Bytes{1, 2, 3, 0, 0}));
    s.SetBuffer(Bytes{9});
    // Only the first byte is replaced; the shorter input neither shrinks the buffer nor clears its
    // tail.
    EXPECT_EQ(s.buffers(), (Bytes{9, 2, 3, 0, 0}));
}

} // namespace
