/*
 * These tests pin down the byte layout, cursor movement and failure behaviour of one stream class
 * that both writes and reads through the same Serialize calls. Each test picks a backing (a
 * growable list, a fixed array or another stream), turns a mode on and passes variables by
 * reference: writing copies them out, reading fills them in. Both modes share one cursor, which a
 * change of mode sets back to zero, so a test can write values and then read them again by
 * repeating the calls in the same order. The last test shares one stream between threads.
 */
#include "engine/base/error.h"
#include "toolkit/data/streams/list_stream.h"
#include "toolkit/data/streams/tq_byte_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace {

using Kestrov::CoreExtension::ListStream;
using Kestrov::Utilities::BytesUtils::TqByteStream;
using Bytes = std::vector<std::uint8_t>;

// The layout table: width and byte order of each kind.
TEST(TqByteStreamTest, LayoutOfEachKind) {
    Bytes list;
    TqByteStream s(list);
    s.setWriting(true);
    bool b = true;
    std::uint8_t u8 = 7;
    std::int16_t i16 = -2;
    char16_t ch = u'\u20AC';
    std::uint32_t u32 = 0x01020304;
    std::int64_t i64 = -1;
    float f = 1.0f;
    double d = 1.0;
    engine::Vector2Int v2i{1, -1};
    engine::Quaternion q{0, 0, 0, 1};
    s.Serialize(b);
    s.Serialize(u8);
    s.Serialize(i16);
    s.Serialize(ch);
    s.Serialize(u32);
    s.Serialize(i64);
    s.Serialize(f);
    s.Serialize(d);
    s.Serialize(v2i);
    s.Serialize(q);
    // The rows follow the order of the calls above, high byte first. The int16 -2 is 0xFFFE and so
    // gives FF FE; 1.0f has the bit pattern 0x3F800000. The widths add up to 1+1+2+2+4+8+4+8+8+16
    // = 54 bytes, which the cursor must also show.
    const Bytes expected = {
        0x01, 0x07, 0xFF, 0xFE, 0x20, 0xAC, 0x01, 0x02, 0x03, 0x04,       // bool, byte, int16, char, uint32
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,                   // int64
        0x3F, 0x80, 0x00, 0x00, 0x3F, 0xF0, 0,    0,    0,    0,    0, 0, // float, double
        0,    0,    0,    1,    0xFF, 0xFF, 0xFF, 0xFF,                   // Vector2Int
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0x3F, 0x80, 0x00, 0x00}; // quaternion
    EXPECT_EQ(list, expected);
    EXPECT_EQ(s.cursor(), static_cast<std::int32_t>(expected.size()));

    // Reading the same calls back gives the same values.
    s.setReading(true);
    // The scalar targets start with values other than those written, so a read that leaves one
    // untouched fails its check.
    bool b2 = false;
    std::uint8_t u82 = 0;
    std::int16_t i162 = 0;
    char16_t ch2 = 0;
    std::uint32_t u322 = 0;
    std::int64_t i642 = 0;
    float f2 = 0;
    double d2 = 0;
    engine::Vector2Int v2i2;
    engine::Quaternion q2;
    s.Serialize(b2);
    s.Serialize(u82);
    s.Serialize(i162);
    s.Serialize(ch2);
    s.Serialize(u322);
    s.Serialize(i642);
    s.Serialize(f2);
    s.Serialize(d2);
    s.Serialize(v2i2);
    s.Serialize(q2);
    EXPECT_TRUE(b2);
    EXPECT_EQ(u82, 7);
    EXPECT_EQ(i162, -2);
    EXPECT_EQ(ch2, u'\u20AC');
    EXPECT_EQ(u322, 0x01020304u);
    EXPECT_EQ(i642, -1);
    EXPECT_EQ(f2, 1.0f);
    EXPECT_EQ(d2, 1.0);
    EXPECT_EQ(v2i2, v2i);
    EXPECT_EQ(q2.w, 1.0f);
}

TEST(TqByteStreamTest, ByteOrderFollowsTheStreamExceptForCharacters) {
    Bytes big, little;
    // The second argument false makes the stream put the least significant byte first.
    TqByteStream sb(big), sl(little, false);
    sb.setWriting(true);
    sl.setWriting(true);
    std::int32_t one = 1;
    char16_t a = u'A';
    sb.Serialize(one);
    sl.Serialize(one);
    sl.Serialize(a);
    EXPECT_EQ(big, (Bytes{0, 0, 0, 1}));
    // The int32 is turned round to 01 00 00 00, while 'A' (0x0041) still comes out as 00 41.
    EXPECT_EQ(little, (Bytes{1, 0, 0, 0, 0x00, 0x41}));
}

TEST(TqByteStreamTest, ListWritesOverwriteInsideAndGrowPastTheEnd) {
    Bytes list = {9, 9, 9};
    TqByteStream s(list);
    s.setWriting(true);
    std::uint16_t skip = 0;
    bool off = false;
    s.setReading(false); // no change: already not reading
    s.setWriting(false); // neither mode: the cursor still advances
    // Two bytes are passed over, leaving the cursor at 2 and the list as it was.
    s.Serialize(skip);
    EXPECT_EQ(list, (Bytes{9, 9, 9}));
    s.setWriting(true); // rewinds
    s.Serialize(skip);
    std::int32_t v = 0x01020304;
    s.Serialize(v); // at cursor 2 of 3 bytes: one overwritten, three appended
    EXPECT_EQ(list, (Bytes{0, 0, 1, 2, 3, 4}));
    // The cursor is at 6, the end of the list, so the one-byte bool is purely an append.
    s.Serialize(off);
    EXPECT_EQ(list.size(), 7u);
}

TEST(TqByteStreamTest, ModeSettersRewindOnlyOnChange) {
    std::array<std::uint8_t, 8> array{};
    TqByteStream s(array);
    s.setWriting(true);
    std::int16_t v = 1;
    s.Serialize(v);
    // Setting the mode that is already on must leave the cursor at 2; a rewind here would let the
    // next write overwrite the first value.
    s.setWriting(true);
    EXPECT_EQ(s.cursor(), 2);
    s.setReading(true);
    // The two modes exclude each other: turning reading on has turned writing off.
    EXPECT_FALSE(s.isWriting());
    EXPECT_EQ(s.cursor(), 0);
    s.Serialize(v);
    s.setReading(true);
    EXPECT_EQ(s.cursor(), 2);
}

TEST(TqByteStreamTest, RegionBeyondTheBackingThrowsAndKeepsTheCursor) {
    // Nine bytes are chosen so that the int16 leaves seven, one too few for the int64.
    std::array<std::uint8_t, 9> array{};
    TqByteStream s(array);
    s.setReading(true);
    std::int16_t two = 0;
    s.Serialize(two);
    std::int64_t wide = 0;
    EXPECT_THROW(s.Serialize(wide), engine::ArgumentError); // 7 bytes left
    EXPECT_EQ(s.cursor(), 2);
    s.setWriting(true);
    // Ten bytes cannot fit in the array of nine even from cursor 0. Unlike a list, an array
    // backing does not grow on writing.
    std::uint8_t big[10] = {};
    EXPECT_THROW(s.Serialize(std::span<std::uint8_t>(big)), engine::ArgumentError);
    EXPECT_EQ(s.cursor(), 0);

    // A list grows only for writes; reading four bytes from three must fail like any other short
    // region.
    Bytes list = {1, 2, 3};
    TqByteStream r(list);
    r.setReading(true);
    std::int32_t four = 0;
    EXPECT_THROW(r.Serialize(four), engine::ArgumentError);
    EXPECT_EQ(r.cursor(), 0);
}

TEST(TqByteStreamTest, StreamBackingUsesTheStreamPositionAndFailsOnShortReads) {
    Bytes bytes(6, 0);
    ListStream stream(&bytes);
    TqByteStream s(stream);
    s.setWriting(true);
    std::int32_t v = -5;
    s.Serialize(v);
    EXPECT_EQ(stream.Position(), 4);
    // The stream's own position is moved back separately from the cursor, which setReading
    // rewinds. Without this line the read would start at byte 4 instead of at the written value.
    stream.SetPosition(0);
    s.setReading(true);
    std::int32_t back = 0;
    s.Serialize(back);
    EXPECT_EQ(back, -5);
    // Four of the six bytes are used up. A short read from a stream backing raises IoError, where
    // the array and list backings raise ArgumentError, and the cursor stays at 4.
    EXPECT_THROW(s.Serialize(back), engine::IoError); // 2 bytes left
    EXPECT_EQ(s.cursor(), 4);
}

TEST(TqByteStreamTest, BulkBytesMoveInOneRun) {
    std::array<std::uint8_t, 6> array{};
    TqByteStream s(array);
    s.setWriting(true);
    std::uint8_t run[4] = {1, 2, 3, 4};
    // High byte first, this adds 05 06 after the run, so the array counts from 1 to 6 and a gap or
    // overlap would show.
    std::int16_t tail = 0x0506;
    s.Serialize(std::span<std::uint8_t>(run));
    s.Serialize(tail);
    EXPECT_EQ(array, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
    s.setReading(true);
    std::uint8_t back[4] = {};
    s.Serialize(std::span<std::uint8_t>(back));
    EXPECT_EQ(back[3], 4);
}

// Threads sharing one stream: each compound value holds the lock across its components, so every
// 16-byte record in the grown list comes whole from one thread, and none is lost.
TEST(TqByteStreamTest, SharedStreamKeepsEachCallWholeAcrossThreads) {
    constexpr int kThreads = 4;
    constexpr int kRecords = 2000;
    Bytes list;
    TqByteStream s(list, false);
    s.setWriting(true);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&s, t] {
            for (int i = 0; i < kRecords; ++i) {
                // All four components carry the thread's index, so a record mixed from two threads
                // has unequal components.
                engine::Vector4 v{float(t), float(t), float(t), float(t)};
                s.Serialize(v);
            }
        });
    }
    // Every writer must have finished before the list is examined, since reading its size directly
    // does not go through the stream.
    for (auto& thread : threads)
        thread.join();
    // 4 threads * 2000 records * 16 bytes = 128000; a lost append would make the list shorter.
    ASSERT_EQ(list.size(), std::size_t{kThreads * kRecords * 16});
    EXPECT_EQ(s.cursor(), kThreads * kRecords * 16);
    std::array<int, kThreads> perThread{};
    s.setReading(true);
    for (int r = 0; r < kThreads * kRecords; ++r) {
        engine::Vector4 v;
        s.Serialize(v);
        ASSERT_TRUE(v.x == v.y && v.y == v.z && v.z == v.w) << "record " << r << " is interleaved";
        // The range is asserted before the value is used as an index into perThread.
        ASSERT_GE(v.x, 0.0f);
        ASSERT_LT(v.x, float(kThreads));
        ++perThread[static_cast<std::size_t>(v.x)];
    }
    EXPECT_EQ(perThread, (std::array<int, kThreads>{kRecords, kRecords, kRecords, kRecords}));
}

} // namespace
