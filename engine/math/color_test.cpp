/*
 * Pins down the colour conversions, the arithmetic and the text forms with values worked out by
 * hand. Exact comparison is used where float gives the precise result, and a tolerance or the
 * approximate == where division or hue arithmetic rounds. Table-driven tests add a trace with the
 * current input, so a failure names its case.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(ColorTest, ToColor32ClampsAndRoundsHalvesToEven) {
    struct Case {
        float channel;
        std::uint8_t byte;
    };
    // The table holds ties, values close to a whole byte, both ends of the range, values outside
    // it and NaN.
    const Case cases[] = {
        {0.5f, 128},   // 127.5 rounds to the even 128
        {0.498f, 127}, // 126.99
        {1.0f, 255},        {0.0f, 0},     {-0.2f, 0}, {1.7f, 255}, {std::numeric_limits<float>::quiet_NaN(), 0},
        {2.5f / 255.0f, 2},                // 2.5 rounds to the even 2
        {3.5f / 255.0f, 4}, {0.999f, 255}, // 254.745
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // The initialisation itself runs the implicit conversion under test.
        const Color32 converted = Color(c.channel, 0, 0, 1);
        EXPECT_EQ(converted.r, c.byte);
        EXPECT_EQ(converted.a, 255);
    }
}

TEST(ColorTest, FromColor32DividesBy255) {
    const Color c = Color32(255, 128, 0, 51);
    // 255 / 255 is exactly 1, while 128 / 255 and 51 / 255 have no exact float and need a
    // tolerance.
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 0.50196f, 1e-5f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_NEAR(c.a, 0.2f, 1e-7f);
    // Every byte survives the round trip.
    for (int i = 0; i < 256; ++i) {
        // The counter is an int because a byte would wrap from 255 to 0 and the loop would not
        // end.
        const auto b = static_cast<std::uint8_t>(i);
        const Color32 back = Color(Color32(b, b, b, b));
        EXPECT_EQ(back, (Color32(b, b, b, b))) << i;
    }
}

TEST(ColorTest, HsvConversionsMatchTheColourWheel) {
    struct Case {
        Color rgb;
        float h;
        float s;
        float v;
    };
    // In the last row max is 0.4 and delta 0.2, so s is 0.5; green ties with blue and its branch
    // is taken, giving 2 + 0.2 / 0.2 = 3 and a hue of 3/6. Grey and black have no hue and expect
    // 0.
    const Case cases[] = {
        {{1, 0, 0}, 0, 1, 1},
        {{0, 1, 0}, 1.0f / 3.0f, 1, 1},
        {{0, 0, 1}, 2.0f / 3.0f, 1, 1},
        {{1, 1, 0}, 1.0f / 6.0f, 1, 1},
        {{1, 0, 1}, 5.0f / 6.0f, 1, 1},
        {{1, 0.5f, 0}, 1.0f / 12.0f, 1, 1},
        {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f},
        {{0, 0, 0}, 0, 0, 0},
        {{0.2f, 0.4f, 0.4f}, 0.5f, 0.5f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb.ToString());
        // -1 is not an expected result, so an output left unwritten fails the checks.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-6f);
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
        // Starts from the table's values, not the ones just computed, so errors in the two
        // directions cannot cancel out.
        const Color back = Color::HSVToRGB(c.h, c.s, c.v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-6f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-6f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-6f);
        EXPECT_EQ(back.a, 1.0f);
    }
    EXPECT_TRUE(Color::HSVToRGB(1.0f + 1.0f / 3.0f, 1, 1) == Color::green); // the hue wraps
    EXPECT_TRUE(Color::HSVToRGB(0, 0, 2.0f, false) == Color::white);        // clamped without hdr
    // The hdr argument defaults to true, so 2 survives.
    EXPECT_EQ(Color::HSVToRGB(0, 0, 2.0f).r, 2.0f);
}

TEST(ColorTest, GrayscaleMaxComponentLerpAndArithmetic) {
    // 0.299 + 0.587 * 0.5 = 0.5925.
    EXPECT_NEAR((Color(1, 0.5f, 0)).grayscale(), 0.5925f, 1e-6f);
    EXPECT_EQ((Color(0.2f, 0.9f, 0.4f, 5)).maxColorComponent(), 0.9f); // alpha is not a colour component
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 0.25f) == (Color(0.25f, 0.25f, 0.25f, 1)));
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 3) == Color::white);
    // At t = 2 each colour channel goes from 0 past 1 to 2, but alpha stays 1 because both ends
    // have alpha 1.
    EXPECT_TRUE(Color::LerpUnclamped(Color::black, Color::white, 2).ExactlyEquals(Color(2, 2, 2, 1)));
    EXPECT_TRUE((Color::red * Color(0.5f, 1, 1, 0.5f)).ExactlyEquals(Color(0.5f, 0, 0, 0.5f)));
    // Scalar division applies to alpha as well.
    EXPECT_TRUE((Color::white / 2).ExactlyEquals(Color(0.5f, 0.5f, 0.5f, 0.5f)));
    // This yellow is not (1, 1, 0): its green is 235 / 255 and its blue 4 / 255.
    EXPECT_TRUE(Color::yellow == (Color(Color32(255, 235, 4, 255))));
    EXPECT_TRUE(Color::clear.ExactlyEquals(Color(0, 0, 0, 0)));
    // The squared difference is 2.5e-11, below the 1e-10 limit of ==.
    EXPECT_TRUE((Color(0, 0, 0, 0) == Color(0, 0, 0, 5e-6f)));
}

TEST(ColorTest, TextForms) {
    EXPECT_EQ((Color(1, 0.5f, 0, 1)).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)");
    EXPECT_EQ((Color(0.12345f, 1, 0, 1)).ToString("F1"), "RGBA(0.1, 1.0, 0.0, 1.0)");
    EXPECT_EQ((Color32(255, 128, 0, 255)).ToString(), "RGBA(255, 128, 0, 255)");
}

} // namespace
} // namespace engine
