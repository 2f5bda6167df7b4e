/*
 * Runs the HTML colour parser over accepted and rejected text, then checks the writers and a round
 * trip. The accepted table covers the 3, 4, 6 and 8 digit forms and each name the parser knows.
 * The rejected table also checks that a failed parse leaves the caller's colour as it was.
 */
#include "engine/math/color_utility.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ColorUtilityTest, ParsesHexFormsAndNames) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Short forms repeat each digit, so "#1a2" means 11, AA, 22, and the fourth digit of "#F008"
    // gives alpha 88.
    const Case cases[] = {
        {"#FF0000", {255, 0, 0, 255}},
        {"#ff8000", {255, 128, 0, 255}},
        {"#f00", {255, 0, 0, 255}},
        {"#1a2", {0x11, 0xAA, 0x22, 255}},
        {"#F008", {255, 0, 0, 0x88}},
        {"#12345678", {0x12, 0x34, 0x56, 0x78}},
        {"#aBcDeF", {0xAB, 0xCD, 0xEF, 255}},
        {"red", {255, 0, 0, 255}},
        {"RED", {255, 0, 0, 255}},
        {"darkblue", {0, 0, 0xA0, 255}},
        {"lightblue", {0xAD, 0xD8, 0xE6, 255}},
        {"grey", {128, 128, 128, 255}},
        {"orange", {255, 0xA5, 0, 255}},
        {"brown", {0xA5, 0x2A, 0x2A, 255}},
        {"maroon", {128, 0, 0, 255}},
        {"green", {0, 128, 0, 255}},
        {"lime", {0, 255, 0, 255}},
        {"olive", {128, 128, 0, 255}},
        {"navy", {0, 0, 128, 255}},
        {"teal", {0, 128, 128, 255}},
        {"aqua", {0, 255, 255, 255}},
        {"cyan", {0, 255, 255, 255}},
        {"fuchsia", {255, 0, 255, 255}},
        {"magenta", {255, 0, 255, 255}},
        {"purple", {128, 0, 128, 255}},
        {"silver", {0xC0, 0xC0, 0xC0, 255}},
        {"yellow", {255, 255, 0, 255}},
        {"white", {255, 255, 255, 255}},
        {"black", {0, 0, 0, 255}},
        {"blue", {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Color color;
        // ASSERT ends the test on failure, so a colour that was not parsed is not compared.
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, color));
        EXPECT_TRUE(color == Color(c.expected));
    }
}

TEST(ColorUtilityTest, RejectsEverythingElseAndLeavesTheOutputAlone) {
    // These cover wrong lengths, characters that are not digits, a missing '#', stray spaces and
    // unlisted names such as "gray". The last entry has six non-ASCII bytes after '#', a valid
    // length, so only the digit check can reject it.
    const char* const bad[] = {
        "",     "#",    "#12",  "#12345", "#1234567", "#123456789", "#GG0000",    "FF0000",
        " red", "red ", "#red", "gray",   "#ff00 00", "#-12",       "rgb(1,2,3)", "#\xC3\xA9\xC3\xA9\xC3\xA9"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Color color{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color));
        // Exact comparison is needed because the approximate == would accept a tiny change.
        EXPECT_TRUE(color.ExactlyEquals(Color(0.1f, 0.2f, 0.3f, 0.4f)));
        EXPECT_FALSE(ColorUtility::ParseHtmlString(text).has_value());
    }
}

TEST(ColorUtilityTest, WritesUppercaseHexOfTheRoundedBytes) {
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0, 1)), "FF8000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1, 0.5f, 0, 0.25f)), "FF800040"); // 63.75 -> 64
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(-1, 2, 0.0392f, 1)), "00FF0AFF"); // clamped; 9.996 -> 10
    Color parsed;
    // The writer leaves out '#', so it is added here. The channels are 51, 102, 153 and 204 out of
    // 255, so rounding to bytes loses nothing that == would notice.
    ASSERT_TRUE(
        ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(Color(0.2f, 0.4f, 0.6f, 0.8f)), parsed));
    EXPECT_TRUE(parsed == (Color(0.2f, 0.4f, 0.6f, 0.8f)));
}

} // namespace
} // namespace engine
