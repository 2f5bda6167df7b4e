/*
 * Tests the noise through its visible properties (range, lattice value, continuity, period) and
 * through fixed expected values. The property tests would accept many noise functions, while the
 * fixed values pin the exact table and gradients.
 */
#include "engine/math/mathf.h"
#include "engine/math/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(NoiseTest, StaysWithinZeroToOneAndCoversMostOfTheRange) {
    float lowest = 1.0f;
    float highest = 0.0f;
    // The steps avoid whole numbers except at 0 and cover about -52 to 52 in x and -57 to 57 in y,
    // many cells in each axis.
    for (int i = -300; i <= 300; ++i) {
        for (int j = -300; j <= 300; ++j) {
            const float v = PerlinNoise(static_cast<float>(i) * 0.173f, static_cast<float>(j) * 0.191f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
    // 3e38 exceeds the 64-bit integer range, so it exercises the saturating cast.
    for (float big : {1e6f + 0.5f, -1e7f + 0.25f, 3e38f}) {
        const float v = PerlinNoise(big, 0.3f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(NoiseTest, IsHalfOnTheLatticeAndForNonFiniteInput) {
    for (int i = -5; i <= 5; ++i) {
        EXPECT_EQ(PerlinNoise(static_cast<float>(i), static_cast<float>(2 * i + 1)), 0.5f);
    }
    EXPECT_EQ(PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 0.5f), 0.5f);
    EXPECT_EQ(PerlinNoise(0.5f, std::numeric_limits<float>::infinity()), 0.5f);
}

TEST(NoiseTest, IsContinuousAndRepeatsEvery256Units) {
    for (int i = 0; i < 200; ++i) {
        const float x = static_cast<float>(i) * 0.0371f;
        const float y = static_cast<float>(i) * 0.0529f + 3.0f;
        EXPECT_LT(std::fabs(PerlinNoise(x + 1e-3f, y) - PerlinNoise(x, y)), 5e-3f);
        // Near 256 floats are about 3e-5 apart, so x + 256 loses low bits of x and the results
        // only nearly agree.
        EXPECT_NEAR(PerlinNoise(x + 256.0f, y), PerlinNoise(x, y), 2e-4f);
    }
}

TEST(NoiseTest, MatchesAnIndependentEvaluationOfTheDocumentedAlgorithm) {
    // From a separate script of the same algorithm (the permutation shuffle, eight unit gradients, quintic fade).
    struct Case {
        float x;
        float y;
        float expected;
    };
    // The cases include negative and wrapped cells: -50.2 falls in cell -51, which maps to 205,
    // and 300.5 in cell 300, which maps to 44.
    const Case cases[] = {
        {0.5f, 0.5f, 0.3232232928f},     {1.25f, 3.75f, 0.6652726531f},   {-2.3f, 7.1f, 0.4549708962f},
        {100.7f, -50.2f, 0.3945613801f}, {300.5f, 44.25f, 0.5091590285f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(PerlinNoise(c.x, c.y), c.expected);
        // The Mathf entry point must return the identical float, with no tolerance.
        EXPECT_EQ(Mathf::PerlinNoise(c.x, c.y), PerlinNoise(c.x, c.y));
    }
}

} // namespace
} // namespace engine
