#include "foundation/math/perlin_noise_utils.h"

#include "engine/math/noise.h"

#include <gtest/gtest.h>

namespace {

namespace PNU = Kestrov::EngineExtension::PerlinNoiseUtils;
using engine::PerlinNoise;
using engine::Vector2;

// The expected values are hand-worked blends of the engine's noise P at the sample points.
TEST(PerlinNoiseUtilsTest, SamplesAndWeightsFollowTheFractionalParts) {
    struct Case {
        const char* name;
        Vector2 coord;
        float loopSize;
        Vector2 offset;
        float expected;
    };
    const float a = PerlinNoise(0.25f, 0.5f);
    const float b = PerlinNoise(0.75f, 0.5f);
    const Case cases[] = {
        // L fu = L fv = 0.5 gives weight 0: the one sample A.
        {"centre of the loop", {0.5f, 0.5f}, 1.0f, {0, 0}, PerlinNoise(0.5f, 0.5f)},
        {"shifted by the offset", {0.5f, 0.5f}, 1.0f, {3, 4}, PerlinNoise(3.5f, 4.5f)},
        {"a loop later (u = 1.25 with L = 2)", {2.5f, 0.5f}, 2.0f, {0, 0}, PerlinNoise(0.5f, 0.5f)},
        // fu = 0.25, fv = 0.5: weight 0.25 towards (2A + 2B) / 4.
        {"quarter weight", {0.25f, 0.5f}, 1.0f, {0, 0}, a + (b - a) / 8.0f},
        // fu = -0.5 (negative for a negative coordinate): weight 1, samples at x = -0.5 and 1.5.
        {"negative coordinate", {-0.5f, 0.5f}, 1.0f, {0, 0}, (PerlinNoise(-0.5f, 0.5f) + PerlinNoise(1.5f, 0.5f)) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PNU::SeamlessPerlinNoise(c.coord, c.loopSize, c.offset), c.expected, 1e-6f);
        EXPECT_EQ(PNU::SeamlessPerlinNoise(c.coord.x, c.coord.y, c.loopSize, c.offset.x, c.offset.y),
                  PNU::SeamlessPerlinNoise(c.coord, c.loopSize, c.offset));
    }
    EXPECT_EQ(PNU::SeamlessPerlinNoise(0.5f, 0.5f), PerlinNoise(0.5f, 0.5f));
}

TEST(PerlinNoiseUtilsTest, ALoopSizeBelowTheMinimumTakesTheMinimum) {
    const Vector2 coord{0.00003f, 0.00007f};
    const float smallest = PNU::SeamlessPerlinNoise(coord, 0.0001f);
    EXPECT_EQ(PNU::SeamlessPerlinNoise(coord, 0.0f), smallest);
    EXPECT_EQ(PNU::SeamlessPerlinNoise(coord, -3.0f), smallest);
    EXPECT_GE(smallest, 0.0f);
    EXPECT_LE(smallest, 1.0f);
}

} // namespace
