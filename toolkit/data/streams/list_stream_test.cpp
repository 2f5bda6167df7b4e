/*
 * Checks how ListStream seeks, validates its arguments and overwrites bytes in a caller's vector.
 * Each test keeps the vector in hand, so writes can be seen directly in it, and follows refused
 * calls with a look at the position.
 */
#include "engine/base/error.h"
#include "toolkit/data/streams/list_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::SeekOrigin;
using Kestrov::CoreExtension::ListStream;
using Bytes = std::vector<std::uint8_t>;

TEST(ListStreamTest, SeekStaysOnAnExistingByte) {
    Bytes bytes = {1, 2, 3};
    ListStream s(&bytes);
    EXPECT_EQ(s.Seek(0, SeekOrigin::End), 2);
    // Reading the last byte moves the position from 2 to 3, one past the end, so the next read
    // returns -1.
    EXPECT_EQ(s.ReadByte(), 3);
    EXPECT_EQ(s.ReadByte(), -1);
    // 3 - 10 = -7 is raised to 0.
    EXPECT_EQ(s.Seek(-10, SeekOrigin::Current), 0);
    EXPECT_EQ(s.Seek(1, SeekOrigin::Begin), 1);
    std::uint8_t buffer[5] = {};
    // Five bytes are asked for but only two remain after position 1, so the read is short rather
    // than an error.
    EXPECT_EQ(s.Read(buffer, 0, 5), 2);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(buffer[1], 3);
    EXPECT_EQ(s.Position(), 3);
    EXPECT_EQ(s.Read(buffer, 0, 5), 0);

    Bytes empty;
    ListStream e(&empty);
    EXPECT_EQ(e.Seek(0, SeekOrigin::Begin), -1);
    EXPECT_FALSE(e.CanRead());
    EXPECT_FALSE(e.CanWrite());
    EXPECT_EQ(e.ReadByte(), -1);
}

TEST(ListStreamTest, ArgumentsAreChecked) {
    Bytes bytes = {1, 2, 3};
    ListStream s(&bytes);
    std::uint8_t buffer[2] = {};
    EXPECT_THROW(s.Read(std::span<std::uint8_t>(), 0, 1), engine::ArgumentNullError);
    EXPECT_THROW(s.Read(buffer, -1, 1), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(s.Read(buffer, 0, -1), engine::ArgumentOutOfRangeError);
    // Offset 1 plus count 2 passes the end of the 2-byte buffer.
    EXPECT_THROW(s.Read(buffer, 1, 2), engine::ArgumentError);
    EXPECT_EQ(s.Position(), 0);
}

// The list never grows: a write that would pass its end throws instead of being cut short.
TEST(ListStreamTest, WritesOverwriteInPlaceAndRefuseToPassTheEnd) {
    Bytes bytes = {1, 2, 3};
    ListStream s(&bytes);
    const std::uint8_t data[4] = {7, 8, 9, 10};
    s.SetPosition(1);
    s.Write(data, 0, 2);
    EXPECT_EQ(bytes, (Bytes{1, 7, 8}));
    EXPECT_EQ(s.Position(), 3);
    s.SetPosition(2);
    // Only one byte remains at position 2; all four are refused and that one is not written.
    EXPECT_THROW(s.Write(data, 0, 4), engine::NotSupportedError);
    EXPECT_EQ(bytes, (Bytes{1, 7, 8}));
    EXPECT_EQ(s.Position(), 2);
    s.WriteByte(5);
    EXPECT_EQ(bytes, (Bytes{1, 7, 5}));
    EXPECT_THROW(s.WriteByte(6), engine::NotSupportedError);
    s.Flush();
    EXPECT_EQ(bytes.size(), 3u);
}

} // namespace
