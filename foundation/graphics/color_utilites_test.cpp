/*
 * Checks the conversion on single channel values, then on colours with mixed channels.
 */
#include "foundation/graphics/color_utilites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

namespace CU = Kestrov::EngineExtension::ColorUtilites;

TEST(ColorUtilitesTest, ToColor32TruncatesEachChannelAndKeepsItsLowByte) {
    struct Case {
        float channel;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {1.0f, 255},
        {0.5f, 127},   // 127.5 truncated (the engine's conversion rounds it to 128)
        {0.999f, 254}, // 254.745
        {0.0f, 0},
        {1.2f, 50},    // 306 wraps
        {-0.01f, 254}, // -2 wraps
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // Using one value for all four channels shows that each follows the same rule.
        const engine::Color32 each = CU::ToColor32({c.channel, c.channel, c.channel, c.channel});
        EXPECT_EQ(each, engine::Color32(c.expected, c.expected, c.expected, c.expected));
    }
    EXPECT_EQ(CU::ToColor32({1.0f, 0.5f, 0.0f, 1.0f}), engine::Color32(255, 127, 0, 255));
    // The floats nearest these fractions lie slightly above them, so the products do not fall just
    // under 51, 102, 153 or 204, where truncation would lose one.
    EXPECT_EQ(CU::ToColor32({0.2f, 0.4f, 0.6f, 0.8f}), engine::Color32(51, 102, 153, 204));
}

} // namespace
