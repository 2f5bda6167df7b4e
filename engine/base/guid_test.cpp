/*
 * Checks that Guid reads its text forms, rejects near misses, creates well-formed random
 * identifiers and sorts as its text does. One sample identifier serves most tests, so that a wrong
 * byte order or a misplaced hyphen shows up as a text difference.
 */
#include "engine/base/error.h"
#include "engine/base/guid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using engine::Guid;

TEST(GuidTest, ParsesEveryFormAndFormatsBack) {
    const std::string d = "0f8fad5b-d9cb-469f-a165-70867728950e";
    struct Case {
        std::string text;
    };
    // Each spelling must lead to the same value, so all are compared with the one lowercase
    // hyphenated text. The last row has white space on both sides.
    const Case forms[] = {{d},
                          {"0F8FAD5B-D9CB-469F-A165-70867728950E"},
                          {"0f8fad5bd9cb469fa16570867728950e"},
                          {"{0f8fad5b-d9cb-469f-a165-70867728950e}"},
                          {"(0f8fad5b-d9cb-469f-a165-70867728950e)"},
                          {"  0f8fad5b-d9cb-469f-a165-70867728950e\n"}};
    for (const Case& c : forms) {
        SCOPED_TRACE(c.text);
        const std::optional<Guid> guid = Guid::TryParse(c.text);
        ASSERT_TRUE(guid.has_value());
        EXPECT_EQ(guid->ToString(), d);
    }
    const Guid guid = Guid::Parse(d);
    // The first and last bytes match the first and last digit pairs, which fixes the bytes in text
    // order.
    EXPECT_EQ(guid.ToBytes()[0], 0x0f);
    EXPECT_EQ(guid.ToBytes()[15], 0x0e);
    EXPECT_EQ(guid.ToString("N"), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(guid.ToString("b"), "{" + d + "}");
    EXPECT_EQ(guid.ToString("P"), "(" + d + ")");
    EXPECT_THROW(guid.ToString("X"), engine::FormatError);
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid::Empty().IsEmpty());
}

TEST(GuidTest, RejectsMalformedTexts) {
    // The short and long rows have 35 and 37 characters and fail on length alone. The misplaced
    // hyphen and the spaces keep the length at 36, so they reach the digit reader and fail at
    // position 8.
    const char* bad[] = {"",
                         "0f8fad5b-d9cb-469f-a165-70867728950",    // short
                         "0f8fad5b-d9cb-469f-a165-70867728950e0",  // long
                         "0f8fad5bd-9cb-469f-a165-70867728950e",   // hyphen misplaced
                         "0f8fad5b-d9cb-469f-a165-70867728950g",   // not hex
                         "{0f8fad5b-d9cb-469f-a165-70867728950e)", // braces mismatched
                         "0f8fad5b d9cb 469f a165 70867728950e"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Guid::TryParse(text).has_value());
    }
    EXPECT_THROW(Guid::Parse("nope"), engine::FormatError);
}

TEST(GuidTest, NewGuidsAreVersion4AndDistinct) {
    std::unordered_set<Guid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Guid guid = Guid::NewGuid();
        const std::string text = guid.ToString();
        // Position 14 is the first digit of the third group, the high half of byte 6; position 19
        // is the first digit of the fourth group, from byte 8.
        ASSERT_EQ(text[14], '4');                                         // version
        ASSERT_NE(std::string("89ab").find(text[19]), std::string::npos); // variant
        ASSERT_EQ(Guid::Parse(text), guid);
        seen.insert(guid);
    }
    // A set drops duplicates, so a size of 1000 means that no identifier came up twice.
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(GuidTest, OrdersByText) {
    // The values are given out of order, so the sorted result must come from the comparison
    // operator and not from insertion.
    const std::set<Guid> ordered = {Guid::Parse("ffffffff-0000-0000-0000-000000000000"),
                                    Guid::Parse("00000000-0000-0000-0000-000000000001"),
                                    Guid::Parse("0000000a-0000-0000-0000-000000000000")};
    std::vector<std::string> texts;
    for (const Guid& guid : ordered)
        texts.push_back(guid.ToString());
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
}

} // namespace
