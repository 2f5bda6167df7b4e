/*
 * Compares GetBytes with fixed byte sequences. One text whose characters take one, two, three and
 * four UTF-8 bytes goes through all six encodings, and a second test covers broken and empty
 * input.
 */
#include "engine/base/text_encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// "A", U+00E9, U+20AC and U+1F600 in each encoding (the published forms; no byte-order mark).
TEST(TextEncodingTest, GetBytesMatchesEachEncodingsPublishedForm) {
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    // The reference stays valid because the encodings are statics that outlive the test.
    struct Case {
        const engine::TextEncoding& encoding;
        Bytes bytes;
    };
    const Case cases[] = {
        {engine::TextEncoding::UTF8(), {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}},
        {engine::TextEncoding::Unicode(), {0x41, 0x00, 0xE9, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}},
        {engine::TextEncoding::BigEndianUnicode(), {0x00, 0x41, 0x00, 0xE9, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00}},
        {engine::TextEncoding::UTF32(), {0x41, 0, 0, 0, 0xE9, 0, 0, 0, 0xAC, 0x20, 0, 0, 0x00, 0xF6, 0x01, 0x00}},
        {engine::TextEncoding::ASCII(), {0x41, '?', '?', '?'}},
        {engine::TextEncoding::Latin1(), {0x41, 0xE9, '?', '?'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding.WebName()));
        EXPECT_EQ(c.encoding.GetBytes(text), c.bytes);
    }
}

TEST(TextEncodingTest, BrokenUtf8BecomesTheReplacementCharacter) {
    // 0xFF can start no sequence, so it comes out as U+FFFD, EF BF BD in UTF-8.
    EXPECT_EQ(engine::TextEncoding::UTF8().GetBytes("a\xFF"), (Bytes{'a', 0xEF, 0xBF, 0xBD}));
    // A three-byte sequence cut after two bytes gives two replacements, one per byte, not one for
    // the whole.
    EXPECT_EQ(engine::TextEncoding::BigEndianUnicode().GetBytes("\xE2\x82"), (Bytes{0xFF, 0xFD, 0xFF, 0xFD}));
    EXPECT_TRUE(engine::TextEncoding::Unicode().GetBytes("").empty());
}

} // namespace
