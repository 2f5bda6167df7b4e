#include "engine/base/error.h"
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

using engine::Random;
using engine::StandardRandom;

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override { Random::ResetForTesting(); }
};

// Golden values from an independent Python model of the documented algorithm (exact rational
// arithmetic rounded to float32 for the float draws).
TEST_F(RandomTest, SeedingAndFirstDrawsMatchTheDocumentedAlgorithm) {
    struct Case {
        std::int32_t seed;
        Random::State state;
        std::uint32_t draws[4];
    };
    const Case cases[] = {
        {0, {0x0u, 0x1u, 0x6c078967u, 0x714acb41u}, {0x714ac568u, 0x714ac348u, 0x215630b7u, 0x0661e71fu}},
        {42, {0x2au, 0xb93c8a93u, 0x71014437u, 0xe87acf51u}, {0xe87b8324u, 0xb54ee4aau, 0xce152ec8u, 0xf02b701cu}},
        {-1,
         {0xffffffffu, 0x4fe1da6du, 0xeaf2f89eu, 0xc1331af4u},
         {0xc133052au, 0x80409dd3u, 0xfd0bb34du, 0xa4b6f2a2u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Random::InitState(c.seed);
        EXPECT_EQ(Random::GetState(), c.state);
        for (const std::uint32_t draw : c.draws)
            EXPECT_EQ(Random::NextUInt32(), draw);
    }
}

TEST_F(RandomTest, FloatAndIntegerDrawsMatchGoldenValues) {
    Random::InitState(42);
    const std::uint32_t values[] = {0x3f687b84u, 0x3f354ee5u, 0x3f4e1530u, 0x3f702b72u};
    for (const std::uint32_t bits : values)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Random::Value()), bits);

    Random::InitState(42);
    const std::int32_t ints[] = {2, 2, 8, 8, 4, 7};
    for (const std::int32_t v : ints)
        EXPECT_EQ(Random::Range(0, 10), v);

    Random::InitState(42);
    EXPECT_EQ(Random::Range(-5, 5), -3);
    EXPECT_EQ(Random::Range(-5, 5), -3);
    EXPECT_EQ(Random::Range(-5, 5), 3);
    // min > max: a value in (max, min]
    EXPECT_EQ(Random::Range(10, 3), 6);
    EXPECT_EQ(Random::Range(10, 3), 8);
    EXPECT_EQ(Random::Range(10, 3), 10);

    Random::InitState(7);
    const std::uint32_t floats[] = {0xbf2b8b5au, 0xbfc7c131u, 0xbc9c58c0u};
    for (const std::uint32_t bits : floats)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Random::Range(-2.0f, 3.0f)), bits);
}

TEST_F(RandomTest, RestoredStateRepeatsTheNextDraws) {
    Random::InitState(1234);
    Random::Value();
    const Random::State saved = Random::GetState();
    std::vector<float> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Random::Range(0.0f, 100.0f));
    Random::SetState(saved);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random::Range(0.0f, 100.0f), first[static_cast<std::size_t>(i)]);

    Random::InitState(1234);
    Random::Value();
    EXPECT_EQ(Random::GetState(), saved);
}

TEST_F(RandomTest, EmptyIntegerRangeReturnsLowerBoundAndConsumesADraw) {
    Random::InitState(5);
    Random::NextUInt32();
    const Random::State afterOne = Random::GetState();
    Random::InitState(5);
    EXPECT_EQ(Random::Range(17, 17), 17);
    EXPECT_EQ(Random::GetState(), afterOne);
}

TEST_F(RandomTest, RangesStayWithinTheirBounds) {
    Random::InitState(99);
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const std::int32_t n = Random::Range(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
        const float f = Random::Range(2.5f, -1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.5f);
    }
    // The whole int32 span neither overflows nor leaves the range.
    for (int i = 0; i < 100; ++i)
        ASSERT_LT(Random::Range(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST_F(RandomTest, ValueReachesBothEnds) {
    // Value is (draw >> 9) / (2^23 - 1): states whose next draw has the top 23 bits all 0 / all 1.
    // With s0 = s3 = 0 and s1..s2 arbitrary, the draw is 0; the xorshift step is linear, so a state
    // whose draw is 0xFFFFFFFF is found from s3 alone: s3' = s3 ^ (s3 >> 19) with t = 0.
    Random::SetState({0, 5, 6, 0});
    EXPECT_EQ(Random::Value(), 0.0f);
    // Bit b of s3 ^ (s3 >> 19) is s3[b] ^ s3[b + 19]: fix the bits from the top down.
    std::uint32_t s3 = 0;
    for (int bit = 31; bit >= 0; --bit) {
        const std::uint32_t above = bit + 19 <= 31 ? (s3 >> (bit + 19)) & 1u : 0u;
        s3 |= (1u ^ above) << bit;
    }
    ASSERT_EQ(s3 ^ (s3 >> 19), 0xFFFFFFFFu);
    Random::SetState({0, 0, 0, s3});
    EXPECT_EQ(Random::Value(), 1.0f);
}

// Golden values from an independent Python model of the managed runtime's subtractive generator.
TEST(StandardRandomTest, SeededSequencesMatchGoldenValues) {
    struct Case {
        std::int32_t seed;
        std::int32_t first[5];
    };
    const Case cases[] = {
        {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829}},
        {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}},
        {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
        {INT32_MIN, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        StandardRandom random(c.seed);
        for (const std::int32_t v : c.first)
            EXPECT_EQ(random.Next(), v);
    }
}

TEST(StandardRandomTest, DerivedDrawsMatchGoldenValues) {
    StandardRandom doubles(42);
    EXPECT_DOUBLE_EQ(doubles.NextDouble(), 0.6681064659115423);
    EXPECT_DOUBLE_EQ(doubles.NextDouble(), 0.14090729837348093);

    StandardRandom bounded(42);
    for (const std::int32_t v : {66, 14, 12, 52, 16})
        EXPECT_EQ(bounded.Next(100), v);

    StandardRandom ranged(42);
    for (const std::int32_t v : {3, -8, -8, 0, -7})
        EXPECT_EQ(ranged.Next(-10, 10), v);

    StandardRandom wide(42); // wider than 2^31: two draws per value
    for (const std::int32_t v : {1434747709, -269548476, -361709744})
        EXPECT_EQ(wide.Next(INT32_MIN, INT32_MAX), v);
}

TEST(StandardRandomTest, RejectsBadBoundsBeforeDrawing) {
    StandardRandom random(3);
    try {
        random.Next(-1);
        FAIL();
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "maxValue");
    }
    try {
        random.Next(5, 4);
        FAIL();
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "minValue");
    }
    EXPECT_EQ(random.Next(7, 7), 7);
    EXPECT_EQ(random.Next(0), 0);
    StandardRandom fresh(3);
    fresh.Next();
    fresh.Next();
    EXPECT_EQ(random.Next(), fresh.Next()); // the two valid calls drew once each; the failed ones did not
}

} // namespace
